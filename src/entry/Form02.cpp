/*
 * Runs the income and expense resolution entry screen on the shared entry base, with gClss_cd
 * choosing between them. gClss_cd is passed to every ResolutionSql statement so each reads and
 * writes its own kind. Expense lines also carry a partner (a hidden number in comp_no plus a name)
 * and show a funds label. fundsRefresh queries the item's budget and spending, and showFunds
 * recomputes the remainder as the amount is typed, so an item pick, a loaded line or a delete
 * refreshes the query, while typing only redraws. gAcc_no starts as the opened number and becomes
 * the result: the last saved number, "DEL" or "CNL".
 */
#include "entry/Form02.h"

#include "codes/Pickers.h"
#include "common/CommonUtil.h"
#include "common/DataGrid.h"
#include "common/UiHooks.h"
#include "common/WidgetUtil.h"
#include "data/TFDM.h"
#include "entry/EntryHooks.h"
#include "entry/sql/ResolutionSql.h"
#include "ui/AmountBox.h"
#include "ui/BoxWidth.h"

#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace {

GridColumns lineColumns()
{
    return {GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("과목코드"), 72),
            GridColumn::text(QStringLiteral("budg_nm04"), QStringLiteral("목"), 108),
            GridColumn::text(QStringLiteral("acc_cd"), QStringLiteral("계정코드"), 60),
            GridColumn::text(QStringLiteral("acc_nm"), QStringLiteral("계정명"), 168),
            GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 300),
            GridColumn::amount(QStringLiteral("in_mon"), QStringLiteral("금액"), 90),
            GridColumn::text(QStringLiteral("comp_nm"), QStringLiteral("거래처명"), 120)};
}

} // namespace

// gAcc_no starts as the number the screen was opened with.
TForm02::TForm02(const QString& clss, const QString& accNo, TFDM* dm, QWidget* parent)
    : TEntryScreen(dm, parent), gClss_cd(clss), gAcc_no(accNo)
{
    setObjectName(QStringLiteral("Form02"));
    acc_cd = new QLabel(this);
    acc_cd->setObjectName(QStringLiteral("acc_cd"));
    acc_cd->setMinimumWidth(60);
    // comp_no is never shown. It holds the partner number that goes with the name in edtComp.
    comp_no = new QLabel(this);
    comp_no->setObjectName(QStringLiteral("comp_no"));
    comp_no->hide();
    lblFunds = new QLabel(this);
    lblFunds->setObjectName(QStringLiteral("lblFunds"));
    m_accountRow->addWidget(acc_cd);
    m_accountRow->addSpacing(12);
    m_accountRow->addWidget(lblFunds);

    in_mon = new QLineEdit(this);
    in_mon->setObjectName(QStringLiteral("in_mon"));
    in_mon->setFixedWidth(160);
    amountbox::fit(in_mon, QStringLiteral("t_acc_dtl"), QStringLiteral("in_mon"),
                   QStringLiteral("금액"));
    addInputRow(QStringLiteral("금액"), in_mon);

    edtComp = new QLineEdit(this);
    edtComp->setObjectName(QStringLiteral("edtComp"));
    edtComp->setToolTip(QStringLiteral("F5 검색 바로가기"));
    edtComp->setMinimumWidth(260);
    btnComp = new QPushButton(QStringLiteral("?"), this);
    btnComp->setObjectName(QStringLiteral("btnComp"));
    btnComp->setFixedWidth(26);
    btnComp->setAutoDefault(false);
    btnComp->setFocusPolicy(Qt::NoFocus);
    m_compCaption = addInputRow(QStringLiteral("거래처"), edtComp, btnComp);
    boxwidth::fit(edtSummary, QStringLiteral("t_acc_dtl"), QStringLiteral("summary"),
                  QStringLiteral("적요"));
    boxwidth::fit(edtComp, QStringLiteral("t_acc_dtl"), QStringLiteral("comp_nm"),
                  QStringLiteral("거래처"));

    BitBtnAccMst = addButton("BitBtnAccMst", QStringLiteral("과목상세"));
    BitBtnPrint = addButton("BitBtnPrint", QStringLiteral("결의서"));

    // lbSumm is added before finishLayout, so it comes ahead of what the base puts in the bottom
    // panel.
    lbSumm = new QLabel(Panel1);
    lbSumm->setObjectName(QStringLiteral("lbSumm"));
    lbSumm->setToolTip(QStringLiteral("이전 입력 계정"));
    m_bottom->addSpacing(24);
    m_bottom->addWidget(lbSumm);
    finishLayout();

    const bool income = isIncome();
    setWindowTitle(income ? QStringLiteral("수입 입력") : QStringLiteral("지출 입력"));
    clss_nm->setText(income ? QStringLiteral("수입") : QStringLiteral("지출"));
    GridColumns columns = lineColumns();
    // For income, the account code and name columns (indexes 2 and 3 of lineColumns) are hidden,
    // because income lines are shown by item.
    columns[2].hidden = income;
    columns[3].hidden = income;
    DBGrid1->setColumns(columns);
    Panel1->setStyleSheet(income ? QStringLiteral("#Panel1 { background: #FDDDE6; }")
                                 : QStringLiteral("#Panel1 { background: #E2FCFE; }"));
    // Income has no partner and no funds check, so those controls are hidden for good.
    m_compCaption->setVisible(!income);
    edtComp->setVisible(!income);
    btnComp->setVisible(!income);
    lblFunds->setVisible(!income);

    // Typing only recomputes the remainder from the last query, so no statement runs per
    // keystroke.
    connect(in_mon, &QLineEdit::textChanged, this, &TForm02::showFunds);
    connect(btnComp, &QPushButton::clicked, this, &TForm02::btnCompClick);
    connect(BitBtnAccMst, &QPushButton::clicked, this, &TForm02::BitBtnAccMstClick);
    connect(BitBtnPrint, &QPushButton::clicked, this, &TForm02::BitBtnPrintClick);

    gSave_ok = false;
    lbSumm->clear();
    // The document opens last, after the columns and visibility are set, and loadLine and
    // loadDocument may already run from it.
    openDocument(accNo);
}

