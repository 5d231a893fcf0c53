/*
 * Shows one resolution header in a dialog and lets its approval, cash book and general ledger
 * dates and its remarks be changed. The constructor builds the widgets, readHeader loads the
 * header row and its four dates, fill_names adds the names for its codes, and a chain of checks
 * may switch the dialog to read-only through makeReadOnly. BitBtnSaveClick looks at that stored
 * reason first, then rejects any date box holding text that is no real date, and writes the four
 * dates and the remarks in one update, closing with accept only when a row changed.
 */
#include "entry/AccMstUpdate.h"

#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "common/StrictDateEdit.h"
#include "data/MonthClosing.h"
#include "data/TFDM.h"
#include "entry/sql/ResolutionSql.h"
#include "ui/BoxWidth.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setMinimumWidth(200);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

StrictDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* d = new StrictDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    return d;
}

// The box's date as eight digits, year then month then day; this is the form the header update and
// the month-closing check both take.
QString digits(const QDateEdit* d)
{
    return d->date().toString(QStringLiteral("yyyyMMdd"));
}

// When the stored text gives no valid date, the box keeps the date it already held and false comes
// back, which readHeader counts as unreadable.
bool setFromDigits(QDateEdit* d, const QString& text)
{
    const QDate date = DigitsToDate(text);
    if (!date.isValid())
        return false;
    d->setDate(date);
    return true;
}

} // namespace

