// One column of a screen's grid, declared as data: the grid, its display and the
// workbook export all read the same description.
#pragma once

#include <QList>
#include <QString>
#include <Qt>

struct GridColumn
{
    enum class Kind
    {
        Text,
        Number
    };

    QString field;  // column of the query's rows
    QString title;  // header caption
    int width = 64; // pixels; 0 or hidden = not shown on screen
    Kind kind = Kind::Text;
    QString displayFormat; // "#,#0;", "#,##0" for amounts; empty for plain text
    QString mask;          // edit mask of dates ("9999/99/99;0;_"), display only
    bool hidden = false;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    static GridColumn text(const QString& field, const QString& title, int width)
    {
        GridColumn c;
        c.field = field;
        c.title = title;
        c.width = width;
        return c;
    }
    static GridColumn amount(const QString& field, const QString& title, int width,
                             const QString& format = QStringLiteral("#,#0;"))
    {
        GridColumn c = text(field, title, width);
        c.kind = Kind::Number;
        c.displayFormat = format;
        c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    }
    bool isNumber() const { return kind == Kind::Number; }
};

using GridColumns = QList<GridColumn>;
