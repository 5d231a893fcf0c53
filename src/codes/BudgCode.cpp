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

QString BudgCodeScreen::parentKey() const
{
    return m_levels->key(m_level - 1);
}

SqlStatement BudgCodeScreen::listStatement() const
{
    const LoginContext& lc = m_dm->login();
    if (m_level == 2)
        return {QStringLiteral(" select * \n"
                               " from t_budg_code \n"
                               " where lvl_cd = '2' \n"
                               " and clss_cd = ? \n"
                               " and busi_cd = ? \n"
                               " and gb_comp_no = ? \n"
                               " order by sort_no \n"),
                {clssValue(), lc.gBusi_cd, lc.gComp_no}};
    return {QStringLiteral(" select *  from t_budg_code  where lvl_cd = '%1'  and prts_cd = ? "
                           " and clss_cd = ?  and busi_cd = ?  and gb_comp_no=? "
                           " order by sort_no ")
                .arg(m_level),
            {parentKey(), clssValue(), lc.gBusi_cd, lc.gComp_no}};
}

QString BudgCodeScreen::nextSortNo() const
{
    const LoginContext& lc = m_dm->login();
    // On level 2 the order runs over every level of the class.
    if (m_level == 2)
        return nextOrder({QStringLiteral(" select COALESCE(max(sort_no), 0)+1 as sort_no "
                                         " from t_budg_code  where clss_cd = ?  and busi_cd = ? "
                                         " and gb_comp_no=? "),
                          {clssValue(), lc.gBusi_cd, lc.gComp_no}});
    return nextOrder({QStringLiteral(" select COALESCE(max(sort_no), 0)+1 as sort_no "
                                     " from t_budg_code  where lvl_cd = '%1'  and prts_cd = ? "
                                     " and clss_cd = ?  and busi_cd = ?  and gb_comp_no=? ")
                          .arg(m_level),
                      {parentKey(), clssValue(), lc.gBusi_cd, lc.gComp_no}});
}

QString BudgCodeScreen::proposedGovCd() const
{
    if (m_level == 2) {
        const LoginContext& lc = m_dm->login();
        const QString max = lookupValue(
            {QStringLiteral(" select max(gov_cd) as gov_cd  from t_budg_code  where lvl_cd = '2' "
                            " and clss_cd = ?  and busi_cd = ?  and gb_comp_no=? "),
             {clssValue(), lc.gBusi_cd, lc.gComp_no}});
        return IncZeroPad(2, 1, max);
    }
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
    gb->setText(QStringLiteral("1"));
    setEditMode(false);
    edtName->clear();
    edtGovCd->clear();
    edtSort->clear();
    edtDesc->clear();
    BitBtnDelete->setEnabled(true);
    if (m_level == 4)
        cb_use_yn->setCurrentIndex(0);
}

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
    BitBtnDelete->setEnabled(true);
    edtName->setFocus();
}

void BudgCodeScreen::proposeGovCd()
{
    if (NumStrToInt64(edtGovCd->text()) == 0)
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
    proposeGovCd();
}

void BudgCodeScreen::edtSortExit()
{
    if (NumStrToInt64(edtSort->text()) == 0)
        edtSort->setText(nextSortNo());
}

bool BudgCodeScreen::validateInput()
{
    // An item without its parent would hang nowhere in the tree.
    if (!isEditMode() && m_level >= 3 && parentKey().isEmpty()) {
        ShowInfo(QStringLiteral("상위 과목을 먼저 등록하세요."));
        return false;
    }
    return CodeListScreen::validateInput();
}

