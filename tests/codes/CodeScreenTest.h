// Driving a code-list screen as a user does: widgets by name, the focus moved with Tab and
// Enter, rows double-clicked on the grid's viewport.
#pragma once

#include "TestDb.h"
#include "common/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace screen {

template <class T> T* find(QWidget* screen, const char* name)
{
    T* w = screen->findChild<T*>(QLatin1String(name));
    if (!w)
        qWarning("no widget %s", name);
    return w;
}

inline QLineEdit* edit(QWidget* s, const char* name)
{
    return find<QLineEdit>(s, name);
}
inline QComboBox* combo(QWidget* s, const char* name)
{
    return find<QComboBox>(s, name);
}
inline QLabel* label(QWidget* s, const char* name)
{
    return find<QLabel>(s, name);
}
inline QAbstractButton* button(QWidget* s, const char* name)
{
    return find<QAbstractButton>(s, name);
}
inline DataGrid* grid(QWidget* s)
{
    return find<DataGrid>(s, "DBGrid1");
}

// Shown and active, so that the focus moves as it does for a user.
inline bool open(QWidget* s)
{
    s->show();
    s->activateWindow();
    return QTest::qWaitForWindowActive(s);
}

// Types as a keyboard does; Hangul arrives committed by the input method.
inline void typeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(w, &commit);
        }
    }
}

// Puts the caret into a field (as a click would) and types over its text.
inline void typeInto(QLineEdit* e, const QString& text)
{
    e->setFocus(Qt::MouseFocusReason);
    e->selectAll();
    if (text.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    else
        typeText(e, text);
}

// Leaves the field with Tab.
inline void leave(QWidget* w)
{
    if (QApplication::focusWidget() != w)
        w->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(w, Qt::Key_Tab);
}

inline void doubleClickRow(DataGrid* g, int row)
{
    int column = 0;
    while (column < g->model()->columnCount() - 1 && g->isColumnHidden(column))
        ++column;
    const QRect r = g->visualRect(g->model()->index(row, column));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, r.center());
}

inline QStringList column(DataGrid* g, const QString& field)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->value(r, field).toString();
    return out;
}

inline QStringList items(QComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i)
        out << c->itemText(i);
    return out;
}

// Statements that cannot be prepared (PostgreSQL functions, triggers) run as they are.
inline bool ddl(const TestDb& db, const QString& sql)
{
    QSqlQuery q(db.db());
    if (q.exec(sql))
        return true;
    qWarning("%s\n  %s", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
}

// Makes the server refuse a table's `op` ("INSERT", "UPDATE", "DELETE") with a known text.
inline bool refuse(const TestDb& db, const QString& table, const QString& op)
{
    const QString name = QStringLiteral("no_") + table + u'_' + op.toLower();
    if (db.backend() == Backend::PostgreSQL)
        return ddl(db, QStringLiteral("CREATE FUNCTION ") + name +
                           QStringLiteral("() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                          "'refused by the server'; END $$ LANGUAGE plpgsql")) &&
               ddl(db, QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") + op +
                           QStringLiteral(" ON ") + table +
                           QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + name +
                           QStringLiteral("()"));
    return ddl(db, QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") + op +
                       QStringLiteral(" ON ") + table +
                       QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the server'); END"));
}

inline bool allow(const TestDb& db, const QString& table, const QString& op)
{
    const QString name = QStringLiteral("no_") + table + u'_' + op.toLower();
    if (db.backend() == Backend::PostgreSQL)
        return ddl(db, QStringLiteral("DROP TRIGGER ") + name + QStringLiteral(" ON ") + table) &&
               ddl(db, QStringLiteral("DROP FUNCTION ") + name + QStringLiteral("()"));
    return ddl(db, QStringLiteral("DROP TRIGGER ") + name);
}

inline bool budg(const TestDb& db, const QString& org, const QString& busi, const QString& clss,
                 const QString& lvl, const QString& chld, const QString& prts, const QString& gov,
                 const QString& name, int sort)
{
    return db.exec(QStringLiteral("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, "
                                  "chld_cd, prts_cd, gov_cd, budg_nm, sort_no, use_yn, reg_date) "
                                  "values(?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y', '2026-01-05')"),
                   {org, busi, clss, lvl, chld, prts, gov, name, sort});
}

inline bool acc(const TestDb& db, const QString& org, const QString& busi, const QString& chld,
                const QString& gov, const QString& code, const QString& name, int sort)
{
    return db.exec(QStringLiteral("insert into t_acc_code(gb_comp_no, busi_cd, clss_cd, gov_cd, "
                                  "chld_cd, acc_cd, acc_nm, sort_no, use_yn, reg_date) "
                                  "values(?, ?, '20', ?, ?, ?, ?, ?, 'Y', '2026-01-05')"),
                   {org, busi, gov, chld, code, name, sort});
}

} // namespace screen
