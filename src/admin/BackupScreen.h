// 8.9 백업: the administrator writes a backup of the whole database into a file of their
// choice, with the progress window; the last backup is remembered in the organisation's
// settings, and
// signing in as an administrator says, once a day, when it is more than a week old.
#pragma once

#include "backup/BackupRecord.h"

#include <QDateTime>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TFDM;
struct LoginContext;

class TFBackup : public QDialog
{
    Q_OBJECT
public:
    explicit TFBackup(TFDM* dm, QWidget* parent = nullptr);

    // The file a backup made now would be written to, in the folder used last.
    static QString proposedFile(const QString& compNo, const QDateTime& now);

public slots:
    void BitBtnFindClick();
    void BitBtnBackupClick();

private:
    void showLast();

    TFDM* m_dm;
    QLabel* lblLast;
    QLineEdit* edtFile;
    QPushButton* BitBtnFind;
    QPushButton* BitBtnBackup;
    QPushButton* BitBtnClose;
};

// After an administrator signed in: says when the organisation's last backup is older than
// seven days (or none was made), at most once a day on this workstation. True when it said so.
bool RemindOfBackup(TFDM& dm, const QDateTime& now = QDateTime::currentDateTime());
