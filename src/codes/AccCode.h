// Account codes (세목) under the expenditure 목, and the overview of every 목 with its
// account codes.
#pragma once

#include "codes/CodeListScreen.h"
#include "codes/sql/AccCodeSql.h"

#include <QDialog>
#include <functional>

class BudgetLevelCombos;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFAcc_code : public CodeListScreen
{
    Q_OBJECT
public:
    explicit TFAcc_code(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QString clssValue() const;
    // The chosen 목's chld_cd; empty when the 목 list is empty.
    QString chldKey() const;
    QString nextAccCd() const;

public slots:
    void FormShow() override;
    void cb_clss_cdChange();
    void cb_budg_cd02Change();
    void cb_budg_cd03Change();
    void cb_budg_cd04Change();
    void edtAccCdExit();
    void edtSortExit();
    void SpeedButtonAccCdListClick();

protected:
    SqlStatement listStatement() const override;
    void clearEditors() override;
    void newModeKeepingInput() override;
    void loadRow() override;
    bool validateInput() override;
    void saveNew() override;
    void saveEdit() override;
    bool deleteCurrentRow() override;
    void afterDelete() override;
    QWidget* firstFocus() const override;

private:
    LoginScope scope() const;
    QString nextSortNo() const;
    accsql::Account editedAccount() const;

    QLabel* gb;
    QLabel* lblId;
    QComboBox* cb_clss_cd;
    QComboBox* cb_budg_cd02;
    QComboBox* cb_budg_cd03;
    QComboBox* cb_budg_cd04;
    BudgetLevelCombos* m_levels;
    QLineEdit* edtAccCd;
    QLineEdit* edtAccNm;
    QLineEdit* edtSort;
    QLineEdit* edtDesc;
    QComboBox* cb_use_yn;
    QPushButton* SpeedButtonAccCdList;
};

// 계정코드 목록: every 목 of a class with its account codes.
class TFAcc_code_list_show : public QDialog
{
    Q_OBJECT
public:
    explicit TFAcc_code_list_show(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QString clssValue() const;
    SqlStatement listStatement() const;
    GridColumns columns() const;
    // Reads the list of the class the radio buttons choose; the row count.
    int loadList();

    // Creates the window, loads it and shows it modally when it has rows; false when it
    // had nothing to show.
    static bool ShowAccCodeList(TFDM* dm, QWidget* parent);
    // Replaces the modal run (tests drive the window and close it themselves).
    static std::function<void(TFAcc_code_list_show&)>& execHook();

public slots:
    void RadioButtonClick();
    void BitBtnExcelClick();

private:
    TFDM* m_dm;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    DataGrid* DBGrid1;
    QLabel* LblCount;
    QPushButton* BitBtnExcel;
    QPushButton* BitBtnClose;
};
