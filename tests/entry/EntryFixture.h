// A small chart of budget items, accounts and partners for the entry tests, and helpers to
// drive the entry screens by widget name.
#pragma once

#include "../codes/MasterDataFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "codes/Pickers.h"
#include "common/DataGrid.h"
#include "entry/EntryHooks.h"
#include "entry/EntryScreen.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace entry {

// The organisation and business codes carried in gb_comp_no and busi_cd by the rows these helpers
// insert; partners take only kOrg. The tests build their login module with the same pair, so the
// screens see exactly these rows.
const QString kOrg = QStringLiteral("000001");
const QString kBusi = QStringLiteral("10");

// 세입 관 01 › 항 0101 › 목 010101 "후원금수입"; 세출 관 02 › 항 0201 › 목 020101 "인건비"
// with the account 2001 "기본급", and 목 020102 "운영비" with 2002 "사무용품비".
inline bool chart(const TestDb& db)
{
    using namespace fixture;
    // The && chain stops at the first insert that fails and then returns false, so true means
    // every code and both partners were written. Each 항 row names its 관 as parent and each 목 row
    // its 항, and the two accounts hang under the expenditure 목 codes.
    return budgCode(db, kOrg, kBusi, u"10", u"2", u"01", u"", u"100", u"후원금") &&
           budgCode(db, kOrg, kBusi, u"10", u"3", u"0101", u"01", u"110", u"지정후원금") &&
           budgCode(db, kOrg, kBusi, u"10", u"4", u"010101", u"0101", u"111", u"후원금수입") &&
           budgCode(db, kOrg, kBusi, u"20", u"2", u"02", u"", u"200", u"사무비") &&
           budgCode(db, kOrg, kBusi, u"20", u"3", u"0201", u"02", u"210", u"인건비") &&
           budgCode(db, kOrg, kBusi, u"20", u"4", u"020101", u"0201", u"211", u"급여") &&
           budgCode(db, kOrg, kBusi, u"20", u"4", u"020102", u"0201", u"212", u"운영비") &&
           accCode(db, kOrg, kBusi, u"20", u"020101", u"2001", u"기본급") &&
           accCode(db, kOrg, kBusi, u"20", u"020102", u"2002", u"사무용품비") &&
           partner(db, kOrg, u"000001", u"대한문구") && partner(db, kOrg, u"000002", u"한빛상사");
}

// Writes one resolution header into t_acc_mst with its four date columns all set to one day.
inline bool header(const TestDb& db, const QString& clss, const QString& accNo, const QString& chld,
                   const QString& acc, const QString& date = QString())
{
    // With no date given, the day is the first eight characters of the document number: accNo
    // "123456780001" gives "12345678" for in_date, appr_date, cash_date and incm_date alike.
    const QString d = date.isEmpty() ? accNo.left(8) : date;
    return db.exec(QStringLiteral("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, "
                                  "chld_cd, acc_cd, in_date, appr_date, cash_date, incm_date, "
                                  "emp_no, reg_date) values(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', "
                                  "'2026-01-01')"),
                   {kOrg, kBusi, clss, accNo, chld, acc, d, d, d, d});
}

// Writes one resolution line. compNo defaults to an empty string and comp_nm is always empty, so a
// line needs no partner.
inline bool line(const TestDb& db, const QString& clss, const QString& accNo, const QString& seq,
                 const QString& summary, qint64 amount, const QString& compNo = QString())
{
    return db.exec(QStringLiteral("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, "
                                  "seq_no, summary, in_mon, comp_no, comp_nm, reg_date) "
                                  "values(?, ?, ?, ?, ?, ?, ?, ?, '', '2026-01-01')"),
                   {kOrg, kBusi, clss, accNo, seq, summary, amount, compNo});
}

// Writes a budget document header under item chld. No version number is bound, and in_date again
// comes from the first eight characters of the document number.
inline bool budgetDoc(const TestDb& db, const QString& accNo, const QString& chld)
{
    return db.exec(QStringLiteral("insert into t_budg_mst(gb_comp_no, busi_cd, chld_cd, acc_no, "
                                  "in_date, emp_no, reg_date) values(?, ?, ?, ?, ?, '', "
                                  "'2026-01-01')"),
                   {kOrg, kBusi, chld, accNo, accNo.left(8)});
}

