/*
 * Supplies the 총계정 원장 to the shared range-ledger search: the base screen runs the statement built
 * here over its two date boxes, then adds into [합계 only the grid rows that countsInTotal accepts.
 */
#include "ledgers/GeneralLedger.h"

#include "ledgers/sql/LedgerColumns.h"
#include "ledgers/sql/LedgerSql.h"

TFBudg_won03::TFBudg_won03(TFDM* dm, QWidget* parent) : LedgerScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBudg_won03"));
    DBGrid1->setColumns(LedgerColumns::generalLedger());
}

SqlStatement TFBudg_won03::statement(const QString& from, const QString& to) const
{
    // The login scope and the dialect are read from the data module at each search, so the
    // statement follows the current login.
    return LedgerSql::generalLedger(LoginScope::of(m_dm->login()), m_dm->dialect(), from, to);
}

bool TFBudg_won03::countsInTotal(int row) const
{
    return DBGrid1->value(row, QStringLiteral("ord_no")).toString() ==
           QLatin1String(LedgerSql::kLineRow);
}

QString TFBudg_won03::exportTitle() const
{
    return QStringLiteral("총계정 원장");
}

QString TFBudg_won03::exportSubtitle() const
{
    return QStringLiteral("기간: ") + period();
}
