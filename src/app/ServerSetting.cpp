/*
 * The connection-settings dialog: a provider box picks one of three backends and decides which
 * rows are shown, validate checks the fields and buildConnectionText turns them into a connection
 * text. run builds the dialog, resets it for an alias with prepare, loads an earlier text with
 * fillFrom and executes it modally. Its result is gSetValue, set only by OK after validation and
 * confirmation and cleared by prepare and Cancel. Connect tests the same text without closing the
 * dialog. For a SQLite file that does not exist, OK first gathers the first-use details and
 * creates the database only after the last confirmation.
 */
#include "app/ServerSetting.h"

#include "app/AppHooks.h"
#include "app/FirstUseDialog.h"
#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "common/UiHooks.h"
#include "data/ConnectionText.h"
#include "data/DatabaseCheck.h"
#include "data/Setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TFSetMssqlServer::TFSetMssqlServer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FSetMssqlServer"));
    setWindowTitle(QStringLiteral("Server Setting"));
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    cbProvider = new QComboBox(this);
    cbProvider->setObjectName(QStringLiteral("cbProvider"));
    // The item order must match the Provider values 0, 1, 2: provider() casts the index and
    // fillFrom sets the index from the enum.
    cbProvider->addItems({QStringLiteral("SQL Server"), QStringLiteral("PostgreSQL"),
                          QStringLiteral("SQLite (파일)")});
    edtServerName = edit("edtServerName");
    Ch_local = new QCheckBox(QStringLiteral("Local"), this);
    Ch_local->setObjectName(QStringLiteral("Ch_local"));
    edtPort = edit("edtPort");
    // This default stays until fillFrom meets a text with a non-empty Port.
    edtPort->setText(QStringLiteral("5432"));
    edtLogIn = edit("edtLogIn");
    edtPass = edit("edtPass");
    edtPass->setEchoMode(QLineEdit::Password);
    edtDB = edit("edtDB");
    edtFile = edit("edtFile");
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    btnBrowse->setFixedWidth(30);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnConnect = new QPushButton(QStringLiteral("Connect"), this);
    BitBtnConnect->setObjectName(QStringLiteral("BitBtnConnect"));
    // None is auto-default, so Enter moves the focus between the fields instead of pressing a
    // button.
    for (QPushButton* b : {BitBtnOK, BitBtnCancel, BitBtnConnect, btnBrowse})
        b->setAutoDefault(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    auto* panel1 = new QLabel(QStringLiteral("참고"), StatusBar1);
    panel1->setObjectName(QStringLiteral("Panel1"));
    // The hint takes the stretch and the rest of the bar; a message shown with showMessage covers
    // both labels until it is cleared.
    m_hint = new QLabel(StatusBar1);
    m_hint->setObjectName(QStringLiteral("Panel2"));
    StatusBar1->addWidget(panel1);
    StatusBar1->addWidget(m_hint, 1);

    auto* grid = new QGridLayout;
    int row = 0;
    // The field spans two columns when there is no extra widget. The label, field and extra are
    // recorded in the server or file list so that providerChanged shows or hides the whole row
    // together.
    auto addRow = [&](const QString& caption, QWidget* field, QWidget* extra, bool server) {
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1, 1, extra ? 1 : 2);
        if (extra)
            grid->addWidget(extra, row, 2);
        (server ? m_serverRows : m_fileRows) << label << field;
        if (extra)
            (server ? m_serverRows : m_fileRows) << extra;
        ++row;
    };
    // The provider and port rows bypass addRow, so they are in neither list: the provider row is
    // always shown and the port row is handled on its own.
    grid->addWidget(new QLabel(QStringLiteral("Provider"), this), row, 0);
    grid->addWidget(cbProvider, row++, 1, 1, 2);
    addRow(QStringLiteral("Server Name"), edtServerName, Ch_local, true);
    m_portLabel = new QLabel(QStringLiteral("Port"), this);
    grid->addWidget(m_portLabel, row, 0);
    grid->addWidget(edtPort, row++, 1, 1, 2);
    addRow(QStringLiteral("Log In"), edtLogIn, nullptr, true);
    addRow(QStringLiteral("Password"), edtPass, nullptr, true);
    addRow(QStringLiteral("DataBase"), edtDB, nullptr, true);
    addRow(QStringLiteral("File"), edtFile, btnBrowse, false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtnConnect);
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar1);
    setMinimumWidth(420);

    connect(cbProvider, &QComboBox::currentIndexChanged, this, [this] { providerChanged(); });
    // A connection result or a missing file reported earlier says nothing about new input.
    for (QLineEdit* e : {edtServerName, edtPort, edtLogIn, edtPass, edtDB, edtFile})
        connect(e, &QLineEdit::textEdited, StatusBar1, &QStatusBar::clearMessage);
    // Also on textChanged because Browse sets the file box by program, which textEdited does not
    // report.
    connect(edtFile, &QLineEdit::textChanged, StatusBar1, &QStatusBar::clearMessage);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFSetMssqlServer::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFSetMssqlServer::BitBtnCancelClick);
    connect(BitBtnConnect, &QPushButton::clicked, this, &TFSetMssqlServer::BitBtnConnectClick);
    // A save-file chooser, since naming a file that does not exist yet is allowed; an empty answer
    // means the chooser was cancelled and the box is kept.
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString file =
            uiHooks().saveFileName(QStringLiteral("데이터베이스 파일"), edtFile->text(),
                                   QStringLiteral("SQLite (*.db *.sqlite);;모든 파일 (*)"));
        if (!file.isEmpty())
            edtFile->setText(file);
    });
    (new EnterMovesFocus(this))
        ->watchAll(cbProvider, edtServerName, Ch_local, edtPort, edtLogIn, edtPass, edtDB, edtFile);
    // Run once here so the rows match the first provider before any index change.
    providerChanged();
}

