/*
 * Builds and drives the screen shape shared by the ledgers. The constructor lays out the criteria
 * panel with the search, Excel and print buttons, the grid, the count and totals panel and the
 * close panel, then connects the buttons. Subclasses add their criteria and totals through the
 * building blocks and fill in the virtual hooks. The first show sets the defaults and then clears.
 * A search checks the period, asks readyToSearch, runs runSearch and, on success, stores the
 * export subtitle. Every clear empties the grid, the count, the subtitle and the totals before
 * afterClear runs.
 */
#include "ledgers/ReportScreen.h"

#include "codes/CodeListScreen.h"
#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "export/GridExcelExportWidgets.h"
#include "report/Printing.h"

#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QFrame* panel(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

} // namespace

ReportScreen::ReportScreen(TFDM* dm, const Shape& shape, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_shape(shape)
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    QFrame* top = panel(this, QStringLiteral("Panel1"));
    top->setMinimumHeight(41);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(8, 4, 8, 4);
    // A separate layout nested in the top row, so controls that subclasses add later sit before
    // the search button.
    m_criteria = new QHBoxLayout;
    topRow->addLayout(m_criteria);
    BitBtnSearch = button(top, QStringLiteral("BitBtnSearch"), shape.searchCaption);
    SpeedButtonExcel = button(top, QStringLiteral("SpeedButtonExcel"), QStringLiteral("엑셀"));
    SpeedButtonPrint = button(top, shape.printName, QStringLiteral("인쇄"));
    topRow->addSpacing(8);
    topRow->addWidget(BitBtnSearch);
    topRow->addStretch();
    topRow->addWidget(SpeedButtonExcel);
    topRow->addWidget(SpeedButtonPrint);
    root->addWidget(top);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Stretch factor 1 gives the grid all the height that the fixed panels leave.
    root->addWidget(DBGrid1, 1);

    QFrame* bottomPanel = panel(this, QStringLiteral("Panel2"));
    bottomPanel->setMinimumHeight(30);
    bottomPanel->setAutoFillBackground(true);
    QPalette pal = bottomPanel->palette();
    pal.setColor(QPalette::Window, QColor(226, 252, 254));
    bottomPanel->setPalette(pal);
    m_bottom = new QHBoxLayout(bottomPanel);
    m_bottom->setContentsMargins(8, 2, 8, 2);
    // Screens that turn countLabel off leave t_cnt null, and every write to it below checks for
    // that.
    if (shape.countLabel) {
        t_cnt = new QLabel(QStringLiteral("0   건"), bottomPanel);
        t_cnt->setObjectName(QStringLiteral("t_cnt"));
        m_bottom->addWidget(t_cnt);
    }
    // Totals that subclasses add afterwards come after this stretch, so they sit at the panel's
    // right end.
    m_bottom->addStretch();
    root->addWidget(bottomPanel);

    QFrame* last = panel(this, QStringLiteral("Panel3"));
    auto* lastRow = new QHBoxLayout(last);
    lastRow->setContentsMargins(8, 4, 8, 4);
    lastRow->addStretch();
    BitBtnClose = button(last, shape.closeName, QStringLiteral("종료"));
    lastRow->addWidget(BitBtnClose);
    root->addWidget(last);

    connect(BitBtnSearch, &QPushButton::clicked, this, &ReportScreen::BitBtnSearchClick);
    connect(SpeedButtonExcel, &QPushButton::clicked, this, &ReportScreen::SpeedButtonExcelClick);
    connect(SpeedButtonPrint, &QPushButton::clicked, this, &ReportScreen::SpeedButtonPrintClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &ReportScreen::BitBtnCloseClick);
    resize(shape.size);
}

QString ReportScreen::totalText(qint64 amount)
{
    return FormatAmount(amount) + u']';
}

QString ReportScreen::today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QString ReportScreen::dateKey(const QDateEdit* date)
{
    return date->date().toString(QStringLiteral("yyyyMMdd"));
}

