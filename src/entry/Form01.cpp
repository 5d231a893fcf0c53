/*
 * Runs the budget entry screen on top of the shared entry base: the constructor adds the two
 * amount rows, a calculation-details button and a version label, then opens the document. The
 * statement overrides each pass scope() to a BudgetSql builder, and the base runs what they
 * return. version() reads the stored header's version for a saved document, or asks BudgetVersions
 * which version a new one would join. showVersion and lockedReason both rest on version(), so they
 * follow the date box as it changes. closing turns gSave_ok and m_deleted into the gAcc_no result.
 */
#include "entry/Form01.h"

#include "codes/Pickers.h"
#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "common/WidgetUtil.h"
#include "data/BudgetVersions.h"
#include "data/TFDM.h"
#include "entry/EntryHooks.h"
#include "entry/sql/BudgetSql.h"
#include "ui/AmountBox.h"
#include "ui/BoxWidth.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLineEdit* amountBox(QWidget* parent, const char* name, const QString& caption)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    // The width is set before amountbox::fit so that fit starts from it.
    e->setFixedWidth(160);
    amountbox::fit(e, QStringLiteral("t_budg_dtl"), QString::fromLatin1(name), caption);
    return e;
}

} // namespace

TForm01::TForm01(const QString& clss, const QString& accNo, TFDM* dm, QWidget* parent)
    : TEntryScreen(dm, parent), m_clss(clss == QLatin1String("20") ? clss : QStringLiteral("10"))
{
    setObjectName(QStringLiteral("Form01"));
    pri_mon = amountBox(this, "pri_mon", QStringLiteral("예산액"));
    addInputRow(QStringLiteral("예산액"), pri_mon);
    in_mon = amountBox(this, "in_mon", QStringLiteral("결산액"));
    addInputRow(QStringLiteral("결산액"), in_mon);
    boxwidth::fit(edtSummary, QStringLiteral("t_budg_dtl"), QStringLiteral("summary"),
                  QStringLiteral("적요"));
    BitBtnCalc = addButton("BitBtnCalc", QStringLiteral("산출내역등록"));
    // lblVersion is added after finishLayout because m_bottom is only filled there; it sits after
    // whatever the base put in the bottom panel.
    finishLayout();
    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    m_bottom->addWidget(lblVersion);

    setWindowTitle(QStringLiteral("예산 입력"));
    clss_nm->setText(QStringLiteral("예산"));
    DBGrid1->setColumns(
        {GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 72),
         GridColumn::text(QStringLiteral("budg_nm04"), QStringLiteral("목"), 108),
         GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 300),
         GridColumn::amount(QStringLiteral("pri_mon"), QStringLiteral("예산액"), 100),
         GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("결산액"), 100)});
    Panel1->setStyleSheet(QStringLiteral("#Panel1 { background: #D0FDD7; }"));
    connect(BitBtnCalc, &QPushButton::clicked, this, &TForm01::BitBtnCalcClick);

    gSave_ok = false;
    // openDocument comes before showVersion because version() asks whether m_doc is stored.
    openDocument(accNo);
    showVersion();
    // This is connected after the open, so a date set while opening does not trigger it. A later
    // date change can move a new document into another year's version, so the label and the rights
    // are both redone.
    connect(dtDate, &QDateEdit::dateChanged, this, [this] {
        showVersion();
        applyRights();
    });
}

int TForm01::version() const
{
    // The year is the first four characters of the date text.
    const QString year = in_date_text().left(4);
    if (m_doc.isStored()) {
        // For a saved document an empty stored value gives 0. A version numbered 0 then matches
        // nothing in showVersion unless the list has one.
        const QString stored = m_dm->lookup(BudgetSql::headerVersion(scope(), m_doc.number()));
        return stored.isEmpty() ? 0 : stored.toInt();
    }
    return BudgetVersions::forNewDocument(*m_dm, scope(), year);
}

QString TForm01::lockedReason() const
{
    // An empty result lets the base allow writing, as long as the month is open.
    return BudgetVersions::refusalFor(*m_dm, scope(), in_date_text().left(4), version());
}

void TForm01::showVersion()
{
    // "세출 · 1차 추경 (편성중)": which budget the lines join.
    QString text = m_clss == QLatin1String("20") ? QStringLiteral("세출") : QStringLiteral("세입");
    // When no listed version has this number (for example -1 with none open), the label shows only
    // 세출 or 세입.
    const int number = version();
    for (const BudgetVersions::Version& v :
         BudgetVersions::list(*m_dm, scope(), in_date_text().left(4)))
        if (v.number == number)
            text += QStringLiteral(" · ") + BudgetVersions::displayName(v);
    lblVersion->setText(text);
}

NumberSpec TForm01::documentSpec(const QString& date) const
{
    return BudgetSql::documentNumber(scope(), date);
}

NumberSpec TForm01::lineSpec(const QString& accNo) const
{
    return BudgetSql::lineNumber(scope(), accNo);
}

SqlStatement TForm01::linesStatement(const QString& accNo) const
{
    return BudgetSql::lines(scope(), accNo);
}

SqlStatement TForm01::totalStatement(const QString& accNo) const
{
    return BudgetSql::total(scope(), accNo);
}

SqlStatement TForm01::headerInsert(const QString& accNo, const QString& date) const
{
    // Read inside the save's unit of work: the version open as the document is written.
    const int ver = BudgetVersions::forNewDocument(*m_dm, scope(), date.left(4));
    return BudgetSql::insertHeader(scope(), m_doc.item(), accNo, date, todayText(), ver);
}

