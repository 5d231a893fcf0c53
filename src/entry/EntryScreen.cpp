/*
 * Builds the shared dialog for entering lines of one document: date, account picker, summary,
 * buttons, a grid of stored lines, a total panel and a three-panel status bar. The EntryDocument
 * m_doc holds number, date, item and edited line; showDocument copies it into the labels, and each
 * save or delete hands m_doc to a DocumentWriter that uses this screen as its EntryStatements,
 * then refreshes grid and buttons from the Result. Rows and buttons added through addInputRow and
 * addButton are placed by finishLayout, which the constructor does not call. applyRights runs
 * after each change of document or mode, as it may disable buttons the preceding steps enabled.
 */
#include "entry/EntryScreen.h"

#include "admin/AuditHistory.h"
#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "common/EnterMovesFocus.h"
#include "data/BudgetVersions.h"
#include "data/MonthClosing.h"
#include "data/TFDM.h"
#include "data/UnitOfWork.h"
#include "report/Printing.h"
#include "ui/BoxWidth.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Enter on a focused button presses it (the Enter chain ends on 저장).
    b->setAutoDefault(true);
    // A shared minimum width keeps the button row even; the picker button overrides it.
    b->setMinimumWidth(84);
    return b;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TEntryScreen::TEntryScreen(TFDM* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    // No maximize or context-help button: only these title-bar controls are shown.
    setWindowFlags(Qt::Dialog | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::WindowSystemMenuHint);
    resize(934, 621);

    clss_nm = makeLabel(this, "clss_nm");
    QFont bold = clss_nm->font();
    bold.setBold(true);
    clss_nm->setFont(bold);
    acc_no = makeLabel(this, "acc_no");
    acc_no->setToolTip(QStringLiteral("전표번호"));
    acc_no->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    acc_no->setMinimumWidth(130);
    acc_no->setAutoFillBackground(true);
    acc_no->setStyleSheet(QStringLiteral("QLabel { background: #c0c0c0; padding: 2px 6px; }"));
    chld_cd = makeLabel(this, "chld_cd");
    // chld_cd and my_id are hidden labels that mirror m_doc's item and edited line through
    // showDocument.
    chld_cd->hide();
    my_id = makeLabel(this, "my_id");
    my_id->hide();

    dtDate = new QDateEdit(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setCalendarPopup(true);
    dtDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edtAcc_nm = new QLineEdit(this);
    edtAcc_nm->setObjectName(QStringLiteral("edtAcc_nm"));
    edtAcc_nm->setMinimumWidth(220);
    // What the picker searches for: no limit, but nothing a name can never hold.
    boxwidth::guard(edtAcc_nm, 0, QStringLiteral("계정코드"));
    btnAcc = makeButton(this, "btnAcc", QStringLiteral("?"));
    btnAcc->setMinimumWidth(0);
    btnAcc->setFixedWidth(26);
    // NoFocus keeps the picker out of the Tab and Enter chain; Enter in the account box opens the
    // picker through enterPressed instead.
    btnAcc->setFocusPolicy(Qt::NoFocus);
    edtSummary = new QLineEdit(this);
    edtSummary->setObjectName(QStringLiteral("edtSummary"));
    edtSummary->setMaxLength(100);
    edtSummary->setMinimumWidth(420);

    m_inputs = new QGridLayout;
    m_inputs->setHorizontalSpacing(8);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(new QLabel(QStringLiteral("구분 :"), this));
    classRow->addWidget(clss_nm);
    classRow->addStretch(1);
    classRow->addWidget(acc_no);
    // The class row spans both grid columns; addInputRow increments m_row before placing each
    // later row.
    m_inputs->addLayout(classRow, 0, 0, 1, 2);

    addInputRow(QStringLiteral("입력일"), dtDate);
    auto* account = new QWidget(this);
    // This widget carries the picker button as the trailing part of the account row.
    m_accountRow = new QHBoxLayout(account);
    m_accountRow->setContentsMargins(0, 0, 0, 0);
    m_accountRow->addWidget(btnAcc);
    addInputRow(QStringLiteral("계정코드"), edtAcc_nm, account);
    addInputRow(QStringLiteral("적요"), edtSummary);

    BitBtnSave = makeButton(this, "BitBtnSave", QStringLiteral("저장"));
    BitBtnClose = makeButton(this, "BitBtnClose", QStringLiteral("종료"));
    BitBtnCancel = makeButton(this, "BitBtnCancel", QStringLiteral("취소"));
    BitBtnDelete = makeButton(this, "BitBtnDelete", QStringLiteral("삭제"));
    BitBtnAdd = makeButton(this, "BitBtnAdd", QStringLiteral("추가(F2)"));
    // Goes through addButton, so finishLayout places it after the five standard buttons.
    btnHistory = addButton("btnHistory", QStringLiteral("변경 이력"));

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    Panel1->setAutoFillBackground(true);
    m_bottom = new QHBoxLayout(Panel1);
    m_bottom->setContentsMargins(8, 4, 8, 4);
    cnt1 = makeLabel(Panel1, "cnt1", QStringLiteral("0 건"));
    mon1 = makeLabel(Panel1, "mon1", QStringLiteral("0]"));
    mon1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    mon1->setMinimumWidth(120);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // The third panel gets stretch factor 1 and takes the rest of the bar for the printer name.
    const int widths[3] = {50, 100, 200};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(StatusBar1);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        m_panels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }

    connect(BitBtnSave, &QPushButton::clicked, this, &TEntryScreen::BitBtnSaveClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TEntryScreen::BitBtnCloseClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TEntryScreen::BitBtnCancelClick);
    connect(BitBtnDelete, &QPushButton::clicked, this, &TEntryScreen::BitBtnDeleteClick);
    connect(BitBtnAdd, &QPushButton::clicked, this, &TEntryScreen::BitBtnAddClick);
    connect(btnHistory, &QPushButton::clicked, this, &TEntryScreen::btnHistoryClick);
    connect(btnAcc, &QPushButton::clicked, this, [this] { pickAccount(); });
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &TEntryScreen::DBGrid1DblClick);
    // A stored document keeps its date; a new one takes the date as it is typed.
    connect(dtDate, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_doc.isStored())
            m_doc.setDate(d);
    });
}

