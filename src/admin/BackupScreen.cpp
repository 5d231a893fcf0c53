/*
 * Lets an administrator write a whole-database backup to a .nbk file, and reminds administrators
 * at sign-in when the last recorded backup is too old. The dialog proposes a file name in the
 * last-used folder, then checks the name and folder and asks before replacing an existing file. It
 * runs Backup::backup with the progress gauge, records the result through RecordBackup, and stores
 * the folder in the local "backup" ini section. RemindOfBackup and showLast both read the recorded
 * backup through LastBackupOf. The daily reminder flag lives in the same ini section, keyed by
 * organisation number.
 */
#include "admin/BackupScreen.h"

#include "backup/Backup.h"
#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "data/TFDM.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

namespace {

const QString kSection = QStringLiteral("backup");

// Builds an organisation-specific ini key, e.g. key("reminded", "A01") gives "reminded_A01", so
// each organisation signed into on one workstation is reminded separately.
QString key(const char* name, const QString& compNo)
{
    return QString::fromLatin1(name) + u'_' + compNo;
}

// Where backups go by default: the folder used last, else the user's documents.
QString backupFolder()
{
    // The remembered folder is used only while it still exists as a directory. Otherwise a
    // nurisem/backup subfolder is used, under the documents location or, when the platform reports
    // none, under the home folder.
    const QString last = IniRead(kSection, QStringLiteral("folder"));
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(docs.isEmpty() ? QDir::homePath() : docs)
        .filePath(QStringLiteral("nurisem/backup"));
}

} // namespace

bool RemindOfBackup(TFDM& dm, const QDateTime& now)
{
    const LoginContext& login = dm.login();
    // Non-administrators and sessions without an organisation number are never reminded.
    if (!login.isAdmin() || login.gComp_no.isEmpty())
        return false;
    const QString today = now.date().toString(Qt::ISODate);
    // Once today's date is stored for this organisation, no further message appears that day,
    // whatever the backup state.
    if (IniRead(kSection, key("reminded", login.gComp_no)) == today)
        return false;
    const QDateTime last = LastBackupOf(dm).when;
    // A backup six or seven days old gives daysTo 6 or 7, and no message appears; at eight days
    // the reminder is shown. An invalid date (no backup recorded) always leads to the reminder.
    if (last.isValid() && last.daysTo(now) <= 7)
        return false;
    // The flag is written before the message is shown, so dismissing the message still counts as
    // today's reminder.
    IniWrite(kSection, key("reminded", login.gComp_no), today);
    ShowInfo(last.isValid()
                 ? QStringLiteral("마지막 백업이 %1일 전(%2)입니다.\n8. Admin의 \"8.9 백업\"으로 "
                                  "데이터베이스를 백업하십시오.")
                       .arg(last.daysTo(now))
                       .arg(last.toString(QStringLiteral("yyyy-MM-dd HH:mm")))
                 : QStringLiteral("이 기관의 데이터베이스를 백업한 기록이 없습니다.\n8. Admin의 "
                                  "\"8.9 백업\"으로 데이터베이스를 백업하십시오."));
    return true;
}

// For organisation "A01" at 14:05:09, this gives nurisem-A01-<yyyyMMdd>-140509.nbk in
// backupFolder(). The time down to the second keeps successive proposals distinct.
QString TFBackup::proposedFile(const QString& compNo, const QDateTime& now)
{
    return QDir(backupFolder())
        .filePath(QStringLiteral("nurisem-%1-%2.nbk")
                      .arg(compNo, now.toString(QStringLiteral("yyyyMMdd-HHmmss"))));
}

