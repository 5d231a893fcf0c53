/*
 * Lists budget document lines of one class, 세입 "10" or 세출 "20", over a period and an optional
 * summary filter. The constructor puts a radio pair into the layout that TListScreen shares, sets
 * the period from 1 January of the fiscal year to today, and runs the first search. Clicking a
 * class empties the list and searches again. listStatement passes the class, the period and the
 * summary text to BudgetSql. openEntry hands the class and a document number to the budget entry
 * screen.
 */
#include "entry/Form11.h"

#include "common/DataGrid.h"
#include "data/TFDM.h"
#include "entry/EntryHooks.h"
#include "entry/sql/BudgetSql.h"
#include "entry/sql/ListColumns.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TForm11::TForm11(TFDM* dm, QWidget* parent) : TListScreen(dm, parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("예산액 목록"));
    auto* area = new QFrame(this);
    auto* row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel(QStringLiteral("예산"), area);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    rb_cd10 = new QRadioButton(QStringLiteral("세입"), area);
    rb_cd10->setObjectName(QStringLiteral("rb_cd10"));
    rb_cd20 = new QRadioButton(QStringLiteral("세출"), area);
    rb_cd20->setObjectName(QStringLiteral("rb_cd20"));
    auto* group = new QButtonGroup(area);
    group->addButton(rb_cd10);
    group->addButton(rb_cd20);
    rb_cd10->setChecked(true);
    row->addWidget(caption);
    row->addWidget(rb_cd10);
    row->addWidget(rb_cd20);
    buildLayout(area, ListColumns::budgetList());
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { background: #D0FDD7; }"));

    // dateChanged is connected to form_clear in the base constructor, so it is blocked while both
    // dates are set; one explicit form_clear and Query_refresh follow instead.
    const QSignalBlocker b1(dtDate1), b2(dtDate2);
    dtDate1->setDate(yearStart(m_dm->get_year()));
    dtDate2->setDate(QDate::currentDate());
    form_clear();
    // rb_cd10 is checked by default, so the first list is always 세입.
    Query_refresh();
    // clicked fires only on a user's click, not on the setChecked call above, so building the
    // screen searches just once.
    for (QRadioButton* rb : {rb_cd10, rb_cd20})
        connect(rb, &QRadioButton::clicked, this, [this] {
            form_clear();
            Query_refresh();
        });
}

QString TForm11::get_clss_cd() const
{
    // Anything but a checked 세출 button reads as "10".
    return rb_cd20->isChecked() ? QStringLiteral("20") : QStringLiteral("10");
}

QDate TForm11::yearStart(const QString& year)
{
    bool ok = false;
    const int y = year.trimmed().toInt(&ok);
    // A year text that is not a number falls back to the current year; "2024 " trims to 2024 and
    // gives 2024-01-01.
    const QDate d(ok ? y : QDate::currentDate().year(), 1, 1);
    // QDate has no year 0, so a year text of "0" builds an invalid date and also falls back to 1
    // January of the current year.
    return d.isValid() ? d : QDate(QDate::currentDate().year(), 1, 1);
}

SqlStatement TForm11::listStatement() const
{
    return BudgetSql::list(scope(), m_dm->dialect(), get_clss_cd(), fromText(), toText(),
                           edtSumm->text());
}

QString TForm11::openEntry(const QString& accNo)
{
    return ShowForm01(get_clss_cd(), accNo, m_dm);
}

QString TForm11::excelTitle() const
{
    // With year "2024" this gives "2024년도 세출예산액" for 세출 and "2024년도 예산액" for 세입.
    return m_dm->get_year() + (get_clss_cd() == QLatin1String("20")
                                   ? QStringLiteral("년도 세출예산액")
                                   : QStringLiteral("년도 예산액"));
}
