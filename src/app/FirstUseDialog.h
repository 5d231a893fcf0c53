// A first installation without a database server: the organisation, its first business
// and its first administrator for a new SQLite file.
#pragma once

#include "data/Setup.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class TFFirstUse : public QDialog
{
    Q_OBJECT
public:
    explicit TFFirstUse(const QString& file, QWidget* parent = nullptr);

    // Checks the fields and creates the database; false with a message shown.
    bool createDatabase();
    Setup::Organisation organisation() const;

    QLineEdit* edtOrgName;
    QLineEdit* edtYear;
    QLineEdit* edtBusiCd;
    QLineEdit* edtBusiNm;
    QLineEdit* edtAdminName;
    QLineEdit* edtAdminId;
    QLineEdit* edtAdminPw;
    QLineEdit* edtAdminPw2;
    QPushButton* BitBtnOK;
    QPushButton* BitBtnCancel;

private:
    QString m_file;
};
