// The modal entry points of the shell. Each can be replaced, so a caller's test scripts
// the answer instead of running the dialog.
#pragma once

#include <QString>
#include <functional>

class TFDM;
class QWidget;

struct AppHooks
{
    // Server settings dialog: the connection text, or empty when cancelled.
    std::function<QString(const QString& alias)> executeServerSetting;
    // Sign-in dialog: true once a user signed in (the login context is filled).
    std::function<bool(TFDM* dm, const QString& orgName)> executeLogin;
    // First installation: creates the SQLite file with its organisation; true when done.
    std::function<bool(const QString& file)> executeFirstUse;
};

AppHooks& appHooks();
void ResetAppHooks();

QString ExecuteServerSetting(const QString& alias);
bool ExecuteLogin(TFDM* dm, const QString& orgName);
bool ExecuteFirstUse(const QString& file);
