/*
 * Shows the twelve months of a chosen year as fixed grid rows with their closing state, and lets a
 * writing administrator close or reopen the selected month through MonthClosing with the login
 * scope. Query_refresh loads the months, and showMonths writes each one into the row for its month
 * number, keeping the current row across reloads. Closing first asks MonthClosing::closeRefusal,
 * then asks an irreversible yes/no, then calls closeMonth. Reopening asks for a reason and calls
 * reopenMonth. Both show any error and then reload.
 */
#include "admin/MonthClose.h"

#include "common/CommonUtil.h"
#include "common/UiHooks.h"
#include "data/TFDM.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

TFMonthClose::TFMonthClose(TFDM* dm, QWidget* parent) : QWidget(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FMonthClose"));
    edtYear = new QSpinBox(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setRange(2000, 2100);
    const int loginYear = m_dm->login().gAcc_year.toInt();
    edtYear->setValue(loginYear >= 2000 ? loginYear : QDate::currentDate().year());
    edtYear->setSuffix(QStringLiteral(" 년"));

    // Twelve rows are created up front, one per month; showMonths writes month m into row m - 1.
    DBGrid1 = new QTableWidget(12, 7, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("월"), QStringLiteral("상태"),
                                        QStringLiteral("마감자"), QStringLiteral("마감일시"),
                                        QStringLiteral("해제자"), QStringLiteral("해제일시"),
                                        QStringLiteral("해제 사유")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Six widths for seven columns; the last column, the reopen reason, takes the remaining width
    // through setStretchLastSection.
    const int widths[] = {50, 70, 90, 150, 90, 150};
    for (int c = 0; c < 6; ++c)
        DBGrid1->setColumnWidth(c, widths[c]);

    btnCloseMonth = new QPushButton(QStringLiteral("마감"), this);
    btnCloseMonth->setObjectName(QStringLiteral("btnCloseMonth"));
    btnReopen = new QPushButton(QStringLiteral("마감 해제"), this);
    btnReopen->setObjectName(QStringLiteral("btnReopen"));
    BitBtn2 = new QPushButton(QStringLiteral("닫기"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Only an administrator closes months; others see the state.
    const bool admin = m_dm->login().isAdmin() && m_dm->canWrite();
    btnCloseMonth->setEnabled(admin);
    btnReopen->setEnabled(admin);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("년도"), this));
    top->addWidget(edtYear);
    top->addSpacing(16);
    top->addWidget(btnCloseMonth);
    top->addWidget(btnReopen);
    top->addStretch(1);
    top->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    auto* note =
        new QLabel(QStringLiteral("앞의 달부터 차례로 마감하고, 뒤의 달부터 해제합니다."), this);
    layout->addWidget(note);

    // Changing the year reloads the grid. The value set above came before this connection, so it
    // triggered no load.
    connect(edtYear, &QSpinBox::valueChanged, this, &TFMonthClose::Query_refresh);
    connect(btnCloseMonth, &QPushButton::clicked, this, &TFMonthClose::btnCloseMonthClick);
    connect(btnReopen, &QPushButton::clicked, this, &TFMonthClose::btnReopenClick);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (QWidget* w = parentWidget(); w && w->inherits("QMdiSubWindow"))
            w->close();
        else
            close();
    });
    // First load for the starting year.
    Query_refresh();
}

int TFMonthClose::year() const
{
    return edtYear->value();
}

int TFMonthClose::selectedMonth() const
{
    const int row = DBGrid1->currentRow();
    // Row 0 is January and row 11 is December. Without a current row the result is 0, which both
    // button handlers treat as "no month chosen".
    return row >= 0 && row < 12 ? row + 1 : 0;
}

void TFMonthClose::Query_refresh()
{
    bool ok = false;
    const QList<MonthClosing::Month> months =
        MonthClosing::months(*m_dm, LoginScope::of(m_dm->login()), year(), &ok);
    showMonths(months);
}

void TFMonthClose::showMonths(const QList<MonthClosing::Month>& months)
{
    // The current row is read before the items are replaced and restored afterwards; when there is
    // none, January becomes current.
    const int row = DBGrid1->currentRow();
    for (const MonthClosing::Month& m : months) {
        const QStringList cells{QStringLiteral("%1월").arg(m.month),
                                m.closed ? QStringLiteral("마감") : QStringLiteral("미마감"),
                                m.closedBy,
                                m.closedAt,
                                m.reopenedBy,
                                m.reopenedAt,
                                m.reason};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            // Closed months show their "마감" status in red.
            if (c == 1 && m.closed)
                item->setForeground(Qt::red);
            // Items are placed by month number rather than by position in the list, e.g. month 3
            // goes to row 2.
            DBGrid1->setItem(m.month - 1, c, item);
        }
    }
    DBGrid1->setCurrentCell(row >= 0 ? row : 0, 0);
}

void TFMonthClose::btnCloseMonthClick()
{
    // The selected month is the grid's current row plus one, so the year and month asked about
    // match the highlighted row.
    const int month = selectedMonth();
    if (month == 0)
        return;
    // Refused before the question: a Yes that leads to a refusal only wastes the user's time.
    const QString refusal =
        MonthClosing::closeRefusal(*m_dm, LoginScope::of(m_dm->login()), year(), month);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    // The question repeats the year and month so the user confirms exactly which month becomes
    // read-only.
    if (!AskYesNoIrreversible(
            QStringLiteral("%1년 %2월을 마감하시겠습니까?\n마감한 달의 자료는 고칠 수 없습니다.")
                .arg(year())
                .arg(month)))
        return;
    QString error;
    if (!MonthClosing::closeMonth(*m_dm, LoginScope::of(m_dm->login()), year(), month, &error))
        ShowInfo(error);
    // Reloads whether or not closing succeeded, so the grid shows the stored state.
    Query_refresh();
}

void TFMonthClose::btnReopenClick()
{
    const int month = selectedMonth();
    if (month == 0)
        return;
    bool ok = false;
    // A reason is required input for reopening; cancelling the box stops the reopen before
    // anything is sent.
    const QString reason = InputBox(
        QStringLiteral("마감 해제"),
        QStringLiteral("%1년 %2월의 마감을 해제하는 사유를 입력하세요.").arg(year()).arg(month),
        QString(), &ok);
    if (!ok)
        return;
    QString error;
    // Any refusal, for example when the order rule in the note is not met, comes back in error and
    // is shown before the reload.
    if (!MonthClosing::reopenMonth(*m_dm, LoginScope::of(m_dm->login()), year(), month, reason,
                                   &error))
        ShowInfo(error);
    Query_refresh();
}
