// The installed program's files at work: installed into a temporary DESTDIR, the installed
// nurisem-admin builds the demo database, a user signs in to it and prints an expense
// resolution from the installed template (and from no other). Also where a user's
// exports go, which must not depend on the program's own folder.
#include "../report/PdfText.h"
#include "ScriptedUi.h"
#include "app/LoginDialog.h"
#include "data/LoginContext.h"
#include "data/Setup.h"
#include "data/TFDM.h"
#include "export/GridExcelExport.h"
#include "report/Printing.h"
#include "report/ReportFiles.h"
#include "report/ReportPainter.h"
#include "report/ReportPreview.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

// All cases share one staged install and demo database, which initTestCase builds before them.
class TestInstalledPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void signInAndPrintFromInstalledTemplate();
    void exportsGoToTheUsersDocuments_data();
    void exportsGoToTheUsersDocuments();
    void cleanupTestCase();

private:
    // Runs a program with DESTDIR and NURISEM_HOME pointing into m_root and stdout and stderr
    // merged. It returns the output, and sets code to the exit code, or to -1 on timeout, crash or
    // failure to start.
    QString run(const QString& program, const QStringList& args, int* code);

    QTemporaryDir m_root;
    // Installed prefix under the staging root; it is set by initTestCase and read by the print
    // test.
    QString m_top;
    QString m_database;
};

QString TestInstalledPrint::run(const QString& program, const QStringList& args, int* code)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DESTDIR"_s, m_root.path());
    env.insert(u"NURISEM_HOME"_s, m_root.filePath(u"home"_s));
    p.setProcessEnvironment(env);
    // Merged channels let a failed check show the error text next to the normal output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    *code = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAll());
}

