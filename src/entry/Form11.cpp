#include "entry/Form11.h"

#include "common/DataGrid.h"
#include "data/TFDM.h"
#include "entry/EntryHooks.h"
#include "entry/sql/BudgetSql.h"
#include "entry/sql/ListColumns.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

TForm11::TForm11(TFDM* dm, QWidget* parent) : TListScreen(dm, parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("예산액 목록"));
    auto* caption = new QLabel(QStringLiteral("예산"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    buildLayout(caption, ListColumns::budgetList());
    Panel2->setStyleSheet(QStringLiteral("#Panel2 { background: #D0FDD7; }"));

    const QSignalBlocker b1(dtDate1), b2(dtDate2);
    dtDate1->setDate(yearStart(m_dm->get_year()));
    dtDate2->setDate(QDate::currentDate());
    form_clear();
    Query_refresh();
}

QDate TForm11::yearStart(const QString& year)
{
    bool ok = false;
    const int y = year.trimmed().toInt(&ok);
    const QDate d(ok ? y : QDate::currentDate().year(), 1, 1);
    return d.isValid() ? d : QDate(QDate::currentDate().year(), 1, 1);
}

SqlStatement TForm11::listStatement() const
{
    return BudgetSql::list(scope(), m_dm->dialect(), fromText(), toText(), edtSumm->text());
}

QString TForm11::openEntry(const QString& accNo)
{
    return ShowForm01(accNo, m_dm);
}

QString TForm11::excelTitle() const
{
    return m_dm->get_year() + QStringLiteral("년도 예산액");
}