SqlStatement BudgCodeScreen::insertStatement(const QString& chld) const
{
    const LoginContext& lc = m_dm->login();
    QString sql;
    switch (m_level) {
    case 2:
        sql = QStringLiteral(
            " insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, prts_cd, chld_cd, lvl_cd, "
            "              gov_cd, budg_nm, sort_no, remarks, use_yn, reg_date)  values(? "
            "        ,? "
            "        ,? "
            "        ,'00000' "
            "        ,? "
            "        ,'2' "
            "        ,? "
            "        ,? "
            "        ,? "
            "        ,? "
            "        ,? "
            "        ,?) ");
        return {sql,
                {lc.gComp_no, lc.gBusi_cd, clssValue(), chld, edtGovCd->text(), edtName->text(),
                 sortValue(edtSort->text()), edtDesc->text(), cb_use_yn->currentText(), today()}};
    case 3:
        sql = QStringLiteral(" insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, prts_cd, "
                             "chld_cd, lvl_cd, \n"
                             "              gov_cd, budg_nm, sort_no, remarks, use_yn, reg_date) \n"
                             " values(? \n"
                             "        ,? \n"
                             "        ,? \n"
                             "        ,? \n"
                             "        ,? \n"
                             "        ,'3' \n"
                             "        ,? \n"
                             "        ,? \n"
                             "        ,? \n"
                             "        ,? \n"
                             "        ,? \n"
                             "        ,?) \n");
        break;
    default:
        sql = QStringLiteral(
            " insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, prts_cd, chld_cd, lvl_cd, "
            "gov_cd               ,budg_nm, sort_no, remarks, use_yn, reg_date)  values(? "
            "        ,? \n"
            "        ,?         ,?         ,?         ,'4'         ,?         ,? "
            "        ,?         ,?         ,?         ,?) ");
        break;
    }
    return {sql,
            {lc.gComp_no, lc.gBusi_cd, clssValue(), parentKey(), chld, edtGovCd->text(),
             edtName->text(), sortValue(edtSort->text()), edtDesc->text(), cb_use_yn->currentText(),
             today()}};
}

void BudgCodeScreen::saveEdit()
{
    const QString id = lblId->text();
    const SqlStatement update{
        QStringLiteral(" update t_budg_code set         gov_cd=?         ,budg_nm=? "
                       "        ,sort_no=?         ,use_yn=?         ,remarks=?  where my_id=? "),
        {edtGovCd->text(), edtName->text(), sortValue(edtSort->text()), cb_use_yn->currentText(),
         edtDesc->text(), idValue(id)}};
    if (!execWrite(update, QStringLiteral("저장하지 못했습니다.")))
        return;
    if (!confirmRowExists(
            {QStringLiteral(" select count(*)  from t_budg_code  where my_id=? "), {idValue(id)}}))
        return;
    reloadList();
    DBGrid1->locate(QStringLiteral("my_id"), id);
    clearEditors();
    edtGovCd->setFocus();
}

void BudgCodeScreen::saveNew()
{
    QString chld = m_dm->getSeqChldCd();
    if (!insertWithFreshCode(
            chld, [this] { return m_dm->getSeqChldCd(); },
            [this](const QString& c) { return insertStatement(c); }))
        return;
    reloadList();
    if (m_level == 4)
        DBGrid1->locate(QStringLiteral("chld_cd"), chld);
    else
        DBGrid1->moveLast();
    clearEditors();
    edtGovCd->setFocus();
}

bool BudgCodeScreen::deleteAllowed()
{
    const LoginContext& lc = m_dm->login();
    const QString chld = DBGrid1->currentValue(QStringLiteral("chld_cd")).toString();
    QString sql;
    if (m_level == 4)
        sql = QStringLiteral(" select chld_cd \n"
                             " from t_acc_code \n"
                             " where chld_cd = ? \n"
                             " and clss_cd = ? \n"
                             " and busi_cd = ?  and gb_comp_no = ? \n");
    else
        sql = QStringLiteral(" select chld_cd \n"
                             " from t_budg_code \n"
                             " where lvl_cd = '%1' \n"
                             " and prts_cd = ? \n"
                             " and clss_cd = ? \n"
                             " and busi_cd = ?  and gb_comp_no = ? \n")
                  .arg(m_level + 1);
    QSqlQuery& q = m_dm->Open_QueryTmp(sql, {chld, clssValue(), lc.gBusi_cd, lc.gComp_no});
    if (!q.isActive())
        return false;
    if (q.next()) {
        ShowInfo(u'"' + rowName() + u'"' +
                 QStringLiteral(" 연결된 자료가 있어 삭제할 수 없습니다."));
        return false;
    }
    return true;
}

bool BudgCodeScreen::deleteCurrentRow()
{
    return m_dm->ExecSQL_Query(
        QStringLiteral(" delete from t_budg_code  where my_id=? "),
        {idValue(DBGrid1->currentValue(QStringLiteral("my_id")).toString())});
}
