// A statement's rows through SQLite's own interface, on the connection QtSql opened: cells
// as the stored UTF-8 bytes, 64-bit integers and doubles.
#pragma once

#include "data/FieldRows.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteRows final : public FieldRows
{
public:
    // Prepared and bound as QtSql's driver binds the values; null with *error when the
    // statement fails, null without one when a value is of a type bound otherwise here.
    static std::unique_ptr<FieldRows> open(sqlite3* db, const SqlStatement& st, QString* error);
    ~SqliteRows() override;

    GridCell fieldCell(int field) const override;
    // As QtSql's driver gives it: integer, double, null text, UTF-16 text, bytes.
    QVariant fieldValue(int field) const override;
    QString readError() const override { return m_error; }

protected:
    bool fetch() override;

private:
    SqliteRows(sqlite3* db, sqlite3_stmt* stmt);
    sqlite3* m_db;
    sqlite3_stmt* m_stmt;
    QString m_error;
};
