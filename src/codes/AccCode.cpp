/*
 * Provides two screens. TFAcc_code is an entry screen for account codes (세목) placed under a chosen
 * 관, 항 and 목. TFAcc_code_list_show is a modal list of every 목 of a class together with its account
 * codes, and it can export that list to Excel. In the entry screen, BudgetLevelCombos owns the
 * class combo and the level combos, and the chosen 목's key (chldKey) scopes the grid list, the
 * next sort number and every new row. Choosing a grid row fills the editors in edit mode, with gb
 * set to "2"; clearing returns the screen to new mode, with gb set to "1". The save and delete
 * steps are overrides of CodeListScreen, and each one reloads the grid and relocates its current
 * row afterwards.
 */
#include "codes/AccCode.h"

#include "codes/BudgetLevelCombos.h"
#include "codes/sql/AccCodeSql.h"
#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"
#include "export/GridExcelExport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using codes::centred;
using codes::idValue;
using codes::sortValue;
using codes::today;

TFAcc_code::TFAcc_code(TFDM* dm, QWidget* parent) : CodeListScreen(dm, parent)
{
    setObjectName(QStringLiteral("FAcc_code"));
    setWindowTitle(QStringLiteral("계정(세목)코드등록"));

    // gb holds "1" in new mode and "2" while a loaded row is being edited; newModeKeepingInput and
    // loadRow set it.
    gb = addHiddenLabel(QStringLiteral("gb"), QStringLiteral("1"));
    // lblId holds the my_id of the loaded row, and saveEdit updates by it; it is empty in new
    // mode.
    lblId = addHiddenLabel(QStringLiteral("lblId"));

    QGridLayout* g = entryLayout();
    addCaption(QStringLiteral("구분"), 0, 0);
    m_levels = new BudgetLevelCombos(m_dm, this);
    cb_clss_cd = m_levels->classCombo();
    // Account codes are kept for expenditure only.
    cb_clss_cd->setCurrentIndex(1);
    cb_clss_cd->setEnabled(false);
    g->addWidget(cb_clss_cd, 0, 1, Qt::AlignLeft);
    cb_use_yn = addUseCombo(QStringLiteral("사용"), 0, 2);
    cb_use_yn->setMinimumWidth(60);
    SpeedButtonAccCdList = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                           QStringLiteral("목록보기"), this);
    SpeedButtonAccCdList->setObjectName(QStringLiteral("SpeedButtonAccCdList"));
    SpeedButtonAccCdList->setFocusPolicy(Qt::NoFocus);
    g->addWidget(SpeedButtonAccCdList, 0, 4, Qt::AlignRight);

    // Level n goes on grid row n-1, so 관 (2) lands on row 1, 항 (3) on row 2 and 목 (4) on row 3,
    // under the class row 0; each combo spans columns 1 to 4.
    auto addCombo = [&](int level, const QString& caption) {
        addCaption(caption, level - 1, 0);
        QComboBox* combo = m_levels->addLevel(level);
        combo->setMinimumWidth(280);
        g->addWidget(combo, level - 1, 1, 1, 4);
        return combo;
    };
    cb_budg_cd02 = addCombo(2, QStringLiteral("관"));
    cb_budg_cd03 = addCombo(3, QStringLiteral("항"));
    cb_budg_cd04 = addCombo(4, QStringLiteral("목"));

    // The code box is read-only, so its text comes only from the proposals in edtAccCdExit,
    // validateInput and afterDelete, or from the code saveNew actually stored.
    edtAccCd = addLineEdit(QStringLiteral("edtAccCd"), QStringLiteral("세목코드"), 4, 0, 20);
    edtAccCd->setReadOnly(true);
    edtAccCd->setMaximumWidth(120);
    edtAccNm = addLineEdit(QStringLiteral("edtAccNm"), QStringLiteral("세목명"), 5, 0, 50, 4);
    edtSort = addLineEdit(QStringLiteral("edtSort"), QStringLiteral("정렬"), 6, 0);
    edtSort->setMaximumWidth(120);
    edtDesc = addLineEdit(QStringLiteral("edtDesc"), QStringLiteral("비고"), 7, 0, 200, 4);
    g->setColumnStretch(3, 1);

    const QList<QWidget*> order = {edtAccCd,     edtAccNm,     edtSort,     edtDesc,
                                   BitBtnSave,   BitBtnCancel, cb_clss_cd,  cb_use_yn,
                                   cb_budg_cd02, cb_budg_cd03, cb_budg_cd04};
    // Starting at 1 links each widget to the one after it: the 11 widgets give 10 links, with the
    // editors first, then the buttons, then the combos.
    for (int k = 1; k < order.size(); ++k)
        setTabOrder(order.at(k - 1), order.at(k));

    DBGrid1->setColumns(
        {GridColumn::text(QStringLiteral("budg_nm"), QStringLiteral("목"), 200),
         centred(GridColumn::text(QStringLiteral("acc_cd"), QStringLiteral("세목코드"), 40)),
         GridColumn::text(QStringLiteral("acc_nm"), QStringLiteral("세목명"), 200),
         centred(GridColumn::text(QStringLiteral("sort_no"), QStringLiteral("정렬"), 40)),
         centred(GridColumn::text(QStringLiteral("use_yn"), QStringLiteral("사용"), 30)),
         GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 200)});

    setRowFields(QStringLiteral("acc_nm"), QStringLiteral("my_id"));
    setNameCheck(edtAccNm, QStringLiteral("재질명이 입력되지않았습니다."));
    attachEnterKey({edtAccNm, edtSort, edtAccCd, edtDesc, cb_use_yn});
    // Leaving an empty code box fills in a proposed code.
    onLeave(edtAccCd, [this] { edtAccCdExit(); });
    onLeave(edtSort, [this] { edtSortExit(); });

    // Each level change refills only the levels below it and reloads the grid for the new 목.
    connect(cb_clss_cd, &QComboBox::currentIndexChanged, this, &TFAcc_code::cb_clss_cdChange);
    connect(cb_budg_cd02, &QComboBox::currentIndexChanged, this, &TFAcc_code::cb_budg_cd02Change);
    connect(cb_budg_cd03, &QComboBox::currentIndexChanged, this, &TFAcc_code::cb_budg_cd03Change);
    connect(cb_budg_cd04, &QComboBox::currentIndexChanged, this, &TFAcc_code::cb_budg_cd04Change);
    connect(SpeedButtonAccCdList, &QPushButton::clicked, this,
            &TFAcc_code::SpeedButtonAccCdListClick);
    resize(880, 560);
}

