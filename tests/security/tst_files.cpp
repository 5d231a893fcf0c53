#include "ScriptedUi.h"
#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "data/TFDM.h"
#include "export/GridExcelExport.h"
#include "export/GridWorkbook.h"
#include "export/WorkbookReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

// Who writes a settings file (or creates it on reading).
enum SettingsWriter
{
    Settings,
    Payroll,
    Ini,
    Read
};

// Files written when the disk is full or the folder refuses them, and files read from
// outside: the settings file and exported workbooks.
class TestFiles : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void settingsFileIsReplacedWhole_data();
    void settingsFileIsReplacedWhole();
    void settingsFileFailedWriteKeepsTheOldOne();
    void settingsDecoderAcceptsOnlyWhatTheEncoderWrites();
    void settingsFilesAreNotWrittenThroughLinks_data();
    void settingsFilesAreNotWrittenThroughLinks();

    void exportFailureLeavesNoWorkbook_data();
    void exportFailureLeavesNoWorkbook();
    void exportToReadOnlyFolderSaysWhy();
    void exportIsWrittenUnderAHiddenName();

    void widthOfCharactersOutsideTheBasicPlane_data();
    void widthOfCharactersOutsideTheBasicPlane();

private:
    QStringList filesIn(const QString& dir) const
    {
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedUi> m_ui;
    QString m_exportDir;
};

namespace {

// Files may grow to `bytes` while it lives: writing past that fails as on a full disk
// (EFBIG instead of ENOSPC), for this process only, whoever runs the test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = nullptr;
    bool m_ok = false;
};

// Rows whose texts do not compress away, so that the workbook really is large.
class ManyRows : public GridRows
{
public:
    explicit ManyRows(int count) : m_count(count) {}
    int count() override { return m_count; }
    bool seek(int row) override
    {
        m_row = row;
        return row < m_count;
    }
    QVariant value(int column) const override
    {
        if (column == 1)
            return qint64(m_row) * 7919 % 1000003;
        return QStringLiteral("거래처 %1-%2").arg(m_row).arg(qHash(m_row * 31 + column), 0, 36);
    }

private:
    int m_count;
    int m_row = 0;
};

GridColumns manyColumns()
{
    return {GridColumn::text("name", "거래처", 120), GridColumn::amount("amount", "금액", 90),
            GridColumn::text("memo", "적요", 200)};
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

void TestFiles::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_exportDir = m_dir->filePath("내보내기");
    qputenv("NURISEM_EXPORT_DIR", m_exportDir.toUtf8());
    QVERIFY(QDir().mkpath(m_exportDir));
    m_ui = std::make_unique<ScriptedUi>();
}

void TestFiles::cleanup()
{
    if (QFileInfo::exists(m_exportDir))
        QFile::setPermissions(m_exportDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_ui.reset();
    qunsetenv("NURISEM_EXPORT_DIR");
    m_dir.reset();
}

void TestFiles::settingsFileIsReplacedWhole_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::newRow("new file") << QString() << "Provider=SQLite;Data Source=/tmp/a.db";
    QTest::newRow("longer text replaces a short one")
        << "짧은"
        << "Provider=PostgreSQL;Data Source=db;Port=5432;Initial Catalog=nurisem";
    QTest::newRow("shorter text replaces a long one")
        << QString(4000, u'x') << "Provider=SQLite;Data Source=b.db";
}

