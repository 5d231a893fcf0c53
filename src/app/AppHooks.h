// The modal entry points of the shell. Each can be replaced, so a caller's test scripts
// the answer instead of running the dialog.
#pragma once

#include "data/Setup.h"

#include <QString>
#include <functional>
#include <optional>

class TFDM;
class QWidget;

struct AppHooks
{
    // Server settings dialog, its fields filled from `initial` (a connection text that
    // did not work, or empty): the connection text, or empty when cancelled.
    std::function<QString(const QString& alias, const QString& initial)> executeServerSetting;
    // Sign-in dialog: true once a user signed in (the login context is filled).
    std::function<bool(TFDM* dm, const QString& orgName)> executeLogin;
    // First installation: the organisation, business and administrator for a new SQLite
    // file, or nothing when cancelled. Nothing is written yet.
    std::function<std::optional<Setup::Organisation>(const QString& file)> executeFirstUse;
};

AppHooks& appHooks();
void ResetAppHooks();

QString ExecuteServerSetting(const QString& alias, const QString& initial = QString());
bool ExecuteLogin(TFDM* dm, const QString& orgName);
std::optional<Setup::Organisation> ExecuteFirstUse(const QString& file);
