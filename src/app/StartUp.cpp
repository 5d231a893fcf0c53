// The first showing of the main window: connection, sign-in, menus by role.
#include "admin/BackupScreen.h"
#include "app/AppHooks.h"
#include "app/MainWindow.h"
#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"
#include "data/ConnectionText.h"
#include "data/DatabaseCheck.h"
#include "data/TFDM.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>

namespace {

// What the user is told when a connection text cannot be used.
QString refusal(const QString& text, const DatabaseCheck::Result& check)
{
    const ConnectionText ct = ConnectionText::parse(text);
    if (ct.backend() == Backend::None)
        return QStringLiteral("서버 연결 실패!!!");
    if (check.verdict == DatabaseCheck::Verdict::Unreadable)
        return QStringLiteral("데이터베이스를 읽을 수 없습니다.\n") +
               (ct.backend() == Backend::SQLite ? ct.sqliteFile() + u'\n' : QString()) +
               check.error;
    if (check.verdict != DatabaseCheck::Verdict::Foreign)
        return QStringLiteral("데이터베이스에 연결할 수 없습니다.\n") + check.error;
    if (ct.backend() == Backend::SQLite)
        return QStringLiteral("이 파일은 누리셈 데이터베이스가 아닙니다.\n") + ct.sqliteFile() +
               QStringLiteral("\n누리셈 데이터베이스 파일을 고르거나 새로 만드십시오.");
    return QStringLiteral("이 데이터베이스는 누리셈 데이터베이스가 아닙니다.\n") +
           ct.value(QStringLiteral("Initial Catalog")) + QStringLiteral(" (") +
           ct.value(QStringLiteral("Data Source")) + QStringLiteral(")");
}

// The data module is pointed at a database only once it is known to be one of ours: it
// would set a SQLite file to WAL and so write to any file it was given.
bool connectTo(TFDM* dm, const QString& text)
{
    const DatabaseCheck::Result check = DatabaseCheck::check(text);
    if (check.verdict != DatabaseCheck::Verdict::Usable) {
        ShowInfo(refusal(text, check));
        return false;
    }
    if (!dm->setConnectionText(text)) {
        ShowInfo(QStringLiteral("서버 연결 실패!!!"));
        return false;
    }
    dm->closeConnections();
    if (!dm->openMain()) {
        ShowInfo(QStringLiteral("데이터베이스에 연결할 수 없습니다.\n") + dm->lastError());
        return false;
    }
    // A database of an older version gains its new tables and columns once, all at once.
    if (!dm->upgradeSchema()) {
        ShowInfo(dm->lastError());
        dm->closeConnections();
        return false;
    }
    return true;
}

// Replaces the settings file, keeping the one it replaces as vellum.net.bak. Neither is
// written through a symbolic link.
bool storeSettings(const QString& text)
{
    const QString path = SettingsFilePath();
    const QString backup = path + QStringLiteral(".bak");
    QString error;
    for (const QString& file : {path, backup}) {
        error = SettingsFileRefusal(file);
        if (!error.isEmpty()) {
            ShowInfo(error);
            return false;
        }
    }
    if (QFileInfo(path).size() > 0 && !CopySettingsFile(path, backup, &error)) {
        ShowInfo(QStringLiteral("설정 파일을 보관하지 못했습니다.\n") + error);
        return false;
    }
    if (!WriteSettingsFile(EncodeSettings(text), path, &error)) {
        ShowInfo(error);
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
    const QString path = SettingsFilePath();
    const QString stored = ReadSettingsFile(path);
    bool readable = true;
    QString text = DecodeSettings(stored, &readable);
    // The dialog starts from whatever the file held that can still be read: its decoded
    // text, or a connection text someone typed into it by hand.
    QString shown = text;
    if (!readable) {
        ShowInfo(QStringLiteral("설정 파일을 읽을 수 없습니다.\n") + path +
                 QStringLiteral("\n서버 설정을 다시 해주세요."));
        text.clear();
        shown = ConnectionText::parse(stored).backend() != Backend::None ? stored : QString();
    }

    // The file is replaced only by a text that has connected.
    bool fromDialog = false;
    for (;;) {
        if (text.isEmpty()) {
            text = ExecuteServerSetting(QStringLiteral("vellum"), shown);
            if (text.isEmpty()) {
                ShowInfo(QStringLiteral("서버 설정을 다시 해주세요."));
                return false;
            }
            fromDialog = true;
        }
        if (connectTo(m_dm, text))
            break;
        shown = text;
        text.clear();
    }
    if (fromDialog && !storeSettings(text))
        return false;

    LoginContext& login = m_dm->login();
    login.gComp_no.clear();
    login.gEmp_id = IniRead(QStringLiteral("company"), QStringLiteral("user"));
    login.gComp_nm = m_dm->get_my_office2(QStringLiteral("comp_nm"), login.gEmp_id);

    if (!ExecuteLogin(m_dm, login.gComp_nm))
        return false;

    // Only administrators reach the Admin items. Hiding the menu is not enough: a tool
    // button or a shortcut runs an item itself, so the items are disabled too (the tool
    // buttons follow them).
    const bool admin = login.gAdmin_cd == QLatin1String("10");
    m_adminMenu->menuAction()->setVisible(admin);
    for (QAction* item : m_adminMenu->actions())
        item->setEnabled(admin);
    gMainCaption = windowTitle();
    MainCaptionVerionUp();
    SetHangulMode(this);
    fitToScreen(QSize(1350, 900));
    if (admin)
        RemindOfBackup(*m_dm);
    return true;
}
