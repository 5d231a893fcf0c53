/*
 * Implements one code entry screen for three budget levels, 관 (2), 항 (3) and 목 (4), with the level
 * fixed at construction. The screen adds a combo for each level above its own, and place() bundles
 * the level, the class and the parent's key to scope the list, the next sort number and each
 * insert. A government code is proposed from the parent's combo text and the next sort number, or
 * for 관 from the class's greatest code. A delete is refused when the row has children: it checks
 * before deleting, runs a delete that takes the child check into account, and checks again when no
 * row was removed.
 */
#include "codes/BudgCode.h"

#include "codes/BudgetLevelCombos.h"
#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using codes::centred;
using codes::idValue;
using codes::sortValue;
using codes::today;

BudgCodeScreen::BudgCodeScreen(int level, TFDM* dm, QWidget* parent)
    : CodeListScreen(dm, parent), m_level(level)
{
    // All three tables are indexed by level-2, so level must be 2, 3 or 4.
    static const char* const objectNames[] = {"FBudg_code20", "FBudg_code30", "FBudg_code40"};
    static const QString captions[] = {QStringLiteral("관(항목) 등록"),
                                       QStringLiteral("항(항목) 등록"),
                                       QStringLiteral("목(항목) 등록")};
    static const QString names[] = {QStringLiteral("관"), QStringLiteral("항"),
                                    QStringLiteral("목")};
    const int i = level - 2;
    setObjectName(QLatin1String(objectNames[i]));
    setWindowTitle(captions[i]);

    gb = addHiddenLabel(QStringLiteral("gb"), QStringLiteral("1"));
    lblId = addHiddenLabel(QStringLiteral("lblId"));

    int row = 0;
    addCaption(QStringLiteral("구분"), row, 0);
    m_levels = new BudgetLevelCombos(m_dm, this);
    cb_clss_cd = m_levels->classCombo();
    entryLayout()->addWidget(cb_clss_cd, row, 1, Qt::AlignLeft);
    cb_use_yn = addUseCombo(QStringLiteral("사용"), row, 2);
    cb_use_yn->setMinimumWidth(60);
    ++row;

    auto addParent = [&](int parentLevel, const QString& caption) {
        addCaption(caption, row, 0);
        QComboBox* combo = m_levels->addLevel(parentLevel);
        combo->setMinimumWidth(260);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        entryLayout()->addWidget(combo, row, 1, 1, 3);
        ++row;
        return combo;
    };
    // A 항 screen gets a 관 combo, and a 목 screen gets both 관 and 항 combos, each on its own row
    // above the editors.
    if (level >= 3)
        cb_budg_cd02 = addParent(2, level == 3 ? QStringLiteral("관") : QStringLiteral("관(과목)"));
    if (level == 4)
        cb_budg_cd03 = addParent(3, QStringLiteral("항(과목)"));

    edtGovCd = addLineEdit(QStringLiteral("edtGovCd"), QStringLiteral("정부코드"), row++, 0, 20);
    edtGovCd->setMaximumWidth(120);
    edtName = addLineEdit(QStringLiteral("edtName"), names[i], row++, 0, 50, 3);
    edtSort = addLineEdit(QStringLiteral("edtSort"), QStringLiteral("정렬"), row++, 0);
    edtSort->setMaximumWidth(120);
    edtDesc = addLineEdit(QStringLiteral("edtDesc"), QStringLiteral("비고"), row++, 0, 200, 3);
    entryLayout()->setColumnStretch(3, 1);

    QList<QWidget*> order = {edtGovCd,   edtName,      edtSort,    edtDesc,
                             BitBtnSave, BitBtnCancel, cb_clss_cd, cb_use_yn};
    if (cb_budg_cd02)
        order << cb_budg_cd02;
    if (cb_budg_cd03)
        order << cb_budg_cd03;
    for (int k = 1; k < order.size(); ++k)
        setTabOrder(order.at(k - 1), order.at(k));

    // The 관 grid uses a narrower gov column and a wider name column than the other two levels.
    const int govWidth = level == 2 ? 60 : 76;
    const int nameWidth = level == 2 ? 220 : 200;
    DBGrid1->setColumns(
        {centred(GridColumn::text(QStringLiteral("chld_cd"), QStringLiteral("코드"), 45)),
         GridColumn::text(QStringLiteral("gov_cd"), QStringLiteral("정부코드"), govWidth),
         GridColumn::text(QStringLiteral("budg_nm"), names[i] + QStringLiteral("(항목)"),
                          nameWidth),
         centred(GridColumn::text(QStringLiteral("sort_no"), QStringLiteral("정렬"), 34)),
         centred(GridColumn::text(QStringLiteral("use_yn"), QStringLiteral("사용"), 40)),
         GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 200),
         centred(GridColumn::text(QStringLiteral("reg_date"), QStringLiteral("입력일"), 80))});

    setRowFields(QStringLiteral("budg_nm"), QStringLiteral("my_id"));
    setNameCheck(edtName, QStringLiteral("재질명이 입력되지않았습니다."));
    attachEnterKey({edtGovCd, edtName, edtSort, edtDesc, cb_use_yn});
    onLeave(edtGovCd, [this] { edtGovCdExit(); });
    onLeave(edtName, [this] { edtNameExit(); });
    onLeave(edtSort, [this] { edtSortExit(); });

    connect(cb_clss_cd, &QComboBox::currentIndexChanged, this, &BudgCodeScreen::cb_clss_cdChange);
    if (cb_budg_cd02)
        connect(cb_budg_cd02, &QComboBox::currentIndexChanged, this,
                &BudgCodeScreen::cb_budg_cd02Change);
    if (cb_budg_cd03)
        connect(cb_budg_cd03, &QComboBox::currentIndexChanged, this,
                &BudgCodeScreen::cb_budg_cd03Change);
    resize(720, 520);
}