TFAcc_mst_update::TFAcc_mst_update(const QString& clss, const QString& accNo, TFDM* dm,
                                   QWidget* parent)
    : QDialog(parent), gClss_cd(clss), m_dm(dm)
{
    setObjectName(QStringLiteral("FAcc_mst_update"));
    setWindowTitle(QStringLiteral("과목 상세"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    lblAcc_no = valueLabel(this, "lblAcc_no");
    lblAcc_no->setText(accNo);
    chld_nm02 = valueLabel(this, "chld_nm02");
    chld_nm03 = valueLabel(this, "chld_nm03");
    chld_nm04 = valueLabel(this, "chld_nm04");
    acc_nm = valueLabel(this, "acc_nm");
    dtIn_date = dateBox(this, "dtIn_date");
    // The issue date is only shown: the save does not check it, and it is written back exactly as
    // it was read.
    dtIn_date->setEnabled(false);
    dtAppr_date = dateBox(this, "dtAppr_date");
    dtCash_date = dateBox(this, "dtCash_date");
    dtIncm_date = dateBox(this, "dtIncm_date");
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setFixedHeight(80);
    BitBtnSave = new QPushButton(QStringLiteral("저장"), this);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    BitBtnSave->setAutoDefault(false);
    BitBtnCancel = new QPushButton(QStringLiteral("취소"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setAutoDefault(false);
    lblReason = new QLabel(this);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    lblReason->setWordWrap(true);
    lblReason->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    lblReason->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("전표번호 :"), lblAcc_no);
    form->addRow(QStringLiteral("관"), chld_nm02);
    form->addRow(QStringLiteral("항"), chld_nm03);
    form->addRow(QStringLiteral("목"), chld_nm04);
    form->addRow(QStringLiteral("세목"), acc_nm);
    form->addRow(QStringLiteral("발의일"), dtIn_date);
    form->addRow(QStringLiteral("결재일"), dtAppr_date);
    form->addRow(QStringLiteral("현금출납부 등재"), dtCash_date);
    form->addRow(QStringLiteral("총계정원장 등재"), dtIncm_date);
    form->addRow(QStringLiteral("비고"), Memo1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtnSave);
    buttons->addWidget(BitBtnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addWidget(lblReason);
    top->addLayout(buttons);

    auto* enter = new EnterMovesFocus(this);
    enter->watchAll(dtAppr_date, dtCash_date, dtIncm_date);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFAcc_mst_update::BitBtnSaveClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFAcc_mst_update::BitBtnCancelClick);
    // The remarks column's width; more is cut while typing, not at the server, and the user
    // is told so.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // Looked up at each change so the limit follows the remarks column of t_acc_mst. Setting
        // the cut text fires textChanged again, but by then the text fits, so the check stops
        // there; setPlainText puts the cursor at the start, hence the move to the end.
        const int width = boxwidth::columnWidth(QStringLiteral("t_acc_mst"),
                                                QStringLiteral("remarks"));
        const QString text = Memo1->toPlainText();
        if (text.size() > width) {
            Memo1->setPlainText(text.left(width));
            Memo1->moveCursor(QTextCursor::End);
            ShowInfo(boxwidth::limitMessage(QStringLiteral("비고"), width));
        }
    });

    // The order matters: the month check reads dtIn_date, which holds the stored date only once
    // readHeader has succeeded. The first reason found is the one shown.
    QString why;
    if (!readHeader(&why))
        makeReadOnly(why);
    else if (!m_dm->canWrite())
        makeReadOnly(TFDM::viewOnlyMessage());
    else if (MonthClosing::isClosed(*m_dm, LoginScope::of(m_dm->login()), digits(dtIn_date)))
        makeReadOnly(MonthClosing::refusalMessage(MonthClosing::yearMonthOf(digits(dtIn_date)),
                                                  m_dm->login().isAdmin()));
}

// Everything stays visible but nothing can be edited; the stored reason is what readOnlyReason
// returns and what BitBtnSaveClick shows.
void TFAcc_mst_update::makeReadOnly(const QString& why)
{
    m_readOnlyReason = why;
    lblReason->setText(why);
    lblReason->show();
    BitBtnSave->setEnabled(false);
    for (QDateEdit* d : {dtAppr_date, dtCash_date, dtIncm_date})
        d->setReadOnly(true);
    Memo1->setReadOnly(true);
}

bool TFAcc_mst_update::readHeader(QString* why)
{
    const LoginScope scope = LoginScope::of(m_dm->login());
    bool ok = false;
    // A failed query and a missing row each give their own reason. The row is picked by the
    // login's scope, the class code and the number shown in lblAcc_no.
    QSqlQuery q = m_dm->runQuery(ResolutionSql::header(scope, gClss_cd, lblAcc_no->text()), &ok);
    if (!ok) {
        *why = QStringLiteral("전표를 읽지 못해 저장할 수 없습니다.\n") + m_dm->lastError();
        return false;
    }
    if (!q.next()) {
        *why = QStringLiteral("전표를 찾을 수 없어 저장할 수 없습니다.");
        return false;
    }
    // Pairs each date box with its column and caption, so one loop can fill all four and name
    // every date that fails.
    const struct
    {
        QDateEdit* box;
        const char* field;
        QString caption;
    } dates[] = {{dtIn_date, "in_date", QStringLiteral("발의일")},
                 {dtAppr_date, "appr_date", QStringLiteral("결재일")},
                 {dtCash_date, "cash_date", QStringLiteral("현금출납부 등재")},
                 {dtIncm_date, "incm_date", QStringLiteral("총계정원장 등재")}};
    QStringList unreadable;
    // All four are tried even after one fails, so the reason lists each unreadable date with its
    // stored text; a box that fails keeps its previous date.
    for (const auto& d : dates) {
        const QString stored = q.value(QString::fromLatin1(d.field)).toString();
        if (!setFromDigits(d.box, stored))
            unreadable << QStringLiteral("%1 \"%2\"").arg(d.caption, stored);
    }
    // Remarks and names are filled even when a date fails, so the read-only dialog still shows the
    // header.
    Memo1->setPlainText(q.value(QStringLiteral("remarks")).toString());
    fill_names(q.value(QStringLiteral("chld_cd")).toString(),
               q.value(QStringLiteral("acc_cd")).toString());
    if (!unreadable.isEmpty()) {
        *why = QStringLiteral("저장된 날짜를 읽을 수 없어 저장할 수 없습니다: ") +
               unreadable.join(QStringLiteral(", "));
        return false;
    }
    return true;
}

// The names are only shown, never saved, so a failed or empty query leaves the labels blank
// without any message.
void TFAcc_mst_update::fill_names(const QString& chldCd, const QString& accCd)
{
    const LoginScope scope = LoginScope::of(m_dm->login());
    bool ok = false;
    QSqlQuery q = m_dm->runQuery(ResolutionSql::headerNames(scope, gClss_cd, chldCd, accCd), &ok);
    if (!ok || !q.next())
        return;
    chld_nm02->setText(q.value(QStringLiteral("budg_nm02")).toString());
    chld_nm03->setText(q.value(QStringLiteral("budg_nm03")).toString());
    chld_nm04->setText(q.value(QStringLiteral("budg_nm04")).toString());
    acc_nm->setText(q.value(QStringLiteral("acc_nm")).toString());
}

void TFAcc_mst_update::BitBtnSaveClick()
{
    // A read-only dialog never writes, even when this slot is invoked directly.
    if (!m_readOnlyReason.isEmpty()) {
        ShowInfo(m_readOnlyReason);
        return;
    }
    const QList<std::pair<StrictDateEdit*, QString>> boxes = {
        {dtAppr_date, QStringLiteral("결재일")},
        {dtCash_date, QStringLiteral("현금출납부 등재")},
        {dtIncm_date, QStringLiteral("총계정원장 등재")}};
    // invalidText holds what was typed when it is no real date. The first such box is reported and
    // focused, and nothing is saved.
    for (const auto& [box, caption] : boxes) {
        const QString typed = box->invalidText();
        if (!typed.isEmpty()) {
            ShowInfo(QStringLiteral("%1: \"%2\"은(는) 없는 날짜입니다. 날짜를 다시 입력하세요.")
                         .arg(caption, typed));
            box->setFocus();
            return;
        }
    }
    ResolutionSql::HeaderDates dates;
    dates.inDate = digits(dtIn_date);
    dates.apprDate = digits(dtAppr_date);
    dates.cashDate = digits(dtCash_date);
    dates.incmDate = digits(dtIncm_date);
    dates.remarks = Memo1->toPlainText();
    int rows = 0;
    const LoginScope scope = LoginScope::of(m_dm->login());
    if (!m_dm->ExecSQL_Query(ResolutionSql::updateHeader(scope, gClss_cd, lblAcc_no->text(), dates),
                             &rows)) {
        // The user's input stays for another try.
        ShowInfo(QStringLiteral("저장하지 못했습니다.\n") + m_dm->lastError());
        return;
    }
    // The update ran but changed no row, so the header is gone; the dialog stays open instead of
    // reporting a save.
    if (rows == 0) {
        ShowInfo(QStringLiteral("저장하지 못했습니다.\n전표를 찾을 수 없습니다."));
        return;
    }
    accept();
}

void TFAcc_mst_update::BitBtnCancelClick()
{
    reject();
}
