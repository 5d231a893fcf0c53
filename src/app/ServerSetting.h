// Builds the connection text when none is stored: SQL Server as it always was, plus
// PostgreSQL and a SQLite file (which it can create for a first installation).
#pragma once

#include "data/ConnectionText.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TFSetMssqlServer : public QDialog
{
    Q_OBJECT
public:
    explicit TFSetMssqlServer(QWidget* parent = nullptr);

    // Runs the dialog modally: the connection text, or empty when cancelled. The fields
    // start from `initial` when it is a connection text (one that did not work).
    static QString run(const QString& alias, const QString& initial = QString());
    void prepare(const QString& alias);
    void fillFrom(const QString& connectionText);

    enum Provider
    {
        SqlServer = 0,
        PostgreSQL = 1,
        SQLite = 2
    };
    Provider provider() const;
    // Checks the fields; the first failure shows its message and takes the focus.
    bool validate();
    QString buildConnectionText() const;

    QString gSetValue;
    QString gAlias_name;

    QComboBox* cbProvider;
    QLineEdit* edtServerName;
    QCheckBox* Ch_local;
    QLineEdit* edtPort;
    QLineEdit* edtLogIn;
    QLineEdit* edtPass;
    QLineEdit* edtDB;
    QLineEdit* edtFile;
    QPushButton* btnBrowse;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnConnect;
    QStatusBar* StatusBar1;

public slots:
    void BitBtnOKClick();
    void BitBtnConnectClick();
    void BitBtnCancelClick();

private:
    void providerChanged();
    // The hint of the status bar and the server box for the chosen provider.
    void showHint();
    QString sqliteFile() const;
    QList<QWidget*> m_serverRows;
    QList<QWidget*> m_fileRows;
    QLabel* m_portLabel;
    QLabel* m_hint;
    // The TLS settings of the PostgreSQL text shown: the dialog has no boxes for them, and
    // saving must not quietly turn the server's certificate check off.
    ConnectionText::Tls m_tls;
};
