/*
 * Keeps business names on the shared code-list pattern: the base screen drives the modes, save and
 * delete, and this class supplies the list query, the editors and the writes, each scoped to the
 * login through busisql. The read-only code box shows the allocator's proposal. saveNew inserts
 * through insertNumbered, which may store the row under a later code when the shown one was taken.
 * saveEdit updates by code and then checks that the row still exists before reloading.
 */
#include "codes/BusiCode.h"

#include "codes/sql/BusiCodeSql.h"
#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"
#include "ui/BoxWidth.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using codes::centred;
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
    edtDesc = addLineEdit(QStringLiteral("edtDesc"), QStringLiteral("비고"), 3, 0,
                          boxwidth::columnWidth(QStringLiteral("t_busi_code"), QStringLiteral("remarks")), 3);
    entryLayout()->setColumnStretch(3, 1);

    // Tab runs code, name, sort, remarks, save and cancel, and reaches the use combo last, even
    // though the combo sits on the first row.
    setTabOrder(edtCode, edtName);
    setTabOrder(edtName, edtSort);
    setTabOrder(edtSort, edtDesc);
    setTabOrder(edtDesc, BitBtnSave);
    setTabOrder(BitBtnSave, BitBtnCancel);
    setTabOrder(BitBtnCancel, cb_use_yn);

    DBGrid1->setColumns(
        {centred(GridColumn::text(QStringLiteral("busi_cd"), QStringLiteral("코드"), 36)),
         GridColumn::text(QStringLiteral("busi_nm"), QStringLiteral("사업명"), 199),
         centred(GridColumn::text(QStringLiteral("sort_no"), QStringLiteral("정렬"), 34)),
         centred(GridColumn::text(QStringLiteral("use_yn"), QStringLiteral("사용"), 40)),
         GridColumn::text(QStringLiteral("remarks"), QStringLiteral("비고"), 122)});

    // The delete question names the row by busi_nm, and the list is repositioned by busi_cd.
    setRowFields(QStringLiteral("busi_nm"), QStringLiteral("busi_cd"));
    setNameCheck(edtName, QStringLiteral("사업명을 하세요."));
    attachEnterKey({edtCode, edtName, edtSort, edtDesc, cb_use_yn});
    onLeave(edtSort, [this] { edtSortExit(); });
    resize(560, 460);
}

LoginScope TFBusi_code::scope() const
{
    return LoginScope::of(m_dm->login());
}

SqlStatement TFBusi_code::listStatement() const
{
    return busisql::list(scope());
}

QString TFBusi_code::nextBusiCode() const
{
    return proposeNumber(busisql::codeSpec(scope()));
}

QString TFBusi_code::nextSortNo() const
{
    return nextOrder(busisql::nextSort(scope()));
}

busisql::Business TFBusi_code::editedBusiness() const
{
    // The sort text is stored as a whole number through sortValue, and reg_date is set to today on
    // edits as well as inserts.
    return {edtCode->text(), edtName->text(),          sortValue(edtSort->text()),
            edtDesc->text(), cb_use_yn->currentText(), today()};
}

void TFBusi_code::clearEditors()
{
    edtCode->setText(nextBusiCode());
    edtName->clear();
    edtSort->clear();
    edtDesc->clear();
    // newModeKeepingInput finishes the return to new mode; it proposes the code a second time,
    // which gives the same value.
    newModeKeepingInput();
}

void TFBusi_code::newModeKeepingInput()
{
    edtCode->setText(nextBusiCode());
    edtCode->setReadOnly(true);
    // In new mode there is nothing to cancel, and delete comes back only for a role that writes.
    BitBtnCancel->setEnabled(false);
    enableWriting(BitBtnDelete, true);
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
    // Delete is off while a row is being edited; the grid's popup item still leads to
    // BitBtnDeleteClick.
    BitBtnDelete->setEnabled(false);
    setEditMode(true);
    edtName->setFocus();
}

void TFBusi_code::edtSortExit()
{
    // Empty, "0" or digit-less sort text is replaced with the scope's next order. An overlong
    // digit string does not count as "no number", so it is left for validateInput to refuse.
    if (codes::noNumber(edtSort->text()))
        edtSort->setText(nextSortNo());
}

bool TFBusi_code::validateInput()
{
    if (!CodeListScreen::validateInput())
        return false;
    // A sort outside the 32-bit range is refused before the save question, and the focus goes back
    // to the sort box.
    if (codes::sortTooLong(edtSort->text()))
        return refuseOverlongNumber(edtSort, codes::sortTooLongMessage());
    return true;
}

void TFBusi_code::saveEdit()
{
    const busisql::Business b = editedBusiness();
    // A refused update, or one whose row was deleted meanwhile, keeps the user's input.
    if (!execWrite(busisql::update(scope(), b), QStringLiteral("저장하지 못했습니다.")))
        return;
    // An update of a row that was deleted meanwhile can succeed without changing anything; this
    // count catches that case.
    if (!confirmRowExists(busisql::count(scope(), b.code)))
        return;
    reloadList();
    // The list returns to the edited row, and the editors then go back to new mode with a fresh
    // proposal.
    DBGrid1->locate(QStringLiteral("busi_cd"), b.code);
    clearEditors();
    edtName->setFocus();
}

void TFBusi_code::saveNew()
{
    busisql::Business b = editedBusiness();
    const QString shown = b.code;
    QString code;
    // The code shown may have been taken meanwhile: the allocator moves past it and says so.
    const bool ok = insertNumbered(
        busisql::codeSpec(scope()), shown,
        [&](const QString& c) {
            // Each candidate the allocator hands over is written into b.code before the statement
            // is built, so the insert always carries the number being tried.
            b.code = c;
            return busisql::insert(scope(), b);
        },
        &code);
    if (!ok)
        return;
    // Shows the code actually stored; clearEditors then replaces it with the next proposal.
    edtCode->setText(code);
    reloadList();
    DBGrid1->moveLast();
    clearEditors();
    edtName->setFocus();
}

bool TFBusi_code::deleteCurrentRow()
{
    // The delete is keyed by the grid's current busi_cd. A false answer is reported by the base
    // with the server's text.
    return m_dm->ExecSQL_Query(
        busisql::remove(scope(), DBGrid1->currentValue(QStringLiteral("busi_cd")).toString()));
}
