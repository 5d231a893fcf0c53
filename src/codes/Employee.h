// Employees, who are also the user accounts of their organisation.
#pragma once

#include "codes/CodeListScreen.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFEmployee : public CodeListScreen
{
    Q_OBJECT
public:
    explicit TFEmployee(TFDM* dm = FDM(), QWidget* parent = nullptr);

public slots:
    void FormShow() override;
    void BitBtnAddClick();
    void BitBtnDeleteClick() override;
    void edtEmp_noExit();

protected:
    SqlStatement listStatement() const override;
    void clearEditors() override;
    void loadRow() override;
    bool validateInput() override;
    void saveNew() override;
    void saveEdit() override;
    bool deleteCurrentRow() override;
    QWidget* firstFocus() const override;

    // Today's date followed by one past the greatest number of those who entered today.
    virtual QString nextEmpNo() const;
    // One past the organisation's greatest running number, five digits.
    virtual QString nextSeqNo() const;

private:
    void reloadEmployees();
    void afterSave(const QString& empNo);
    bool taken(const char* column, const QString& value, bool wholeDatabase = false) const;
    QString roleFromCombo() const;

    QLabel* gb;
    QLineEdit* edtEmp_no;
    QLineEdit* edtEmp_name;
    QLineEdit* edtPer_no;
    QLineEdit* edtPhone;
    QLineEdit* edtMp;
    QLineEdit* edtZipNo;
    QLineEdit* edtAddr1;
    QLineEdit* edtAddr2;
    QLineEdit* edtEmail;
    QLineEdit* edtID;
    QLineEdit* edtPW;
    QComboBox* Cb_adm_cd;
    QComboBox* cb_busi_cd;
    QLineEdit* edtEnt_date;
    QLineEdit* edtRet_date;
    QComboBox* cb_use_yn;
    QLineEdit* edtDesc;
    QPushButton* BitBtnAdd;
    QAction* N_hr;
    // The role of the loaded account: an update never changes it.
    QString m_loadedRole;
};
