// 산출내역 등록: the basis of one budget line's amount, as rows of formula text, unit price,
// quantity, amount and remarks (t_budg_calc).
#pragma once

#include <QDialog>

class DataGrid;
class QLabel;
class QLineEdit;
class QPushButton;
class TFDM;

class TFBudgA01Calc : public QDialog
{
    Q_OBJECT
public:
    TFBudgA01Calc(const QString& accNo, const QString& seq, TFDM* dm, QWidget* parent = nullptr);

    QString gAcc_no;
    QString gSeq_no;
    // The line's 예산액 was set to the sum of the rows.
    bool gSave_ok = false;

    qint64 rowsSum() const { return m_sum; }

public slots:
    void BitBtnSaveClick();
    void BitBtnCancelClick();
    void BitBtnDeleteClick();
    void BitBtnCloseClick();
    void DBGrid1DblClick();

protected:
    void done(int result) override;

private:
    void readLine();
    void refresh();
    void clearInputs();
    void proposeAmount();
    bool inEditMode() const { return !m_editId.isEmpty(); }

    TFDM* m_dm;
    QLabel* lblGov_cd;
    QLabel* lblBudg_nm;
    QLabel* lblSummary;
    QLabel* lblSum;
    QLabel* lblReason; // why nothing can be written here, when so
    bool m_writable = true;
    bool m_productTooLarge = false;
    QLineEdit* edtCalc_text;
    QLineEdit* edtUnit;
    QLineEdit* edtQty;
    QLineEdit* edtAmount;
    QLineEdit* edtRemarks;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnDelete;
    QPushButton* BitBtnClose;
    DataGrid* DBGrid1;
    QString m_editId;
    qint64 m_budget = 0;
    qint64 m_sum = 0;
    bool m_closing = false;
};
