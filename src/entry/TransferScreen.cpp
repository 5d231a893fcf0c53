/*
 * Screen for entering budget transfers (전용), built on CodeListScreen's list and entry boxes. A
 * year spinner chooses the year whose transfers are listed. Two combos hold the same expenditure
 * item list, each entry carrying its code and also its 항, its 관 and its name in extra roles.
 * validateInput checks the boxes and then applies TransferRules::entryRefusal; TransferWriter
 * stores or removes a transfer, and the screen then reloads the list and places the cursor on the
 * stored number. Saving and deleting also require an admin login.
 */
#include "entry/TransferScreen.h"

#include "common/CommonUtil.h"
#include "common/StrictDateEdit.h"
#include "data/Money.h"
#include "entry/TransferWriter.h"
#include "entry/sql/TransferSql.h"
#include "ui/AmountBox.h"
#include "ui/BoxWidth.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace TransferRules;

namespace {

// Extra item-data roles that fillItems writes and chosen reads back; the code itself sits in the
// default user role.
constexpr int kItemRole = Qt::UserRole + 1;    // 항
constexpr int kSectionRole = Qt::UserRole + 2; // 관
constexpr int kNameRole = Qt::UserRole + 3;

GridColumn dateColumn(const char* field, const char* title)
{
    GridColumn c = GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(title), 80);
    // Date columns show a yyyyMMdd value through the mask as yyyy/MM/dd.
    c.mask = QStringLiteral("9999/99/99;0;_");
    return c;
}

} // namespace

TFBudg_trans01::TFBudg_trans01(TFDM* dm, QWidget* parent) : CodeListScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBudg_trans01"));
    setWindowTitle(QStringLiteral("예산 전용 입력"));

    addCaption(QStringLiteral("년도"), 0, 0);
    edtYear = new QSpinBox(this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    // This range matches the bounds that FormShow checks before taking the stored year.
    edtYear->setRange(2000, 3000);
    edtYear->setGroupSeparatorShown(false);
    edtYear->setMaximumWidth(90);
    entryLayout()->addWidget(edtYear, 0, 1, Qt::AlignLeft);
    edtAccNo = addLineEdit(QStringLiteral("edtAccNo"), QStringLiteral("전용번호"), 0, 2, 20);
    edtAccNo->setReadOnly(true);
    // The number is read-only and stays empty for a new transfer; the writer assigns it on save.
    edtAccNo->setPlaceholderText(QStringLiteral("저장할 때 매깁니다"));

    addCaption(QStringLiteral("전용일자"), 1, 0);
    dtInDate = new StrictDateEdit(this);
    dtInDate->setObjectName(QStringLiteral("dtInDate"));
    dtInDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtInDate->setCalendarPopup(true);
    entryLayout()->addWidget(dtInDate, 1, 1, Qt::AlignLeft);
    edtTransMon = addLineEdit(QStringLiteral("edtTransMon"), QStringLiteral("전용액"), 1, 2);
    amountbox::fit(edtTransMon, QStringLiteral("t_budg_trans"), QStringLiteral("trans_mon"),
                   QStringLiteral("전용액"));

    addCaption(QStringLiteral("감액 목(전용 전)"), 2, 0);
    cbFromCd = new QComboBox(this);
    cbFromCd->setObjectName(QStringLiteral("cbFromCd"));
    entryLayout()->addWidget(cbFromCd, 2, 1, 1, 4);
    addCaption(QStringLiteral("증액 목(전용 후)"), 3, 0);
    cbToCd = new QComboBox(this);
    cbToCd->setObjectName(QStringLiteral("cbToCd"));
    entryLayout()->addWidget(cbToCd, 3, 1, 1, 4);
    lblReach = new QLabel(this);
    lblReach->setObjectName(QStringLiteral("lblReach"));
    entryLayout()->addWidget(lblReach, 4, 1, 1, 4);

    edtReason = addLineEdit(QStringLiteral("edtReason"), QStringLiteral("전용 사유"), 5, 0,
                            boxwidth::columnWidth(QStringLiteral("t_budg_trans"),
                                                  QStringLiteral("reason")),
                            4);
    edtApprEmpNm = addLineEdit(QStringLiteral("edtApprEmpNm"), QStringLiteral("승인 기관장"), 6, 0,
                               boxwidth::columnWidth(QStringLiteral("t_budg_trans"),
                                                     QStringLiteral("appr_emp_nm")));
    edtApprDate = addLineEdit(QStringLiteral("edtApprDate"), QStringLiteral("승인일"), 6, 2, 10);
    edtBoardDate =
        addLineEdit(QStringLiteral("edtBoardDate"), QStringLiteral("이사회 의결일"), 7, 0, 10);
    for (QLineEdit* e : {edtApprDate, edtBoardDate}) {
        e->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
        e->setMaximumWidth(120);
    }
    for (QLineEdit* e : {edtAccNo, edtTransMon, edtApprEmpNm})
        e->setMaximumWidth(170);
    entryLayout()->setColumnStretch(4, 1);

    DBGrid1->setColumns(
        {GridColumn::text(QStringLiteral("acc_no"), QStringLiteral("전용번호"), 100),
         dateColumn("in_date", "전용일자"),
         GridColumn::text(QStringLiteral("from_gov_cd"), QStringLiteral("감액 코드"), 70),
         GridColumn::text(QStringLiteral("from_nm"), QStringLiteral("감액 목"), 110),
         GridColumn::text(QStringLiteral("to_gov_cd"), QStringLiteral("증액 코드"), 70),
         GridColumn::text(QStringLiteral("to_nm"), QStringLiteral("증액 목"), 110),
         GridColumn::amount(QStringLiteral("trans_mon"), QStringLiteral("전용액"), 100),
         GridColumn::text(QStringLiteral("reason"), QStringLiteral("전용 사유"), 160),
         GridColumn::text(QStringLiteral("appr_emp_nm"), QStringLiteral("승인 기관장"), 80),
         dateColumn("appr_date", "승인일"), dateColumn("board_date", "이사회 의결일")});
    setRowFields(QStringLiteral("acc_no"), QStringLiteral("acc_no"));
    attachEnterKey({dtInDate, edtTransMon, cbFromCd, cbToCd, edtReason, edtApprEmpNm, edtApprDate,
                    edtBoardDate});
    // The reach label follows every change of either item.
    connect(cbFromCd, &QComboBox::currentIndexChanged, this, &TFBudg_trans01::showReach);
    connect(cbToCd, &QComboBox::currentIndexChanged, this, &TFBudg_trans01::showReach);
    // A new year empties the boxes and lists that year's transfers.
    connect(edtYear, &QSpinBox::valueChanged, this, [this] {
        clearEditors();
        reloadList();
    });
}

