/*
 * Keeps the calculation rows behind one budget line, each with formula text, unit price, quantity,
 * amount and remarks, and compares their sum with the line's budget. The constructor reads the
 * line with readLine, fills the grid with refresh, then decides from the login, the document's
 * month and its budget version whether anything may be written. Typing a price or quantity
 * proposes the amount. Double-clicking a row loads it and sets m_editId, which turns the next save
 * into an update and keeps delete off until a save or cancel clears it. On closing, done offers to
 * set the budget to the sum.
 */
#include "entry/BudgA01Calc.h"

#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "common/EnterMovesFocus.h"
#include "common/WidgetUtil.h"
#include "data/BudgetVersions.h"
#include "data/MonthClosing.h"
#include "data/NumberAllocator.h"
#include "data/TFDM.h"
#include "entry/sql/BudgetSql.h"
#include "data/Money.h"
#include "ui/AmountBox.h"
#include "ui/BoxWidth.h"

#include <QDoubleValidator>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A closed month's or a replaced file's refusal says all there is to say; anything else is
// the server's.
QString failureText(const QString& error)
{
    return MonthClosing::isRefusal(error) || BudgetVersions::isRefusal(error) ||
                   TFDM::isReplacedFileMessage(error)
               ? error
               : QStringLiteral("네트워크오류!!\n") + error;
}

// A document of a confirmed budget version is read-only, as the data layer keeps it.
QString versionRefusal(TFDM& dm, const LoginScope& scope, const QString& accNo,
                       const QString& date)
{
    // Reads the version stored on the document header, then asks BudgetVersions whether that
    // version refuses changes in the date's year (its first four characters); an empty result
    // means it does not.
    const QString stored = dm.lookup(BudgetSql::headerVersion(scope, accNo));
    return BudgetVersions::refusalFor(dm, scope, date.left(4), stored.toInt());
}

QLabel* boldLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// With a width of zero or less, the layout decides the box's width.
QLineEdit* box(QWidget* parent, const char* name, int width = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(true); // Enter on a focused button presses it
    return b;
}

// Quantity may have decimals, so it gets a right-aligned text column that shows up to two
// decimals, unlike the whole-number amount columns.
GridColumn quantityColumn()
{
    GridColumn c = GridColumn::text(QStringLiteral("qty"), QStringLiteral("수량"), 60);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c.displayFormat = QStringLiteral("0.##");
    return c;
}

// Commas are dropped and the rest is read as a number; text that does not read, the empty text
// included, counts as 0. For example, "1,250.5" gives 1250.5.
double quantityOf(const QString& text)
{
    bool ok = false;
    const double q = QString(text).remove(u',').trimmed().toDouble(&ok);
    return ok ? q : 0.0;
}

