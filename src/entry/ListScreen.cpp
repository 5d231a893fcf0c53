/*
 * Base of the document list screens. The subclass constructor creates its class widgets, calls
 * buildLayout once, and then calls form_clear and Query_refresh itself. Query_refresh fills the
 * grid from the subclass's listStatement and sums the "in_mon" column into m_total. form_clear
 * empties the grid and zeroes the count and the total. Double-clicking a row or pressing 추가 opens
 * the subclass's entry screen; afterEntry then searches again and places the cursor on the
 * document the entry screen returned. The Excel export adds a line with the same count and total
 * shown in the bottom panel.
 */
#include "entry/ListScreen.h"

#include "codes/CodeListScreen.h"
#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "data/Money.h"
#include "data/TFDM.h"
#include "entry/sql/ListColumns.h"
#include "export/GridExcelExportWidgets.h"
#include "ui/BoxWidth.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Auto-default is switched off so that no button becomes the default one.
    b->setAutoDefault(false);
    return b;
}

QDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

} // namespace

TListScreen::TListScreen(TFDM* dm, QWidget* parent) : QWidget(parent), m_dm(dm)
{
    // The screen is deleted when it closes, so subclasses' destructors run on close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1100, 640);
    dtDate1 = dateBox(this, "dtDate1");
    dtDate2 = dateBox(this, "dtDate2");
    edtSumm = new QLineEdit(this);
    edtSumm->setObjectName(QStringLiteral("edtSumm"));
    edtSumm->setMinimumWidth(200);
    // Searches the lines' summaries: no longer than they are, and nothing a line cannot hold.
    boxwidth::fit(edtSumm, QStringLiteral("t_acc_dtl"), QStringLiteral("summary"),
                  QStringLiteral("적요"));
    BitBtnSearch = makeButton(this, "BitBtnSearch", QStringLiteral("조회"));
    BitBtnAdd = makeButton(this, "BitBtnAdd", QStringLiteral("추가(+)"));
    BitBtnExcel = makeButton(this, "BitBtnExcel", QStringLiteral("엑셀"));
    BitBtnClose = makeButton(this, "BitBtnClose", QStringLiteral("종료"));
    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    Panel2->setAutoFillBackground(true);
    t_cnt = new QLabel(Panel2);
    t_cnt->setObjectName(QStringLiteral("t_cnt"));
    m01 = new QLabel(Panel2);
    m01->setObjectName(QStringLiteral("m01"));
    m01->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m01->setMinimumWidth(140);

    connect(BitBtnSearch, &QPushButton::clicked, this, &TListScreen::BitBtnSearchClick);
    connect(BitBtnAdd, &QPushButton::clicked, this, &TListScreen::BitBtnAddClick);
    connect(BitBtnExcel, &QPushButton::clicked, this, &TListScreen::BitBtnExcelClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TListScreen::BitBtnCloseClick);
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &TListScreen::DBGrid1DblClick);
    // Any date change empties the list and the total, so the rows never belong to a period other
    // than the dates shown.
    connect(dtDate1, &QDateEdit::dateChanged, this, &TListScreen::form_clear);
    connect(dtDate2, &QDateEdit::dateChanged, this, &TListScreen::form_clear);
    // Enter in the summary box is caught by eventFilter and starts a search.
    edtSumm->installEventFilter(this);
}

void TListScreen::buildLayout(QWidget* classArea, const GridColumns& columns)
{
    auto* bar = new QHBoxLayout;
    bar->addWidget(classArea);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("입력일"), this));
    bar->addWidget(dtDate1);
    bar->addWidget(new QLabel(QStringLiteral("~"), this));
    bar->addWidget(dtDate2);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(QStringLiteral("적요"), this));
    bar->addWidget(edtSumm);
    bar->addWidget(BitBtnSearch);
    bar->addWidget(BitBtnAdd);
    bar->addWidget(BitBtnExcel);
    bar->addStretch(1);

    auto* bottomPanel = new QHBoxLayout(Panel2);
    bottomPanel->setContentsMargins(8, 4, 8, 4);
    bottomPanel->addWidget(t_cnt);
    // View-only accounts are told why 추가 stays disabled.
    auto* viewOnly = new QLabel(QStringLiteral("조회전용"), Panel2);
    viewOnly->setObjectName(QStringLiteral("lblViewOnly"));
    // The label is shown only to accounts that cannot write.
    viewOnly->setVisible(!m_dm->canWrite());
    bottomPanel->addWidget(viewOnly);
    bottomPanel->addStretch(1);
    bottomPanel->addWidget(new QLabel(QStringLiteral("[합계"), Panel2));
    bottomPanel->addWidget(m01);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Panel2, 1);
    bottom->addWidget(BitBtnClose);

    auto* top = new QVBoxLayout(this);
    top->addLayout(bar);
    top->addWidget(DBGrid1, 1);
    top->addLayout(bottom);
    // Columns are set only after the grid is in the layout; subclasses may replace them later in
    // dressForClass.
    DBGrid1->setColumns(columns);
    // View-only accounts may read documents but start none.
    BitBtnAdd->setEnabled(m_dm->canWrite());
}

