// --help and --version of both executables, run as a user would from a terminal.
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestCliInfo : public QObject
{
    Q_OBJECT

private slots:
    // Each row names an executable, its arguments and substrings that must all appear in its
    // standard output; the executable paths and version come from build-time macros.
    void printsAndExits_data()
    {
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        const QString gui = QStringLiteral(NURISEM_EXE);
        const QString admin = QStringLiteral(NURISEM_ADMIN_EXE);
        const QString version = QStringLiteral(NURISEM_VERSION);
        QTest::newRow("nurisem --help") << gui << QStringList{u"--help"_s}
                                        << QStringList{u"사용법: nurisem"_s, u"--version"_s,
                                                       u"vellum.net"_s, u"nurisem-admin"_s};
        // The short form only needs its help text to mention the long option, which shows the full
        // help was printed.
        QTest::newRow("nurisem -h") << gui << QStringList{u"-h"_s} << QStringList{u"--help"_s};
        QTest::newRow("nurisem --version")
            << gui << QStringList{u"--version"_s} << QStringList{u"nurisem "_s + version};
        // The short form only needs the bare version number, with no program name in front.
        QTest::newRow("nurisem -v") << gui << QStringList{u"-v"_s} << QStringList{version};
        QTest::newRow("nurisem-admin --help")
            << admin << QStringList{u"--help"_s}
            << QStringList{u"사용법: nurisem-admin"_s, u"init-db"_s, u"demo"_s,
                           u"write-settings"_s, u"--version"_s};
        QTest::newRow("nurisem-admin --version")
            << admin << QStringList{u"--version"_s} << QStringList{u"nurisem-admin "_s + version};
    }

    // No display is needed: the platform is made unusable, so a program that started its
    // window before answering would abort instead of printing.
    void printsAndExits()
    {
        QFETCH(QString, exe);
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"no-such-platform"_s);
        // Both display variables are removed, so no real display can be reached whatever the
        // platform plugin does.
        env.remove(u"DISPLAY"_s);
        env.remove(u"WAYLAND_DISPLAY"_s);
        p.setProcessEnvironment(env);
        p.start(exe, args);
        // This fails if the program has not finished within 60 seconds or could not be started.
        QVERIFY(p.waitForFinished(60000));
        // A program that aborted while starting its window ends with CrashExit, so a normal exit
        // with code 0 is what proves it answered first.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        for (const QString& text : expected)
            QVERIFY2(out.contains(text), qPrintable(text + u" not in: "_s + out));
        // The output must end with a newline, so the shell prompt starts on a fresh line.
        QVERIFY(out.endsWith(u'\n'));
    }
};

// Only a core application runs here, because the test itself starts child processes and shows
// nothing.
QTEST_GUILESS_MAIN(TestCliInfo)
#include "tst_cli_info.moc"