// ------------------------------------------------------------------ scope

QString TFAcc_code::clssValue() const
{
    return m_levels->clssValue();
}

QString TFAcc_code::chldKey() const
{
    return m_levels->key(4);
}

LoginScope TFAcc_code::scope() const
{
    return LoginScope::of(m_dm->login());
}

SqlStatement TFAcc_code::listStatement() const
{
    // Lists only rows of the chosen class and 목, so an empty chldKey gives the list for no 목.
    return accsql::list(scope(), m_dm->dialect(), clssValue(), chldKey());
}

QString TFAcc_code::nextAccCd() const
{
    // The numbering spec takes only the login scope and the class, so the proposed code does not
    // depend on which 목 is chosen.
    return proposeNumber(accsql::codeSpec(scope(), clssValue()));
}

QString TFAcc_code::nextSortNo() const
{
    // The next sort number is counted within the chosen 목.
    return nextOrder(accsql::nextSort(scope(), clssValue(), chldKey()));
}

// ------------------------------------------------------------------ operations

void TFAcc_code::FormShow()
{
    // Refills all levels from 관 down before the base show runs, so the level keys are in place
    // when the screen opens.
    m_levels->refillFrom(2);
    CodeListScreen::FormShow();
}

QWidget* TFAcc_code::firstFocus() const
{
    return edtAccCd;
}

void TFAcc_code::clearEditors()
{
    // Goes further than newModeKeepingInput: it also empties the name, sort and remarks and resets
    // the use combo to its first item, while the level combos keep their choice.
    newModeKeepingInput();
    edtAccNm->clear();
    edtSort->clear();
    edtDesc->clear();
    cb_use_yn->setCurrentIndex(0);
}

// Name, sort and remarks are left as typed, so the values of a loaded row stay on screen while the
// screen leaves edit mode.
void TFAcc_code::newModeKeepingInput()
{
    gb->setText(QStringLiteral("1"));
    setEditMode(false);
    lblId->clear();
    // The loaded row's code is not the new row's: a fresh one is proposed on saving.
    edtAccCd->clear();
    enableWriting(BitBtnDelete, true);
}

void TFAcc_code::cb_clss_cdChange()
{
    m_levels->refillFrom(2);
    reloadList();
}

// A new 관 refills 항 and 목 and empties the code box, so leaving that box proposes a code again.
void TFAcc_code::cb_budg_cd02Change()
{
    m_levels->refillFrom(3);
    reloadList();
    edtAccCd->clear();
    edtAccCd->setFocus();
}

void TFAcc_code::cb_budg_cd03Change()
{
    m_levels->refillFrom(4);
    reloadList();
    edtAccCd->clear();
    edtAccCd->setFocus();
}

// The list is reloaded before the name is proposed; the name is the second ')'-separated token of
// the 목's combo text.
void TFAcc_code::cb_budg_cd04Change()
{
    reloadList();
    // The 목's own name is the usual account name.
    edtAccNm->setText(GetToken(2, u')', cb_budg_cd04->currentText()));
    edtAccNm->setFocus();
}