LoginScope TListScreen::scope() const
{
    return LoginScope::of(m_dm->login());
}

QString TListScreen::fromText() const
{
    return dtDate1->date().toString(QStringLiteral("yyyyMMdd"));
}

QString TListScreen::toText() const
{
    return dtDate2->date().toString(QStringLiteral("yyyyMMdd"));
}

// The summary filter is cleared too, so a new class or period starts without a leftover filter.
void TListScreen::form_clear()
{
    edtSumm->clear();
    DBGrid1->clearRows();
    m_total = 0;
    t_cnt->setText(QStringLiteral("0  건"));
    m01->setText(QStringLiteral("0]"));
    // This is a virtual call. Made from a subclass constructor, it already reaches that subclass's
    // dressForClass.
    dressForClass();
}

void TListScreen::Query_refresh()
{
    bool ok = false;
    QSqlQuery rows = m_dm->streamQuery(listStatement(), &ok);
    // A failed query leaves an empty grid, so the count and the total below both come out as 0.
    if (ok)
        DBGrid1->setRows(std::move(rows));
    else
        DBGrid1->clearRows();
    t_cnt->setText(QString::number(DBGrid1->rowCount()) + QStringLiteral("   건"));
    // Whole won, added exactly, each amount read as the command line reads it.
    qint64 sum = 0;
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        sum += Money::fromValue(DBGrid1->value(r, QStringLiteral("in_mon")));
    m_total = sum;
    m01->setText(FormatAmount(sum) + u']');
}

void TListScreen::BitBtnSearchClick()
{
    Query_refresh();
}

void TListScreen::afterEntry(const QString& result, const QString& stayOn)
{
    // "CNL" leaves the list and the cursor untouched: nothing was saved.
    if (result == QLatin1String("CNL"))
        return;
    Query_refresh();
    // When no row carries stayOn, for example after a delete that emptied the list, the cursor
    // goes to the first row.
    if (!DBGrid1->locate(QStringLiteral("acc_no"), stayOn))
        DBGrid1->moveFirst();
}

void TListScreen::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty())
        return;
    const QString accNo = DBGrid1->currentValue(QStringLiteral("acc_no")).toString();
    const QString result = openEntry(accNo);
    // The cursor is moved one row back before the search, so the list stays on the neighbour of
    // the deleted document rather than on its number, which no longer exists.
    if (result == QLatin1String("DEL")) {
        DBGrid1->movePrior();
        afterEntry(result, DBGrid1->currentValue(QStringLiteral("acc_no")).toString());
        return;
    }
    // After a save the result is the document number, so the saved document becomes the current
    // row.
    afterEntry(result, result);
}

void TListScreen::BitBtnAddClick()
{
    // A second guard besides the disabled button, for callers that invoke the slot directly.
    if (!m_dm->canWrite())
        return;
    const QString result = openEntry(QString());
    afterEntry(result, result);
}

void TListScreen::BitBtnExcelClick()
{
    if (DBGrid1->isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("엑셀로 자료를 보내시겠습니까?")))
        return;
    const QString subtitle =
        QStringLiteral("기간: ") + dtDate1->date().toString(QStringLiteral("yyyy-MM-dd")) + u'~' +
        dtDate2->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(", 출력일: ") +
        QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    // The title reads the year: when that read fails (the module has shown why), no workbook
    // is written rather than one whose title lacks its year.
    bool readFailed = false;
    const QMetaObject::Connection watch =
        connect(m_dm, &TFDM::queryFailed, this, [&readFailed] { readFailed = true; });
    const QString title = excelTitle();
    disconnect(watch);
    if (readFailed)
        return;
    // The count and [합계] of the bottom panel follow the rows.
    DBGridToExcel2(title, subtitle, *DBGrid1,
                   {ListColumns::totalsLine(DBGrid1->rowCount(), m_total)});
}

void TListScreen::BitBtnCloseClick()
{
    CloseScreen(this);
}

bool TListScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Only Return and Enter in edtSumm are consumed; every other key and widget goes on to normal
    // handling.
    if (watched == edtSumm && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Query_refresh();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
