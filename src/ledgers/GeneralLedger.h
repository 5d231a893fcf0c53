// 총계정 원장: every line of the range grouped by its item's display code, a 소계 row after
// each group and a 합계 row last.
#pragma once

#include "ledgers/LedgerScreen.h"

class TFBudg_won03 : public LedgerScreen
{
    Q_OBJECT
public:
    explicit TFBudg_won03(TFDM* dm = FDM(), QWidget* parent = nullptr);

protected:
    SqlStatement statement(const QString& from, const QString& to) const override;
    // Only line rows: the 소계 and 합계 rows repeat them.
    bool countsInTotal(int row) const override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;
};