QString ReportScreen::dateText(const QDateEdit* date)
{
    return date->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QLabel* ReportScreen::addCaption(QHBoxLayout* layout, const QString& text)
{
    auto* l = new QLabel(text, this);
    layout->addWidget(l);
    return l;
}

QDateEdit* ReportScreen::addDate(const QString& name)
{
    auto* d = new QDateEdit(this);
    d->setObjectName(name);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setMinimumWidth(110);
    m_criteria->addWidget(d);
    // The boxes are kept in the order they were added. The reversed-period check reads the first
    // as the start and the second as the end, and runs only when exactly two were added.
    m_dates << d;
    return d;
}

QLabel* ReportScreen::addTotal(QHBoxLayout* layout, const QString& name, const QString& caption)
{
    if (!caption.isEmpty())
        layout->addWidget(new QLabel(caption, this));
    auto* value = new QLabel(QStringLiteral("0]"), this);
    value->setObjectName(name);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumWidth(110);
    QFont f = value->font();
    f.setBold(true);
    value->setFont(f);
    layout->addWidget(value);
    return value;
}

void ReportScreen::clearOnChange(QDateEdit* date)
{
    // QDateEdit emits dateChanged for a programmatic setDate as well as for user edits, so the
    // defaults set in FormShow also clear the result.
    connect(date, &QDateEdit::dateChanged, this, &ReportScreen::clearResult);
}

void ReportScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_shown limits FormShow to the first show. Later shows after a hide keep the criteria and
    // the result as they were.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void ReportScreen::FormShow()
{
    // Defaults first: their change signals clear anyway, and the clear below covers the
    // screens whose criteria do not.
    setDefaultCriteria();
    clearResult();
}

void ReportScreen::clearResult()
{
    // The subtitle is cleared with the grid so that it never names rows that are gone. Export and
    // print return early on an empty grid anyway.
    DBGrid1->clearRows();
    m_subtitle.clear();
    if (t_cnt)
        t_cnt->setText(QStringLiteral("0  건"));
    // Order: the shared parts first, then the subclass totals, then afterClear, which the keyed
    // ledgers use to forget their key.
    clearTotals();
    afterClear();
}

QString ReportScreen::reversedPeriodMessage(const QDate& from, const QDate& to)
{
    return QStringLiteral("조회 기간의 시작일(%1)이 종료일(%2)보다 늦습니다. 기간을 고쳐 "
                          "조회하세요.")
        .arg(from.toString(QStringLiteral("yyyy-MM-dd")), to.toString(QStringLiteral("yyyy-MM-dd")));
}

void ReportScreen::BitBtnSearchClick()
{
    // A period whose end comes before its start finds nothing (or only a carried balance):
    // said instead of shown as an empty result.
    if (m_dates.size() == 2 && m_dates.at(0)->date() > m_dates.at(1)->date()) {
        clearResult();
        ShowInfo(reversedPeriodMessage(m_dates.at(0)->date(), m_dates.at(1)->date()));
        m_dates.at(0)->setFocus();
        return;
    }
    if (!readyToSearch())
        return;
    // Only a successful search replaces m_subtitle. After a failed one, the grid has already been
    // emptied by showRows.
    if (runSearch())
        m_subtitle = exportSubtitle();
    DBGrid1->setFocus();
}

int ReportScreen::showRows(const SqlStatement& st, const GridModel::DerivedFields& derived)
{
    bool ok = false;
    // Failure is reported through ok. The grid is then emptied and -1 is returned, which callers
    // treat as a failed search.
    QSqlQuery q = m_dm->streamQuery(st, &ok);
    if (!ok) {
        DBGrid1->clearRows();
        return -1;
    }
    // The query is handed to the grid by move, and the returned row count is what the count label
    // and the caller receive.
    const int n = DBGrid1->setRows(std::move(q), derived);
    if (t_cnt)
        t_cnt->setText(QString::number(n) + QStringLiteral("   건"));
    return n;
}

void ReportScreen::SpeedButtonExcelClick()
{
    // Nothing to send before a search, and no question either.
    if (DBGrid1->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("엑셀로 자료를 보내시겠습니까?")))
        return;
    // Example subtitle: "기간: 2024-01-01~2024-03-31, 출력일: 2024-04-02". trailerLines adds the
    // screen's totals after the rows.
    DBGridToExcel2(exportTitle(), m_subtitle + QStringLiteral(", 출력일: ") + today(), *DBGrid1,
                   trailerLines());
}

void ReportScreen::SpeedButtonPrintClick()
{
    if (DBGrid1->isEmpty())
        return;
    // Printing uses the same title and stored subtitle as the export, and printRows adds the same
    // trailer lines.
    printRows(exportTitle(), m_subtitle + QStringLiteral(", 출력일: ") + today());
}

void ReportScreen::printRows(const QString& title, const QString& subtitle)
{
    PrintGrid(title, subtitle, *DBGrid1, this, trailerLines());
}

void ReportScreen::BitBtnCloseClick()
{
    CloseScreen(this);
}

void ReportScreen::keyPressEvent(QKeyEvent* event)
{
    // KeyPressEnter: Enter that no control took moves the focus on, as Tab does.
    if (m_shape.enterMovesFocus && EnterMovesFocus::isEnter(event)) {
        event->accept();
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(event);
}