NumberSpec TForm02::documentSpec(const QString& date) const
{
    return ResolutionSql::documentNumber(scope(), date);
}

NumberSpec TForm02::lineSpec(const QString& accNo) const
{
    return ResolutionSql::lineNumber(scope(), gClss_cd, accNo);
}

SqlStatement TForm02::linesStatement(const QString& accNo) const
{
    return ResolutionSql::lines(scope(), gClss_cd, accNo);
}

SqlStatement TForm02::totalStatement(const QString& accNo) const
{
    return ResolutionSql::total(scope(), gClss_cd, accNo);
}

SqlStatement TForm02::headerInsert(const QString& accNo, const QString& date) const
{
    return ResolutionSql::insertHeader(scope(), gClss_cd, m_doc.item(), m_doc.account(), accNo,
                                       date, todayText());
}

namespace {

ResolutionSql::Line lineOf(bool income, const QLineEdit* summary, const QLineEdit* amount,
                           const QLabel* compNo, const QLineEdit* comp)
{
    ResolutionSql::Line line;
    line.summary = summary->text();
    line.amount = amountbox::peek(amount).value_or(0);
    // An income line leaves the partner fields at their defaults, whatever the hidden boxes hold.
    if (!income) {
        line.compNo = compNo->text();
        line.compNm = comp->text();
    }
    return line;
}

} // namespace

SqlStatement TForm02::lineInsert(const QString& accNo, const QString& seq) const
{
    return ResolutionSql::insertLine(scope(), gClss_cd, accNo, seq,
                                     lineOf(isIncome(), edtSummary, in_mon, comp_no, edtComp),
                                     todayText());
}

SqlStatement TForm02::lineUpdate(const QString& myId) const
{
    return ResolutionSql::updateLine(scope(), gClss_cd, myId,
                                     lineOf(isIncome(), edtSummary, in_mon, comp_no, edtComp));
}

SqlStatement TForm02::lineDelete(const QVariant& myId) const
{
    return ResolutionSql::deleteLine(scope(), gClss_cd, myId);
}