void TFAcc_code::edtAccCdExit()
{
    // Fills a proposed code only when codes::noNumber finds no number in the box, so a typed code
    // is kept.
    if (codes::noNumber(edtAccCd->text()))
        edtAccCd->setText(nextAccCd());
}

void TFAcc_code::edtSortExit()
{
    if (codes::noNumber(edtSort->text()))
        edtSort->setText(nextSortNo());
}

void TFAcc_code::loadRow()
{
    // Switches to edit mode and copies the current grid row into the editors; lblId receives the
    // row's my_id, which saveEdit writes back to.
    gb->setText(QStringLiteral("2"));
    setEditMode(true);
    lblId->setText(DBGrid1->currentValue(QStringLiteral("my_id")).toString());
    edtAccCd->setText(DBGrid1->currentValue(QStringLiteral("acc_cd")).toString());
    edtAccNm->setText(DBGrid1->currentValue(QStringLiteral("acc_nm")).toString());
    edtSort->setText(DBGrid1->currentValue(QStringLiteral("sort_no")).toString());
    SelectComboItem(cb_use_yn, DBGrid1->currentValue(QStringLiteral("use_yn")).toString());
    edtDesc->setText(DBGrid1->currentValue(QStringLiteral("remarks")).toString());
    enableWriting(BitBtnDelete, true);
    edtAccCd->setFocus();
}

bool TFAcc_code::validateInput()
{
    // A click straight into the name skips the code box: no code shorter than 4 is stored.
    if (edtAccCd->text().size() < 4)
        edtAccCd->setText(nextAccCd());
    // Only new rows need a 목 to hang under; an edit already has its row id in lblId.
    if (!isEditMode() && chldKey().isEmpty()) {
        ShowInfo(QStringLiteral("상위 과목을 먼저 등록하세요."));
        return false;
    }
    if (!CodeListScreen::validateInput())
        return false;
    // The sort length check runs only after the base validation has passed.
    if (codes::sortTooLong(edtSort->text()))
        return refuseOverlongNumber(edtSort, codes::sortTooLongMessage());
    return true;
}

// The class and chld come from the combos at save time, not from the loaded row, and regDate is
// set to today on every save.
accsql::Account TFAcc_code::editedAccount() const
{
    accsql::Account a;
    a.clss = clssValue();
    a.chld = chldKey();
    a.name = edtAccNm->text();
    a.sort = sortValue(edtSort->text());
    a.use = cb_use_yn->currentText();
    a.remarks = edtDesc->text();
    a.regDate = today();
    return a;
}

// Each failing step returns at once and leaves the editors untouched. On success the grid reloads,
// the edited row is found again by its id, and the screen returns to new mode.
void TFAcc_code::saveEdit()
{
    const QString id = lblId->text();
    if (!execWrite(accsql::update(scope(), id, editedAccount()),
                   QStringLiteral("저장하지 못했습니다.")))
        return;
    if (!confirmRowExists(accsql::count(scope(), id)))
        return;
    reloadList();
    DBGrid1->locate(QStringLiteral("my_id"), id);
    clearEditors();
    edtAccCd->setFocus();
}

void TFAcc_code::saveNew()
{
    // The 목's first ')'-separated token, trimmed, prefixes the gov code. For example, a token
    // "101" with code "0001" gives a.gov "1010001".
    const QString mokGov = GetToken(1, u')', cb_budg_cd04->currentText()).trimmed();
    accsql::Account a = editedAccount();
    QString code;
    // The proposal is the code box's text. The lambda builds the insert for the code it is given
    // and sets a.gov to match that code, and the stored code is written to code.
    const bool ok = insertNumbered(
        accsql::codeSpec(scope(), a.clss), edtAccCd->text(),
        [&](const QString& c) {
            a.gov = mokGov + c;
            return accsql::insert(scope(), c, a);
        },
        &code);
    if (!ok)
        return;
    // Shows the code that was stored, then finds the new row by acc_cd, since its my_id is not
    // known here.
    edtAccCd->setText(code);
    reloadList();
    DBGrid1->locate(QStringLiteral("acc_cd"), code);
    clearEditors();
    edtAccCd->setFocus();
}

bool TFAcc_code::deleteCurrentRow()
{
    // Deletes by the my_id of the current grid row and returns whether the statement ran.
    return m_dm->ExecSQL_Query(
        accsql::remove(scope(), DBGrid1->currentValue(QStringLiteral("my_id")).toString()));
}

void TFAcc_code::afterDelete()
{
    // After a delete, the code box gets a freshly proposed code.
    edtAccCd->setText(nextAccCd());
}

void TFAcc_code::SpeedButtonAccCdListClick()
{
    TFAcc_code_list_show::ShowAccCodeList(m_dm, this);
}

