// The DDL of the accounting tables per backend, written from SchemaModel, and creating
// them in an empty database (the program itself never does; nurisem-admin does).
#pragma once

#include "data/ConnectionText.h"
#include "data/SchemaModel.h"

#include <QSqlDatabase>
#include <QStringList>

namespace Schema {

// The column's type as the backend writes it, e.g. "NVARCHAR(20)" on SQL Server.
QString columnType(const SchemaModel::Column& column, Backend backend);
// CREATE TABLE, then one CREATE INDEX per index.
QStringList tableStatements(const SchemaModel::Table& table, Backend backend);
// Every table's statements in creation order; empty for a backend without the tables.
QStringList statements(Backend backend);
// True when the database already has the accounting tables.
bool exists(const QSqlDatabase& db);
// All or nothing: one transaction, so a failure halfway leaves no table behind and the
// same database can be tried again.
bool create(QSqlDatabase& db, Backend backend, QString* error);

} // namespace Schema
