/*
 * Collects the chart's figures from two sources: takeSections scans the report's own rows through
 * a callback, and takeMonths reads the month statement. sheetCharts then turns those figures into
 * the workbook's chart descriptions.
 */
#include "statements/ExecutionChartData.h"

#include "data/Money.h"
#include "statements/sql/ExecutionSql.h"

#include <QSqlQuery>

void ExecutionChartData::takeSections(int rowCount, const RowValue& value)
{
    sections.clear();
    const QString expenditure = QString::fromLatin1(ExecutionSql::kExpenditure);
    const QString sectionTotal = QString::fromLatin1(ExecutionSql::kSectionTotal);
    for (int r = 0; r < rowCount; ++r) {
        // Only the expenditure side's section-total rows become sections; every other row is
        // skipped.
        if (value(r, QStringLiteral("side")).toString() != expenditure ||
            value(r, QStringLiteral("ord_no")).toString() != sectionTotal)
            continue;
        Section s{value(r, QStringLiteral("gwan_nm")).toString(),
                  Money::fromValue(value(r, QStringLiteral("budg_mon"))),
                  Money::fromValue(value(r, QStringLiteral("total_mon")))};
        // Without a budget there is no share to draw.
        if (s.budget != 0)
            sections << s;
    }
}

bool ExecutionChartData::takeMonths(QSqlQuery& query)
{
    // Zeroed first, so a month the query does not return shows as 0; a repeated month keeps its
    // last row.
    income.fill(0);
    expense.fill(0);
    while (query.next()) {
        bool ok = false;
        const int m = query.value(QStringLiteral("mon")).toString().toInt(&ok);
        // Stops at the first unreadable month and returns false; months read before it keep their
        // values.
        if (!ok || m < 1 || m > 12)
            return false;
        income[m - 1] = Money::fromValue(query.value(QStringLiteral("income_mon")));
        expense[m - 1] = Money::fromValue(query.value(QStringLiteral("expense_mon")));
    }
    return true;
}

QString ExecutionChartData::elapsedName(int month)
{
    return QStringLiteral("경과율 %1/12").arg(month);
}

QList<SheetChart> ExecutionChartData::sheetCharts() const
{
    SheetChart rates;
    rates.title = QStringLiteral("관별 집행률 (%1년 %2월말)").arg(year).arg(month);
    rates.categoryTitle = QStringLiteral("관");
    rates.valueTitle = rateAxisTitle();
    SheetChart::Series spent{QStringLiteral("집행률"), {}};
    // The workbook library draws no bar and line in one chart: the elapsed share is a
    // second bar beside each 관's.
    SheetChart::Series elapsed{elapsedName(month), {}};
    for (const Section& s : sections) {
        rates.categories << s.name;
        // Rounded to one decimal: a rate of 45.678 becomes qRound(456.78) / 10 = 45.7, and month
        // 5's elapsed 41.666… becomes 41.7.
        spent.values << qRound(s.rate() * 10) / 10.0;
        elapsed.values << qRound(elapsedPercent() * 10) / 10.0;
    }
    rates.series << spent << elapsed;

    SheetChart months;
    months.title = QStringLiteral("월별 수입·지출 (%1년)").arg(year);
    months.categoryTitle = QStringLiteral("월");
    months.valueTitle = QStringLiteral("금액(원)");
    SheetChart::Series in{QStringLiteral("수입"), {}};
    SheetChart::Series out{QStringLiteral("지출"), {}};
    for (int m = 1; m <= 12; ++m) {
        months.categories << monthName(m);
        in.values << double(income[m - 1]);
        out.values << double(expense[m - 1]);
    }
    months.series << in << out;
    QList<SheetChart> charts;
    // The rate chart is left out when no 관 has a budget; the month chart is always written.
    if (!rates.categories.isEmpty())
        charts << rates;
    charts << months;
    return charts;
}
