// A statement's rows through libpq on the connection QtSql opened, one row at a time
// (single-row mode): cells as the server's text.
#pragma once

#include "data/FieldRows.h"

#include <QByteArrayList>

struct pg_conn;
typedef struct pg_conn PGconn;
struct pg_result;
typedef struct pg_result PGresult;

class PgRows final : public FieldRows
{
public:
    // Prepared (unnamed) and described first: null without *error when a value to bind or
    // a field's type is not one handled here; null with *error when the statement fails.
    static std::unique_ptr<FieldRows> open(PGconn* conn, const SqlStatement& st, QString* error);
    ~PgRows() override;

    GridCell fieldCell(int field) const override;
    // As QtSql's driver gives it: int, qint64 (unsigned when positive), numeric as its text
    // (high precision), double, bool, date, UTF-8 text.
    QVariant fieldValue(int field) const override;
    QString readError() const override { return m_error; }

    // "?" and ":name" placeholders as $1, $2, …, outside quotes and "::" casts; the values
    // in the order of the numbers. False when a name has no value.
    static bool positional(const SqlStatement& st, QByteArray* sql, QVariantList* values);

protected:
    bool fetch() override;

private:
    explicit PgRows(PGconn* conn);
    // Reads what the connection still has to say, so that QtSql can use it again.
    void drain();
    PGconn* m_conn;
    PGresult* m_row = nullptr;
    bool m_done = false;
    QList<unsigned> m_types; // per field, the server's type
    QString m_error;
};