// ------------------------------------------------------------------ overview

TFAcc_code_list_show::TFAcc_code_list_show(TFDM* dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FAcc_code_list_show"));
    setWindowTitle(QStringLiteral("계정코드 목록"));

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    RadioButton1 = new QRadioButton(QStringLiteral("세입"), this);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton2 = new QRadioButton(QStringLiteral("세출"), this);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    // 세출 is checked at start, so the first list is for class "20".
    RadioButton2->setChecked(true);
    top->addWidget(new QLabel(QStringLiteral("구분 :"), this));
    top->addWidget(RadioButton1);
    top->addWidget(RadioButton2);
    top->addStretch(1);
    root->addLayout(top);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns(columns());
    root->addWidget(DBGrid1, 1);

    auto* bottom = new QHBoxLayout;
    LblCount = new QLabel(QStringLiteral("0 건"), this);
    LblCount->setObjectName(QStringLiteral("LblCount"));
    bottom->addWidget(LblCount);
    bottom->addStretch(1);
    BitBtnExcel = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                  QStringLiteral("엑셀"), this);
    BitBtnExcel->setObjectName(QStringLiteral("BitBtnExcel"));
    BitBtnClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton),
                                  QStringLiteral("닫기"), this);
    BitBtnClose->setObjectName(QStringLiteral("BitBtnClose"));
    // With autoDefault off, neither button becomes the default that Enter presses.
    BitBtnExcel->setAutoDefault(false);
    BitBtnClose->setAutoDefault(false);
    bottom->addWidget(BitBtnExcel);
    bottom->addWidget(BitBtnClose);
    root->addLayout(bottom);

    connect(RadioButton1, &QRadioButton::clicked, this, &TFAcc_code_list_show::RadioButtonClick);
    connect(RadioButton2, &QRadioButton::clicked, this, &TFAcc_code_list_show::RadioButtonClick);
    connect(BitBtnExcel, &QPushButton::clicked, this, &TFAcc_code_list_show::BitBtnExcelClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &QDialog::reject);
    resize(1020, 600);
}

GridColumns TFAcc_code_list_show::columns() const
{
    return {centred(GridColumn::text(QStringLiteral("clss_nm"), QStringLiteral("구분"), 40)),
            GridColumn::text(QStringLiteral("budg_nm02"), QStringLiteral("관"), 150),
            GridColumn::text(QStringLiteral("budg_nm03"), QStringLiteral("항"), 150),
            GridColumn::text(QStringLiteral("budg_nm04"), QStringLiteral("목"), 150),
            centred(GridColumn::text(QStringLiteral("acc_cd"), QStringLiteral("세목코드"), 80)),
            GridColumn::text(QStringLiteral("acc_nm"), QStringLiteral("세목명"), 200),
            GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 200)};
}

QString TFAcc_code_list_show::clssValue() const
{
    // RadioButton1 maps to "10"; any other state maps to "20".
    return RadioButton1->isChecked() ? QStringLiteral("10") : QStringLiteral("20");
}

SqlStatement TFAcc_code_list_show::listStatement() const
{
    return accsql::overview(LoginScope::of(m_dm->login()), m_dm->dialect(), clssValue());
}

int TFAcc_code_list_show::loadList()
{
    // The row count loadRows returns is shown in LblCount as "n 건" and handed back to the caller.
    const int n = codes::loadRows(m_dm, DBGrid1, listStatement());
    LblCount->setText(QString::number(n) + QStringLiteral(" 건"));
    return n;
}

void TFAcc_code_list_show::RadioButtonClick()
{
    loadList();
}

void TFAcc_code_list_show::BitBtnExcelClick()
{
    // An empty grid exports nothing. Otherwise the same statement is run again through
    // Open_QueryExcel, and an inactive query ends the export without a message.
    if (DBGrid1->isEmpty())
        return;
    const SqlStatement st = listStatement();
    QSqlQuery& rows = m_dm->Open_QueryExcel(st);
    if (!rows.isActive())
        return;
    TGridExcelExport::DBGridStrToExcel(windowTitle(), DBGrid1->columns(), rows);
}

std::function<void(TFAcc_code_list_show&)>& TFAcc_code_list_show::execHook()
{
    // The hook is static and empty until assigned, so ShowAccCodeList runs exec() by default.
    static std::function<void(TFAcc_code_list_show&)> hook;
    return hook;
}

bool TFAcc_code_list_show::ShowAccCodeList(TFDM* dm, QWidget* parent)
{
    // The window lives on the stack, so it is destroyed when this returns, whether exec() or the
    // hook ran.
    TFAcc_code_list_show window(dm, parent);
    // A list with no rows is never shown, and the caller gets false.
    if (window.loadList() == 0)
        return false;
    if (execHook())
        execHook()(window);
    else
        window.exec();
    return true;
}