void TestFiles::settingsFileIsReplacedWhole()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    const QString path = m_dir->filePath("vellum.net");
    if (!before.isNull()) {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(before.toUtf8());
    }
    QVERIFY(WriteSettingsFile(EncodeSettings(text), path));
    QCOMPARE(readAll(path), EncodeSettings(text).toUtf8() + '\n');
    bool ok = false;
    QCOMPARE(DecodeSettings(ReadSettingsFile(path), &ok), text);
    QVERIFY(ok);
    // Nothing beside it: the temporary file it was written to became the file itself.
    QCOMPARE(filesIn(m_dir->path()).filter("vellum"), QStringList{"vellum.net"});
    // It holds the database password: no one but its owner may read it.
    QCOMPARE(QFile::permissions(path) &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

void TestFiles::settingsFileFailedWriteKeepsTheOldOne()
{
    const QString path = m_dir->filePath("vellum.net");
    const QString old = EncodeSettings("Provider=SQLite;Data Source=/data/old.db");
    QVERIFY(WriteSettingsFile(old, path));
    const QByteArray before = readAll(path);
    const QString longer =
        EncodeSettings("Provider=SQLite;Data Source=/data/" + QString(200, u'n'));
    bool written = true;
    {
        FileSizeLimit limit(64); // the disk fills up after 64 bytes of the new file
        QVERIFY(limit.ok());
        written = WriteSettingsFile(longer, path);
    }
    QVERIFY(!written);
    QCOMPARE(readAll(path), before);
    QCOMPARE(filesIn(m_dir->path()), QStringList{"vellum.net"});
}

void TestFiles::settingsDecoderAcceptsOnlyWhatTheEncoderWrites()
{
    // Every two-character content made of printable characters: exactly the encodings of
    // the one-byte texts are accepted, each giving its text back. A sign, a blank or a
    // lower-case digit in a pair, or a byte that is not UTF-8 by itself, is refused.
    QHash<QString, QString> written;
    for (char16_t c = 0; c < 0x80; ++c)
        written.insert(EncodeSettings(QString(QChar(c))), QString(QChar(c)));
    QCOMPARE(written.size(), 128);
    int accepted = 0;
    for (char16_t a = 0x21; a < 0x7F; ++a) {
        for (char16_t b = 0x21; b < 0x7F; ++b) {
            const QString content = QString(QChar(a)) + QChar(b);
            bool ok = false;
            const QString text = DecodeSettings(content, &ok);
            if (!ok) {
                QVERIFY2(!written.contains(content), qPrintable(content));
                QVERIFY(text.isEmpty());
                continue;
            }
            ++accepted;
            QVERIFY2(written.contains(content), qPrintable("accepted: " + content));
            QCOMPARE(text, written.value(content));
        }
    }
    QCOMPARE(accepted, written.size());
}

void TestFiles::settingsFilesAreNotWrittenThroughLinks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("writer");
    QTest::addColumn<bool>("directory");
    const QString ini = QFileInfo(IniFilePath()).fileName();
    QTest::newRow("vellum.net, written") << "vellum.net" << int(Settings) << false;
    QTest::newRow("vellum.net, a folder") << "vellum.net" << int(Settings) << true;
    QTest::newRow("zor.net, payroll settings saved") << "zor.net" << int(Payroll) << false;
    QTest::newRow("ini, a remembered value") << ini << int(Ini) << false;
    QTest::newRow("ini, a folder") << ini << int(Ini) << true;
    QTest::newRow("ini, payroll settings saved") << ini << int(Payroll) << false;
    QTest::newRow("vellum.net, read while missing") << "vellum.net" << int(Read) << false;
}

// A settings file that is a link to another of the user's files (anyone who can write the
// settings folder can make one): that file was replaced, its mode changed to the owner's
// only, or created where the link pointed.
void TestFiles::settingsFilesAreNotWrittenThroughLinks()
{
    QFETCH(QString, file);
    QFETCH(int, writer);
    QFETCH(bool, directory);
    const QString home = m_dir->filePath("home");
    QVERIFY(QDir().mkpath(home));
    qputenv("NURISEM_HOME", home.toUtf8());
    const auto unset = qScopeGuard([] { qunsetenv("NURISEM_HOME"); });
    const QString path = home + '/' + file;
    const QString victim = m_dir->filePath("victim.txt");
    if (directory) {
        QVERIFY(QDir().mkpath(path));
    } else {
        if (writer != Read) {
            QFile f(victim);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("someone's own file\n");
            f.close();
            QVERIFY(QFile::setPermissions(victim, QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadGroup | QFile::ReadOther));
        }
        QVERIFY(QFile::link(victim, path));
    }
    const QByteArray before = readAll(victim);
    const auto mode = QFile::permissions(victim);

    QString error;
    bool written = false;
    switch (writer) {
    case Settings:
        written =
            WriteSettingsFile(EncodeSettings("Provider=SQLite;Data Source=x.db"), path, &error);
        break;
    case Payroll: {
        PayrollSettings payroll;
        payroll.password = "pay-pw";
        written = payroll.save(&error);
        break;
    }
    case Ini:
        written = IniWrite("login", "user", "admin01", &error);
        break;
    case Read:
        QCOMPARE(ReadSettingsFile(path), QString());
        QVERIFY(!QFile::exists(victim));
        QVERIFY(QFileInfo(path).isSymLink());
        return;
    }
    QVERIFY(!written);
    QVERIFY2(error.contains(QDir::toNativeSeparators(path)), qPrintable(error));
    QVERIFY2(error.contains(directory ? "일반 파일이 아니라서" : "심볼릭 링크라서"),
             qPrintable(error));
    QVERIFY(directory ? QFileInfo(path).isDir() : QFileInfo(path).isSymLink());
    QCOMPARE(readAll(victim), before);
    QCOMPARE(QFile::permissions(victim), mode);
    // Nothing else was written in its place either.
    QCOMPARE(filesIn(home), QStringList(directory ? QStringList() : QStringList{file}));
}