QLabel* TEntryScreen::addInputRow(const QString& caption, QWidget* box, QWidget* trailing)
{
    // Caption goes in column 0, the box (with any trailing widget and a stretch) in column 1.
    ++m_row;
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_inputs->addWidget(label, m_row, 0);
    if (trailing) {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(trailing);
        row->addStretch(1);
        m_inputs->addLayout(row, m_row, 1);
    } else {
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addStretch(1);
        m_inputs->addLayout(row, m_row, 1);
    }
    // m_tabChain keeps the boxes in the order added; finishLayout puts it ahead of the buttons in
    // the focus order.
    m_tabChain << box;
    return label;
}

QPushButton* TEntryScreen::addButton(const char* name, const QString& caption)
{
    QPushButton* b = makeButton(this, name, caption);
    m_extraButtons << b;
    return b;
}

void TEntryScreen::finishLayout()
{
    auto* buttons = new QHBoxLayout;
    QList<QPushButton*> all = {BitBtnSave, BitBtnClose, BitBtnCancel, BitBtnDelete, BitBtnAdd};
    all += m_extraButtons;
    for (QPushButton* b : all)
        buttons->addWidget(b);
    buttons->addStretch(1);

    // cnt1 is inserted at index 0 so it sits left of anything already in m_bottom; the caption and
    // mon1 go to the right, and mon1's text always ends with ']' to close the caption's bracket.
    m_bottom->insertWidget(0, cnt1);
    m_bottom->addStretch(1);
    m_bottom->addWidget(new QLabel(QStringLiteral("[합계"), Panel1));
    m_bottom->addWidget(mon1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 0);
    top->addLayout(m_inputs);
    top->addLayout(buttons);
    top->addWidget(DBGrid1, 1);
    top->addWidget(Panel1);
    top->addWidget(StatusBar1);

    QWidget* previous = nullptr;
    // Focus order: input boxes in the order added, then Save, Close, Cancel, Delete, Add and the
    // extra buttons; setTabOrder is applied pair by pair along it.
    m_focusChain = m_tabChain + QList<QWidget*>(all.cbegin(), all.cend());
    for (QWidget* w : m_focusChain) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // Filters every child existing at this point, so the key, focus and double-click handling in
    // eventFilter sees them.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // Fills the printer panel once; a double click on the status bar refreshes it.
    StatusBar1DblClick();
}

LoginScope TEntryScreen::scope() const
{
    return LoginScope::of(m_dm->login());
}

QString TEntryScreen::todayText()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QString TEntryScreen::statusText(int panel) const
{
    // An index outside 0..2 yields an empty string.
    return panel >= 0 && panel < 3 ? m_panels[panel]->text() : QString();
}

