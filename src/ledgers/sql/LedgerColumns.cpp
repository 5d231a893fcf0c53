/*
 * Builds the ledger grid layouts as data: each GridColumn carries a field name, a caption, a width
 * and, for amounts, a number format. The cash book has its own list. The keyed ledgers and the
 * general ledger share the list built by ledger(), and they differ only in the format given to 잔액.
 */
#include "ledgers/sql/LedgerColumns.h"

namespace LedgerColumns {

namespace {

// generalLedger passes kShowZero for 잔액 and keyedLedger passes kHideZero. Every other amount
// column uses a fixed one of the two.
const QString kShowZero = QStringLiteral("#,##0");
const QString kHideZero = QStringLiteral("#,#0;");

// Takes the column by value and returns the changed copy, so it can wrap a builder call inline.
GridColumn hidden(GridColumn c)
{
    c.hidden = true;
    return c;
}

} // namespace

GridColumn dateColumn(const QString& field, const QString& title, int width)
{
    // The mask only changes how the stored text is displayed; the column stays a text column.
    GridColumn c = GridColumn::text(field, title, width);
    c.mask = QStringLiteral("9999/99/00;0;_");
    return c;
}

// No acc_no or comp_no column is listed, although the statement selects both. All three amount
// columns use kHideZero.
GridColumns cashBook()
{
    // The date and document-number columns are a little wider than the classic layout so
    // that "2025/01/31" and twelve digits fit in the program's font.
    return {dateColumn(QStringLiteral("acc_date"), QStringLiteral("입력일"), 78),
            GridColumn::text(QStringLiteral("gpm_no"), QStringLiteral("번호"), 70),
            GridColumn::text(QStringLiteral("acc_code"), QStringLiteral("코드"), 55),
            GridColumn::text(QStringLiteral("acc_name"), QStringLiteral("구분"), 33),
            GridColumn::text(QStringLiteral("seq_no"), QStringLiteral("순번"), 33),
            GridColumn::text(QStringLiteral("acc_summary"), QStringLiteral("적요"), 244),
            GridColumn::text(QStringLiteral("comp_nm"), QStringLiteral("거래처"), 83),
            GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("수입액"), 100, kHideZero),
            GridColumn::amount(QStringLiteral("out_mon"), QStringLiteral("지출액"), 100, kHideZero),
            GridColumn::amount(QStringLiteral("blnc_mon"), QStringLiteral("잔액"), 100, kHideZero)};
}

namespace {

GridColumns ledger(const QString& balanceFormat)
{
    // seq_no stays in the list but hidden, so its column is kept without being shown.
    return {
        dateColumn(QStringLiteral("in_date"), QStringLiteral("입력일"), 78),
        GridColumn::text(QStringLiteral("acc_no"), QStringLiteral("번호"), 104),
        hidden(GridColumn::text(QStringLiteral("seq_no"), QStringLiteral("순번"), 33)),
        GridColumn::text(QStringLiteral("budg_nm"), QStringLiteral("목"), 146),
        GridColumn::text(QStringLiteral("acc_nm"), QStringLiteral("계정명"), 120),
        GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 232),
        GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("수입액"), 100, kShowZero),
        GridColumn::amount(QStringLiteral("out_mon"), QStringLiteral("지출액"), 100, kShowZero),
        GridColumn::amount(QStringLiteral("blnc_mon"), QStringLiteral("잔액"), 100, balanceFormat),
        GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 120)};
}

} // namespace

GridColumns keyedLedger()
{
    return ledger(kHideZero);
}

GridColumns generalLedger()
{
    return ledger(kShowZero);
}

} // namespace LedgerColumns