void TFSetMssqlServer::prepare(const QString& alias)
{
    // The alias is appended to the current title, so calling prepare twice appends it twice.
    setWindowTitle(windowTitle() + u'(' + alias + u')');
    gAlias_name = alias;
    gSetValue.clear();
    edtServerName->clear();
    edtLogIn->clear();
    // The database, port and file boxes are left as they are.
    edtPass->clear();
}

// For example, a SQL Server text with Integrated Security=SSPI selects SQL Server and checks
// Local. Setting the index fires providerChanged when the index actually changes. A text of no
// known backend changes nothing.
void TFSetMssqlServer::fillFrom(const QString& connectionText)
{
    const ConnectionText ct = ConnectionText::parse(connectionText);
    switch (ct.backend()) {
    case Backend::SqlServer:
        cbProvider->setCurrentIndex(SqlServer);
        Ch_local->setChecked(ct.value(QStringLiteral("Integrated Security"))
                                 .compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0);
        break;
    case Backend::PostgreSQL:
        cbProvider->setCurrentIndex(PostgreSQL);
        // The TLS settings are kept only from a PostgreSQL text; buildConnectionText passes them
        // back unchanged.
        m_tls = ct.tls();
        if (!ct.value(QStringLiteral("Port")).isEmpty())
            edtPort->setText(ct.value(QStringLiteral("Port")));
        break;
    case Backend::SQLite:
        cbProvider->setCurrentIndex(SQLite);
        edtFile->setText(ct.sqliteFile());
        return;
    default:
        return;
    }
    // Both server backends share these keys; SQLite returned above with only its file.
    edtServerName->setText(ct.value(QStringLiteral("Data Source")));
    edtLogIn->setText(ct.value(QStringLiteral("User ID")));
    edtPass->setText(ct.value(QStringLiteral("Password")));
    edtDB->setText(ct.value(QStringLiteral("Initial Catalog")));
}

QString TFSetMssqlServer::run(const QString& alias, const QString& initial)
{
    TFSetMssqlServer dialog(QApplication::activeWindow());
    dialog.prepare(alias);
    dialog.fillFrom(initial);
    // Closing by the window button rejects without BitBtnCancelClick, but gSetValue is still empty
    // from prepare, because only OK sets it.
    dialog.exec();
    return dialog.gSetValue;
}