// ------------------------------------------------------------------ scope

QString BudgCodeScreen::clssValue() const
{
    return m_levels->clssValue();
}

// The parent key is the key of the level above: the 관's key on a 항 screen and the 항's key on a 목
// screen.
QString BudgCodeScreen::parentKey() const
{
    return m_levels->key(m_level - 1);
}

LoginScope BudgCodeScreen::scope() const
{
    return LoginScope::of(m_dm->login());
}

budgsql::Place BudgCodeScreen::place() const
{
    return {m_level, clssValue(), parentKey()};
}

SqlStatement BudgCodeScreen::listStatement() const
{
    return budgsql::list(scope(), place());
}

QString BudgCodeScreen::nextSortNo() const
{
    return nextOrder(budgsql::nextSort(scope(), place()));
}

// On a 관 screen, the class's greatest gov code goes through IncZeroPad(2, 1, …). On a 항 screen,
// the numeric part of the 관's first token is joined with the next sort number. On a 목 screen, the
// 항's trimmed first token is joined with IncZeroPad(2, 0, next sort number).
QString BudgCodeScreen::proposedGovCd() const
{
    if (m_level == 2)
        return IncZeroPad(2, 1, lookupValue(budgsql::greatestGov(scope(), clssValue())));
    if (m_level == 3)
        return NumStrIntPart(GetToken(1, u')', cb_budg_cd02->currentText())) + nextSortNo();
    return GetToken(1, u')', cb_budg_cd03->currentText()).trimmed() +
           IncZeroPad(2, 0, nextSortNo());
}

// ------------------------------------------------------------------ operations

void BudgCodeScreen::FormShow()
{
    m_levels->refillFrom(2);
    CodeListScreen::FormShow();
}

QWidget* BudgCodeScreen::firstFocus() const
{
    return edtGovCd;
}

void BudgCodeScreen::clearEditors()
{
    newModeKeepingInput();
    edtName->clear();
    edtGovCd->clear();
    edtSort->clear();
    edtDesc->clear();
    // Only the 목 screen resets the use combo on clearing.
    if (m_level == 4)
        cb_use_yn->setCurrentIndex(0);
}

// Keeps the gov code as well; clearEditors is what empties it.
void BudgCodeScreen::newModeKeepingInput()
{
    gb->setText(QStringLiteral("1"));
    setEditMode(false);
    lblId->clear();
    enableWriting(BitBtnDelete, true);
}

// An empty gov box gets a code proposed for the new parent when focus leaves it.
void BudgCodeScreen::emptyGovCdAndFocus()
{
    edtGovCd->clear();
    edtGovCd->setFocus();
}

void BudgCodeScreen::cb_clss_cdChange()
{
    m_levels->refillFrom(2);
    reloadList();
    emptyGovCdAndFocus();
}

void BudgCodeScreen::cb_budg_cd02Change()
{
    m_levels->refillFrom(3);
    reloadList();
    emptyGovCdAndFocus();
}

// Nothing below 항 needs refilling, because no screen adds a 목 combo.
void BudgCodeScreen::cb_budg_cd03Change()
{
    reloadList();
    emptyGovCdAndFocus();
}

void BudgCodeScreen::loadRow()
{
    gb->setText(QStringLiteral("2"));
    setEditMode(true);
    lblId->setText(DBGrid1->currentValue(QStringLiteral("my_id")).toString());
    edtGovCd->setText(DBGrid1->currentValue(QStringLiteral("gov_cd")).toString());
    edtName->setText(DBGrid1->currentValue(QStringLiteral("budg_nm")).toString());
    edtSort->setText(DBGrid1->currentValue(QStringLiteral("sort_no")).toString());
    SelectComboItem(cb_use_yn, DBGrid1->currentValue(QStringLiteral("use_yn")).toString());
    edtDesc->setText(DBGrid1->currentValue(QStringLiteral("remarks")).toString());
    enableWriting(BitBtnDelete, true);
    edtName->setFocus();
}