SqlStatement TForm02::lockHeader(const QString& accNo) const
{
    return ResolutionSql::lockHeader(scope(), m_dm->dialect(), gClss_cd, accNo);
}

SqlStatement TForm02::lineCount(const QString& accNo) const
{
    return ResolutionSql::lineCount(scope(), gClss_cd, accNo);
}

QList<SqlStatement> TForm02::documentDelete(const QString& accNo) const
{
    // Only the header is deleted here, with no dependents.
    return {ResolutionSql::deleteHeader(scope(), gClss_cd, accNo)};
}

bool TForm02::amountOk()
{
    const std::optional<qint64> amount = amountbox::value(in_mon);
    // An unreadable amount refuses without a message of its own here. Only an amount of exactly 0
    // gets the message and the focus.
    if (!amount)
        return false;
    if (*amount == 0) {
        ShowInfo(QStringLiteral("금액을 입력하세요."));
        in_mon->setFocus();
        return false;
    }
    return true;
}

void TForm02::clearLineBoxes()
{
    in_mon->clear();
    comp_no->clear();
    edtComp->clear();
    // The funds are requeried because the edited line may have changed, which changes which stored
    // amount the query leaves out.
    fundsRefresh();
}

void TForm02::loadLine(int row)
{
    // The item and account are taken from the row before showDocument, so the shown codes match
    // the line being edited.
    m_doc.setItem(DBGrid1->value(row, QStringLiteral("chld_cd")).toString(),
                  DBGrid1->value(row, QStringLiteral("acc_cd")).toString());
    showDocument();
    acc_cd->setText(m_doc.account());
    edtAcc_nm->setText(
        DBGrid1->value(row, isIncome() ? QStringLiteral("budg_nm04") : QStringLiteral("acc_nm"))
            .toString());
    in_mon->setText(FormatAmountText(DBGrid1->value(row, QStringLiteral("in_mon")).toString()));
    comp_no->setText(DBGrid1->value(row, QStringLiteral("comp_no")).toString());
    edtComp->setText(DBGrid1->value(row, QStringLiteral("comp_nm")).toString());
    // This runs after the line is loaded, so the query leaves out this line's stored amount and
    // the typed one counts in its place.
    fundsRefresh();
}

void TForm02::loadDocument()
{
    // For income the first row's item name is shown, and for expense its account name.
    edtAcc_nm->setText(
        DBGrid1->value(0, isIncome() ? QStringLiteral("budg_nm04") : QStringLiteral("acc_nm"))
            .toString());
    fundsRefresh();
}

void TForm02::pickAccount()
{
    if (!edtAcc_nm->isEnabled())
        return;
    QString picked;
    if (isIncome())
        picked = SelectChldCd(QStringLiteral("20"), edtAcc_nm->text(), m_dm);
    else
        picked = SelectAccCd(edtAcc_nm->text(), m_dm);
    if (picked.isEmpty())
        return;
    const QString item = GetToken(1, u'|', picked);
    if (isIncome()) {
        m_doc.setItem(item, item);
        edtAcc_nm->setText(GetToken(2, u'|', picked));
    } else {
        m_doc.setItem(item, GetToken(2, u'|', picked));
        edtAcc_nm->setText(GetToken(3, u'|', picked));
    }
    showDocument();
    acc_cd->setText(m_doc.account());
    edtSummary->setText(edtAcc_nm->text());
    edtSummary->setFocus();
    fundsRefresh();
}

void TForm02::lineSaved()
{
    // lbSumm keeps the last saved summary as a hint for the next line.
    lbSumm->setText(edtSummary->text());
    gAcc_no = m_doc.number();
}

void TForm02::lineDeleted(bool)
{
    // Any deleted line makes the result "DEL", whether or not lines remain.
    gAcc_no = QStringLiteral("DEL");
    gSave_ok = true;
    fundsRefresh();
}

void TForm02::closing()
{
    // After a save or delete, gAcc_no keeps the value set by lineSaved or lineDeleted.
    if (!gSave_ok)
        gAcc_no = QStringLiteral("CNL");
}