void TestFiles::exportFailureLeavesNoWorkbook_data()
{
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason");
    // Nothing fits, or the disk fills up while the workbook is being written.
    QTest::newRow("nothing can be written") << qint64(0) << "파일 크기 제한을 넘었습니다";
    QTest::newRow("full in the middle") << qint64(48 * 1024) << "파일 크기 제한을 넘었습니다";
}

void TestFiles::exportFailureLeavesNoWorkbook()
{
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    ManyRows rows(20000);
    QString path;
    {
        FileSizeLimit full{rlim_t(limit)};
        QVERIFY(full.ok());
        path = TGridExcelExport::DBGridToExcel2("거래처 목록", "전체", rows, manyColumns());
    }
    QVERIFY(path.isEmpty());
    QCOMPARE(m_ui->infos.size(), 1);
    const QString message = m_ui->infos.first();
    QVERIFY2(message.startsWith("엑셀 파일을 만들지 못했습니다.\n"), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QVERIFY2(message.contains(QDir::toNativeSeparators(m_exportDir)), qPrintable(message));
    QVERIFY(m_ui->opened.isEmpty());
    QCOMPARE(filesIn(m_exportDir), QStringList());

    // With room again the same export works and leaves exactly its workbook.
    m_ui->infos.clear();
    path = TGridExcelExport::DBGridToExcel2("거래처 목록", "전체", rows, manyColumns());
    QVERIFY(QFile::exists(path));
    QCOMPARE(filesIn(m_exportDir), QStringList{QFileInfo(path).fileName()});
    WorkbookReader back;
    QVERIFY2(back.open(path), qPrintable(back.errorString()));
    QCOMPARE(back.firstSheet().rowCount(), 3 + 20000);
}

void TestFiles::exportToReadOnlyFolderSaysWhy()
{
    if (geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QVERIFY(QFile::setPermissions(m_exportDir, QFile::ReadOwner | QFile::ExeOwner));
    ManyRows rows(3);
    const QString path =
        TGridExcelExport::DBGridToExcel2("거래처 목록", "전체", rows, manyColumns());
    QVERIFY(path.isEmpty());
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains("이 폴더에 쓸 권한이 없습니다"),
             qPrintable(m_ui->infos.first()));
    QCOMPARE(filesIn(m_exportDir), QStringList());
}

void TestFiles::exportIsWrittenUnderAHiddenName()
{
    // What a crash in the middle of writing would leave: the partial file only.
    QStringList visibleWhileWriting;
    QString written;
    const QString path =
        TGridExcelExport::WriteAndOpen("목록", [&](const QString& target, QString* error) {
            written = target;
            QFile f(target);
            if (!f.open(QIODevice::WriteOnly)) {
                *error = f.errorString();
                return false;
            }
            f.write("PK");
            f.close();
            visibleWhileWriting = QDir(m_exportDir).entryList(QDir::Files);
            return true;
        });
    QVERIFY(!path.isEmpty());
    QCOMPARE(visibleWhileWriting, QStringList());
    QVERIFY(QFileInfo(written).fileName().startsWith('.'));
    QVERIFY(!QFile::exists(written));
    QCOMPARE(readAll(path), QByteArray("PK"));
    QCOMPARE(m_ui->opened, QStringList{path});

    // A write that fails takes its partial file with it.
    const QString failed =
        TGridExcelExport::WriteAndOpen("목록", [&](const QString& target, QString* error) {
            QFile f(target);
            if (f.open(QIODevice::WriteOnly))
                f.write("half");
            *error = "쓰다가 멈춤";
            return false;
        });
    QVERIFY(failed.isEmpty());
    QVERIFY2(m_ui->lastInfo().endsWith("쓰다가 멈춤"), qPrintable(m_ui->lastInfo()));
    QCOMPARE(filesIn(m_exportDir), QStringList{QFileInfo(path).fileName()});
}

void TestFiles::widthOfCharactersOutsideTheBasicPlane_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    // U+20000 is a wide ideograph written as a surrogate pair; U+1F600 an emoji counted narrow.
    QTest::newRow("wide pair") << QString::fromUcs4(U"\U00020000") << 2;
    QTest::newRow("pair between letters") << QString::fromUcs4(U"a\U00020000b") << 4;
    QTest::newRow("two pairs") << QString::fromUcs4(U"\U00020000\U0002000B") << 4;
    QTest::newRow("narrow pair") << QString::fromUcs4(U"\U0001F600") << 1;
    QTest::newRow("lone high surrogate") << QString(QChar(0xD840)) + "x" << 2;
}

void TestFiles::widthOfCharactersOutsideTheBasicPlane()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QCOMPARE(DisplayWidth(text), width);
}

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