namespace {

BudgetSql::Line lineOf(const QLineEdit* summary, const QLineEdit* settled, const QLineEdit* budget)
{
    BudgetSql::Line line;
    line.summary = summary->text();
    // A box with no readable amount is written as 0 in both fields.
    line.settled = amountbox::peek(settled).value_or(0);
    line.budget = amountbox::peek(budget).value_or(0);
    return line;
}

} // namespace

SqlStatement TForm01::lineInsert(const QString& accNo, const QString& seq) const
{
    return BudgetSql::insertLine(scope(), accNo, seq, lineOf(edtSummary, in_mon, pri_mon),
                                 todayText());
}

SqlStatement TForm01::lineUpdate(const QString& myId) const
{
    return BudgetSql::updateLine(scope(), myId, lineOf(edtSummary, in_mon, pri_mon));
}

SqlStatement TForm01::lineDelete(const QVariant& myId) const
{
    return BudgetSql::deleteLine(scope(), myId);
}

QList<SqlStatement> TForm01::lineDependents(const QString& accNo, const QString& seq) const
{
    // A line's calculation details go with it.
    return {BudgetSql::deleteCalcOf(scope(), accNo, seq)};
}

SqlStatement TForm01::lockHeader(const QString& accNo) const
{
    return BudgetSql::lockHeader(scope(), m_dm->dialect(), accNo);
}

SqlStatement TForm01::lineCount(const QString& accNo) const
{
    return BudgetSql::lineCount(scope(), accNo);
}

QList<SqlStatement> TForm01::documentDelete(const QString& accNo) const
{
    // The calculation details of every line of the document go first, then the header.
    return {BudgetSql::deleteCalcOf(scope(), accNo), BudgetSql::deleteHeader(scope(), accNo)};
}

bool TForm01::amountOk()
{
    const std::optional<qint64> settled = amountbox::value(in_mon);
    // A box with no value refuses without a message here. A budget amount of 0 is accepted, and
    // only a settled amount of 0 is refused: 예산액 500000 with 결산액 0 shows the message and focuses
    // 결산액.
    if (!settled || !amountbox::value(pri_mon))
        return false;
    if (*settled == 0) {
        ShowInfo(QStringLiteral("금액을 입력하세요."));
        in_mon->setFocus();
        return false;
    }
    return true;
}

void TForm01::clearLineBoxes()
{
    pri_mon->clear();
    in_mon->clear();
}

void TForm01::loadLine(int row)
{
    in_mon->setText(FormatAmountText(DBGrid1->value(row, QStringLiteral("in_mon")).toString()));
    pri_mon->setText(FormatAmountText(DBGrid1->value(row, QStringLiteral("pri_mon")).toString()));
}

void TForm01::loadDocument()
{
    // The item name is taken from the first row, since every line shares the document's item.
    edtAcc_nm->setText(DBGrid1->value(0, QStringLiteral("budg_nm04")).toString());
}

void TForm01::pickAccount()
{
    if (!edtAcc_nm->isEnabled())
        return;
    const QString picked = SelectChldCd(m_clss, edtAcc_nm->text(), m_dm);
    // An empty pick leaves the item and the boxes as they were.
    if (picked.isEmpty())
        return;
    // The item code is field 1 of the pick and the name is field 2. The item is set before
    // showDocument so the shown code follows the pick, and the summary starts as the item name.
    m_doc.setItem(GetToken(1, u'|', picked));
    showDocument();
    edtAcc_nm->setText(GetToken(2, u'|', picked));
    edtSummary->setText(edtAcc_nm->text());
    edtSummary->setFocus();
}

void TForm01::lineDeleted(bool last)
{
    // Deleting a line that leaves others changes nothing here. Only removing the document's last
    // line marks it deleted.
    if (!last)
        return;
    m_deleted = true;
    gSave_ok = true;
}

void TForm01::closing()
{
    // The result is "CNL" without a save, "DEL" once the whole document is gone, and otherwise the
    // document number.
    if (!gSave_ok)
        gAcc_no = QStringLiteral("CNL");
    else
        gAcc_no = m_deleted ? QStringLiteral("DEL") : m_doc.number();
}

QWidget* TForm01::upTarget(QWidget* from) const
{
    // The Up key walks 결산액 → 예산액 → 적요, then falls back to the base order.
    if (from == pri_mon)
        return edtSummary;
    if (from == in_mon)
        return pri_mon;
    return TEntryScreen::upTarget(from);
}

void TForm01::BitBtnCalcClick()
{
    if (DBGrid1->isEmpty())
        return;
    // The row's number, id and document are read before the dialog, because the refresh after it
    // reloads the grid. The id puts the cursor back on the same line.
    const int row = DBGrid1->currentRow();
    const QString seq = DBGrid1->value(row, QStringLiteral("seq_no")).toString();
    const QString id = DBGrid1->value(row, QStringLiteral("my_id")).toString();
    // The row's own document: the grid never shows another, but the row says for certain.
    const QString accNo = DBGrid1->value(row, QStringLiteral("acc_no")).toString();
    if (ShowBudgA01Calc(accNo, seq, m_dm)) {
        gSave_ok = true; // the line's 예산액 changed: the list must show it
        lines_refresh();
        DBGrid1->locate(QStringLiteral("my_id"), id);
    }
}
