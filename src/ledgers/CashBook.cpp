/*
 * A cash-book report screen with a criteria row (a date range and a summary filter), a grid of
 * ledger rows, and two total lines under the grid. runSearch and Query_refresh both go through
 * refresh. refresh builds the criteria, shows the rows, then fills the period (소계) and year (누계)
 * totals through showTotals. Both sets of totals are kept in m_period and m_fiscal so that
 * trailerLines can print them. m_year is set only after the rows load and feeds the export
 * subtitle.
 */
#include "ledgers/CashBook.h"

#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "ledgers/sql/LedgerColumns.h"
#include "ui/BoxWidth.h"

#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>

namespace {

// This shape is handed to the base screen. It sets the button object names and a fixed size, hides
// the count label, and leaves Enter without focus moving; the summary box gets its own Enter
// handler in the constructor.
ReportScreen::Shape cashBookShape()
{
    ReportScreen::Shape s;
    s.searchCaption = QStringLiteral("검색");
    s.printName = QStringLiteral("SpeedButtonPrint");
    s.closeName = QStringLiteral("BitBtnClose");
    s.countLabel = false;
    s.size = QSize(934, 611);
    s.enterMovesFocus = false;
    return s;
}

} // namespace

TFBudg_won01::TFBudg_won01(TFDM* dm, QWidget* parent) : ReportScreen(dm, cashBookShape(), parent)
{
    setObjectName(QStringLiteral("FBudg_won01"));
    addCaption(criteriaRow(), QStringLiteral("일자"));
    dt1 = addDate(QStringLiteral("dt1"));
    addCaption(criteriaRow(), QStringLiteral("~"));
    dt2 = addDate(QStringLiteral("dt2"));
    criteriaRow()->addSpacing(12);
    addCaption(criteriaRow(), QStringLiteral("적요"));
    edtSumm = new QLineEdit(this);
    edtSumm->setObjectName(QStringLiteral("edtSumm"));
    edtSumm->setMinimumWidth(200);
    boxwidth::fit(edtSumm, QStringLiteral("t_acc_dtl"), QStringLiteral("summary"),
                  QStringLiteral("적요"));
    criteriaRow()->addWidget(edtSumm);
    setTabOrder(dt1, dt2);
    setTabOrder(dt2, edtSumm);
    setTabOrder(edtSumm, BitBtnSearch);

    DBGrid1->setColumns(LedgerColumns::cashBook());

    // Two total lines under the value columns: 소계 (the period) and 누계 (the year).
    auto* totals = new QGridLayout;
    totals->setHorizontalSpacing(6);
    totals->setVerticalSpacing(2);
    const QString captions[] = {QStringLiteral("[수입액"), QStringLiteral("[지출액"),
                                QStringLiteral("[잔액")};
    totals->addWidget(new QLabel(QStringLiteral("소  계"), this), 0, 0);
    totals->addWidget(new QLabel(QStringLiteral("누  계"), this), 1, 0);
    // These are pointers to the six label members, so the loop can store each label it creates
    // into its member. Row 0 is the period and row 1 is the year; columns 0, 1 and 2 are income,
    // expense and balance.
    QLabel** rows[2][3] = {{&mon1, &mon2, &mon3}, {&mt01, &mt02, &mt03}};
    const QString names[2][3] = {
        {QStringLiteral("mon1"), QStringLiteral("mon2"), QStringLiteral("mon3")},
        {QStringLiteral("mt01"), QStringLiteral("mt02"), QStringLiteral("mt03")}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            // Column 0 holds the row titles. Each caption sits in an odd grid column and its value
            // in the next even one: c=1 puts its caption at 3 and its value at 4, and c=2 puts
            // them at 5 and 6.
            totals->addWidget(new QLabel(captions[c], this), r, 1 + 2 * c);
            auto* box = new QHBoxLayout;
            *rows[r][c] = addTotal(box, names[r][c], QString());
            totals->addLayout(box, r, 2 + 2 * c);
        }
    for (QLabel* balance : {mon3, mt03}) {
        QPalette p = balance->palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        balance->setPalette(p);
    }
    bottom()->addLayout(totals);

    // Enter in the summary box searches.
    auto* keys = new EnterMovesFocus(this);
    keys->watch(edtSumm, [this] { BitBtnSearchClick(); });
}

