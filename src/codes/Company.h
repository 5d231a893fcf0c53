// Trading partners (거래처) of the organisation: a wide entry form over a list that sorts by
// a click on a column title, with a search through the partner picker.
#pragma once

#include "codes/CodeListScreen.h"
#include "codes/sql/CompanySql.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

class TFCompany : public CodeListScreen
{
    Q_OBJECT
public:
    explicit TFCompany(TFDM* dm = FDM(), QWidget* parent = nullptr);

public slots:
    void BitBtnAddClick();
    // "찾기(F5)", the F5 key and the popup item.
    void BitBtnFindClick();
    void BitBtnExcelClick();
    void N_excelClick();
    void BitBtnDeleteClick() override;
    // Reloads ordered by the column; consecutive calls alternate descending and ascending.
    void DBGrid1TitleClick(int column);

protected:
    SqlStatement listStatement() const override;
    void clearEditors() override;
    void newModeKeepingInput() override;
    void loadRow() override;
    void saveNew() override;
    void saveEdit() override;
    bool deleteCurrentRow() override;
    QWidget* firstFocus() const override;

    // The code a new partner gets: one past the greatest of the whole table (the number
    // the save tries first).
    virtual QString nextCompNo() const;

private:
    // Reloads by `field` (empty: by name, ascending).
    void reloadOrdered(const QString& field = QString());
    void setMode(bool edit);
    void exportList();
    LoginScope scope() const;
    companysql::Partner editedPartner() const;

    QString m_orderField;
    bool m_descending = false;

    QLabel* code;
    QLineEdit* edtCompany;
    QLineEdit* edtCeo_nm;
    QLineEdit* edtBusi_no;
    QLineEdit* edtPhone;
    QLineEdit* edtMp;
    QLineEdit* edtFax;
    QLineEdit* edtManager;
    QLineEdit* edtTypes;
    QLineEdit* edtItems;
    QLineEdit* edtEmail;
    QLineEdit* edtZip_no;
    QLineEdit* edtAddr1;
    QLineEdit* edtAddr2;
    QLineEdit* edtDesc;
    QPushButton* BitBtnFind;
    QPushButton* BitBtnAdd;
    QPushButton* BitBtnExcel;
    QAction* N_use;
    QAction* N_stop;
    QAction* N_find;
    QAction* N_excel;
};
