// 8.8 백업: the administrator writes a backup of the whole database into a file of their
// choice, with the progress window; the last backup is remembered per organisation, and
// signing in as an administrator says, once a day, when it is more than a week old.
#pragma once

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

// The last backup made of the organisation's database from this program (invalid when none).
QDateTime LastBackupTime(const QString& compNo);
// After an administrator signed in: says when the last backup is older than seven days (or
// none was made), at most once a day per organisation. True when it said so.
bool RemindOfBackup(const LoginContext& login, const QDateTime& now = QDateTime::currentDateTime());
