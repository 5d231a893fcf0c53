// The locks SQLite holds on its files belong to the process: closing any descriptor of one
// of those files, anywhere in the process, drops them all, and another program then
// believes it is alone with the database (it checkpoints and deletes the WAL that this
// one still writes to). Every file dialog of the program lists the database's folder here
// while a connection holds it, and the process's locks must still be there afterwards.
#include "ScriptedUi.h"
#include "TestDb.h"

#include "common/DialogHooks.h"
#include "common/UiHooks.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

quint64 inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

// This process's POSIX locks on the given inodes, as "inode type start end", sorted.
QStringList heldLocks(const QList<quint64>& inodes, bool* readable)
{
    QFile f(QStringLiteral("/proc/locks"));
    *readable = f.open(QIODevice::ReadOnly);
    QStringList held;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // Its size reads as 0: read to the end rather than up to the size.
    const QStringList lines =
        *readable ? QString::fromLatin1(f.readAll()).split(u'\n') : QStringList();
    for (const QString& line : lines) {
        const QStringList p = line.split(u' ', Qt::SkipEmptyParts);
        // "1: POSIX  ADVISORY  READ 1234 08:01:5678 128 128"; waiters carry "->" first.
        if (p.size() < 8 || p.at(1) != u"POSIX" || p.at(4) != pid)
            continue;
        const quint64 inode = p.at(5).section(u':', 2).toULongLong();
        if (inodes.contains(inode))
            held << QStringLiteral("%1 %2 %3 %4").arg(inode).arg(p.at(3), p.at(6), p.at(7));
    }
    held.sort();
    return held;
}

} // namespace

class TestSqliteLocks : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    std::unique_ptr<TestModule> mod;

private slots:
    void initTestCase();
    void cleanup();
    void dialogsListingTheFolderKeepTheLocks_data();
    void dialogsListingTheFolderKeepTheLocks();
};

void TestSqliteLocks::initTestCase()
{
    if (TestDb::testBackend() != Backend::SQLite)
        QSKIP("about the locks on a SQLite database's files");
    InstallDialogHooks();
}

void TestSqliteLocks::cleanup()
{
    mod.reset();
    db.reset();
}

void TestSqliteLocks::dialogsListingTheFolderKeepTheLocks_data()
{
    // Each file dialog as its screen asks for it.
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("filter");
    QTest::newRow("print preview, PDF로 저장")
        << true << QStringLiteral("PDF로 저장") << QStringLiteral("PDF 파일 (*.pdf)");
    QTest::newRow("server settings, the database file")
        << true << QStringLiteral("데이터베이스 파일")
        << QStringLiteral("SQLite (*.db *.sqlite);;모든 파일 (*)");
    QTest::newRow("allowance import, 파일찾기")
        << false << QStringLiteral("파일찾기") << QStringLiteral("Excel 파일 (*.xlsx *.xls)");
}

void TestSqliteLocks::dialogsListingTheFolderKeepTheLocks()
{
    QFETCH(bool, save);
    QFETCH(QString, caption);
    QFETCH(QString, filter);

    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    QVERIFY(db->addOrganisation(QStringLiteral("000001"), QStringLiteral("첫째복지관"),
                                QStringLiteral("first01"), QStringLiteral("pw1234")));
    mod = std::make_unique<TestModule>(*db);
    // The program's connections, holding the database as a signed-in user's do.
    QVERIFY2(mod->dm.ExecSQL_Query(
                 QStringLiteral("insert into t_login_hist(gb_comp_no, login_id, succ_yn) "
                                "values('000001', ?, 'Y')"),
                 {QStringLiteral("first01")}),
             qPrintable(mod->dm.lastError()));
    {
        // A read ended: what stays held is the connections' own locks, not a reader's.
        bool read = false;
        QSqlQuery q =
            mod->dm.runQuery(QStringLiteral("select count(*) from t_login_hist"), {}, &read);
        QVERIFY(read);
    }

    const QString file = ConnectionText::parse(db->connectionText()).sqliteFile();
    const QString folder = QFileInfo(file).absolutePath();
    const QList<quint64> inodes = {inodeOf(file), inodeOf(file + QStringLiteral("-wal")),
                                   inodeOf(file + QStringLiteral("-shm"))};
    QVERIFY(!inodes.contains(0));
    // Files of other kinds beside it, as a documents folder holds them.
    for (const char* name : {"notes.pdf", "form.xlsx", "README"}) {
        QFile other(QDir(folder).filePath(QString::fromLatin1(name)));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("x");
    }

    bool readable = false;
    const QStringList before = heldLocks(inodes, &readable);
    if (!readable)
        QSKIP("/proc/locks cannot be read here");
    QVERIFY2(!before.isEmpty(), "the connections hold no lock to lose");

    // While the dialog shows the folder with every file's name, type and icon, it is
    // looked at and closed as a user would.
    QStringList listed;
    QString trouble;
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            trouble = QStringLiteral("no file dialog is showing");
            return;
        }
        auto* model = dialog->findChild<QFileSystemModel*>();
        if (!model) {
            trouble = QStringLiteral("the dialog lists no folder");
            dialog->reject();
            return;
        }
        dialog->setDirectory(folder);
        dialog->setViewMode(QFileDialog::Detail);
        QElapsedTimer waited;
        waited.start();
        const QModelIndex root = model->index(folder);
        const QStringList ours = {QFileInfo(file).fileName(), QStringLiteral("notes.pdf"),
                                  QStringLiteral("form.xlsx")};
        const auto shown = [&] {
            for (const QString& name : ours)
                if (listed.contains(name))
                    return true;
            return false;
        };
        while (waited.elapsed() < 20000 && !shown()) {
            QTest::qWait(50);
            listed.clear();
            for (int row = 0; row < model->rowCount(root); ++row) {
                const QModelIndex name = model->index(row, 0, root);
                listed << name.data().toString();
                // What the view shows of each file: its icon and its type.
                name.data(Qt::DecorationRole);
                model->index(row, 2, root).data();
            }
        }
        // The file system model fills in types and icons as the listing comes in.
        QTest::qWait(300);
        for (QAbstractItemView* view : dialog->findChildren<QAbstractItemView*>())
            view->viewport()->repaint();
        dialog->reject();
    });
    const QString chosen = save ? uiHooks().saveFileName(caption, folder, filter)
                                : uiHooks().openFileName(caption, folder, filter);
    QVERIFY2(trouble.isEmpty(), qPrintable(trouble));
    QVERIFY(chosen.isEmpty());
    QVERIFY2(listed.contains(QFileInfo(file).fileName()) || !filter.contains(u"*.db"),
             qPrintable(listed.join(u' ')));

    const QStringList after = heldLocks(inodes, &readable);
    QVERIFY2(
        after == before,
        qPrintable(
            QStringLiteral("before: %1\nafter: %2").arg(before.join(u", "), after.join(u", "))));
}

QTEST_MAIN(TestSqliteLocks)
#include "tst_sqlitelocks.moc"
