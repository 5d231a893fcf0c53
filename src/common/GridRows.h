// Rows a grid export or a printed list reads: a query's, or a screen grid's own.
#pragma once

#include <QString>
#include <QVariant>

// One cell as a reader of the database's own interface hands it over: a number, or the
// stored UTF-8 bytes (valid until the next row), so that a writer needs no QVariant or
// QString for it. Variant: not given this way; the writer asks value().
struct GridCell
{
    enum Kind : quint8
    {
        Variant,
        Null,
        Integer,
        Real,
        Text
    };
    Kind kind = Variant;
    qint64 integer = 0;
    double real = 0;
    const char* text = nullptr;
    qsizetype size = 0;
};

// The rows handed to a writer, visited once in ascending order.
class GridRows
{
public:
    virtual ~GridRows() = default;
    // -1 for rows read once from a stream, whose number is known only at their end.
    virtual int count() = 0;
    // Positions on row (from 0); false when it is not there.
    virtual bool seek(int row) = 0;
    // Value of the grid column with this index on the current row.
    virtual QVariant value(int column) const = 0;
    // The same value as a cell, when the rows can hand it over without a QVariant.
    virtual GridCell cell(int) const { return {}; }
    // Why seek() answered false, when it was not the end of a stream's rows.
    virtual QString readError() const { return QString(); }
};
