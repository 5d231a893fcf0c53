// A statement's rows read once, forward, by the statement's fields, with the grid columns a
// writer asks for mapped onto them. Reports read through the database's own interface where
// there is one here (SQLite, PostgreSQL: no QVariant or UTF-16 copy per cell) and through
// QtSql elsewhere; either way a value() is what QtSql would have handed over.
#pragma once

#include "common/GridColumn.h"
#include "common/GridRows.h"
#include "data/SqlStatement.h"

#include <QList>
#include <QSqlQuery>
#include <memory>

class QSqlDatabase;

class FieldRows : public GridRows
{
public:
    // The rows of `st` on the connection `db` already holds, read through SQLite's or
    // libpq's own interface. Null when this connection or a value of the statement is not
    // handled that way (*error empty: read through QtSql instead), or when the statement
    // failed (*error says why).
    static std::unique_ptr<FieldRows> native(const QSqlDatabase& db, const SqlStatement& st,
                                             QString* error);

    // Which field each grid column reads (by name, as QSqlRecord::indexOf finds it).
    void setColumns(const GridColumns& columns);
    // The field of this name, -1 when the statement has none.
    int fieldIndex(const QString& name) const;

    virtual GridCell fieldCell(int field) const = 0;
    virtual QVariant fieldValue(int field) const = 0;

    int count() override { return -1; }
    // Steps to the next row only; asking again for the current one keeps it.
    bool seek(int row) override;
    QVariant value(int column) const override;
    GridCell cell(int column) const override;

protected:
    // The next row; false at the end or on an error (readError()).
    virtual bool fetch() = 0;
    QStringList m_names; // the statement's fields

private:
    QList<int> m_index;
    int m_at = -1;
};

// A QtSql query's rows (a backend without a reader of its own, or the PDF's scrollable
// query): every cell is asked as a QVariant.
class QueryFieldRows final : public FieldRows
{
public:
    explicit QueryFieldRows(QSqlQuery& query);
    GridCell fieldCell(int) const override { return {}; }
    QVariant fieldValue(int field) const override { return m_query.value(field); }
    QString readError() const override;

protected:
    bool fetch() override { return m_query.next(); }

private:
    QSqlQuery& m_query;
};