void TestInstalledPrint::initTestCase()
{
    QVERIFY(m_root.isValid());
    // The test process gets the same home as its child processes, so in-process code and the
    // installed programs see the same files.
    qputenv("NURISEM_HOME", m_root.filePath(u"home"_s).toUtf8());
    int code = -1;
    QString out = run(u"cmake"_s, {u"--install"_s, QStringLiteral(NURISEM_BUILD_ROOT)}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    // DESTDIR is prepended to the install prefix, e.g. prefix /usr/local gives <root>/usr/local.
    m_top = m_root.path() + QStringLiteral(NURISEM_INSTALL_PREFIX);

    m_database = m_root.filePath(u"demo.db"_s);
    // The installed admin tool builds the demo database, and its output must name the demo
    // organisation.
    out = run(m_top + u"/bin/nurisem-admin"_s, {u"demo"_s, m_database}, &code);
    QVERIFY2(code == 0, qPrintable(out));
    QVERIFY(out.contains(Setup::demoSignIn().orgName));
}

void TestInstalledPrint::signInAndPrintFromInstalledTemplate()
{
    LoginContext login;
    TFDM dm(login);
    dm.setConnectionText(u"Provider=SQLite;Data Source="_s + m_database);
    // Code reached through the print call finds the data module through this instance; it is
    // cleared at the end of the test.
    TFDM::setInstance(&dm);
    ScriptedUi ui;

    const Setup::DemoSignIn demo = Setup::demoSignIn();
    {
        // The dialog lives in its own scope, so it is destroyed before printing. gCheck must be
        // true after OK is clicked, and the failure message shows any info texts gathered in ui.
        TFIdLogIn dialog(&dm);
        dialog.edtID->setText(demo.adminId);
        dialog.edtPass->setText(demo.adminPw);
        QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
        QVERIFY2(dialog.gCheck, qPrintable(ui.infos.join(u'|')));
    }
    QCOMPARE(login.gComp_nm, demo.orgName);

    // The first expense resolution of the demo organisation.
    QString accNo;
    {
        // A separate named connection leaves the default one alone. removeDatabase runs only after
        // the scope ends, because db and q must be destroyed first.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"installed-demo"_s);
        db.setDatabaseName(m_database);
        QVERIFY(db.open());
        QSqlQuery q(db);
        // Class '20' matches the kind passed to print_resolution below, and min picks the
        // organisation's first resolution.
        q.prepare(u"select min(acc_no) from t_acc_mst where gb_comp_no = ? and busi_cd = ? "
                  "and clss_cd = '20'"_s);
        q.addBindValue(login.gComp_no);
        q.addBindValue(login.gBusi_cd);
        QVERIFY(q.exec() && q.next());
        accNo = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(u"installed-demo"_s);
    QVERIFY(!accNo.isEmpty());

    // Only the installed data folder is searched, so the source tree's copy cannot stand in.
    const QString installed = m_top + u"/share/nurisem"_s;
    SetReportSearchDirs({installed});
    QCOMPARE(FindReportTemplate(u"resolution.xml"_s), installed + u"/resolution.xml"_s);
    QList<LaidReport> shown;
    // The hook captures each laid-out report instead of showing a preview window.
    reportPreviewHook() = [&shown](const LaidReport& report, const QString&, QWidget*) {
        shown << report;
    };
    QVERIFY(print_resolution(u"20"_s, accNo, nullptr, &dm));
    reportPreviewHook() = {};
    SetReportSearchDirs({});
    // Printing must raise no error or info message at all.
    QVERIFY2(ui.errors.isEmpty() && ui.infos.isEmpty(),
             qPrintable((ui.errors + ui.infos).join(u'|')));
    QCOMPARE(shown.size(), 1);

    const QString pdf = m_root.filePath(u"resolution.pdf"_s);
    QString error;
    // The captured report is written to a PDF, and its extracted text must hold the title, the
    // resolution number and the organisation name.
    QVERIFY2(WriteReportPdf(shown.first(), pdf, u"지출결의서"_s, &error), qPrintable(error));
    const QString text = PdfText::folded(PdfText::text(pdf));
    for (const QString& expected : {u"지출결의서"_s, u"결의번호 : "_s + accNo, demo.orgName})
        QVERIFY2(text.contains(expected), qPrintable(expected + u"\n"_s + text));
    TFDM::setInstance(nullptr);
}

void TestInstalledPrint::exportsGoToTheUsersDocuments_data()
{
    QTest::addColumn<QString>("userDirs");
    QTest::addColumn<QString>("expected");
    // An empty value means no user-dirs.dirs file is written, so the default Documents folder is
    // expected.
    QTest::newRow("no user-dirs file") << QString() << u"Documents/nurisem/export"_s;
    // Korean desktops name the folder in Korean and say so in user-dirs.dirs.
    QTest::newRow("Korean desktop")
        << u"XDG_DOCUMENTS_DIR=\"$HOME/문서\"\n"_s << u"문서/nurisem/export"_s;
}

// Never beside the installed executable: a user's exports land in their documents folder.
void TestInstalledPrint::exportsGoToTheUsersDocuments()
{
    QFETCH(QString, userDirs);
    QFETCH(QString, expected);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    // HOME, XDG_CONFIG_HOME and NURISEM_EXPORT_DIR are saved, then swapped for the temporary home.
    // An outside NURISEM_EXPORT_DIR is cleared so only the home and its user-dirs.dirs are in
    // play.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray oldExport = qgetenv("NURISEM_EXPORT_DIR");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(u".config"_s).toUtf8());
    qunsetenv("NURISEM_EXPORT_DIR");
    if (!userDirs.isEmpty()) {
        QDir().mkpath(home.filePath(u".config"_s));
        QFile f(home.filePath(u".config/user-dirs.dirs"_s));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(userDirs.toUtf8());
    }
    const QString dir = TGridExcelExport::ExportDir();
    // The environment is restored before QCOMPARE, because a failed compare returns at once and
    // would leave HOME pointing at a deleted folder.
    qputenv("HOME", oldHome);
    // isNull tells an unset variable from an empty one, so an unset XDG_CONFIG_HOME stays unset.
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    if (!oldExport.isNull())
        qputenv("NURISEM_EXPORT_DIR", oldExport);
    // The expected path is relative to the temporary home, e.g. "문서/nurisem/export" becomes
    // <home>/문서/nurisem/export.
    QCOMPARE(dir, home.filePath(expected));
}

void TestInstalledPrint::cleanupTestCase()
{
    // The hook and search folders are reset again here in case the print test returned early on a
    // failed check.
    reportPreviewHook() = {};
    SetReportSearchDirs({});
}

// A full application is created because the sign-in dialog's widgets are built and clicked.
QTEST_MAIN(TestInstalledPrint)
#include "tst_installed_print.moc"