QString quantityText(double q)
{
    // The number gets two fixed decimals, then trailing zeros and a bare point are cut: 2.5
    // becomes "2.50" and then "2.5", and 3 becomes "3.00" and then "3".
    return QString::number(q, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

TFBudgA01Calc::TFBudgA01Calc(const QString& accNo, const QString& seq, TFDM* dm, QWidget* parent)
    : QDialog(parent), gAcc_no(accNo), gSeq_no(seq), m_dm(dm)
{
    setObjectName(QStringLiteral("FBudgA01Calc"));
    setWindowTitle(QStringLiteral("산출내역 등록"));
    resize(760, 480);

    auto* top = new QFrame(this);
    top->setObjectName(QStringLiteral("Panel1"));
    top->setFrameShape(QFrame::StyledPanel);
    auto* topRow = new QHBoxLayout(top);
    lblGov_cd = boldLabel(top, "lblGov_cd");
    lblBudg_nm = boldLabel(top, "lblBudg_nm");
    lblSummary = boldLabel(top, "lblSummary");
    topRow->addWidget(new QLabel(QStringLiteral("과목코드:"), top));
    topRow->addWidget(lblGov_cd);
    topRow->addSpacing(16);
    topRow->addWidget(new QLabel(QStringLiteral("목 :"), top));
    topRow->addWidget(lblBudg_nm);
    topRow->addSpacing(16);
    topRow->addWidget(new QLabel(QStringLiteral("적요 :"), top));
    topRow->addWidget(lblSummary, 1);

    edtCalc_text = box(this, "edtCalc_text");
    edtUnit = box(this, "edtUnit", 120);
    edtQty = box(this, "edtQty", 80);
    edtAmount = box(this, "edtAmount", 120);
    edtRemarks = box(this, "edtRemarks");
    for (QLineEdit* e : {edtUnit, edtQty, edtAmount})
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amountbox::fit(edtUnit, QStringLiteral("t_budg_calc"), QStringLiteral("unit_mon"),
                   QStringLiteral("단가"));
    amountbox::fit(edtAmount, QStringLiteral("t_budg_calc"), QStringLiteral("in_mon"),
                   QStringLiteral("금액"));
    // The C locale makes the point the decimal separator, as quantityOf expects, and at most two
    // decimals can be typed.
    auto* qtyValidator = new QDoubleValidator(-9999999999.0, 9999999999.0, 2, edtQty);
    qtyValidator->setNotation(QDoubleValidator::StandardNotation);
    qtyValidator->setLocale(QLocale::c());
    edtQty->setValidator(qtyValidator);
    BitBtnSave = button(this, "BitBtnSave", QStringLiteral("저장"));
    BitBtnCancel = button(this, "BitBtnCancel", QStringLiteral("취소"));
    BitBtnDelete = button(this, "BitBtnDelete", QStringLiteral("삭제"));
    BitBtnClose = button(this, "BitBtnClose", QStringLiteral("종료"));

    auto* inputs = new QGridLayout;
    const QStringList captions = {QStringLiteral("산식"), QStringLiteral("단가"),
                                  QStringLiteral("수량"), QStringLiteral("금액"),
                                  QStringLiteral("비고")};
    const QList<QLineEdit*> boxes = {edtCalc_text, edtUnit, edtQty, edtAmount, edtRemarks};
    for (int i = 0; i < boxes.size(); ++i) {
        auto* caption = new QLabel(captions[i], this);
        caption->setBuddy(boxes[i]);
        inputs->addWidget(caption, 0, i);
        inputs->addWidget(boxes[i], 1, i);
    }
    boxwidth::fit(edtCalc_text, QStringLiteral("t_budg_calc"), QStringLiteral("calc_text"),
                  captions[0]);
    boxwidth::fit(edtRemarks, QStringLiteral("t_budg_calc"), QStringLiteral("remarks"),
                  captions[4]);
    inputs->setColumnStretch(0, 3);
    inputs->setColumnStretch(4, 2);
    auto* inputButtons = new QVBoxLayout;
    inputButtons->addWidget(BitBtnSave);
    inputButtons->addWidget(BitBtnCancel);
    auto* inputRow = new QHBoxLayout;
    inputRow->addLayout(inputs, 1);
    inputRow->addLayout(inputButtons);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({GridColumn::text(QStringLiteral("calc_no"), QStringLiteral("번호"), 40),
                         GridColumn::text(QStringLiteral("calc_text"), QStringLiteral("산식"), 240),
                         GridColumn::amount(QStringLiteral("unit_mon"), QStringLiteral("단가"), 90,
                                            QStringLiteral("#,##0")),
                         quantityColumn(),
                         GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("금액"), 100,
                                            QStringLiteral("#,##0")),
                         GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 160)});
    // The number column is hidden from view but still read: after a save, the grid finds the saved
    // row by calc_no.
    DBGrid1->setColumnHidden(0, true);

    lblSum = new QLabel(this);
    lblSum->setObjectName(QStringLiteral("lblSum"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSum);
    bottom->addStretch(1);
    bottom->addWidget(BitBtnDelete);
    bottom->addWidget(BitBtnClose);

    lblReason = new QLabel(this);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    lblReason->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(lblReason);
    layout->addLayout(inputRow);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(bottom);

    auto* enter = new EnterMovesFocus(this);
    enter->watchAll(edtCalc_text, edtUnit, edtQty, edtAmount, edtRemarks);
    setTabOrder(edtCalc_text, edtUnit);
    setTabOrder(edtUnit, edtQty);
    setTabOrder(edtQty, edtAmount);
    setTabOrder(edtAmount, edtRemarks);
    setTabOrder(edtRemarks, BitBtnSave);

    // textEdited fires only when the user types, so filling the boxes from a row or clearing them
    // proposes no amount.
    connect(edtUnit, &QLineEdit::textEdited, this, &TFBudgA01Calc::proposeAmount);
    connect(edtQty, &QLineEdit::textEdited, this, &TFBudgA01Calc::proposeAmount);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFBudgA01Calc::BitBtnSaveClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFBudgA01Calc::BitBtnCancelClick);
    connect(BitBtnDelete, &QPushButton::clicked, this, &TFBudgA01Calc::BitBtnDeleteClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &TFBudgA01Calc::BitBtnCloseClick);
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &TFBudgA01Calc::DBGrid1DblClick);

    // readLine comes first because refresh puts the budget it reads into the summary line.
    readLine();
    refresh();
    // Shown read-only with the reason, as the entry screen shows its document.
    QString reason;
    const LoginScope scope = LoginScope::of(m_dm->login());
    // The document's date is used for both the month-closing check and the year of the version
    // check.
    const QString date = m_dm->lookup(MonthClosing::headerDate(
        QStringLiteral("t_budg_mst"), scope.comp, scope.busi, gAcc_no));
    // A view-only login is reported first, then a closed month, then a confirmed version; only the
    // first reason found is shown.
    if (!m_dm->canWrite())
        reason = TFDM::viewOnlyMessage();
    else if (MonthClosing::isClosed(*m_dm, scope, date))
        reason = MonthClosing::refusalMessage(MonthClosing::yearMonthOf(date),
                                              m_dm->login().isAdmin());
    else
        reason = versionRefusal(*m_dm, scope, gAcc_no, date);
    m_writable = reason.isEmpty();
    // clearInputs runs after m_writable is set, because it decides from it whether delete is
    // enabled.
    clearInputs();
    if (!m_writable) {
        lblReason->setText(reason);
        lblReason->show();
        BitBtnSave->setEnabled(false);
        BitBtnDelete->setEnabled(false);
        for (QLineEdit* e : {edtCalc_text, edtUnit, edtQty, edtAmount, edtRemarks})
            e->setReadOnly(true);
    }
}

