/*
 * Builds the default hooks, which open the real server-settings, sign-in and first-use dialogs,
 * and keeps one shared set of them for the whole program. The Execute functions always go through
 * appHooks(), so a test that assigns to one of its members changes every later call until
 * ResetAppHooks puts the real dialogs back.
 */
#include "app/AppHooks.h"

#include "app/FirstUseDialog.h"
#include "app/LoginDialog.h"
#include "app/ServerSetting.h"

#include <QApplication>

namespace {

AppHooks realDialogs()
{
    AppHooks h;
    h.executeServerSetting = [](const QString& alias, const QString& initial) {
        return TFSetMssqlServer::run(alias, initial);
    };
    h.executeLogin = [](TFDM* dm, const QString& orgName) { return TFIdLogIn::run(dm, orgName); };
    // Cancel or close gives no organisation; only an accepted dialog returns what its boxes hold.
    h.executeFirstUse = [](const QString& file) -> std::optional<Setup::Organisation> {
        TFFirstUse dialog(file, QApplication::activeWindow());
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.organisation();
    };
    return h;
}

} // namespace

AppHooks& appHooks()
{
    static AppHooks hooks = realDialogs();
    return hooks;
}

void ResetAppHooks()
{
    appHooks() = realDialogs();
}

QString ExecuteServerSetting(const QString& alias, const QString& initial)
{
    return appHooks().executeServerSetting(alias, initial);
}

bool ExecuteLogin(TFDM* dm, const QString& orgName)
{
    return appHooks().executeLogin(dm, orgName);
}

std::optional<Setup::Organisation> ExecuteFirstUse(const QString& file)
{
    return appHooks().executeFirstUse(file);
}
