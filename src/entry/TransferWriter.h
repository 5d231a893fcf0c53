// Stores, changes and deletes budget transfers (전용), each in one unit of work: the items
// and the budgets the rules are decided on are read on the write connection after the items
// are locked, the row is written (its number from the allocator), and the budgets are read
// again; a change that lowers an item below what the rules allow is rolled back whole. Two
// administrators moving money out of one item at once are thus decided one after the other.
// The audit trail and month closing come with the unit of work.
#pragma once

#include "entry/TransferRules.h"

#include <QString>

class TFDM;

class TransferWriter
{
public:
    explicit TransferWriter(TFDM& dm) : m_dm(dm) {}

    struct Result
    {
        bool ok = false;
        QString number;     // the transfer's number
        bool moved = false; // the number shown was taken meanwhile
        QString error;      // why nothing was stored
    };

    // A new transfer when `number` is empty (the allocator's proposal `shown` tried first),
    // else the stored transfer `number` changed to `t`.
    Result save(const TransferRules::Transfer& t, const QString& number = QString(),
                const QString& shown = QString());
    Result remove(const QString& number);

private:
    TFDM& m_dm;
};