void TFBudgA01Calc::readLine()
{
    bool ok = false;
    QSqlQuery q =
        m_dm->runQuery(BudgetSql::lineInfo(LoginScope::of(m_dm->login()), gAcc_no, gSeq_no), &ok);
    if (!ok || !q.next())
        return;
    lblGov_cd->setText(q.value(QStringLiteral("gov_cd")).toString());
    lblBudg_nm->setText(q.value(QStringLiteral("budg_nm04")).toString());
    lblSummary->setText(q.value(QStringLiteral("summary")).toString());
    // When the line cannot be read, m_budget stays 0 and the labels stay blank.
    m_budget = NumStrToInt64(q.value(QStringLiteral("pri_mon")).toString());
}

void TFBudgA01Calc::refresh()
{
    const LoginScope scope = LoginScope::of(m_dm->login());
    bool ok = false;
    QSqlQuery rows = m_dm->runQuery(BudgetSql::calcRows(scope, gAcc_no, gSeq_no), &ok);
    // A failed query empties the grid, so the sum below comes out 0.
    if (ok)
        DBGrid1->setRows(std::move(rows));
    else
        DBGrid1->clearRows();
    // The sum is rebuilt from the grid at each refresh, and done compares it with m_budget. For
    // example, rows of 30,000 and 12,500 give 42,500.
    m_sum = 0;
    for (int r = 0; r < DBGrid1->rowCount(); ++r)
        m_sum += NumStrToInt64(DBGrid1->value(r, QStringLiteral("in_mon")).toString());
    lblSum->setText(QStringLiteral("%1 건  [합계 %2]  (예산액 %3)")
                        .arg(DBGrid1->rowCount())
                        .arg(FormatAmount(m_sum), FormatAmount(m_budget)));
}