QString TEntryScreen::in_date_text() const
{
    return m_doc.dateDigits();
}

void TEntryScreen::showDocument()
{
    acc_no->setText(m_doc.number());
    chld_cd->setText(m_doc.item());
    my_id->setText(m_doc.editedLine());
}

void TEntryScreen::startNewDocument(const QString& number)
{
    m_doc.startNew(number);
    showDocument();
    // clear_line disables the account box and picker, which is why they are turned back on right
    // after.
    clear_line();
    // The item stays chosen but may be changed: nothing of this document is stored yet.
    edtAcc_nm->setEnabled(true);
    btnAcc->setEnabled(true);
    lines_refresh();
    Display_SBar(1);
    applyRights();
}

QString TEntryScreen::next_acc_no()
{
    NumberAllocator numbers(*m_dm);
    // The number is proposed for the document's current date; on failure the allocator's error is
    // shown and an empty string returned, which dtDateExit treats as no change.
    const auto next = numbers.propose(documentSpec(in_date_text()));
    if (!next) {
        ShowInfo(numbers.error());
        return QString();
    }
    return *next;
}

void TEntryScreen::openDocument(const QString& accNo)
{
    cnt1->setText(QStringLiteral("0 건"));
    mon1->setText(QStringLiteral("0]"));
    // View-only follows the login's write right, before any other state is set.
    m_doc.setViewOnly(!m_dm->canWrite());
    new_document();
    dtDate->setDate(QDate::currentDate());
    // Set explicitly because dateChanged only reaches m_doc for an unstored document and does not
    // fire when the date is already today.
    m_doc.setDate(dtDate->date());
    if (!accNo.isEmpty()) {
        // From here m_doc is stored, so later dateChanged signals no longer update its date; the
        // date below is set on m_doc directly.
        m_doc.open(accNo);
        dtDate->setEnabled(false);
        edtAcc_nm->setEnabled(false);
        btnAcc->setEnabled(false);
        BitBtnAdd->hide();
        lines_refresh();
        // Date, item and account of an opened document come from the first grid row; an empty grid
        // leaves today's date and no item.
        if (!DBGrid1->isEmpty()) {
            const QDate d = DigitsToDate(DBGrid1->value(0, QStringLiteral("in_date")).toString());
            // An unreadable in_date keeps today's date.
            if (d.isValid()) {
                dtDate->setDate(d);
                m_doc.setDate(d);
            }
            m_doc.setItem(DBGrid1->value(0, QStringLiteral("chld_cd")).toString(),
                          DBGrid1->value(0, QStringLiteral("acc_cd")).toString());
            loadDocument();
        }
    } else {
        // A new document is numbered for today's date.
        m_doc.startNew(next_acc_no());
    }
    showDocument();
    applyRights();
}

void TEntryScreen::new_document()
{
    // Clears item and account; the document number and stored flag are left to the caller.
    m_doc.setItem(QString());
    m_doc.stopEditing();
    showDocument();
    edtAcc_nm->clear();
    edtSummary->clear();
    clearLineBoxes();
    dtDate->setEnabled(true);
    edtAcc_nm->setEnabled(true);
    btnAcc->setEnabled(true);
    // Cancel is only enabled while a stored line is being edited.
    BitBtnCancel->setEnabled(false);
    BitBtnAdd->setEnabled(true);
    BitBtnDelete->setEnabled(true);
    Display_SBar(1);
}

void TEntryScreen::clear_line()
{
    m_doc.stopEditing();
    showDocument();
    edtSummary->clear();
    clearLineBoxes();
    BitBtnDelete->setEnabled(true);
    // Once a line is in progress the item is fixed; startNewDocument re-enables the box for a
    // document not yet stored.
    edtAcc_nm->setEnabled(false);
    btnAcc->setEnabled(false);
    BitBtnCancel->setEnabled(false);
    // Add stays disabled while hidden, as it is for a document opened from a list.
    BitBtnAdd->setEnabled(!BitBtnAdd->isHidden());
    applyRights();
}

void TEntryScreen::lines_refresh()
{
    bool ok = false;
    // A failed query empties the grid, so the count reads 0.
    QSqlQuery rows = m_dm->runQuery(linesStatement(m_doc.number()), &ok);
    if (ok)
        DBGrid1->setRows(std::move(rows));
    else
        DBGrid1->clearRows();
    cnt1->setText(QString::number(DBGrid1->rowCount()) + QStringLiteral(" 건"));
    // The total comes from a separate lookup, parsed by NumStrToInt64 and formatted.
    const QString sum = m_dm->lookup(totalStatement(m_doc.number()));
    mon1->setText(FormatAmount(NumStrToInt64(sum)) + u']');
}

