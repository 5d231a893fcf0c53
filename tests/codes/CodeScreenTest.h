// Driving a code-list screen as a user does: widgets by name, the focus moved with Tab and
// Enter, rows double-clicked on the grid's viewport.
#pragma once

#include "MasterDataFixture.h"
#include "TestDb.h"
#include "common/DataGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QtTest>

namespace screen {

// The helpers both fixture headers need are kept once, in MasterDataFixture.h.
using fixture::allow;
using fixture::ddl;
using fixture::refuse;
using ui::column;
using ui::combo;
using ui::doubleClickRow;
using ui::edit;
using ui::find;
using ui::items;
using ui::open;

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
