// 예산 대비 집행 현황: a year and a month; the table of every 관/항/목 with budget, this
// month, the year so far, what is left and the share spent, and beside it the chart of each
// 관's share spent against the year gone by and of the months' income and expense. 엑셀 sends
// the table with the charts drawn by the spreadsheet; 인쇄 prints the table and the chart.
#pragma once

#include "ledgers/ReportScreen.h"
#include "statements/ExecutionChartData.h"

class QChartView;
class QSpinBox;

class TFBudg_exec : public ReportScreen
{
    Q_OBJECT
public:
    explicit TFBudg_exec(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QSpinBox* edtYear;
    QSpinBox* edtMonth;
    QChartView* chartRates;
    QChartView* chartMonths;

    // What the charts show now (empty before a search).
    const ExecutionChartData& chartData() const { return m_chart; }

public slots:
    void SpeedButtonExcelClick() override;
    void SpeedButtonPrintClick() override;

protected:
    void setDefaultCriteria() override;
    bool runSearch() override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;
    void afterClear() override;

private:
    void showCharts();

    ExecutionChartData m_chart;
};