QWidget* TForm02::upTarget(QWidget* from) const
{
    // The Up key walks 거래처 → 금액 → 적요, then falls back to the base order.
    if (from == in_mon)
        return edtSummary;
    if (from == edtComp)
        return in_mon;
    return TEntryScreen::upTarget(from);
}

bool TForm02::enterPressed(QWidget* w)
{
    if (w == edtComp) {
        // Enter in the partner box runs the search and then always moves on, even when nothing was
        // picked.
        edtCompEnter();
        focusNextAfter(edtComp);
        return true;
    }
    return TEntryScreen::enterPressed(w);
}

bool TForm02::f5Pressed(QWidget* w)
{
    // From the summary straight to a new partner search.
    if (w != edtSummary || isIncome())
        return false;
    comp_no->clear();
    edtComp->clear();
    edtComp->setFocus();
    return true;
}

void TForm02::edtCompEnter()
{
    // A blank name also clears the number, so no partner number stays behind without a name.
    if (edtComp->text().trimmed().isEmpty()) {
        comp_no->clear();
        edtComp->clear();
        return;
    }
    const QString picked = SelectCompany(edtComp->text(), m_dm);
    // With an empty pick, the typed text and the previous number both stay as they were.
    if (picked.isEmpty())
        return;
    comp_no->setText(GetToken(1, u'|', picked));
    edtComp->setText(GetToken(2, u'|', picked));
}

void TForm02::btnCompClick()
{
    bool ok = false;
    const QString text =
        InputBox(QStringLiteral("거래처 검색"), QStringLiteral("입력"), QString(), &ok);
    // A cancelled search box does nothing.
    if (!ok)
        return;
    const QString picked = SelectCompany(text, m_dm);
    if (picked.isEmpty())
        return;
    comp_no->setText(GetToken(1, u'|', picked));
    edtComp->setText(GetToken(2, u'|', picked));
    BitBtnSave->setFocus();
}

void TForm02::BitBtnPrintClick()
{
    // Both buttons need at least one line in the grid.
    if (DBGrid1->isEmpty())
        return;
    entryHooks().printResolution(gClss_cd, m_doc.number(), this, m_dm);
}

void TForm02::BitBtnAccMstClick()
{
    if (DBGrid1->isEmpty())
        return;
    ShowAccMstUpdate(gClss_cd, m_doc.number(), m_dm);
}

void TForm02::fundsRefresh()
{
    // The flag is cleared first, so a failed or empty query, an income screen or a missing item
    // leaves the label blank.
    m_fundsKnown = false;
    if (!isIncome() && !m_doc.item().isEmpty()) {
        // The line being edited counts with its new amount, not its stored one.
        const QVariant except = m_doc.editedLine().isEmpty()
                                    ? QVariant()
                                    : QVariant(m_doc.editedLine().toLongLong());
        bool ok = false;
        QSqlQuery q =
            m_dm->runQuery(ResolutionSql::itemFunds(scope(), m_dm->dialect(), m_doc.item(), except),
                           &ok);
        if (ok && q.next()) {
            // The adopted budget where the item has one; else the income received on it.
            m_funds = NumStrToInt64(q.value(q.value(2).isNull() ? 0 : 2).toString());
            m_spent = NumStrToInt64(q.value(1).toString());
            m_fundsKnown = true;
        }
    }
    showFunds();
}

void TForm02::showFunds()
{
    // With funds 1,000,000, spent 700,000 and 400,000 typed, the remainder is -100,000 and is
    // shown in red.
    if (!m_fundsKnown) {
        lblFunds->clear();
        return;
    }
    // An amount that can't be read counts as 0, so the label shows the remainder before this line.
    const qint64 typed = amountbox::peek(in_mon).value_or(0);
    const qint64 remaining = m_funds - m_spent - typed;
    lblFunds->setText(
        QStringLiteral("예산 %1 / 지출 %2 / 잔액 %3")
            .arg(FormatAmount(m_funds), FormatAmount(m_spent), FormatAmount(remaining)));
    lblFunds->setStyleSheet(remaining < 0 ? QStringLiteral("QLabel { color: red; }")
                                          : QStringLiteral("QLabel { color: #333333; }"));
}