TFSetMssqlServer::Provider TFSetMssqlServer::provider() const
{
    // An index of -1 (no selection) is clamped to 0 and read as SQL Server.
    return Provider(qBound(0, cbProvider->currentIndex(), 2));
}

void TFSetMssqlServer::providerChanged()
{
    const Provider p = provider();
    // For SQLite this hides the server rows, Local among them, and shows File with its browse
    // button.
    for (QWidget* w : m_serverRows)
        w->setVisible(p != SQLite);
    for (QWidget* w : m_fileRows)
        w->setVisible(p == SQLite);
    // This must come after the loop: Local is in the server rows, and here it is hidden again for
    // PostgreSQL.
    Ch_local->setVisible(p == SqlServer);
    m_portLabel->setVisible(p == PostgreSQL);
    edtPort->setVisible(p == PostgreSQL);
    // A result shown for the previous provider no longer applies.
    StatusBar1->clearMessage();
    showHint();
    // The layout learns of the hidden rows only when it is activated; then the dialog
    // shrinks to what is left instead of keeping the gap.
    layout()->activate();
    // Keeps the width and takes the height the remaining rows need.
    resize(width(), minimumSizeHint().height());
    adjustSize();
}

void TFSetMssqlServer::showHint()
{
    switch (provider()) {
    case SqlServer:
        m_hint->setText(QStringLiteral("Local 일 때는 Server Name에 컴퓨터명 입력"));
        edtServerName->setToolTip(
            QStringLiteral("Localhost 일 경우 Server Name에 컴퓨터명을 넣어주세요."));
        break;
    case PostgreSQL:
        m_hint->setText(QStringLiteral("서버 주소, 포트, 로그인, 데이터베이스 이름 입력"));
        edtServerName->setToolTip(QStringLiteral("PostgreSQL 서버의 컴퓨터명 또는 IP 주소"));
        break;
    case SQLite:
        m_hint->setText(QStringLiteral("없는 파일을 고르면 새 데이터베이스를 만듭니다"));
        edtServerName->setToolTip(QString());
        break;
    }
}

QString TFSetMssqlServer::sqliteFile() const
{
    return QFileInfo(edtFile->text().trimmed()).absoluteFilePath();
}

// Blanks around a name (a box of blanks only is an empty box, refused as such).
static bool blanksAround(const QString& text)
{
    // For example, " db1" gives true, "db1" gives false, and "   " gives false, so it is left to
    // the emptiness checks.
    return !text.trimmed().isEmpty() && text != text.trimmed();
}

bool TFSetMssqlServer::validate()
{
    // Returns false so that each check can end validate with `return refuse(...)`.
    auto refuse = [](const QString& message, QWidget* field) {
        ShowInfo(message);
        field->setFocus();
        return false;
    };
    // The connection text does not keep blanks around a host or login name; say so rather
    // than connect as someone else.
    if (provider() != SQLite) {
        if (blanksAround(edtServerName->text()))
            return refuse(QStringLiteral("서버 이름 앞뒤의 공백을 지우세요."), edtServerName);
        if (blanksAround(edtLogIn->text()))
            return refuse(QStringLiteral("로그인 ID 앞뒤의 공백을 지우세요."), edtLogIn);
    }
    switch (provider()) {
    case SqlServer:
        // The length checks count blanks: a 9-character server name is refused, and so is a
        // database name under 4 characters.
        if (edtServerName->text().size() < 10)
            return refuse(QStringLiteral("please input your \"server name\""), edtServerName);
        // A login is required only when Local is unchecked.
        if (!Ch_local->isChecked() && edtLogIn->text().trimmed().isEmpty())
            return refuse(QStringLiteral("please input your \"LogIn ID\""), edtLogIn);
        if (edtDB->text().size() < 4)
            return refuse(QStringLiteral("please input your \"Database\""), edtDB);
        return true;
    case PostgreSQL:
        // Host names such as "db1" are normal here, so only emptiness is refused.
        if (edtServerName->text().trimmed().isEmpty())
            return refuse(QStringLiteral("please input your \"server name\""), edtServerName);
        // toInt gives 0 for text that is not a number, so "abc" is refused like "0", and "70000"
        // is refused for exceeding 65535.
        if (edtPort->text().toInt() <= 0 || edtPort->text().toInt() > 65535)
            return refuse(QStringLiteral("please input your \"port\""), edtPort);
        if (edtLogIn->text().trimmed().isEmpty())
            return refuse(QStringLiteral("please input your \"LogIn ID\""), edtLogIn);
        if (edtDB->text().trimmed().isEmpty())
            return refuse(QStringLiteral("please input your \"Database\""), edtDB);
        return true;
    case SQLite:
        if (edtFile->text().trimmed().isEmpty())
            return refuse(QStringLiteral("please input your \"Database\""), edtFile);
        return true;
    }
    // Reached only for a provider outside the three cases.
    return false;
}

