// The rules of a budget transfer (전용), without widgets or database: which moves are allowed
// between which items and on what authority, and the words that refuse the others. The
// writer asks them inside the unit of work that stores the transfer, with the items and
// amounts read there.
#pragma once

#include <QString>

namespace TransferRules {

// An expenditure item as the rules see it: its own code and the 항 and 관 above it.
struct Item
{
    bool found = false; // a level-4 item of the business
    QString code;
    QString clss;    // "20" expenditure
    QString name;    // "급여"
    QString itemCd;  // 항
    QString section; // 관
};

struct Transfer
{
    QString date; // yyyyMMdd
    QString from, to;
    qint64 amount = 0;
    QString reason;
    QString approver;     // the head who approved (a name, as typed)
    QString approvalDate; // yyyyMMdd or empty
    QString boardDate;    // 이사회 의결일, yyyyMMdd or empty
};

enum class Reach
{
    WithinItem,      // 목 to 목 of one 항: on the head's approval
    BetweenItems,    // 항 to 항 of one 관: with the board's decision
    BetweenSections, // 관 to 관: never
};
Reach reachOf(const Item& from, const Item& to);
QString reachName(Reach reach);

// Why the transfer may not be stored as entered; empty when it may, so far as the entry
// itself tells (the amounts are judged by balanceRefusal).
QString entryRefusal(const Transfer& t, const Item& from, const Item& to);

// What lowered the budget: a new transfer, a stored one changed, or one deleted. The
// refusal says how much a new transfer, or a change, could still take.
enum class Change
{
    New,
    Edit,
    Delete
};
// Why a change that lowers an item's budget in force on `date` from `before` to `after` is
// refused: below zero, or below what the item spent by that day. Empty when it stands, or
// when the budget was not lowered at all (an item overspent already may still receive).
QString balanceRefusal(const QString& itemName, const QString& date, qint64 before, qint64 after,
                       qint64 spent, Change change = Change::New);

// Whether a date text is a real day written yyyyMMdd.
bool isDay(const QString& yyyymmdd);
// "2026-03-15" of "20260315".
QString dayText(const QString& yyyymmdd);

QString adminOnlyMessage();

} // namespace TransferRules
