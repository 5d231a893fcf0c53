// Rows a grid export or a printed list reads: a query's, or a screen grid's own.
#pragma once

#include <QString>
#include <QVariant>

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
    // Why seek() answered false, when it was not the end of a stream's rows.
    virtual QString readError() const { return QString(); }
};
