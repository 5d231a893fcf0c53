// 과목 상세: a resolution's classification and the dates of its later steps (approval,
// cash book, general ledger) with its remarks.
#pragma once

#include <QDialog>

class StrictDateEdit;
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

    // Why 저장 is off (unreadable header, closed month, view-only); empty when it is on.
    QString readOnlyReason() const { return m_readOnlyReason; }

private:
    // False when the header or one of its dates could not be read: nothing may be saved
    // then, or the boxes' defaults would be written over the stored dates.
    bool readHeader(QString* why);
    void makeReadOnly(const QString& why);
    void fill_names(const QString& chldCd, const QString& accCd);

    TFDM* m_dm;
    QLabel* lblAcc_no;
    QLabel* chld_nm02;
    QLabel* chld_nm03;
    QLabel* chld_nm04;
    QLabel* acc_nm;
    StrictDateEdit* dtIn_date;
    StrictDateEdit* dtAppr_date;
    StrictDateEdit* dtCash_date;
    StrictDateEdit* dtIncm_date;
    QLabel* lblReason;
    QString m_readOnlyReason;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnCancel;
};