void TFBudgA01Calc::clearInputs()
{
    // Leaves edit mode: the next save inserts a new row, and delete comes back only when writing
    // is allowed.
    m_editId.clear();
    for (QLineEdit* e : {edtCalc_text, edtUnit, edtQty, edtAmount, edtRemarks})
        e->clear();
    BitBtnCancel->setEnabled(false);
    BitBtnDelete->setEnabled(m_writable);
}

void TFBudgA01Calc::proposeAmount()
{
    // An empty or unreadable price counts as 0. Money::product multiplies it by the quantity text
    // and gives nothing when the result passes the largest value in_mon can hold.
    const qint64 unit = amountbox::peek(edtUnit).value_or(0);
    const qint64 largest = Money::largestFor(QStringLiteral("t_budg_calc"), QStringLiteral("in_mon"));
    const std::optional<qint64> amount = Money::product(unit, edtQty->text(), largest);
    if (amount) {
        m_productTooLarge = false;
        edtAmount->setText(FormatAmount(*amount));
        return;
    }
    // Said once while it stays too large, not at every key.
    edtAmount->clear();
    if (!m_productTooLarge && !edtQty->text().trimmed().isEmpty()) {
        m_productTooLarge = true;
        ShowInfo(QStringLiteral("단가 × 수량이 너무 큽니다. ") +
                 Money::tooLargeMessage(QStringLiteral("금액"), largest));
    }
}

void TFBudgA01Calc::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty() || !m_writable)
        return;
    const int r = DBGrid1->currentRow();
    // Updates go by the row's id, not by its shown number.
    m_editId = DBGrid1->value(r, QStringLiteral("my_id")).toString();
    edtCalc_text->setText(DBGrid1->value(r, QStringLiteral("calc_text")).toString());
    edtUnit->setText(
        FormatAmount(NumStrToInt64(DBGrid1->value(r, QStringLiteral("unit_mon")).toString())));
    // The stored quantity is rewritten without trailing zeros, so a stored 2.50 shows as 2.5.
    edtQty->setText(quantityText(quantityOf(DBGrid1->value(r, QStringLiteral("qty")).toString())));
    edtAmount->setText(
        FormatAmount(NumStrToInt64(DBGrid1->value(r, QStringLiteral("in_mon")).toString())));
    edtRemarks->setText(DBGrid1->value(r, QStringLiteral("remarks")).toString());
    BitBtnCancel->setEnabled(true);
    // Delete stays off in edit mode, and BitBtnDeleteClick also refuses while a row is loaded.
    BitBtnDelete->setEnabled(false);
    edtCalc_text->setFocus();
}