// The budget amount goes to pri_mon and the settled amount to in_mon; the tests read these two
// columns back with exactly those meanings.
inline bool budgetLine(const TestDb& db, const QString& accNo, const QString& seq,
                       const QString& summary, qint64 budget, qint64 settled)
{
    return db.exec(QStringLiteral("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, "
                                  "summary, pri_mon, in_mon, reg_date) "
                                  "values(?, ?, ?, ?, ?, ?, ?, '2026-01-01')"),
                   {kOrg, kBusi, accNo, seq, summary, budget, settled});
}

// Pickers answer as a user choosing the first row would; the class asked for is noted.
struct ScriptedPickers
{
    // The class argument of each chldCd picker call, appended in call order, so a test can check
    // which class a screen asked for and how often.
    QStringList chldClasses;
    // Answers are pipe-separated rows as a picker returns them; tests overwrite chld to match the
    // class of the screen they open.
    QString chld = QStringLiteral("020101|급여|211|");
    QString acc = QStringLiteral("020101|2001|기본급|");
    QString company = QStringLiteral("000001|대한문구|");
    // The lambdas capture this and go into the global pickerHooks, so this object must outlive
    // every picker call, and constructing a second one replaces the first one's hooks.
    ScriptedPickers()
    {
        pickerHooks().chldCd = [this](const QString& clss, const QString&, TFDM*) {
            chldClasses << clss;
            return chld;
        };
        pickerHooks().accCd = [this](const QString&, TFDM*) { return acc; };
        pickerHooks().company = [this](const QString&, TFDM*) { return company; };
    }
    // The installed hooks still point at this object, so they are reset here; the tests destroy it
    // in cleanup before the module and the database.
    ~ScriptedPickers() { ResetPickerHooks(); }
};

// Looks a child up by object name through ui::find; T defaults to QWidget for lookups that need no
// cast.
template <class T = QWidget> T* w(const QWidget* s, const char* name)
{
    return ui::find<T>(s, name);
}
inline QPushButton* button(const QWidget* s, const char* name)
{
    return w<QPushButton>(s, name);
}
// Yields an empty string when no QLabel has that name, so a comparison fails instead of reading
// through null.
inline QString label(const QWidget* s, const char* name)
{
    QLabel* l = w<QLabel>(s, name);
    return l ? l->text() : QString();
}
inline void click(const QWidget* s, const char* name)
{
    // A left click at the button's centre goes through its normal press and click signals, as a
    // user's would.
    QTest::mouseClick(button(s, name), Qt::LeftButton);
}

// Enter in the account box opens the picker (scripted), then the summary and amount are typed.
inline void enterLine(QWidget* s, const QString& summary, const QString& amount,
                      const char* amountBox = "in_mon")
{
    // Return in the item box opens the picker, which ScriptedPickers answers. On a stored document
    // the box is disabled, so this step is skipped and the stored item is kept.
    QLineEdit* account = ui::edit(s, "edtAcc_nm");
    if (account->isEnabled()) {
        account->setFocus();
        QTest::keyClick(account, Qt::Key_Return);
    }
    // amountBox lets a caller aim the amount at another box; the default in_mon is the settled
    // amount on the budget screen.
    ui::type(ui::edit(s, "edtSummary"), summary);
    ui::type(ui::edit(s, amountBox), amount);
}

// A column of the entry screen's grid, row by row, as stored.
inline QStringList grid(const QWidget* s, const QString& field)
{
    // Reads the named field from every row of DBGrid1, in row order.
    return ui::column(w<DataGrid>(s, "DBGrid1"), field);
}

// Leaves the date box after setting it, as a user tabbing out of it.
inline void setDate(QWidget* s, const QDate& d)
{
    auto* date = w<QDateEdit>(s, "dtDate");
    // Focus is given first so that moving it on to edtSummary is a real focus change out of the
    // date box; the tests read the document number in acc_no only after this step.
    date->setFocus(Qt::MouseFocusReason);
    date->setDate(d);
    ui::edit(s, "edtSummary")->setFocus(Qt::TabFocusReason);
}

} // namespace entry
