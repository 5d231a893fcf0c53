// 8.9 백업 driven as the administrator drives it, and the seven-day reminder at sign-in.
#include "ScriptedUi.h"
#include "TestDb.h"
#include "admin/BackupScreen.h"
#include "app/MainWindow.h"
#include "backup/Backup.h"
#include "common/CommonUtil.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestBackupScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        if (!TestDb::skipReason().isEmpty())
            QSKIP(qPrintable(TestDb::skipReason()));
        qputenv("NURISEM_HOME", m_home.path().toUtf8());
    }

    void backupWithProgressIsRemembered()
    {
        TestDb db;
        QVERIFY(db.ok());
        QVERIFY(db.addOrganisation(u"000001"_s, u"행복복지관"_s, u"admin01"_s, u"pass01"_s));
        QVERIFY(db.exec(u"insert into t_company (gb_comp_no, comp_no, comp_nm) values "
                        "('000001', '000001', '한빛 \"문구\" 𝄞')"_s));
        TestModule mod(db);
        ScriptedUi ui;
        TFBackup dialog(&mod.dm);
        auto* file = dialog.findChild<QLineEdit*>(u"edtFile"_s);
        auto* run = dialog.findChild<QPushButton*>(u"BitBtnBackup"_s);
        auto* last = dialog.findChild<QLabel*>(u"lblLast"_s);
        QVERIFY(file && run && last);
        QCOMPARE(last->text(), u"없음"_s);
        QVERIFY(file->text().contains(u"nurisem-000001-"_s));

        const QString target = m_home.filePath(u"backups/오늘.nbk"_s);
        file->setText(target);
        QTest::mouseClick(run, Qt::LeftButton);
        QVERIFY2(ui.lastInfo().startsWith(u"백업을 마쳤습니다."_s), qPrintable(ui.lastInfo()));
        QVERIFY(ui.lastInfo().contains(target));
        // The progress window opened, moved on and closed.
        QVERIFY2(ui.gaugeCalls.size() > 3, qPrintable(QString::number(ui.gaugeCalls.size())));
        QCOMPARE(ui.gaugeCalls.last(), 0);
        QVERIFY(std::is_sorted(ui.gaugeCalls.begin(), ui.gaugeCalls.end() - 1));

        Backup::FileHeader header;
        QString error;
        QVERIFY2(Backup::checkFile(target, &header, &error), qPrintable(error));
        // The backup is recorded in the organisation's settings after the snapshot: the trail
        // holds one row more than the file.
        for (const Backup::TableCheck& t : header.tables)
            QCOMPARE(t.rows + (t.table == u"t_audit_trail" ? 1 : 0), qint64(db.count(t.table)));
        // Kept with the organisation: another workstation's module reads it.
        TestModule other(db);
        QVERIFY(LastBackupOf(other.dm).when.secsTo(QDateTime::currentDateTime()) < 120);
        QCOMPARE(LastBackupOf(other.dm).file, QFileInfo(target).absoluteFilePath());
        QVERIFY2(last->text().contains(QFileInfo(target).absoluteFilePath()),
                 qPrintable(last->text()));
        // The next proposal is a new name in the folder used.
        QCOMPARE(QFileInfo(file->text()).absolutePath(), QFileInfo(target).absolutePath());

        // The same name again: asked first, and "no" leaves the file as it was.
        const QDateTime written = QFileInfo(target).lastModified();
        file->setText(target);
        ui.answers << false;
        QTest::mouseClick(run, Qt::LeftButton);
        QCOMPARE(ui.questions.size(), 1);
        QVERIFY(ui.questions.first().contains(u"이미 있는 파일"_s));
        QCOMPARE(QFileInfo(target).lastModified(), written);
        QVERIFY(ui.unexpected.isEmpty());
    }

    void onlyAdministratorsBackUp()
    {
        TestDb db;
        QVERIFY(db.ok());
        QVERIFY(db.addOrganisation(u"000001"_s, u"행복복지관"_s, u"admin01"_s, u"pass01"_s));
        TestModule mod(db);
        mod.login.gAdmin_cd = u"20"_s;
        ScriptedUi ui;
        TFBackup dialog(&mod.dm);
        auto* run = dialog.findChild<QPushButton*>(u"BitBtnBackup"_s);
        const QString target = m_home.filePath(u"operator.nbk"_s);
        dialog.findChild<QLineEdit*>(u"edtFile"_s)->setText(target);
        QVERIFY(!run->isEnabled());
        dialog.BitBtnBackupClick();
        QVERIFY(!QFileInfo::exists(target));

        // The menu item sits in the Admin menu, which start-up hides and disables for others.
        TFAcc_main window(&mod.dm);
        window.autoStart = false;
        QAction* item = window.action(u"N8_9"_s);
        QVERIFY(item);
        QVERIFY(window.adminMenu()->actions().contains(item));
        QCOMPARE(item->text(), u"8.9 백업"_s);
    }

    void reminderOnceADayAfterAWeek_data()
    {
        QTest::addColumn<int>("daysAgo"); // -1: never backed up
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("reminds");
        QTest::newRow("never, administrator") << -1 << u"10"_s << true;
        QTest::newRow("8 days, administrator") << 8 << u"10"_s << true;
        QTest::newRow("7 days, administrator") << 7 << u"10"_s << false;
        QTest::newRow("2 days, administrator") << 2 << u"10"_s << false;
        QTest::newRow("never, operator") << -1 << u"20"_s << false;
    }
    void reminderOnceADayAfterAWeek()
    {
        QFETCH(int, daysAgo);
        QFETCH(QString, role);
        QFETCH(bool, reminds);
        TestDb db;
        QVERIFY(db.ok());
        QVERIFY(db.addOrganisation(u"000001"_s, u"행복복지관"_s, u"admin01"_s, u"pass01"_s));
        TestModule mod(db);
        mod.login.gAdmin_cd = role;
        const QDateTime now(QDate(2026, 12, 13), QTime(9, 0));
        IniWrite(u"backup"_s, u"reminded_000001"_s, QString());
        if (daysAgo >= 0)
            QVERIFY(RecordBackup(mod.dm, u"/backup/a.nbk"_s, now.addDays(-daysAgo), nullptr));
        ScriptedUi ui;
        QCOMPARE(RemindOfBackup(mod.dm, now), reminds);
        QCOMPARE(ui.infos.size(), reminds ? 1 : 0);
        if (reminds)
            QVERIFY2(ui.infos.first().contains(daysAgo < 0 ? u"기록이 없습니다"_s
                                                           : u"%1일 전"_s.arg(daysAgo)),
                     qPrintable(ui.infos.first()));
        // Signing in again the same day says nothing; the next day (a day older) it speaks
        // when the backup is then more than a week old.
        QCOMPARE(RemindOfBackup(mod.dm, now.addSecs(3600)), false);
        QCOMPARE(RemindOfBackup(mod.dm, now.addDays(1)),
                 role == u"10" && (daysAgo < 0 || daysAgo + 1 > 7));
    }
};

QTEST_MAIN(TestBackupScreen)
#include "tst_backupscreen.moc"
