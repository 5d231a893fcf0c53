// Small row builders for the master-data tests, and a way to make the server refuse a
// table's writes on every backend.
#pragma once

#include "TestDb.h"

#include <QAnyStringView>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace fixture {

using Text = QAnyStringView;

// Turns any string view (an 8-bit or UTF-16 literal, or a QString) into an owned QString so it can
// be passed as a bound value.
inline QString s(Text t)
{
    return t.toString();
}

// Decodes each C string as UTF-8, so Hangul literals survive; an empty initializer gives an empty
// list.
inline QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

// Inserts one budget row with sort_no fixed at 1 and no reg_date; use defaults to "Y". The result
// is db.exec's, so a duplicate key or a refusing trigger gives false.
inline bool budgCode(const TestDb& db, Text org, Text busi, Text clss, Text lvl, Text chld,
                     Text prts, Text gov, Text name, Text use = u"Y")
{
    return db.exec(QStringLiteral("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, "
                                  "chld_cd, prts_cd, gov_cd, budg_nm, sort_no, use_yn) "
                                  "values(?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                   {s(org), s(busi), s(clss), s(lvl), s(chld), s(prts), s(gov), s(name), s(use)});
}

// Inserts one account row with sort_no 1 and no gov_cd; use defaults to "Y".
inline bool accCode(const TestDb& db, Text org, Text busi, Text clss, Text chld, Text acc,
                    Text name, Text use = u"Y")
{
    return db.exec(
        QStringLiteral("insert into t_acc_code(gb_comp_no, busi_cd, clss_cd, chld_cd, "
                       "acc_cd, acc_nm, sort_no, use_yn) values(?, ?, ?, ?, ?, ?, 1, ?)"),
        {s(org), s(busi), s(clss), s(chld), s(acc), s(name), s(use)});
}

// fax_no is derived from the partner number, e.g. no "0003" gives "F0003", so each partner's fax
// differs; reg_date is fixed and ceo and busiNo default to empty.
inline bool partner(const TestDb& db, Text org, Text no, Text name, Text ceo = u"",
                    Text busiNo = u"")
{
    return db.exec(QStringLiteral("insert into t_company(gb_comp_no, comp_no, comp_nm, ceo_nm, "
                                  "busi_no, fax_no, reg_date) values(?, ?, ?, ?, ?, ?, ?)"),
                   {s(org), s(no), s(name), s(ceo), s(busiNo), QStringLiteral("F") + s(no),
                    QStringLiteral("2024-01-02")});
}

// Inserts one business row with the given order, always in use.
inline bool business(const TestDb& db, Text org, Text code, Text name, int sort)
{
    return db.exec(QStringLiteral("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, "
                                  "use_yn) values(?, ?, ?, ?, 'Y')"),
                   {s(org), s(code), s(name), sort});
}

// DDL runs unprepared: PostgreSQL cannot prepare it.
inline bool ddl(const TestDb& db, const QString& sql)
{
    // Runs the statement on the test database's connection with no bound values.
    QSqlQuery q(db.db());
    if (q.exec(sql))
        return true;
    // The server's message and the statement are logged, and false lets the caller's QVERIFY fail.
    qWarning("%s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
}

// Makes the server refuse every `op` ("INSERT", "UPDATE", "DELETE") on the table with a
// recognisable message, as a constraint or a permission would.
inline bool refuse(const TestDb& db, Text table, Text op)
{
    // table "t_acc_code" with op "INSERT" gives "refuse_t_acc_code_insert"; allow rebuilds the
    // same name to drop it, and refusing the same pair twice fails on the existing name.
    const QString name = QStringLiteral("refuse_") + s(table) + u'_' + s(op).toLower();
    // PostgreSQL needs a trigger function first; && keeps the trigger from being created when the
    // function fails.
    if (db.backend() == Backend::PostgreSQL) {
        return ddl(db, QStringLiteral("CREATE FUNCTION ") + name +
                           QStringLiteral("() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                          "'refused by the server'; END $$ LANGUAGE plpgsql")) &&
               ddl(db, QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") +
                           s(op) + QStringLiteral(" ON ") + s(table) +
                           QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + name +
                           QStringLiteral("()"));
    }
    // Every other backend gets the SQLite form, whose RAISE(ABORT, ...) aborts the statement with
    // the same message the tests look for.
    return ddl(db, QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") + s(op) +
                       QStringLiteral(" ON ") + s(table) +
                       QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the server'); END"));
}

inline bool allow(const TestDb& db, Text table, Text op)
{
    const QString name = QStringLiteral("refuse_") + s(table) + u'_' + s(op).toLower();
    // The trigger is dropped before its function, which cannot go while the trigger still uses it.
    if (db.backend() == Backend::PostgreSQL)
        return ddl(db,
                   QStringLiteral("DROP TRIGGER ") + name + QStringLiteral(" ON ") + s(table)) &&
               ddl(db, QStringLiteral("DROP FUNCTION ") + name + QStringLiteral("()"));
    return ddl(db, QStringLiteral("DROP TRIGGER ") + name);
}

} // namespace fixture

// ---- driving screens

#include "common/DataGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace ui {

// Looks the child up by object name; a missing widget is warned about by name and comes back null.
template <class T = QWidget> T* find(const QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("no widget %s", name);
    return w;
}

inline QLineEdit* edit(const QWidget* s, const char* name)
{
    return find<QLineEdit>(s, name);
}
inline QComboBox* combo(const QWidget* s, const char* name)
{
    return find<QComboBox>(s, name);
}

// Shown and active, so that the focus moves as it does for a user.
inline bool open(QWidget* s)
{
    // Shows and activates the window; returns false if it does not become active within the wait's
    // timeout.
    s->show();
    s->activateWindow();
    return QTest::qWaitForWindowActive(s);
}

// Clicks into the field and types over its text.
inline void type(QLineEdit* e, const QString& text)
{
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    // Only all-ASCII text is sent as key clicks; any other character switches the whole text to
    // setText.
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else if (latin)
        QTest::keyClicks(e, text);
    else // key events carry Latin-1 only; Hangul arrives through the input method
        e->setText(text);
}

inline void doubleClickRow(DataGrid* g, int row)
{
    // Skips hidden columns to the first visible one, but stops at the last column even if it is
    // hidden.
    int column = 0;
    while (column < g->model()->columnCount() - 1 && g->isColumnHidden(column))
        ++column;
    const QRect r = g->visualRect(g->model()->index(row, column));
    // A click first selects the cell, then the double-click lands on the same centre point of the
    // viewport, as with a mouse.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

inline QStringList column(const DataGrid* g, const QString& field)
{
    // One entry per grid row, each value read as text for the named field.
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, field).toString();
    return out;
}

inline QStringList items(const QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Object names of the widgets the focus visits while Enter is pressed from `from`.
inline QStringList enterChain(QWidget* from, int presses)
{
    QStringList names;
    from->setFocus(Qt::MouseFocusReason);
    for (int i = 0; i < presses; ++i) {
        // Stops early when nothing has the focus; a press that leaves no focus records an empty
        // name.
        QWidget* now = QApplication::focusWidget();
        if (!now)
            break;
        QTest::keyClick(now, Qt::Key_Return);
        names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                              : QString());
    }
    return names;
}

} // namespace ui