QString TFSetMssqlServer::buildConnectionText() const
{
    switch (provider()) {
    case SqlServer:
        // The texts go in untrimmed; validate has already refused blanks around the server and
        // login names, but not around the password or database.
        return ConnectionText::sqlServer(edtServerName->text(), edtLogIn->text(), edtPass->text(),
                                         edtDB->text(), Ch_local->isChecked());
    case PostgreSQL:
        return ConnectionText::postgreSql(edtServerName->text(), edtPort->text().toInt(),
                                          edtDB->text(), edtLogIn->text(), edtPass->text(), m_tls);
    case SQLite:
        return ConnectionText::sqlite(sqliteFile());
    }
    return QString();
}

void TFSetMssqlServer::BitBtnOKClick()
{
    if (!validate())
        return;
    // A new SQLite file is only described here; it is made after the confirmation, so
    // that No leaves nothing behind.
    std::optional<Setup::Organisation> newDatabase;
    // Resolved once and used both for the existence check and for creating the database.
    const QString file = sqliteFile();
    if (provider() == SQLite && !QFileInfo::exists(file)) {
        if (!AskYesNo(QStringLiteral(
                          "데이터베이스 파일이 없습니다.\n새 데이터베이스를 만드시겠습니까?\n") +
                      file))
            return;
        // An empty result means the first-use step was cancelled; the dialog stays open.
        newDatabase = ExecuteFirstUse(file);
        if (!newDatabase)
            return;
    }
    // This confirmation is asked for every provider, after any first-use questions.
    if (!AskYesNo(QStringLiteral("Are you sure to save this infomation?")))
        return;
    if (newDatabase) {
        // If creation fails, the dialog stays open and gSetValue stays empty.
        if (!TFFirstUse::createDatabase(file, *newDatabase))
            return;
        StatusBar1->clearMessage();
    }
    // The only place gSetValue is set, just before the dialog is accepted.
    gSetValue = buildConnectionText();
    accept();
}

void TFSetMssqlServer::BitBtnConnectClick()
{
    if (!validate())
        return;
    QString error;
    const QString text = buildConnectionText();
    // On failure testConnection fills `error`, which goes to the status bar below.
    if (Setup::testConnection(text, &error)) {
        // Reachable is not yet usable: start-up refuses a database without our tables.
        const DatabaseCheck::Result check = DatabaseCheck::check(text);
        if (check.verdict == DatabaseCheck::Verdict::Foreign)
            StatusBar1->showMessage(QStringLiteral("누리셈 데이터베이스가 아닙니다 (") +
                                    check.error + u')');
        else if (check.verdict == DatabaseCheck::Verdict::Unreadable)
            StatusBar1->showMessage(QStringLiteral("데이터베이스를 읽을 수 없습니다: ") +
                                    check.error.simplified());
        else
            StatusBar1->clearMessage();
        ShowInfo(QStringLiteral("Successful connection"));
    } else {
        // The message stays as users know it; the server's reason goes to the status bar.
        StatusBar1->showMessage(error.simplified());
        ShowInfo(QStringLiteral("failed to Connect!!!"));
    }
}

void TFSetMssqlServer::BitBtnCancelClick()
{
    // Cleared so that run returns empty after Cancel.
    gSetValue.clear();
    reject();
}
