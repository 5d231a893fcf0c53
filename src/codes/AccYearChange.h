// The small modal dialog that switches the organisation's fiscal year and current business.
#pragma once

#include "data/TFDM.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFAcc_year_change : public QDialog
{
    Q_OBJECT
public:
    // storedYear: the organisation's fiscal year as the main window read it (get_year).
    explicit TFAcc_year_change(const QString& storedYear, TFDM* dm = FDM(),
                               QWidget* parent = nullptr);

    // True once a change was stored.
    bool gSaveOk = false;

public slots:
    void BitBtnOkClick();
    void BitBtnCancelClick();

private:
    TFDM* m_dm;
    QLineEdit* edtYear;
    QComboBox* cb_year;
    QComboBox* cb_busi_cd;
    QPushButton* BitBtnOk;
    QPushButton* BitBtnCancel;
    QLabel* lblViewOnly;
};

// Runs the dialog modally; true when the fiscal year or business was changed (the main
// window's caption has then been refreshed already). Goes through accYearChangeHook().
bool ExecuteAccYearChange(const QString& storedYear, TFDM* dm = FDM());

using AccYearChangeFn = std::function<bool(const QString& storedYear, TFDM* dm)>;
AccYearChangeFn& accYearChangeHook();
void ResetAccYearChangeHook();
bool RunAccYearChange(const QString& storedYear, TFDM* dm);
