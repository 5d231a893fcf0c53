#include "entry/Form11.h"

#include "common/DataGrid.h"
#include "data/TFDM.h"
#include "entry/EntryHooks.h"
#include "entry/sql/BudgetSql.h"

#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

GridColumns listColumns()
{
    GridColumn date = GridColumn::text(QStringLiteral("in_date"), QStringLiteral("입력일"), 80);
    date.mask = QStringLiteral("9999/99/99;0;_");
    return {date,
            GridColumn::text(QStringLiteral("ord_no"), QStringLiteral("번호"), 54),
            GridColumn::text(QStringLiteral("seq_no"), QStringLiteral("순번"), 40),
            GridColumn::text(QStringLiteral("budg_nm02"), QStringLiteral("관"), 120),
            GridColumn::text(QStringLiteral("budg_nm03"), QStringLiteral("항"), 120),
            GridColumn::text(QStringLiteral("budg_nm04"), QStringLiteral("목"), 120),
            GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 61),
            GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 210),
            GridColumn::amount(QStringLiteral("pri_mon"), QStringLiteral("예산액"), 100),
            GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("결산액"), 100)};
}

} // namespace

TForm11::TForm11(TFDM* dm, QWidget* parent) : TListScreen(dm, parent)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(QStringLiteral("예산액 목록"));
    auto* caption = new QLabel(QStringLiteral("예산"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    buildLayout(caption, listColumns());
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