void TEntryScreen::Display_SBar(int mode)
{
    // Panel 0 gives the write state: input or view-only while not closed, otherwise the closing
    // caption when m_lockReason is a MonthClosing refusal and the confirmed caption when it comes
    // from lockedReason.
    m_panels[0]->setText(!m_doc.isClosed()  ? (m_dm->canWrite() ? QStringLiteral("입력")
                                                                  : QStringLiteral("조회전용"))
                         : MonthClosing::isRefusal(m_lockReason) ? QStringLiteral("마감")
                                                                 : QStringLiteral("확정"));
    // 1 means adding; any other value shows edit mode.
    m_panels[1]->setText(mode == 1 ? QStringLiteral("추가모드") : QStringLiteral("수정모드"));
}

void TEntryScreen::applyRights()
{
    // A stored document of a closed month is shown as to a view-only account; the data
    // layer refuses its writes anyway.
    const bool closedMonth =
        m_doc.isStored() && MonthClosing::isClosed(*m_dm, scope(), in_date_text());
    // For a stored document in a closed month the reason is the closing refusal; otherwise
    // lockedReason() decides, and any non-empty reason marks the document closed.
    m_lockReason = closedMonth ? MonthClosing::refusalMessage(
                                     MonthClosing::yearMonthOf(in_date_text()),
                                     m_dm->login().isAdmin())
                               : lockedReason();
    m_doc.setClosed(!m_lockReason.isEmpty());
    btnHistory->setEnabled(m_doc.isStored());
    // A writable document returns here without re-enabling anything; enabling is left to the steps
    // that ran before.
    if (m_doc.isWritable())
        return;
    BitBtnSave->setEnabled(false);
    BitBtnDelete->setEnabled(false);
    if (!m_dm->canWrite())
        BitBtnAdd->setEnabled(false); // a new document is a write too
    // Overrides the caption Display_SBar wrote, so applyRights must run after it.
    m_panels[0]->setText(closedMonth          ? QStringLiteral("마감")
                         : m_doc.isClosed()   ? QStringLiteral("확정")
                                              : QStringLiteral("조회전용"));
}

bool TEntryScreen::refusedAsClosed()
{
    // Shows the stored reason and tells the caller to stop.
    if (!m_doc.isClosed())
        return false;
    ShowInfo(m_lockReason);
    return true;
}

void TEntryScreen::btnHistoryClick()
{
    if (!m_doc.isStored())
        return;
    // The history is for the document table of its date's spec; it is modeless and deletes itself
    // when closed.
    auto* history = new TFAuditHistory(m_dm, scope(), documentSpec(in_date_text()).table,
                                       m_doc.number(), this);
    history->setAttribute(Qt::WA_DeleteOnClose);
    history->show();
}

void TEntryScreen::StatusBar1DblClick()
{
    m_panels[2]->setText(QStringLiteral("프린터 : ") + DefaultPrinterText());
}

bool TEntryScreen::Save_OK()
{
    // Item, then summary, then the amounts in amountOk; focus goes to the first box that fails.
    if (m_doc.item().isEmpty()) {
        ShowInfo(QStringLiteral("계정코드를 선택하세요."));
        edtAcc_nm->setFocus();
        return false;
    }
    if (edtSummary->text().isEmpty()) {
        ShowInfo(QStringLiteral("적요를 입력하세요."));
        edtSummary->setFocus();
        return false;
    }
    return amountOk();
}

void TEntryScreen::showFailure(const QString& serverText)
{
    // Known refusals are shown as the server worded them; anything else is prefixed with the
    // network-error caption.
    if (MonthClosing::isRefusal(serverText) || BudgetVersions::isRefusal(serverText) ||
        TFDM::isReplacedFileMessage(serverText)) {
        ShowInfo(serverText);
        return;
    }
    ShowInfo(QStringLiteral("네트워크오류!!") +
             (serverText.isEmpty() ? QString() : u'\n' + serverText));
}

