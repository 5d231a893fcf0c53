#include "codes/BusiCode.h"

#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using codes::sortValue;
using codes::today;

TFBusi_code::TFBusi_code(TFDM* dm, QWidget* parent) : CodeListScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBusi_code"));
    setWindowTitle(QStringLiteral("사업명 등록"));

    edtCode = addLineEdit(QStringLiteral("edtCode"), QStringLiteral("코드"), 0, 0, 3);
    edtCode->setReadOnly(true);
    edtCode->setMaximumWidth(80);
    cb_use_yn = addUseCombo(QStringLiteral("사용"), 0, 2);
    cb_use_yn->setMaximumWidth(60);
    edtName = addLineEdit(QStringLiteral("edtName"), QStringLiteral("사업명"), 1, 0, 50, 3);
    edtSort = addLineEdit(QStringLiteral("edtSort"), QStringLiteral("정렬"), 2, 0);
    edtSort->setMaximumWidth(80);
    edtDesc = addLineEdit(QStringLiteral("edtDesc"), QStringLiteral("비고"), 3, 0, 0, 3);
    entryLayout()->setColumnStretch(3, 1);

    setTabOrder(edtCode, edtName);
    setTabOrder(edtName, edtSort);
    setTabOrder(edtSort, edtDesc);
    setTabOrder(edtDesc, BitBtnSave);
    setTabOrder(BitBtnSave, BitBtnCancel);
    setTabOrder(BitBtnCancel, cb_use_yn);

    auto centred = [](GridColumn c) {
        c.alignment = Qt::AlignCenter;
        return c;
    };
    DBGrid1->setColumns(
        {centred(GridColumn::text(QStringLiteral("busi_cd"), QStringLiteral("코드"), 36)),
         GridColumn::text(QStringLiteral("busi_nm"), QStringLiteral("사업명"), 199),
         centred(GridColumn::text(QStringLiteral("sort_no"), QStringLiteral("정렬"), 34)),
         centred(GridColumn::text(QStringLiteral("use_yn"), QStringLiteral("사용"), 40)),
         GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 122)});

    setRowFields(QStringLiteral("busi_nm"), QStringLiteral("busi_cd"));
    setNameCheck(edtName, QStringLiteral("사업명을 하세요."));
    attachEnterKey({edtCode, edtName, edtSort, edtDesc, cb_use_yn});
    onLeave(edtSort, [this] { edtSortExit(); });
    resize(560, 460);
}

SqlStatement TFBusi_code::listStatement() const
{
    return {QStringLiteral(" select *  from t_busi_code  where gb_comp_no=?  order by sort_no "),
            {m_dm->login().gComp_no}};
}

QString TFBusi_code::nextBusiCode() const
{
    const QString max = lookupValue(
        {QStringLiteral(" select max(busi_cd) as code  from t_busi_code  where gb_comp_no=? "),
         {m_dm->login().gComp_no}});
    if (max.size() < 2)
        return QStringLiteral("10");
    return IncZeroPad(2, 1, max);
}

QString TFBusi_code::nextSortNo() const
{
    return nextOrder({QStringLiteral(" select COALESCE(max(sort_no), 0)+1 as sort_no "
                                     " from t_busi_code  where gb_comp_no=? "),
                      {m_dm->login().gComp_no}});
}

void TFBusi_code::clearEditors()
{
    edtCode->setText(nextBusiCode());
    edtName->clear();
    edtSort->clear();
    edtDesc->clear();
    edtCode->setReadOnly(true);
    BitBtnCancel->setEnabled(false);
    BitBtnDelete->setEnabled(true);
    setEditMode(false);
}

void TFBusi_code::loadRow()
{
    edtCode->setText(DBGrid1->currentValue(QStringLiteral("busi_cd")).toString());
    edtName->setText(DBGrid1->currentValue(QStringLiteral("busi_nm")).toString());
    edtSort->setText(DBGrid1->currentValue(QStringLiteral("sort_no")).toString());
    SelectComboItem(cb_use_yn, DBGrid1->currentValue(QStringLiteral("use_yn")).toString());
    edtDesc->setText(DBGrid1->currentValue(QStringLiteral("remarks")).toString());
    BitBtnCancel->setEnabled(true);
    BitBtnDelete->setEnabled(false);
    setEditMode(true);
    edtName->setFocus();
}

void TFBusi_code::edtSortExit()
{
    if (NumStrToInt64(edtSort->text()) == 0)
        edtSort->setText(nextSortNo());
}

void TFBusi_code::saveEdit()
{
    const QString org = m_dm->login().gComp_no;
    const QString code = edtCode->text();
    const SqlStatement update{
        QStringLiteral(" update t_busi_code set         busi_nm=?         ,sort_no=? "
                       "        ,use_yn=?         ,remarks=?  where busi_cd=? \n"
                       " and gb_comp_no=? \n"),
        {edtName->text(), sortValue(edtSort->text()), cb_use_yn->currentText(), edtDesc->text(),
         code, org}};
    // A refused update, or one whose row was deleted meanwhile, keeps the user's input.
    if (!execWrite(update, QStringLiteral("저장하지 못했습니다.")))
        return;
    if (!confirmRowExists({QStringLiteral(" select count(*)  from t_busi_code  where busi_cd=? "
                                          " and gb_comp_no=? "),
                           {code, org}}))
        return;
    reloadList();
    DBGrid1->locate(QStringLiteral("busi_cd"), code);
    clearEditors();
    edtName->setFocus();
}

void TFBusi_code::saveNew()
{
    const QString org = m_dm->login().gComp_no;
    const QString shown = edtCode->text();
    // The code shown since the reset may have been taken meanwhile.
    QString code = nextBusiCode();
    const bool ok = insertWithFreshCode(
        code, [this] { return nextBusiCode(); },
        [&](const QString& c) {
            return SqlStatement{
                QStringLiteral(" insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, \n"
                               "              remarks, use_yn, reg_date) \n"
                               " values(? \n"
                               "        ,? \n"
                               "        ,? \n"
                               "        ,? \n"
                               "        ,? \n"
                               "        ,? \n"
                               "        ,?) \n"),
                {org, c, edtName->text(), sortValue(edtSort->text()), edtDesc->text(),
                 cb_use_yn->currentText(), today()}};
        },
        edtCode, shown);
    if (!ok)
        return;
    reloadList();
    DBGrid1->moveLast();
    clearEditors();
    edtName->setFocus();
}

bool TFBusi_code::deleteCurrentRow()
{
    return m_dm->ExecSQL_Query(
        QStringLiteral(" delete from t_busi_code  where busi_cd=?  and gb_comp_no=? "),
        {DBGrid1->currentValue(QStringLiteral("busi_cd")).toString(), m_dm->login().gComp_no});
}
