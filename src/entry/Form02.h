// Resolution entry (수입결의서 "10" / 지출결의서 "20"): one document, its header in t_acc_mst
// and its lines in t_acc_dtl.
#pragma once

#include "entry/EntryScreen.h"

// Entry screen for one resolution, working through the hooks of TEntryScreen for class gClss_cd
// and document gAcc_no.
class TForm02 : public TEntryScreen
{
    Q_OBJECT
public:
    TForm02(const QString& clss, const QString& accNo, TFDM* dm, QWidget* parent = nullptr);

    QString gClss_cd;
    QString gAcc_no; // the result: "CNL", "DEL" or the document number of the last save
    // True only for class "10"; "20" and any other code read as 지출.
    bool isIncome() const { return gClss_cd == QLatin1String("10"); }

public slots:
    void BitBtnPrintClick();
    void BitBtnAccMstClick();
    void btnCompClick();
    void edtCompEnter();
    void fundsRefresh();

protected:
    // The overrides below supply TEntryScreen with this document's numbering, SQL statements and
    // widget behaviour.
    NumberSpec documentSpec(const QString& date) const override;
    NumberSpec lineSpec(const QString& accNo) const override;
    SqlStatement linesStatement(const QString& accNo) const override;
    SqlStatement totalStatement(const QString& accNo) const override;
    SqlStatement headerInsert(const QString& accNo, const QString& date) const override;
    SqlStatement lineInsert(const QString& accNo, const QString& seq) const override;
    SqlStatement lineUpdate(const QString& myId) const override;
    SqlStatement lineDelete(const QVariant& myId) const override;
    QList<SqlStatement> documentDelete(const QString& accNo) const override;
    SqlStatement lockHeader(const QString& accNo) const override;
    SqlStatement lineCount(const QString& accNo) const override;
    bool amountOk() override;
    void clearLineBoxes() override;
    void loadLine(int row) override;
    void loadDocument() override;
    void pickAccount() override;
    void lineDeleted(bool last) override;
    void lineSaved() override;
    void closing() override;
    QWidget* upTarget(QWidget* from) const override;
    bool enterPressed(QWidget* w) override;
    bool f5Pressed(QWidget* w) override;

private:
    void showFunds();
    struct Line;

    QLabel* acc_cd;
    QLabel* comp_no;
    QLabel* lbSumm;
    QLabel* lblFunds;
    QLineEdit* in_mon;
    QLineEdit* edtComp;
    QLabel* m_compCaption;
    QPushButton* btnComp;
    QPushButton* BitBtnAccMst;
    QPushButton* BitBtnPrint;
    qint64 m_funds = 0;
    qint64 m_spent = 0;
    bool m_fundsKnown = false;
};
