// The accounting tables as data: columns with their types and widths, keys and indexes.
// The DDL of every backend is written from this one description (Schema::statements), and
// the schema tests compare each backend's live tables with it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace SchemaModel {

enum class Type
{
    Text,     // VARCHAR(width), NVARCHAR on SQL Server so Korean text fits the width
    Integer,  // INTEGER
    Decimal,  // NUMERIC(width, scale)
    Identity, // server-generated my_id, the table's primary key
};

struct Column
{
    QString name;
    Type type = Type::Text;
    int width = 0; // characters, or a decimal's precision
    int scale = 0; // a decimal's digits after the point
    bool notNull = false;
    // SQL literal for a column added to a table that already holds rows; empty: none.
    QString defaultValue = {};
};

struct Key
{
    QString name;
    bool primary = false; // else unique
    QStringList columns;
};

struct Index
{
    QString name;
    QStringList columns;
};

struct Table
{
    QString name;
    QList<Column> columns;
    QList<Key> keys;
    QList<Index> indexes;

    const Column* column(const QString& name) const;
};

// In creation order.
const QList<Table>& tables();
const Table* table(const QString& name);

} // namespace SchemaModel