void TEntryScreen::BitBtnSaveClick()
{
    // Write right first, then the closing lock, then the boxes, so no validation message appears
    // for a save that could not happen.
    if (!m_dm->canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    if (refusedAsClosed())
        return;
    if (!Save_OK())
        return;
    if (inEditMode())
        saveEditedLine();
    else
        saveNewLine();
}

void TEntryScreen::lineStored(const QString& locateColumn, const QString& value)
{
    // The grid is refreshed before locating the saved row; lineSaved runs before clear_line
    // empties the boxes, and gSave_ok tells the caller something was saved.
    lines_refresh();
    DBGrid1->locate(locateColumn, value);
    lineSaved();
    clear_line();
    edtSummary->setFocus();
    Display_SBar(1);
    applyRights();
    gSave_ok = true;
}

void TEntryScreen::saveEditedLine()
{
    // The saved row is located again by this my_id.
    const QString id = m_doc.editedLine();
    const DocumentWriter::Result r = DocumentWriter(*m_dm, *this).updateLine(m_doc);
    if (r.outcome == DocumentWriter::Outcome::LineGone) {
        // What was typed stays in the boxes; saved again it becomes a new line.
        ShowInfo(r.error);
        // Leaving edit mode makes the next save go through addLine with the boxes unchanged.
        m_doc.stopEditing();
        showDocument();
        lines_refresh();
        BitBtnCancel->setEnabled(false);
        BitBtnAdd->setEnabled(!BitBtnAdd->isHidden());
        BitBtnDelete->setEnabled(true);
        Display_SBar(1);
        applyRights();
        return;
    }
    if (!r.ok()) {
        showFailure(r.error);
        return;
    }
    lineStored(QStringLiteral("my_id"), id);
}

void TEntryScreen::saveNewLine()
{
    // Kept to report the number shown if the header was stored under another one.
    const QString shown = m_doc.number();
    const DocumentWriter::Result r = DocumentWriter(*m_dm, *this).addLine(m_doc);
    switch (r.outcome) {
    case DocumentWriter::Outcome::Done:
        break;
    case DocumentWriter::Outcome::Full:
        // Nothing was written; the document and boxes stay as they are.
        ShowInfo(r.error);
        return;
    case DocumentWriter::Outcome::HeaderGone: {
        // The document is gone: the line waits in the boxes for a new one.
        ShowInfo(r.error);
        // A fresh number is proposed for the same date, and item and account are carried into the
        // new document so the typed line can be saved there.
        const QString next = next_acc_no();
        const QString item = m_doc.item();
        const QString account = m_doc.account();
        m_doc.startNew(next);
        m_doc.setItem(item, account);
        showDocument();
        lines_refresh();
        edtAcc_nm->setEnabled(!isExistingDocument());
        btnAcc->setEnabled(!isExistingDocument());
        applyRights();
        return;
    }
    default:
        showFailure(r.error);
        return;
    }
    // For a stored document r.number is the number it already had; for a new one it may be the
    // moved number.
    m_doc.headerStored(r.number);
    showDocument();
    if (r.numberMoved)
        ShowInfo(QStringLiteral("전표번호 %1 은(는) 다른 곳에서 먼저 사용하여 %2 (으)로 "
                                "저장했습니다.")
                     .arg(shown, r.number));
    lineStored(QStringLiteral("seq_no"), r.seq);
}

void TEntryScreen::BitBtnCloseClick()
{
    close();
}

void TEntryScreen::BitBtnCancelClick()
{
    clear_line();
    Display_SBar(1);
    applyRights();
}

void TEntryScreen::BitBtnDeleteClick()
{
    // Also reached from code paths other than the button, so the button's state is checked here.
    if (DBGrid1->isEmpty() || !BitBtnDelete->isEnabled())
        return;
    if (!m_dm->canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    if (refusedAsClosed())
        return;
    // Values of the current grid row are read before the confirmation, so the line asked about is
    // the one deleted.
    const QVariant id = DBGrid1->currentValue(QStringLiteral("my_id"));
    const QString seq = DBGrid1->currentValue(QStringLiteral("seq_no")).toString();
    const QString summary = DBGrid1->currentValue(QStringLiteral("summary")).toString();
    if (!AskYesNo(u'"' + summary + QStringLiteral("\"\r 자료를 삭제하시겠습니까?")))
        return;
    const DocumentWriter::Result r = DocumentWriter(*m_dm, *this).deleteLine(m_doc, id, seq);
    // The line is already gone; a refresh shows what remains.
    if (r.outcome == DocumentWriter::Outcome::LineGone) {
        ShowInfo(r.error);
        lines_refresh();
        return;
    }
    if (!r.ok()) {
        showFailure(r.error);
        return;
    }
    // When the document itself was deleted there is nothing to refresh; the screen closes after
    // lineDeleted.
    if (!r.documentDeleted)
        lines_refresh();
    lineDeleted(r.documentDeleted);
    if (r.documentDeleted)
        close();
}

void TEntryScreen::BitBtnAddClick()
{
    // F2 arrives here through eventFilter even when the button is disabled or hidden.
    if (!BitBtnAdd->isEnabled() || BitBtnAdd->isHidden())
        return;
    new_document();
    // Numbered after new_document, so the proposal uses the date still in the box.
    m_doc.startNew(next_acc_no());
    showDocument();
    lines_refresh();
    applyRights();
    edtAcc_nm->setFocus();
}

void TEntryScreen::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty())
        return;
    // A document that cannot be written is only looked at: there is nothing to edit.
    if (!m_doc.isWritable())
        return;
    const int row = DBGrid1->currentRow();
    // A non-empty edited line puts m_doc in EditingLine mode, which saves as an update.
    m_doc.editLine(DBGrid1->value(row, QStringLiteral("my_id")).toString());
    showDocument();
    edtSummary->setText(DBGrid1->value(row, QStringLiteral("summary")).toString());
    // loadLine fills the line boxes from the chosen grid row.
    loadLine(row);
    edtAcc_nm->setEnabled(false);
    btnAcc->setEnabled(false);
    BitBtnAdd->setEnabled(false);
    BitBtnDelete->setEnabled(false);
    BitBtnCancel->setEnabled(true);
    edtSummary->setFocus();
    Display_SBar(2);
    // Save may end disabled here if the document is not writable.
    applyRights();
}

