/*
 * Reads and bounds whole-won amounts. split() breaks typed text into a sign, whole digits and
 * fraction digits. parse() turns that into a qint64 checked against a bound, and fromValue() and
 * product() reuse the same splitting for driver values and for unit-times-quantity sums. The bound
 * comes from largestFor(), which turns a schema column's precision minus scale into 10^digits − 1,
 * and the messages show it with group commas from grouped().
 */
#include "data/Money.h"

#include "data/SchemaModel.h"

#include <QVariant>
#include <cmath>
#include <limits>

namespace Money {

namespace {

QString grouped(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    // Commas go in from the right, every three digits: 1234567 becomes "1234,567" and then
    // "1,234,567".
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

// Sign, whole digits and fraction digits of a decimal text; false when it is none.
struct Decimal
{
    bool negative = false;
    QString whole;
    QString fraction;
};

// Appends to *out, so it expects a fresh Decimal. Commas are skipped only before the dot. A second
// dot, a sign after the start or any other character refuses the text. Empty or sign-only text
// passes with no digits.
bool split(const QString& text, Decimal* out)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        out->negative = s[i] == u'-';
        ++i;
    }
    bool dot = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9')
            (dot ? out->fraction : out->whole) += c;
        else if (c == u',' && !dot)
            continue;
        else if (c == u'.' && !dot)
            dot = true;
        else
            return false;
    }
    return true;
}

} // namespace

qint64 largestOfPrecision(int precision)
{
    // Past 18 digits, 10^precision no longer fits a qint64, so those precisions and a non-positive
    // one fall back to qint64's largest; 12 gives 999,999,999,999.
    if (precision <= 0 || precision >= 19)
        return std::numeric_limits<qint64>::max();
    qint64 v = 1;
    for (int i = 0; i < precision; ++i)
        v *= 10;
    return v - 1;
}

qint64 largestFor(const QString& table, const QString& column)
{
    const SchemaModel::Table* t = SchemaModel::table(table);
    const SchemaModel::Column* c = t ? t->column(column) : nullptr;
    if (!c || c->type != SchemaModel::Type::Decimal)
        return std::numeric_limits<qint64>::max();
    // Only the whole-number digits count: a NUMERIC(15, 2) column allows 13, so 9,999,999,999,999.
    return largestOfPrecision(c->width - c->scale);
}

QString tooLargeMessage(const QString& field, qint64 largest)
{
    return QStringLiteral("%1은(는) %2까지 입력할 수 있습니다.").arg(field, grouped(largest));
}

QString notANumberMessage(const QString& field)
{
    return QStringLiteral("%1에는 숫자만 입력할 수 있습니다.").arg(field);
}

Parsed parse(const QString& text, const QString& field, qint64 largest)
{
    Parsed r;
    Decimal d;
    if (!split(text, &d)) {
        r.error = notANumberMessage(field);
        return r;
    }
    // Leading zeros say nothing; more digits than qint64 holds are too large anyway.
    QString whole = d.whole;
    // Keeps one zero, so "000" becomes "0". More than 19 remaining digits make toLongLong fail,
    // which is reported as too large rather than as not a number.
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    bool ok = true;
    // No whole digits, as in "", "-" or ".5", reads as 0.
    const qint64 magnitude = whole.isEmpty() ? 0 : whole.toLongLong(&ok);
    if (!ok || magnitude > largest) {
        r.error = tooLargeMessage(field, largest);
        return r;
    }
    r.ok = true;
    // The bound is checked on the magnitude, so -largest is accepted as well as largest.
    r.value = d.negative ? -magnitude : magnitude;
    return r;
}

qint64 fromValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Truncation drops the fraction toward zero, as parse() does: -2.7 becomes -2.
        const double d = std::trunc(value.toDouble());
        // 2^63 is the first double past qint64; a conversion beyond it is undefined.
        if (!std::isfinite(d) || std::fabs(d) >= 9223372036854775808.0)
            return 0;
        return static_cast<qint64>(d);
    }
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
        return value.toLongLong();
    default: {
        // Other types, ULongLong and decimal text among them, go through parse() with no field
        // name and no bound beyond qint64's.
        const Parsed p = parse(value.toString(), QString(), std::numeric_limits<qint64>::max());
        return p.ok ? p.value : 0;
    }
    }
}

std::optional<qint64> product(qint64 unit, const QString& quantity, qint64 largest)
{
    Decimal d;
    // Caps the quantity at 18 whole and 6 fraction digits; "1.5" gives scaled 15 and divisor 10.
    if (!split(quantity, &d) || d.fraction.size() > 6 || d.whole.size() > 18)
        return std::nullopt;
    // quantity = digits / 10^scale, all in 128 bits: no double, no wrap.
    __int128 scaled = 0;
    for (QChar c : d.whole + d.fraction)
        scaled = scaled * 10 + (c.unicode() - u'0');
    __int128 divisor = 1;
    for (qsizetype i = 0; i < d.fraction.size(); ++i)
        divisor *= 10;
    const __int128 raw = __int128(unit) * scaled;
    // The sign is worked out separately and rounding is done on the magnitude, which rounds halves
    // away from zero: unit 3 times "0.5" is 15/10, and (15+5)/10 = 2; with "-0.5" the result is
    // -2.
    const bool negative = (raw < 0) != d.negative;
    const __int128 magnitude = raw < 0 ? -raw : raw;
    // Example: unit 1500 and "1.5" give raw 22500, and (22500 + 5) / 10 = 2250.
    const __int128 rounded = (magnitude + divisor / 2) / divisor;
    if (rounded > __int128(largest))
        return std::nullopt;
    return negative ? -qint64(rounded) : qint64(rounded);
}

} // namespace Money
