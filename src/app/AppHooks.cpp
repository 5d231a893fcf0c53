#include "app/AppHooks.h"

#include "app/FirstUseDialog.h"
#include "app/LoginDialog.h"
#include "app/ServerSetting.h"

#include <QApplication>

namespace {

AppHooks realDialogs()
{
    AppHooks h;
    h.executeServerSetting = [](const QString& alias) { return TFSetMssqlServer::run(alias); };
    h.executeLogin = [](TFDM* dm, const QString& orgName) { return TFIdLogIn::run(dm, orgName); };
    h.executeFirstUse = [](const QString& file) {
        TFFirstUse dialog(file, QApplication::activeWindow());
        return dialog.exec() == QDialog::Accepted;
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

QString ExecuteServerSetting(const QString& alias)
{
    return appHooks().executeServerSetting(alias);
}

bool ExecuteLogin(TFDM* dm, const QString& orgName)
{
    return appHooks().executeLogin(dm, orgName);
}

bool ExecuteFirstUse(const QString& file)
{
    return appHooks().executeFirstUse(file);
}
