// The organisation's settings row (t_my_office): registration data, approval line,
// fiscal year and current business.
#pragma once

#include "data/TFDM.h"

#include <QWidget>

class EnterMovesFocus;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFMy_office : public QWidget
{
    Q_OBJECT
public:
    explicit TFMy_office(TFDM* dm = FDM(), QWidget* parent = nullptr);

public slots:
    // Fills the business combo and the editors from the stored row (once, on first show).
    void FormShow();
    void BitBtnSaveClick();
    void BitBtnCancelClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* addEdit(const QString& name, int maxLength);
    void closeScreen();

    TFDM* m_dm;
    bool m_shown = false;
    EnterMovesFocus* m_enter;
    QLineEdit* BusiNo;
    QLineEdit* comp;
    QLineEdit* ceo;
    QLineEdit* phone;
    QLineEdit* edtFax;
    QLineEdit* ZipNo;
    QLineEdit* addr1;
    QLineEdit* types;
    QLineEdit* items;
    QLineEdit* edtYear;
    QLineEdit* email;
    QLineEdit* edtID;
    QLineEdit* edtDesc;
    QLineEdit* appr_line;
    QComboBox* cb_busi_cd;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnCancel;
    QLabel* lblViewOnly;
};

// Chooses the combo item ("code) name") whose code is busiCd; none when no item has it.
void SelectBusiItem(QComboBox* combo, const QString& busiCd);
// The business code of the combo's chosen item: the text before its first ")".
QString BusiCodeOf(const QComboBox* combo);