QString TFBudg_trans01::year() const
{
    return QString::number(edtYear->value());
}

bool TFBudg_trans01::canWrite() const
{
    // Both are needed: write access alone does not let a non-admin save.
    return m_dm->canWrite() && m_dm->login().isAdmin();
}

QWidget* TFBudg_trans01::firstFocus() const
{
    return dtInDate;
}

void TFBudg_trans01::FormShow()
{
    bool ok = false;
    const int stored = m_dm->get_year().toInt(&ok);
    {
        const QSignalBlocker quiet(edtYear);
        // A stored year that is unreadable or outside 2000 to 3000 gives the current year. The
        // spinner is quiet here, so its clear-and-reload runs only later, through the base
        // FormShow.
        edtYear->setValue(ok && stored >= 2000 && stored <= 3000 ? stored
                                                                 : QDate::currentDate().year());
    }
    fillItems();
    CodeListScreen::FormShow();
}

void TFBudg_trans01::fillItems()
{
    bool ok = false;
    // When the query fails, both combos are still cleared and end up empty.
    QSqlQuery q = m_dm->runQuery(TransferSql::expenditureItems(LoginScope::of(m_dm->login())), &ok);
    for (QComboBox* combo : {cbFromCd, cbToCd}) {
        // Signals are blocked so that emptying the combos does not run showReach on every change.
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
    while (ok && q.next()) {
        const QString code = q.value(QStringLiteral("chld_cd")).toString();
        const QString name = q.value(QStringLiteral("budg_nm")).toString();
        const QString text = q.value(QStringLiteral("gov_cd")).toString() + QStringLiteral(") ") +
                             q.value(QStringLiteral("section_nm")).toString() +
                             QStringLiteral(" > ") + q.value(QStringLiteral("item_nm")).toString() +
                             QStringLiteral(" > ") + name;
        for (QComboBox* combo : {cbFromCd, cbToCd}) {
            const QSignalBlocker quiet(combo);
            // Both combos get the same entries in the same order, with the item code as the item
            // data.
            combo->addItem(text, code);
            const int i = combo->count() - 1;
            combo->setItemData(i, q.value(QStringLiteral("item_cd")), kItemRole);
            combo->setItemData(i, q.value(QStringLiteral("section_cd")), kSectionRole);
            combo->setItemData(i, name, kNameRole);
        }
    }
}

Item TFBudg_trans01::chosen(const QComboBox* combo) const
{
    Item item;
    const int i = combo->currentIndex();
    // Nothing chosen gives an Item with found false, which entryRefusal refuses.
    if (i < 0)
        return item;
    item.found = true;
    // The class is set to "20" for every entry in the combos, so the class check in entryRefusal
    // passes for any chosen item.
    item.clss = QStringLiteral("20");
    item.code = combo->itemData(i).toString();
    item.name = combo->itemData(i, kNameRole).toString();
    item.itemCd = combo->itemData(i, kItemRole).toString();
    item.section = combo->itemData(i, kSectionRole).toString();
    return item;
}

void TFBudg_trans01::showReach()
{
    const Item from = chosen(cbFromCd), to = chosen(cbToCd);
    // The label stays blank until two different items are chosen; the refusal for the same item
    // comes from entryRefusal on save.
    if (!from.found || !to.found || from.code == to.code) {
        lblReach->clear();
        return;
    }
    const Reach reach = reachOf(from, to);
    QString need;
    switch (reach) {
    case Reach::WithinItem:
        need = QStringLiteral("기관장의 승인(승인 기관장, 승인일)이 필요합니다.");
        break;
    case Reach::BetweenItems:
        need = QStringLiteral("이사회 의결일이 필요합니다.");
        break;
    case Reach::BetweenSections:
        need = QStringLiteral("할 수 없습니다.");
        break;
    }
    lblReach->setText(reachName(reach) + QStringLiteral(": ") + need);
}

SqlStatement TFBudg_trans01::listStatement() const
{
    return TransferSql::list(LoginScope::of(m_dm->login()), year());
}

void TFBudg_trans01::clearEditors()
{
    setEditMode(false);
    edtAccNo->clear();
    const QDate today = QDate::currentDate();
    // A new transfer is dated today within the current year, or 1 January for any other year; 2023
    // viewed in 2026 gives 2023-01-01.
    dtInDate->setDate(today.year() == edtYear->value() ? today : QDate(edtYear->value(), 1, 1));
    edtTransMon->clear();
    cbFromCd->setCurrentIndex(-1);
    cbToCd->setCurrentIndex(-1);
    edtReason->clear();
    edtApprEmpNm->clear();
    edtApprDate->clear();
    edtBoardDate->clear();
    lblReach->clear();
}

void TFBudg_trans01::loadRow()
{
    const auto value = [this](const char* field) {
        return DBGrid1->currentValue(QString::fromLatin1(field)).toString();
    };
    edtAccNo->setText(value("acc_no"));
    dtInDate->setDate(DigitsToDate(value("in_date")));
    edtTransMon->setText(
        FormatAmount(Money::fromValue(DBGrid1->currentValue(QStringLiteral("trans_mon")))));
    // findData returns -1 when the item is not in the combo, which leaves the combo blank, so that
    // row cannot be saved until an item is chosen again.
    cbFromCd->setCurrentIndex(cbFromCd->findData(value("from_chld_cd")));
    cbToCd->setCurrentIndex(cbToCd->findData(value("to_chld_cd")));
    edtReason->setText(value("reason"));
    edtApprEmpNm->setText(value("appr_emp_nm"));
    edtApprDate->setText(dayText(value("appr_date")));
    edtBoardDate->setText(dayText(value("board_date")));
    // Edit mode is set before showReach, so the row's reach appears at once.
    setEditMode(true);
    showReach();
}

// There are three outcomes. A blank box gives an empty string, meaning no date. A real day gives
// its digits: "2026-03-02" becomes "20260302". Anything else gives nullopt: "abc" keeps no digits
// and fails isDay.
std::optional<QString> TFBudg_trans01::dayOf(const QLineEdit* box)
{
    QString digits;
    for (const QChar c : box->text())
        if (c.isDigit())
            digits += c;
    if (box->text().trimmed().isEmpty())
        return QString();
    if (!isDay(digits))
        return std::nullopt;
    return digits;
}

Transfer TFBudg_trans01::entered() const
{
    Transfer t;
    t.date = dtInDate->date().toString(QStringLiteral("yyyyMMdd"));
    t.from = cbFromCd->currentData().toString();
    t.to = cbToCd->currentData().toString();
    // An amount that cannot be read becomes 0, which entryRefusal refuses.
    t.amount = amountbox::peek(edtTransMon).value_or(0);
    t.reason = edtReason->text();
    t.approver = edtApprEmpNm->text();
    // An invalid date becomes empty here; validateInput has already rejected it before entered is
    // used for a save.
    t.approvalDate = dayOf(edtApprDate).value_or(QString());
    t.boardDate = dayOf(edtBoardDate).value_or(QString());
    return t;
}

bool TFBudg_trans01::validateInput()
{
    // A date typed but not accepted by the box is caught first, before its shown date could be
    // taken for it.
    if (const QString typed = dtInDate->invalidText(); !typed.isEmpty()) {
        ShowInfo(QStringLiteral("전용일자: \"%1\"은(는) 없는 날짜입니다. 날짜를 다시 입력하세요.")
                     .arg(typed));
        dtInDate->setFocus();
        return false;
    }
    // Returns false without a message of its own here.
    if (!amountbox::value(edtTransMon))
        return false;
    const std::pair<QLineEdit*, QString> days[] = {{edtApprDate, QStringLiteral("승인일")},
                                                  {edtBoardDate, QStringLiteral("이사회 의결일")}};
    for (const auto& [box, caption] : days)
        if (!dayOf(box)) {
            ShowInfo(QStringLiteral("%1: \"%2\"은(는) 날짜가 아닙니다. 2026-03-02처럼 입력하세요.")
                         .arg(caption, box->text()));
            box->setFocus();
            return false;
        }
    // The entry's own faults are told before the save question; the amounts are judged
    // when the transfer is stored.
    const QString why = entryRefusal(entered(), chosen(cbFromCd), chosen(cbToCd));
    if (!why.isEmpty()) {
        ShowInfo(why);
        return false;
    }
    return true;
}

void TFBudg_trans01::BitBtnSaveClick()
{
    // The admin message is shown only to accounts that can write; view-only accounts go on to the
    // base class's handling.
    if (m_dm->canWrite() && !m_dm->login().isAdmin()) {
        ShowInfo(adminOnlyMessage());
        return;
    }
    CodeListScreen::BitBtnSaveClick();
}

void TFBudg_trans01::BitBtnDeleteClick()
{
    // With an empty list there is nothing to delete, so the base handles that case.
    if (!DBGrid1->isEmpty() && m_dm->canWrite() && !m_dm->login().isAdmin()) {
        ShowInfo(adminOnlyMessage());
        return;
    }
    CodeListScreen::BitBtnDeleteClick();
}

void TFBudg_trans01::save(const QString& number)
{
    // An empty number asks the writer for a new transfer; a number changes the stored one.
    const TransferWriter::Result r = TransferWriter(*m_dm).save(entered(), number);
    if (!r.ok) {
        ShowInfo(QStringLiteral("저장하지 못했습니다.\n\n") + r.error);
        return;
    }
    // The list shows the year of the transfer just stored.
    if (dtInDate->date().year() != edtYear->value()) {
        const QSignalBlocker quiet(edtYear);
        edtYear->setValue(dtInDate->date().year());
    }
    clearEditors();
    reloadList();
    // The cursor goes to the number the writer returned, which for a new transfer is the one just
    // assigned.
    locateOrFirst(QStringLiteral("acc_no"), r.number);
}

void TFBudg_trans01::saveNew()
{
    save(QString());
}

void TFBudg_trans01::saveEdit()
{
    save(edtAccNo->text());
}

QString TFBudg_trans01::rowName() const
{
    return QStringLiteral("전용번호 ") + DBGrid1->currentValue(QStringLiteral("acc_no")).toString();
}

bool TFBudg_trans01::deleteCurrentRow()
{
    const TransferWriter::Result r =
        TransferWriter(*m_dm).remove(DBGrid1->currentValue(QStringLiteral("acc_no")).toString());
    if (!r.ok) {
        ShowInfo(QStringLiteral("삭제하지 못했습니다.\n\n") + r.error);
        deleteRefusalShown();
    }
    // The boxes are cleared only when they show the row that was just deleted.
    if (r.ok && edtAccNo->text() == r.number)
        clearEditors();
    return r.ok;
}
