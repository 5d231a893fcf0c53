// Budget entry (예산 입력): a document of one revenue or expenditure item (목) in t_budg_mst
// and its lines in t_budg_dtl, each with a budget and a settled amount. A document belongs to
// the budget version open when it was entered and is read-only once that is confirmed.
#pragma once

#include "entry/EntryScreen.h"

class TForm01 : public TEntryScreen
{
    Q_OBJECT
public:
    // clss: "10" revenue items, "20" expenditure items.
    TForm01(const QString& clss, const QString& accNo, TFDM* dm, QWidget* parent = nullptr);

    // The version the shown document belongs to (a new one: the version it would join; -1
    // when none is open).
    int version() const;

    QString gAcc_no; // the result: "CNL", "DEL" or the document number

public slots:
    void BitBtnCalcClick();

protected:
    NumberSpec documentSpec(const QString& date) const override;
    NumberSpec lineSpec(const QString& accNo) const override;
    SqlStatement linesStatement(const QString& accNo) const override;
    SqlStatement totalStatement(const QString& accNo) const override;
    SqlStatement headerInsert(const QString& accNo, const QString& date) const override;
    SqlStatement lineInsert(const QString& accNo, const QString& seq) const override;
    SqlStatement lineUpdate(const QString& myId) const override;
    SqlStatement lineDelete(const QVariant& myId) const override;
    QList<SqlStatement> lineDependents(const QString& accNo, const QString& seq) const override;
    QList<SqlStatement> documentDelete(const QString& accNo) const override;
    SqlStatement lockHeader(const QString& accNo) const override;
    SqlStatement lineCount(const QString& accNo) const override;
    bool amountOk() override;
    void clearLineBoxes() override;
    void loadLine(int row) override;
    void loadDocument() override;
    void pickAccount() override;
    void lineDeleted(bool last) override;
    void closing() override;
    QWidget* upTarget(QWidget* from) const override;
    QString lockedReason() const override;

private:
    void showVersion();
    QString m_clss;
    QLabel* lblVersion;
    QLineEdit* pri_mon;
    QLineEdit* in_mon;
    QPushButton* BitBtnCalc;
    bool m_deleted = false;
};