void TEntryScreen::dtDateExit()
{
    // The date box is disabled for a document opened from a list.
    if (!dtDate->isEnabled())
        return;
    m_doc.setDate(dtDate->date());
    const QString next = next_acc_no();
    // The same number as shown means the date change needs no new document.
    if (next.isEmpty() || next == m_doc.number())
        return;
    if (m_doc.isStored())
        startNewDocument(next); // the stored one stays as saved; the screen moves on
    else {
        m_doc.startNew(next);
        showDocument();
    }
}

QWidget* TEntryScreen::upTarget(QWidget* from) const
{
    // Up from the summary goes to the account box only while it can still be changed.
    if (from == edtSummary)
        return edtAcc_nm->isEnabled() ? edtAcc_nm : nullptr;
    return nullptr;
}

bool TEntryScreen::enterPressed(QWidget* w)
{
    // Enter in the account box opens the picker instead of moving focus.
    if (w == edtAcc_nm) {
        pickAccount();
        return true;
    }
    return false;
}

void TEntryScreen::done(int result)
{
    // closing() runs on accept, reject and close alike, before the dialog finishes.
    closing();
    QDialog::done(result);
}

void TEntryScreen::focusNextAfter(QWidget* w)
{
    // Tab would walk the date box's sections; Enter leaves the box.
    for (qsizetype i = m_focusChain.indexOf(w) + 1; i > 0 && i < m_focusChain.size(); ++i) {
        QWidget* next = m_focusChain.at(i);
        if (next->isEnabled() && next->isVisible()) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    EnterMovesFocus::focusNext(w);
}

void TEntryScreen::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the dialog instead of rejecting it through QDialog's own handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TEntryScreen::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return false;
    if (event->type() == QEvent::FocusOut && (w == dtDate || w->parent() == dtDate)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a real leave counts: switching windows, opening the calendar popup or moving inside
        // the date box itself does not renumber the document.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            !dtDate->hasFocus())
            dtDateExit();
        return false;
    }
    if (event->type() == QEvent::MouseButtonDblClick &&
        (w == StatusBar1 || w->parent() == StatusBar1)) {
        StatusBar1DblClick();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    // Caught in the filter so a child such as a line edit cannot consume Escape first.
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F2:
        BitBtnAddClick();
        return true;
    case Qt::Key_F5:
        return f5Pressed(w);
    case Qt::Key_Up: {
        // Keys from the date box's inner editor are treated as coming from the date box.
        QWidget* box = w->parent() == dtDate ? dtDate : w;
        if (QWidget* target = upTarget(box)) {
            target->setFocus();
            return true;
        }
        // Up is consumed in line edits even with no target.
        return box == edtSummary || qobject_cast<QLineEdit*>(box) != nullptr;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* box = w->parent() == dtDate ? dtDate : w;
        // Enter elsewhere passes on, so an auto-default button that has focus is pressed.
        if (!qobject_cast<QLineEdit*>(box) && box != dtDate)
            return false;
        if (!enterPressed(box))
            focusNextAfter(box);
        return true;
    }
    default:
        return false;
    }
}
