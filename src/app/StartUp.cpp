// The first showing of the main window: connection, sign-in, menus by role.
#include "app/AppHooks.h"
#include "app/MainWindow.h"
#include "common/CommonUtil.h"
#include "data/TFDM.h"

#include <QMenu>

namespace {

// A stored text that cannot be decoded is as good as none, but the user is told which
// file was at fault.
QString storedConnectionText()
{
    const QString path = SettingsFilePath();
    bool ok = true;
    const QString text = DecodeSettings(ReadSettingsFile(path), &ok);
    if (!ok) {
        ShowInfo(QStringLiteral("설정 파일을 읽을 수 없습니다.\n") + path +
                 QStringLiteral("\n서버 설정을 다시 해주세요."));
        return QString();
    }
    return text;
}

bool askAndStore(QString* text)
{
    *text = ExecuteServerSetting(QStringLiteral("vellum"));
    if (text->isEmpty()) {
        ShowInfo(QStringLiteral("서버 설정을 다시 해주세요."));
        return false;
    }
    if (!WriteSettingsFile(EncodeSettings(*text), SettingsFilePath())) {
        ShowInfo(QStringLiteral("설정 파일을 쓸 수 없습니다.\n") + SettingsFilePath());
        return false;
    }
    return true;
}

} // namespace

bool TFAcc_main::runStartUp()
{
    if (m_dm->isMainConnectionOpen()) {
        ShowInfo(QStringLiteral("Connection is True"));
        return false;
    }
    QString text = storedConnectionText();
    if (text.isEmpty() && !askAndStore(&text))
        return false;

    for (;;) {
        if (!m_dm->setConnectionText(text)) {
            ShowInfo(QStringLiteral("서버 연결 실패!!!"));
            return false;
        }
        m_dm->closeConnections();
        // A server that cannot be reached: say why, and let the user point elsewhere.
        if (m_dm->openMain())
            break;
        ShowInfo(QStringLiteral("데이터베이스에 연결할 수 없습니다.\n") + m_dm->lastError());
        if (!askAndStore(&text))
            return false;
    }

    LoginContext& login = m_dm->login();
    login.gComp_no.clear();
    login.gEmp_id = IniRead(QStringLiteral("company"), QStringLiteral("user"));
    login.gComp_nm = m_dm->get_my_office2(QStringLiteral("comp_nm"), login.gEmp_id);

    if (!ExecuteLogin(m_dm, login.gComp_nm))
        return false;

    m_adminMenu->menuAction()->setVisible(false);
    if (login.gAdmin_cd == QLatin1String("10"))
        m_adminMenu->menuAction()->setVisible(true);
    gMainCaption = windowTitle();
    MainCaptionVerionUp();
    SetHangulMode(this);
    resize(1350, 900);
    return true;
}
