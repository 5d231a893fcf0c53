/*
 * Hands a report writer a statement's rows one at a time, read by grid column. native reads
 * through the handle the QtSql driver exposes, using SqliteRows or PgRows, when driver, handle
 * type and numeric precision policy all match. Otherwise it returns null and the caller reads
 * through QueryFieldRows over a QSqlQuery. setColumns maps each grid column to a field index once,
 * so value and cell only look up an index for each cell. seek only steps forward one row.
 */
#include "data/FieldRows.h"

#include "data/PgRows.h"
#include "data/SqliteRows.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

std::unique_ptr<FieldRows> FieldRows::native(const QSqlDatabase& db, const SqlStatement& st,
                                             QString* error)
{
    // Cleared first, so a null result with an empty *error means "read through QtSql", not a
    // failure.
    error->clear();
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    // The readers give numbers as the data module's connections read them: SQLite's reals
    // as doubles, PostgreSQL's decimals as their text.
    const QSql::NumericalPrecisionPolicy policy = db.numericalPrecisionPolicy();
    // Any other precision policy returns null, so those numbers are read as QtSql would give them.
    if (db.driverName() == QLatin1String("QSQLITE") &&
        qstrcmp(handle.typeName(), "sqlite3*") == 0 &&
        (policy == QSql::HighPrecision || policy == QSql::LowPrecisionDouble)) {
        // A null handle in the variant gives null, and the caller then reads through QtSql.
        sqlite3* s = *static_cast<sqlite3* const*>(handle.constData());
        return s ? SqliteRows::open(s, st, error) : nullptr;
    }
    // libpq's PGconn is a typedef of struct pg_conn: the metatype may carry either name.
    if (db.driverName() == QLatin1String("QPSQL") && policy == QSql::HighPrecision &&
        (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
         qstrcmp(handle.typeName(), "pg_conn*") == 0)) {
        PGconn* c = *static_cast<PGconn* const*>(handle.constData());
        return c ? PgRows::open(c, st, error) : nullptr;
    }
    return nullptr;
}

void FieldRows::setColumns(const GridColumns& columns)
{
    m_index.clear();
    m_index.reserve(columns.size());
    // A column whose field is not found maps to -1, so its value() is an empty QVariant and its
    // cell() is Null.
    for (const GridColumn& c : columns)
        m_index << fieldIndex(c.field);
}

int FieldRows::fieldIndex(const QString& name) const
{
    // A linear, case-insensitive search; with repeated names the first field wins.
    for (int i = 0; i < m_names.size(); ++i)
        if (name.compare(m_names.at(i), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool FieldRows::seek(int row)
{
    // Example: at -1, seek(0) fetches and asking seek(0) again fetches nothing. seek(2) from row 0
    // returns false without fetching. A failed fetch leaves the row number as it was.
    if (m_at == row)
        return true;
    if (m_at != row - 1 || !fetch())
        return false;
    m_at = row;
    return true;
}

QVariant FieldRows::value(int column) const
{
    // value() with the default -1 also covers a column beyond those given to setColumns.
    const int f = m_index.value(column, -1);
    return f < 0 ? QVariant() : fieldValue(f);
}

GridCell FieldRows::cell(int column) const
{
    const int f = m_index.value(column, -1);
    if (f < 0)
        return {GridCell::Null};
    return fieldCell(f);
}

QueryFieldRows::QueryFieldRows(QSqlQuery& query) : m_query(query)
{
    // The field names are read once, here, so the query must already be executed when it is passed
    // in.
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        m_names << record.fieldName(i);
}

QString QueryFieldRows::readError() const
{
    const QSqlError e = m_query.lastError();
    return e.isValid() ? e.text() : QString();
}
