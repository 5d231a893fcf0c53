// Rows a grid export or a printed list reads: a query's, or a screen grid's own.
#pragma once

#include <QVariant>

// The rows handed to a writer, visited once in ascending order.
class GridRows
{
public:
    virtual ~GridRows() = default;
    virtual int count() = 0;
    // Positions on row (from 0); false when it is not there.
    virtual bool seek(int row) = 0;
    // Value of the grid column with this index on the current row.
    virtual QVariant value(int column) const = 0;
};
