/*
 * Builds the column lists of the budget and resolution list grids from GridColumn factories, along
 * with the totals caption shown under them. Both lists open with the same masked date column from
 * a local helper. The resolution list also keeps its 관 and 항 columns hidden, and for class "10" it
 * hides the account code and account name columns too. Each field name has to match a column alias
 * returned by the list statement that fills the grid.
 */
#include "entry/sql/ListColumns.h"

#include "common/CommonUtil.h"

namespace ListColumns {

namespace {

// Shared first column of both lists: the mask lays an eight-digit in_date out in 9999/99/99
// groups.
GridColumn dateColumn()
{
    GridColumn date = GridColumn::text(QStringLiteral("in_date"), QStringLiteral("입력일"), 80);
    date.mask = QStringLiteral("9999/99/99;0;_");
    return date;
}

} // namespace

// Fields follow the budget list aliases, such as budg_nm02 for 관 and ver_nm for 차수. 예산액 and 결산액
// use the amount factory.
GridColumns budgetList()
{
    return {dateColumn(),
            GridColumn::text(QStringLiteral("ord_no"), QStringLiteral("번호"), 54),
            GridColumn::text(QStringLiteral("seq_no"), QStringLiteral("순번"), 40),
            GridColumn::text(QStringLiteral("budg_nm02"), QStringLiteral("관"), 120),
            GridColumn::text(QStringLiteral("budg_nm03"), QStringLiteral("항"), 120),
            GridColumn::text(QStringLiteral("budg_nm04"), QStringLiteral("목"), 120),
            GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 61),
            GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 210),
            GridColumn::amount(QStringLiteral("pri_mon"), QStringLiteral("예산액"), 100),
            GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("결산액"), 100),
            GridColumn::text(QStringLiteral("ver_nm"), QStringLiteral("차수"), 110)};
}

GridColumns resolutionList(const QString& clss)
{
    // 관 and 항 stay in the column set but start hidden, so they still exist for anything that reads
    // the full declarations.
    GridColumn budg2 = GridColumn::text(QStringLiteral("budg_nm2"), QStringLiteral("관"), 100);
    budg2.hidden = true;
    GridColumn budg3 = GridColumn::text(QStringLiteral("budg_nm3"), QStringLiteral("항"), 100);
    budg3.hidden = true;
    GridColumns columns{dateColumn(),
                        GridColumn::text(QStringLiteral("ord_no"), QStringLiteral("번호"), 47),
                        GridColumn::text(QStringLiteral("seq_no"), QStringLiteral("순번"), 40),
                        budg2,
                        budg3,
                        GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 69),
                        GridColumn::text(QStringLiteral("budg_nm4"), QStringLiteral("목"), 117),
                        GridColumn::text(QStringLiteral("acc_cd"), QStringLiteral("계정코드"), 61),
                        GridColumn::text(QStringLiteral("acc_nm"), QStringLiteral("계정명"), 150),
                        GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 255),
                        GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("금액"), 98),
                        GridColumn::text(QStringLiteral("prn_yn"), QStringLiteral("인쇄"), 40),
                        GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 200)};
    // Income resolutions have no account.
    const bool income = clss == QLatin1String("10");
    // Matching by field name, not by position, keeps this correct if columns are reordered. Any
    // class other than "10" leaves both account columns visible.
    for (GridColumn& c : columns)
        if (c.field == QLatin1String("acc_cd") || c.field == QLatin1String("acc_nm"))
            c.hidden = income;
    return columns;
}

QString totalsLine(qint64 count, qint64 total)
{
    // Example: count 3 and total 1500000 give "3 건  [합계 " followed by FormatAmount(1500000) and
    // "]". Digit grouping is left entirely to FormatAmount.
    return QStringLiteral("%1 건  [합계 %2]").arg(count).arg(FormatAmount(total));
}

} // namespace ListColumns
