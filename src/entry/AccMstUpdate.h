// 과목 상세: a resolution's classification and the dates of its later steps (approval,
// cash book, general ledger) with its remarks.
#pragma once

#include <QDialog>

class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TFDM;

class TFAcc_mst_update : public QDialog
{
    Q_OBJECT
public:
    TFAcc_mst_update(const QString& clss, const QString& accNo, TFDM* dm,
                     QWidget* parent = nullptr);

    QString gClss_cd;

public slots:
    void BitBtnSaveClick();
    void BitBtnCancelClick();

private:
    void readHeader();
    void fill_names(const QString& chldCd, const QString& accCd);

    TFDM* m_dm;
    QLabel* lblAcc_no;
    QLabel* chld_nm02;
    QLabel* chld_nm03;
    QLabel* chld_nm04;
    QLabel* acc_nm;
    QDateEdit* dtIn_date;
    QDateEdit* dtAppr_date;
    QDateEdit* dtCash_date;
    QDateEdit* dtIncm_date;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnCancel;
};
