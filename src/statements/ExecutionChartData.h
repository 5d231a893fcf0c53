// What the execution report's chart shows, without widgets: the share of each expenditure
// 관's budget spent against the share of the year gone by, and each month's income and
// expense. Taken from the report's own rows and month sums, so the chart and the table
// cannot disagree; the screen draws it with Qt Charts, the workbook as native charts.
#pragma once

#include "export/GridWorkbook.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

class QSqlQuery;

struct ExecutionChartData
{
    struct Section
    {
        QString name; // the 관
        qint64 budget = 0;
        qint64 total = 0; // resolutions from January to the month's end
        double rate() const { return budget == 0 ? 0 : double(total) * 100.0 / double(budget); }
    };

    int year = 0;
    int month = 0;
    QList<Section> sections; // the expenditure 관 with a budget, in the table's order
    std::array<qint64, 12> income{};
    std::array<qint64, 12> expense{};

    // The year gone by at the month's end, in percent: month ÷ 12.
    double elapsedPercent() const { return month * 100.0 / 12.0; }

    // Field `field` of row `row` of the report's rows.
    using RowValue = std::function<QVariant(int row, const QString& field)>;
    // The sections from the report's rows (ExecutionSql::rows).
    void takeSections(int rowCount, const RowValue& value);
    // The months from the month statement's rows (ExecutionSql::months); false when a row's
    // month cannot be read.
    bool takeMonths(QSqlQuery& query);

    static QString rateAxisTitle() { return QStringLiteral("집행률(%)"); }
    static QString elapsedName(int month);
    static QString monthName(int month) { return QStringLiteral("%1월").arg(month); }

    // The two charts as the workbook draws them: 집행률 by 관 beside the year's elapsed
    // share, and the months' income and expense.
    QList<SheetChart> sheetCharts() const;
};
