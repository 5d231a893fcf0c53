// 현금출납부: every resolution line of a period with its running balance, after the
// carried-forward row of the fiscal year; totals of the period (소계) and of the year (누계).
#pragma once

#include "ledgers/ReportScreen.h"
#include "ledgers/sql/LedgerSql.h"

class QLineEdit;

class TFBudg_won01 : public ReportScreen
{
    Q_OBJECT
public:
    explicit TFBudg_won01(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QDateEdit* dt1;
    QDateEdit* dt2;
    QLineEdit* edtSumm;
    QLabel* mon1;
    QLabel* mon2;
    QLabel* mon3;
    QLabel* mt01;
    QLabel* mt02;
    QLabel* mt03;

public slots:
    void Query_refresh();

protected:
    void setDefaultCriteria() override;
    bool runSearch() override;
    bool readyToSearch() override;
    void clearTotals() override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;
    QStringList trailerLines() const override;

private:
    struct Totals
    {
        qint64 in = 0;
        qint64 out = 0;
    };
    LedgerSql::CashBookCriteria searchCriteria() const;
    // Reads a totals row into `totals` and three labels; false when the statement failed.
    bool showTotals(const SqlStatement& st, Totals* totals, QLabel* in, QLabel* out,
                    QLabel* balance);

    bool refresh();

    QString m_year; // fiscal year of the last search
    Totals m_period; // 소계 of the last search
    Totals m_fiscal; // 누계 of its fiscal year
};
