// A first installation without a database server: the organisation, its first business
// and its first administrator for a new SQLite file. The dialog only collects them; the
// file is made once the user has confirmed the settings.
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

    // Checks the fields; false with a message shown and the focus on the field.
    bool checkFields();
    Setup::Organisation organisation() const;
    // Creates the file with the organisation and points the sign-in at its administrator;
    // false with a message shown, and nothing left behind.
    static bool createDatabase(const QString& file, Setup::Organisation org);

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
};
