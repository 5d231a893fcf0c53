/*
 * Turns a raw cell value into the text every output shows. Null gives empty text, and "0.##" trims
 * trailing zeros. Formatted number columns go through FormatAmount, and eight digits under a date
 * mask get slashes. Anything else passes through as toString() gives it.
 */
#include "common/DisplayFormat.h"

#include "common/CommonUtil.h"

QString FormatDisplayNumber(const QString& displayFormat, qint64 value)
{
    // A format ending in ';' leaves zero empty.
    if (value == 0 && displayFormat.endsWith(u';'))
        return QString();
    return FormatAmount(value);
}

QString DisplayText(const GridColumn& column, const QVariant& value)
{
    if (value.isNull())
        return QString();
    const QString text = value.toString();
    // Zeros are cut only after a point: "1.50" gives "1.5", "2.00" gives "2", "100" stays.
    if (column.displayFormat == QLatin1String("0.##")) {
        QString trimmed = text;
        if (trimmed.contains(u'.')) {
            while (trimmed.endsWith(u'0'))
                trimmed.chop(1);
            if (trimmed.endsWith(u'.'))
                trimmed.chop(1);
        }
        return trimmed;
    }
    if (column.isNumber() && !column.displayFormat.isEmpty())
        return FormatDisplayNumber(column.displayFormat, NumStrToInt64(text));
    if (column.mask.startsWith(QLatin1String("9999/99/")) && text.size() == 8 &&
        DigitsOnly(text) == text)
        return text.left(4) + u'/' + text.mid(4, 2) + u'/' + text.mid(6, 2);
    return text;
}
