// Driving a report screen as a user does: widgets by name, clicks, what the grid shows and
// what its 엑셀 button hands to the desktop.
#pragma once

#include "ScriptedUi.h"
#include "common/DataGrid.h"
#include "export/WorkbookReader.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace reportdriver {

template <class T = QWidget> T* find(const QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("no widget %s", name);
    return w;
}

inline QString labelText(const QWidget* s, const char* name)
{
    const QLabel* l = find<QLabel>(s, name);
    return l ? l->text() : QStringLiteral("<missing>");
}

inline void click(const QWidget* s, const char* name)
{
    QTest::mouseClick(find<QPushButton>(s, name), Qt::LeftButton);
}

inline bool open(QWidget* s)
{
    s->show();
    s->activateWindow();
    return QTest::qWaitForWindowActive(s);
}

inline int columnOf(const DataGrid* g, const QString& field)
{
    for (int c = 0; c < g->columns().size(); ++c)
        if (g->columns().at(c).field == field)
            return c;
    return -1;
}

// What the grid shows in a column, row by row.
inline QStringList shown(const DataGrid* g, const QString& field)
{
    const int column = columnOf(g, field);
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->model()->index(r, column).data().toString();
    return out;
}

// A sheet's cells from row `from` on, one "a|b|c" line per row.
inline QStringList sheetRows(const WorkbookSheet& sheet, int from)
{
    QStringList out;
    for (int r = from; r <= sheet.rowCount(); ++r) {
        QStringList cells;
        for (int c = 1; c <= sheet.columnCount(); ++c)
            cells << sheet.text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// Presses 엑셀 and answers yes: the workbook handed to the desktop, empty when none was.
inline QString exportedFile(ScriptedUi& ui, QWidget* s)
{
    const int before = int(ui.opened.size());
    ui.answers << true;
    click(s, "SpeedButtonExcel");
    if (ui.questions.value(ui.questions.size() - 1) !=
        QStringLiteral("엑셀로 자료를 보내시겠습니까?"))
        return QString();
    return ui.opened.size() == before + 1 ? ui.opened.last() : QString();
}

} // namespace reportdriver
