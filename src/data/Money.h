// Amounts of money: whole won in a qint64, bounded by the column they are stored in. Every
// amount box, import and calculation reads amounts through parse(), so that an amount that
// does not fit is refused before anything is sent, alike on every backend.
#pragma once

#include <QString>
#include <optional>

namespace Money {

// The largest amount a NUMERIC(precision, 0) holds: 10^precision − 1 (at most qint64's).
qint64 largestOfPrecision(int precision);
// The largest amount table.column holds, from the schema model; qint64's largest for a
// column that is not a decimal.
qint64 largestFor(const QString& table, const QString& column);

// "금액은 999,999,999,999까지 입력할 수 있습니다."
QString tooLargeMessage(const QString& field, qint64 largest);
// "금액에는 숫자만 입력할 수 있습니다."
QString notANumberMessage(const QString& field);

struct Parsed
{
    bool ok = false;
    qint64 value = 0;
    QString error; // names the field
};
// Reads an amount as typed or pasted: digits with group commas, an optional sign, blanks
// around it. A fraction is dropped (whole won). Empty reads as 0. Anything else (a line
// break, a letter, a second sign) or a magnitude past `largest` is refused.
Parsed parse(const QString& text, const QString& field, qint64 largest);

// An amount as a driver hands it back: an integer, a decimal's exact text, or (SQLite REAL)
// a double, whole won being exact in one up to 2^53. A fraction is dropped as parse() drops
// it; what is no amount, or past qint64, reads as 0.
qint64 fromValue(const QVariant& value);

// unit × quantity exactly, the quantity a decimal text ("1.5", "1,000.25"), rounded half
// away from zero; nothing when the quantity is no number or the product passes `largest`.
std::optional<qint64> product(qint64 unit, const QString& quantity, qint64 largest);

} // namespace Money
