// Creating the tables of an empty database (the program itself never does).
#pragma once

#include "data/ConnectionText.h"

#include <QSqlDatabase>
#include <QStringList>

namespace Schema {

QStringList statements(Backend backend);
// True when the database already has the accounting tables.
bool exists(const QSqlDatabase& db);
bool create(QSqlDatabase& db, Backend backend, QString* error);

} // namespace Schema
