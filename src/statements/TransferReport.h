// 과목 전용조서: the year's budget transfers by source and destination item, with the totals
// moved out of and into each item; 엑셀 and 인쇄 as every statement.
#pragma once

#include "statements/YearStatements.h"

class TFBudg_trans02 : public YearStatementScreen
{
    Q_OBJECT
public:
    explicit TFBudg_trans02(TFDM* dm = FDM(), QWidget* parent = nullptr);

protected:
    SqlStatement statement(const QString& year) const override;
    QString exportTitle() const override;
};
