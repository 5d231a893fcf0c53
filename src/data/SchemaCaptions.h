// Korean names of the tables and columns of the schema model, as the screens call them:
// the audit trail shows these instead of the stored names. Kept beside SchemaModel so that
// a new column is named where it is described (a test checks that none is left unnamed).
#pragma once

#include <QString>

namespace SchemaCaptions {

// "결의서 줄" for t_acc_dtl; the table's own name when it has none.
QString table(const QString& table);
// "금액" for t_acc_dtl.in_mon, "결산액" for t_budg_dtl.in_mon; the column's own name when
// it has none.
QString column(const QString& table, const QString& column);
// True when the column has a name of its own (for the check of the schema model).
bool hasColumnCaption(const QString& table, const QString& column);

} // namespace SchemaCaptions
