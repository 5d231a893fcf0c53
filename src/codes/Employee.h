// Employees, who are also the user accounts of their organisation.
#pragma once

#include "codes/CodeListScreen.h"
#include "codes/sql/EmployeeSql.h"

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
    void reloadList() override;

protected:
    SqlStatement listStatement() const override;
    void clearEditors() override;
    void newModeKeepingInput() override;
    void loadRow() override;
    bool validateInput() override;
    void saveNew() override;
    void saveEdit() override;
    bool deleteCurrentRow() override;
    QWidget* firstFocus() const override;

    // Today's date followed by one past the greatest number with today's date in front,
    // whenever its holder entered.
    virtual QString nextEmpNo() const;
    // One past the organisation's greatest running number, five digits.
    virtual QString nextSeqNo() const;

private:
    LoginScope scope() const;
    void afterSave(const QString& empNo);
    bool idTaken(const QString& id) const;
    employeesql::Employee editedEmployee() const;
    // The hash of the typed password; empty when none was typed. ok is false (and the user
    // told) when it cannot be made.
    QString passwordHash(bool* ok) const;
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
    // Its business: kept on an update when the business is no longer in the combo.
    QString m_loadedBusi;
};
