// The DDL of the accounting tables per backend, written from SchemaModel, and creating
// them in an empty database (nurisem-admin does), and bringing an older database's tables up
// to date (start-up and nurisem-admin do).
#pragma once

#include "data/ConnectionText.h"
#include "data/SchemaModel.h"

#include <QSqlDatabase>
#include <QStringList>

namespace Schema {

// The column's type as the backend writes it, e.g. "NVARCHAR(20)" on SQL Server.
QString columnType(const SchemaModel::Column& column, Backend backend);
// "name TYPE [DEFAULT d] [NOT NULL]".
QString columnDefinition(const SchemaModel::Column& column, Backend backend);
// CREATE TABLE, then one CREATE INDEX per index.
QStringList tableStatements(const SchemaModel::Table& table, Backend backend);
// Every table's statements in creation order; empty for a backend without the tables.
QStringList statements(Backend backend);
// The database's tables, lower case and without their schema. False with the reason when
// they could not be listed: a locked or unreadable file is not an empty database.
bool listTables(const QSqlDatabase& db, QStringList* tables, QString* error);
// True when the database already has the accounting tables. False too when they could not
// be listed; *error then says why (and stays empty when there are none).
bool exists(const QSqlDatabase& db, QString* error = nullptr);
// All or nothing: one transaction, so a failure halfway leaves no table behind and the
// same database can be tried again.
bool create(QSqlDatabase& db, Backend backend, QString* error);

// What brings a database made by an older version up to the description: missing tables
// (with their indexes) and missing columns (with their defaults); nothing is ever dropped or
// changed. Empty when the database is up to date.
bool upgradeStatements(const QSqlDatabase& db, Backend backend, QStringList* statements,
                       QString* error);
// Runs them in one transaction; *changed says whether there was anything to do.
bool upgrade(QSqlDatabase& db, Backend backend, QString* error, bool* changed = nullptr);

} // namespace Schema