void BudgCodeScreen::proposeGovCd()
{
    if (codes::noNumber(edtGovCd->text()))
        edtGovCd->setText(proposedGovCd());
}

void BudgCodeScreen::edtGovCdExit()
{
    proposeGovCd();
    // A 항's code always has at least three digits.
    if (m_level == 3)
        edtGovCd->setText(IncZeroPad(3, 0, edtGovCd->text()));
}

void BudgCodeScreen::edtNameExit()
{
    // Leaving the name also proposes a gov code, so clicking past an empty gov box still fills it.
    proposeGovCd();
}

void BudgCodeScreen::edtSortExit()
{
    if (codes::noNumber(edtSort->text()))
        edtSort->setText(nextSortNo());
}

bool BudgCodeScreen::validateInput()
{
    // An item without its parent would hang nowhere in the tree.
    if (!isEditMode() && m_level >= 3 && parentKey().isEmpty()) {
        ShowInfo(QStringLiteral("상위 과목을 먼저 등록하세요."));
        return false;
    }
    if (!CodeListScreen::validateInput())
        return false;
    // A number too long for the reader would be taken for 0 and replaced in silence.
    if (codes::numberTooLong(edtGovCd->text()))
        return refuseOverlongNumber(edtGovCd, codes::govTooLongMessage());
    if (codes::sortTooLong(edtSort->text()))
        return refuseOverlongNumber(edtSort, codes::sortTooLongMessage());
    return true;
}

budgsql::Item BudgCodeScreen::editedItem() const
{
    // The values are listed in the order of budgsql::Item's fields, and each save sets the date to
    // today.
    return {edtGovCd->text(), edtName->text(),          sortValue(edtSort->text()),
            edtDesc->text(),  cb_use_yn->currentText(), today()};
}

void BudgCodeScreen::saveEdit()
{
    const QString id = lblId->text();
    if (!execWrite(budgsql::update(scope(), id, editedItem()),
                   QStringLiteral("저장하지 못했습니다.")))
        return;
    if (!confirmRowExists(budgsql::count(scope(), id)))
        return;
    reloadList();
    DBGrid1->locate(QStringLiteral("my_id"), id);
    clearEditors();
    edtGovCd->setFocus();
}

void BudgCodeScreen::saveNew()
{
    const budgsql::Place at = place();
    const budgsql::Item item = editedItem();
    QString chld;
    // No code is proposed here: insertNumbered takes the child-code spec and an empty proposal,
    // and writes the stored code to chld.
    if (!insertNumbered(
            budgsql::chldSpec(scope()), QString(),
            [&](const QString& c) { return budgsql::insert(scope(), at, c, item); }, &chld))
        return;
    reloadList();
    // A new 목 is found by its child code; on the other levels the cursor moves to the last row.
    if (m_level == 4)
        DBGrid1->locate(QStringLiteral("chld_cd"), chld);
    else
        DBGrid1->moveLast();
    clearEditors();
    edtGovCd->setFocus();
}

bool BudgCodeScreen::hasChildren(const QString& chld, bool* ok)
{
    // Returns true only when the query ran and returned a row. On a failure it returns false with
    // *ok false, so callers must test ok before trusting the result.
    QSqlQuery q = m_dm->runQuery(budgsql::children(scope(), m_level, clssValue(), chld), ok);
    return *ok && q.next();
}

void BudgCodeScreen::refuseConnected()
{
    ShowInfo(u'"' + rowName() + u'"' + QStringLiteral(" 연결된 자료가 있어 삭제할 수 없습니다."));
}

bool BudgCodeScreen::deleteAllowed()
{
    bool ok = false;
    const bool connected =
        hasChildren(DBGrid1->currentValue(QStringLiteral("chld_cd")).toString(), &ok);
    // A failed child query also blocks the delete, with no refusal shown here.
    if (!ok)
        return false;
    if (connected) {
        refuseConnected();
        return false;
    }
    return true;
}

bool BudgCodeScreen::deleteCurrentRow()
{
    const QString chld = DBGrid1->currentValue(QStringLiteral("chld_cd")).toString();
    const QString id = DBGrid1->currentValue(QStringLiteral("my_id")).toString();
    int rows = 0;
    // rows receives the affected count, and a positive count means the row was removed.
    if (!m_dm->ExecSQL_Query(budgsql::removeChildless(scope(), m_level, clssValue(), chld, id),
                             &rows))
        return false;
    if (rows > 0)
        return true;
    // Nothing deleted: a child was added since the check, or the row is gone already.
    bool ok = false;
    const bool connected = hasChildren(chld, &ok);
    if (!ok)
        return false;
    if (connected) {
        refuseConnected();
        // deleteRefusalShown is called after the refusal message, on this late path only.
        deleteRefusalShown();
        return false;
    }
    return true;
}