TFBackup::TFBackup(TFDM* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("TFBackup"));
    setWindowTitle(QStringLiteral("백업"));
    auto* grid = new QGridLayout(this);
    auto* intro = new QLabel(QStringLiteral("데이터베이스 전체(모든 기관, 변경 이력, 월 마감)를 "
                                            "한 파일로 백업합니다.\n다른 사용자는 그동안 계속 "
                                            "일할 수 있습니다."),
                             this);
    grid->addWidget(intro, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("마지막 백업"), this), 1, 0);
    lblLast = new QLabel(this);
    lblLast->setObjectName(QStringLiteral("lblLast"));
    lblLast->setWordWrap(true); // a long path must not widen the dialog past the screen
    grid->addWidget(lblLast, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("백업 파일"), this), 2, 0);
    edtFile =
        new QLineEdit(proposedFile(m_dm->login().gComp_no, QDateTime::currentDateTime()), this);
    edtFile->setObjectName(QStringLiteral("edtFile"));
    edtFile->setMinimumWidth(420);
    grid->addWidget(edtFile, 2, 1);
    BitBtnFind = new QPushButton(QStringLiteral("찾아보기"), this);
    BitBtnFind->setObjectName(QStringLiteral("BitBtnFind"));
    grid->addWidget(BitBtnFind, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtnBackup = new QPushButton(QStringLiteral("백업"), this);
    BitBtnBackup->setObjectName(QStringLiteral("BitBtnBackup"));
    BitBtnBackup->setDefault(true);
    BitBtnClose = new QPushButton(QStringLiteral("닫기"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    buttons->addWidget(BitBtnBackup);
    buttons->addWidget(BitBtnClose);
    grid->addLayout(buttons, 3, 0, 1, 3);
    connect(BitBtnFind, &QPushButton::clicked, this, &TFBackup::BitBtnFindClick);
    connect(BitBtnBackup, &QPushButton::clicked, this, &TFBackup::BitBtnBackupClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &QWidget::close);
    // Administrators only, whatever opened the dialog.
    BitBtnBackup->setEnabled(m_dm->login().isAdmin());
    // Fills the "마지막 백업" label from the recorded backup as the dialog opens.
    showLast();
}

void TFBackup::showLast()
{
    const LastBackup last = LastBackupOf(*m_dm);
    // Shows the recorded time and file path, or "없음" when no valid backup time is recorded.
    lblLast->setText(last.when.isValid() ? last.when.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
                                               QStringLiteral("  ") + last.file
                                         : QStringLiteral("없음"));
}

void TFBackup::BitBtnFindClick()
{
    const QString chosen = uiHooks().saveFileName(QStringLiteral("백업 파일"), edtFile->text(),
                                                  QStringLiteral("누리셈 백업 (*.nbk)"));
    // An empty result means the file dialog was cancelled, so the typed name is kept.
    if (!chosen.isEmpty())
        edtFile->setText(chosen);
}

void TFBackup::BitBtnBackupClick()
{
    // Checked again here because the slot is public and the disabled button does not stop a direct
    // call.
    if (!m_dm->login().isAdmin())
        return;
    QString file = edtFile->text().trimmed();
    if (file.isEmpty()) {
        ShowInfo(QStringLiteral("백업 파일의 이름을 정하십시오."));
        return;
    }
    // The extension is appended case-insensitively, e.g. "march" becomes "march.nbk" while
    // "MARCH.NBK" stays as typed.
    if (!file.endsWith(QStringLiteral(".nbk"), Qt::CaseInsensitive))
        file += QStringLiteral(".nbk");
    const QFileInfo info(file);
    // Creates the target folder and any missing parents; mkpath also returns true when the folder
    // already exists.
    if (!QDir().mkpath(info.absolutePath())) {
        ShowInfo(QStringLiteral("폴더를 만들지 못했습니다: ") + info.absolutePath());
        return;
    }
    if (info.exists() &&
        !AskYesNoIrreversible(
            QStringLiteral("이미 있는 파일입니다. 새 백업으로 바꾸시겠습니까?\n") + file))
        return;
    Backup::FileHeader header;
    QString error;
    GaugeShow(0, 100, QStringLiteral("백업을 시작합니다."));
    // The callback scales progress to a percentage, e.g. 3 done of 12 gives 25. A total of 0 shows
    // 0 instead of dividing by zero.
    const bool ok = Backup::backup(m_dm->connectionText(), file, &header, &error,
                                   [](const QString& what, int done, int total) {
                                       GaugeShow(total > 0 ? done * 100 / total : 0, 100,
                                                 QStringLiteral("백업 중: ") + what);
                                   });
    // This gauge call runs before the result is checked, so it happens on failure as well as on
    // success.
    GaugeShow(0, 0, QString());
    if (!ok) {
        ShowInfo(QStringLiteral("백업하지 못했습니다.\n") + error);
        return;
    }
    // Remembered with the organisation's settings, so every workstation knows of it.
    QString recordError;
    // A failed record is reported but does not undo the backup: the file stays, and the folder,
    // label and summary below are still updated.
    if (!RecordBackup(*m_dm, QFileInfo(file).absoluteFilePath(), QDateTime::currentDateTime(),
                      &recordError))
        ShowInfo(QStringLiteral("백업은 마쳤으나 마지막 백업을 기록하지 못했습니다.\n") +
                 recordError);
    // Remembered so that backupFolder, and with it the next proposed file, starts in this folder.
    IniWrite(kSection, QStringLiteral("folder"), QFileInfo(file).absolutePath());
    showLast();
    qint64 rows = 0;
    // The summary's row count is the sum of the rows reported per table in the file header.
    for (const Backup::TableCheck& t : header.tables)
        rows += t.rows;
    ShowInfo(QStringLiteral("백업을 마쳤습니다.\n%1\n테이블 %2개, %3행")
                 .arg(QFileInfo(file).absoluteFilePath())
                 .arg(header.tables.size())
                 .arg(rows));
    // A fresh name is proposed so a second backup does not target the file just written.
    edtFile->setText(proposedFile(m_dm->login().gComp_no, QDateTime::currentDateTime()));
}