void TFBudgA01Calc::BitBtnSaveClick()
{
    // canWrite is asked again at each save, not only in the constructor.
    if (!m_dm->canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    if (edtCalc_text->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("산식을 입력하세요."));
        edtCalc_text->setFocus();
        return;
    }
    BudgetSql::Calc calc;
    calc.text = edtCalc_text->text();
    // When a box cannot be taken as an amount, amountbox::value gives nothing and the save stops
    // here without a message of its own.
    const std::optional<qint64> unit = amountbox::value(edtUnit);
    if (!unit)
        return;
    const std::optional<qint64> amount = amountbox::value(edtAmount);
    if (!amount)
        return;
    calc.unit = *unit;
    calc.qty = quantityOf(edtQty->text());
    calc.amount = *amount;
    calc.remarks = edtRemarks->text();
    if (calc.amount == 0) {
        ShowInfo(QStringLiteral("금액을 입력하세요."));
        edtAmount->setFocus();
        return;
    }
    const LoginScope scope = LoginScope::of(m_dm->login());
    QString error;
    QString savedNo;
    if (inEditMode()) {
        int rows = 0;
        // An update that changes no row means the row was deleted elsewhere.
        if (!m_dm->ExecSQL_Query(BudgetSql::updateCalc(scope, m_editId, calc), &rows))
            error = m_dm->lastError();
        else if (rows == 0) {
            // Deleted elsewhere meanwhile: what was typed stays, saved again it is a new row.
            ShowInfo(QStringLiteral("이 산출내역은 다른 곳에서 삭제되어 저장하지 못했습니다.\n"
                                    "입력한 내용은 남아 있으니 새 줄로 저장할 수 있습니다."));
            m_editId.clear();
            BitBtnCancel->setEnabled(false);
            BitBtnDelete->setEnabled(m_writable);
            refresh();
            return;
        }
        // The number to return to is taken from the grid's current row.
        savedNo = DBGrid1->currentValue(QStringLiteral("calc_no")).toString();
    } else {
        // NumberAllocator takes the next number from calcNumber and hands it to the insert;
        // r.number is the number it settled on, used to find the new row.
        const NumberAllocator::Result r = NumberAllocator(*m_dm).allocate(
            BudgetSql::calcNumber(scope, gAcc_no, gSeq_no), [&](const QString& no) {
                return m_dm->ExecSQL_Query(BudgetSql::insertCalc(
                    scope, gAcc_no, gSeq_no, no, calc,
                    QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
            });
        if (!r.ok)
            error = r.error;
        savedNo = r.number;
    }
    if (!error.isEmpty()) {
        ShowInfo(failureText(error));
        return;
    }
    // After a save the grid and sum are refreshed, the saved row is selected by its number, and
    // the boxes are cleared for the next row.
    refresh();
    DBGrid1->locate(QStringLiteral("calc_no"), savedNo);
    clearInputs();
    edtCalc_text->setFocus();
}

void TFBudgA01Calc::BitBtnCancelClick()
{
    clearInputs();
}

void TFBudgA01Calc::BitBtnDeleteClick()
{
    // Nothing is deleted from an empty grid, while a row is loaded for editing, or for a view-only
    // login.
    if (DBGrid1->isEmpty() || inEditMode() || !m_dm->canWrite())
        return;
    const QString text = DBGrid1->currentValue(QStringLiteral("calc_text")).toString();
    if (!AskYesNo(u'"' + text + QStringLiteral("\"\r 자료를 삭제하시겠습니까?")))
        return;
    const QVariant id = DBGrid1->currentValue(QStringLiteral("my_id"));
    int rows = 0;
    if (!m_dm->ExecSQL_Query(BudgetSql::deleteCalc(LoginScope::of(m_dm->login()), id), &rows)) {
        ShowInfo(failureText(m_dm->lastError()));
        return;
    }
    // A delete that changes no row is reported as already done elsewhere; in either case the grid
    // is refreshed.
    if (rows == 0)
        ShowInfo(QStringLiteral("이 산출내역은 다른 곳에서 이미 삭제되었습니다."));
    refresh();
}

void TFBudgA01Calc::BitBtnCloseClick()
{
    // close passes through reject to done, where the sum is compared with the budget.
    close();
}

void TFBudgA01Calc::done(int result)
{
    // m_closing is set before the question is asked, so any second call to done goes straight
    // through. The question comes only for a writable dialog whose rows' sum differs from the
    // budget, and answering no still closes.
    if (!m_closing && DBGrid1->rowCount() > 0 && m_sum != m_budget && m_writable) {
        m_closing = true;
        const QString question =
            QStringLiteral("산출내역 합계(%1)가 예산액(%2)과 다릅니다.\r예산액을 %1(으)로 "
                           "바꾸시겠습니까?")
                .arg(FormatAmount(m_sum), FormatAmount(m_budget));
        if (AskYesNo(question)) {
            int rows = 0;
            // gSave_ok is set only when a line row actually changed. A failure, or a line that has
            // vanished, is reported, and the dialog still closes.
            if (!m_dm->ExecSQL_Query(BudgetSql::updateLineBudget(LoginScope::of(m_dm->login()),
                                                                 gAcc_no, gSeq_no, m_sum),
                                     &rows))
                ShowInfo(failureText(m_dm->lastError()));
            else if (rows == 0)
                ShowInfo(QStringLiteral("예산 줄을 찾을 수 없어 예산액을 바꾸지 못했습니다.\n"
                                        "다른 곳에서 삭제되었을 수 있습니다."));
            else
                gSave_ok = true;
        }
    }
    m_closing = true;
    QDialog::done(result);
}