void TFBudg_won01::setDefaultCriteria()
{
    const QDate today = QDate::currentDate();
    // The default period runs from the first of the current month to today; on the 17th it covers
    // the 1st to the 17th.
    dt1->setDate(QDate(today.year(), today.month(), 1));
    dt2->setDate(today);
    edtSumm->clear();
}

void TFBudg_won01::clearTotals()
{
    m_period = m_fiscal = Totals();
    // Each caption opens with '[', so each value text closes it; a cleared total reads "0]".
    for (QLabel* l : {mon1, mon2, mon3, mt01, mt02, mt03})
        l->setText(QStringLiteral("0]"));
}

QStringList TFBudg_won01::trailerLines() const
{
    return LedgerSql::cashBookTotalsLines(m_period.in, m_period.out, m_fiscal.in, m_fiscal.out);
}

LedgerSql::CashBookCriteria TFBudg_won01::searchCriteria() const
{
    LedgerSql::CashBookCriteria c;
    c.year = m_dm->get_year();
    c.from = dateKey(dt1);
    c.to = dateKey(dt2);
    c.summary = edtSumm->text();
    return c;
}

bool TFBudg_won01::readyToSearch()
{
    // Balances carry forward within one fiscal year; a period over its end would mix two.
    if (dt1->date().year() != dt2->date().year()) {
        ShowInfo(LedgerSql::crossedFiscalYearMessage(dt1->date(), dt2->date()));
        dt2->setFocus();
        return false;
    }
    return true;
}

bool TFBudg_won01::runSearch()
{
    return refresh();
}

void TFBudg_won01::Query_refresh()
{
    refresh();
}

bool TFBudg_won01::refresh()
{
    const LedgerSql::CashBookCriteria c = searchCriteria();
    const LoginScope scope = LoginScope::of(m_dm->login());
    // A negative count from showRows means the row query failed. In that case m_year and both
    // totals keep their earlier values.
    if (showRows(LedgerSql::cashBook(scope, m_dm->dialect(), c)) < 0)
        return false;
    m_year = c.year;
    // The year totals are read only if the period totals succeed, so a failure there leaves mt01
    // to mt03 unchanged.
    return showTotals(LedgerSql::cashBookRangeTotals(scope, c), &m_period, mon1, mon2, mon3) &&
           showTotals(LedgerSql::cashBookYearTotals(scope, c.year), &m_fiscal, mt01, mt02, mt03);
}

bool TFBudg_won01::showTotals(const SqlStatement& st, Totals* totals, QLabel* in, QLabel* out,
                              QLabel* balance)
{
    QSqlQuery& q = m_dm->Open_QueryTmp(st);
    if (!q.isActive())
        return false;
    // With no result row, both sums count as zero. The balance is income minus expense: 500 in and
    // 200 out shows 300.
    const bool row = q.first();
    const qint64 inMon = row ? LedgerSql::money(q.value(QStringLiteral("in_mon"))) : 0;
    const qint64 outMon = row ? LedgerSql::money(q.value(QStringLiteral("out_mon"))) : 0;
    *totals = {inMon, outMon};
    in->setText(totalText(inMon));
    out->setText(totalText(outMon));
    balance->setText(totalText(inMon - outMon));
    return true;
}

QString TFBudg_won01::exportTitle() const
{
    return QStringLiteral("현금출납부");
}

QString TFBudg_won01::exportSubtitle() const
{
    // The year shown is the one of the last successful search, while the dates are read from the
    // boxes as they stand now.
    return QStringLiteral("년도: ") + m_year + QStringLiteral(", 기간: ") + dateText(dt1) + u'~' +
           dateText(dt2);
}
