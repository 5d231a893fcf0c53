/*
 * Plugs the transfer list into the year statement screen: its columns, its per-year statement
 * within the login's scope and its title all come from TransferListSql.
 */
#include "statements/TransferReport.h"

#include "statements/sql/TransferListSql.h"

TFBudg_trans02::TFBudg_trans02(TFDM* dm, QWidget* parent) : YearStatementScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBudg_trans02"));
    DBGrid1->setColumns(TransferListSql::columns());
}

SqlStatement TFBudg_trans02::statement(const QString& year) const
{
    return TransferListSql::statement(LoginScope::of(m_dm->login()), m_dm->dialect(), year);
}

QString TFBudg_trans02::exportTitle() const
{
    return TransferListSql::title();
}
