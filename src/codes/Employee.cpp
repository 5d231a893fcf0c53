/*
 * Builds the employee-account screen on CodeListScreen: captioned editors and three combos above a
 * list of employees, whose head count is shown after every reload. The hidden label gb and the
 * base edit mode change together. newModeKeepingInput sets "1" and new mode. loadRow sets "2" and
 * edit mode, and remembers the row's role and business codes. An edit always writes back the
 * loaded role, and writes back the loaded business code when the combo has no selection. saveNew
 * hashes the password and inserts under two numbers at once, a running number and a dated employee
 * number, each retried by its own NumberAllocator. FormShow refills the business combo before the
 * first clear and reload.
 */
#include "codes/Employee.h"

#include "codes/MyOffice.h"
#include "codes/sql/EmployeeSql.h"
#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"
#include "data/PasswordHash.h"
#include "ui/BoxWidth.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>

namespace {

// Eight digits, year then month then day, from the local clock. Both nextEmpNo and saveNew build
// the employee-number spec from it.
QString todayDigits()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

} // namespace

TFEmployee::TFEmployee(TFDM* dm, QWidget* parent) : CodeListScreen(dm, parent)
{
    setObjectName(QStringLiteral("FEmployee"));
    setWindowTitle(QStringLiteral("사원정보 등록"));

    QGridLayout* grid = entryLayout();
    edtEmp_no = addLineEdit(QStringLiteral("edtEmp_no"), QStringLiteral("번호"), 0, 0);
    // The number can't be typed; it comes from a loaded row or from nextEmpNo when the box is left
    // empty. A read-only edit still takes focus, and leaving it is what triggers that proposal.
    edtEmp_no->setReadOnly(true);
    edtEmp_name = addLineEdit(QStringLiteral("edtEmp_name"), QStringLiteral("성명"), 0, 2, 20);
    edtPer_no = addLineEdit(QStringLiteral("edtPer_no"), QStringLiteral("주민번호"), 0, 4);
    // The dash is shown, never stored.
    edtPer_no->setInputMask(QStringLiteral("000000-0000000;_"));
    edtPhone = addLineEdit(QStringLiteral("edtPhone"), QStringLiteral("전화"), 1, 0, 30);
    edtMp = addLineEdit(QStringLiteral("edtMp"), QStringLiteral("휴대폰"), 1, 2, 30);
    edtZipNo = addLineEdit(QStringLiteral("edtZipNo"), QStringLiteral("우편"), 1, 4, 10);
    edtAddr1 = addLineEdit(QStringLiteral("edtAddr1"), QStringLiteral("주소"), 2, 0, 200, 3);
    edtAddr2 = new QLineEdit(this);
    edtAddr2->setObjectName(QStringLiteral("edtAddr2"));
    boxwidth::fit(edtAddr2, QStringLiteral("t_employee"), QStringLiteral("addr2"),
                  QStringLiteral("주소"));
    grid->addWidget(edtAddr2, 2, 4, 1, 2);
    edtEmail = addLineEdit(QStringLiteral("edtEmail"), QStringLiteral("e-mail"), 3, 0, 30);
    edtID = addLineEdit(QStringLiteral("edtID"), QStringLiteral("ID"), 3, 2, 20);
    edtPW =
        addLineEdit(QStringLiteral("edtPW"), QStringLiteral("PassWord"), 3, 4, PasswordMaxLength);
    edtPW->setEchoMode(QLineEdit::Password);

    addCaption(QStringLiteral("권한구분"), 4, 0);
    Cb_adm_cd = new QComboBox(this);
    Cb_adm_cd->setObjectName(QStringLiteral("Cb_adm_cd"));
    // Item order is the role mapping used by loadRow and roleFromCombo: index 0 is "10", 1 is
    // "20", 2 is "30".
    Cb_adm_cd->addItems(
        {QStringLiteral("1.관리자"), QStringLiteral("2.운영자"), QStringLiteral("3.조회자")});
    // New accounts are operators; an account's role is never changed here.
    Cb_adm_cd->setEnabled(false);
    grid->addWidget(Cb_adm_cd, 4, 1);
    addCaption(QStringLiteral("사업구분"), 4, 2);
    cb_busi_cd = new QComboBox(this);
    cb_busi_cd->setObjectName(QStringLiteral("cb_busi_cd"));
    grid->addWidget(cb_busi_cd, 4, 3);
    edtEnt_date = addLineEdit(QStringLiteral("edtEnt_date"), QStringLiteral("입사일"), 4, 4, 10);
    edtRet_date = addLineEdit(QStringLiteral("edtRet_date"), QStringLiteral("퇴사일"), 5, 0, 10);
    cb_use_yn = addUseCombo(QStringLiteral("사용구분"), 5, 2);
    edtDesc = addLineEdit(QStringLiteral("edtDesc"), QStringLiteral("비고"), 6, 0, 100, 5);
    for (int c : {1, 3, 5})
        grid->setColumnStretch(c, 1);

    // gb starts at "1", the same value newModeKeepingInput sets; loadRow switches it to "2".
    gb = addHiddenLabel(QStringLiteral("gb"), QStringLiteral("1"));

    // Below the list: close, cancel, add, delete; the count reads "n 명".
    LblCnt->setObjectName(QStringLiteral("LblCount"));
    BitBtnAdd =
        new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("추가"), this);
    BitBtnAdd->setObjectName(QStringLiteral("BitBtnAdd"));
    BitBtnAdd->setMinimumWidth(76);
    // Cancel is taken out of the entry buttons, and Close and Delete out of the bottom bar.
    // Appending all four in one loop fixes the order Close, Cancel, Add, Delete.
    entryButtons()->removeWidget(BitBtnCancel);
    BitBtnCancel->setParent(this);
    bottomBar()->removeWidget(BitBtnDelete);
    bottomBar()->removeWidget(BitBtnClose);
    for (QPushButton* b : {BitBtnClose, BitBtnCancel, BitBtnAdd, BitBtnDelete})
        bottomBar()->addWidget(b);
    connect(BitBtnAdd, &QPushButton::clicked, this, &TFEmployee::BitBtnAddClick);
    markWriting(BitBtnAdd);

    PopupMenu1->removeAction(N1);
    N_hr = PopupMenu1->addAction(QStringLiteral("인사정보 등록 관리"));
    N_hr->setObjectName(QStringLiteral("N_hr"));
    N_hr->setEnabled(false);

    // Columns given no width get 64.
    auto text = [](const char* field, const char* title, int width = 64) {
        return GridColumn::text(QString::fromUtf8(field), QString::fromUtf8(title), width);
    };
    DBGrid1->setColumns(
        {text("emp_no", "사원번호", 69), text("emp_nm", "사원명", 81),
         text("per_no", "생년월일", 66), text("mp_no", "휴대폰", 92),
         text("emp_id", "사용자ID", 71), text("admin_nm", "권한구분"),
         text("busi_cd", "사업구분", 58), text("use_yn", "사용"), text("email", "이메일", 89),
         text("ent_date", "입사일"), text("ret_date", "퇴사일"), text("phone_no", "전화", 84),
         text("addr1", "주소(1)"), text("addr2", "주소(2)"), text("admin_cd", "admin_cd"),
         text("dept_cd", "부서코드"), text("remarks", "비고")});

    setRowFields(QStringLiteral("emp_nm"), QStringLiteral("emp_no"));
    onLeave(edtEmp_no, [this] { edtEmp_noExit(); });

    const QList<QWidget*> order = {edtEmp_no,    edtEmp_name, edtPer_no,   edtPhone,    edtMp,
                                   edtZipNo,     edtAddr1,    edtAddr2,    edtEmail,    edtID,
                                   edtPW,        Cb_adm_cd,   cb_busi_cd,  edtEnt_date, edtRet_date,
                                   cb_use_yn,    edtDesc,     BitBtnSave,  DBGrid1,     BitBtnClose,
                                   BitBtnCancel, BitBtnAdd,   BitBtnDelete};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    // The first 17 entries are the editors and combos through edtDesc; Save, the grid and the
    // bottom buttons are left out of Enter handling.
    attachEnterKey(order.mid(0, 17));
    resize(900, 600);
}

QWidget* TFEmployee::firstFocus() const
{
    return edtEmp_no;
}

// ------------------------------------------------------------------ list

LoginScope TFEmployee::scope() const
{
    return LoginScope::of(m_dm->login());
}

SqlStatement TFEmployee::listStatement() const
{
    return employeesql::list(scope());
}

void TFEmployee::reloadList()
{
    CodeListScreen::reloadList();
    // The count is read after the base reload, so it matches the rows now shown; twelve rows read
    // "12 명".
    LblCnt->setText(QString::number(DBGrid1->rowCount()) + QStringLiteral(" 명"));
}

void TFEmployee::FormShow()
{
    cb_busi_cd->clear();
    // BusiCodeToComboBox returns one string with items separated by '\r', and empty pieces such as
    // a trailing separator are dropped. The refill comes before clearEditors so that its reset to
    // index 0 lands on the fresh first item.
    cb_busi_cd->addItems(m_dm->BusiCodeToComboBox().split(u'\r', Qt::SkipEmptyParts));
    clearEditors();
    reloadList();
    edtEmp_no->setFocus();
}

// ------------------------------------------------------------------ modes and editors

void TFEmployee::clearEditors()
{
    // newModeKeepingInput runs first, so mode, role, gb and the remembered codes are reset before
    // the boxes are emptied. The business combo is set only when it has items.
    newModeKeepingInput();
    for (QLineEdit* e : {edtEmp_no, edtEmp_name, edtPer_no, edtPhone, edtMp, edtZipNo, edtAddr1,
                         edtAddr2, edtEmail, edtID, edtPW, edtEnt_date, edtRet_date, edtDesc})
        e->clear();
    cb_use_yn->setCurrentIndex(0);
    if (cb_busi_cd->count() > 0)
        cb_busi_cd->setCurrentIndex(0);
}

void TFEmployee::newModeKeepingInput()
{
    // Role index 1 means a new account gets "20" from roleFromCombo. The remembered codes belong
    // to the row being left and are dropped here.
    gb->setText(QStringLiteral("1"));
    setEditMode(false);
    m_loadedRole.clear();
    m_loadedBusi.clear();
    // The vanished row's number is not the new row's: a fresh one is proposed on saving.
    edtEmp_no->clear();
    edtEmp_no->setEnabled(true);
    edtID->setEnabled(true);
    Cb_adm_cd->setEnabled(false);
    Cb_adm_cd->setCurrentIndex(1);
    enableWriting(BitBtnAdd, true);
    enableWriting(BitBtnDelete, true);
}

void TFEmployee::loadRow()
{
    auto value = [this](const char* field) {
        return DBGrid1->currentValue(QString::fromUtf8(field)).toString();
    };
    gb->setText(QStringLiteral("2"));
    setEditMode(true);
    // A loaded account can't be added over or deleted from the form. Its number and ID boxes are
    // disabled, so the key used by saveEdit stays the loaded one.
    BitBtnAdd->setEnabled(false);
    BitBtnDelete->setEnabled(false);
    edtEmp_no->setEnabled(false);
    edtID->setEnabled(false);
    edtEmp_no->setText(value("emp_no"));
    edtEmp_name->setText(value("emp_nm"));
    edtPer_no->setText(value("per_no"));
    edtPhone->setText(value("phone_no"));
    edtMp->setText(value("mp_no"));
    edtZipNo->setText(value("zip_no"));
    edtAddr1->setText(value("addr1"));
    edtAddr2->setText(value("addr2"));
    edtEmail->setText(value("email"));
    edtID->setText(value("emp_id"));
    // The stored password is never shown; an empty box keeps it.
    edtPW->clear();
    SelectComboItem(cb_use_yn, value("use_yn"));
    m_loadedRole = value("admin_cd");
    // "10" selects index 0 and "20" index 1. Any other value, an empty one included, selects index
    // 2.
    if (m_loadedRole == QLatin1String("10"))
        Cb_adm_cd->setCurrentIndex(0);
    else if (m_loadedRole == QLatin1String("20"))
        Cb_adm_cd->setCurrentIndex(1);
    else
        Cb_adm_cd->setCurrentIndex(2);
    m_loadedBusi = value("busi_cd");
    // The loaded code is kept apart from the combo, since it may match no current item; saveEdit
    // falls back on it then.
    SelectBusiItem(cb_busi_cd, m_loadedBusi);
    edtEnt_date->setText(value("ent_date"));
    edtRet_date->setText(value("ret_date"));
    edtDesc->setText(value("remarks"));
    edtEmp_name->setFocus();
}

void TFEmployee::BitBtnAddClick()
{
    clearEditors();
    edtEmp_no->setFocus();
}

void TFEmployee::edtEmp_noExit()
{
    // Only in new mode and only when blank, so a number already shown is never replaced.
    if (!isEditMode() && edtEmp_no->text().trimmed().isEmpty())
        edtEmp_no->setText(nextEmpNo());
}

// ------------------------------------------------------------------ numbering

QString TFEmployee::nextEmpNo() const
{
    return proposeNumber(employeesql::empNoSpec(scope(), todayDigits()));
}

QString TFEmployee::nextSeqNo() const
{
    return proposeNumber(employeesql::seqSpec(scope()));
}

bool TFEmployee::idTaken(const QString& id) const
{
    // The looked-up count is parsed as a number, and any value above zero means the ID exists.
    // idCount is built from the ID alone, without the login scope.
    return NumStrToInt64(lookupValue(employeesql::idCount(id))) > 0;
}

QString TFEmployee::roleFromCombo() const
{
    // The default covers index 2 and also -1, no selection, both giving "30".
    switch (Cb_adm_cd->currentIndex()) {
    case 0:
        return QStringLiteral("10");
    case 1:
        return QStringLiteral("20");
    default:
        return QStringLiteral("30");
    }
}

// ------------------------------------------------------------------ save

bool TFEmployee::validateInput()
{
    // Length is counted as typed, untrimmed, so "abc12" (five characters) is refused. The database
    // lookup for a taken ID comes last, after the cheap checks.
    if (edtID->text().size() < 6) {
        ShowInfo(QStringLiteral("ID는 6자리이상 영문또는 숫자로 입력하세요"));
        edtID->setFocus();
        return false;
    }
    // A loaded account keeps its password when the box is left empty.
    if (!isEditMode() && edtPW->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("비빌번호는 영문또는 숫자로 입력하세요"));
        edtPW->setFocus();
        return false;
    }
    if (edtEmp_name->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("성명을 입력하세요"));
        edtEmp_name->setFocus();
        return false;
    }
    // Sign-in and delete find an account by its ID alone, in every organisation.
    if (!isEditMode() && idTaken(edtID->text())) {
        ShowInfo(QStringLiteral("이미 사용중인 ID입니다."));
        edtID->setFocus();
        return false;
    }
    return true;
}

void TFEmployee::afterSave(const QString& empNo)
{
    // Reloads, finds the saved employee by number, then clears the form for the next entry.
    reloadList();
    DBGrid1->locate(QStringLiteral("emp_no"), empNo);
    clearEditors();
    edtEmp_no->setFocus();
}

employeesql::Employee TFEmployee::editedEmployee() const
{
    // Password hash, role and business code are not set here; saveNew and saveEdit fill them, each
    // in its own way.
    employeesql::Employee e;
    e.name = edtEmp_name->text();
    e.perNo = DigitsOnly(edtPer_no->text());
    e.phone = edtPhone->text();
    e.mobile = edtMp->text();
    e.zip = edtZipNo->text();
    e.addr1 = edtAddr1->text();
    e.addr2 = edtAddr2->text();
    e.email = edtEmail->text();
    e.id = edtID->text();
    e.use = cb_use_yn->currentText();
    e.entDate = edtEnt_date->text();
    e.retDate = edtRet_date->text();
    e.remarks = edtDesc->text();
    return e;
}

QString TFEmployee::passwordHash(bool* ok) const
{
    // Sign-in trims what is typed, so the password is stored trimmed.
    const QString typed = edtPW->text().trimmed();
    *ok = true;
    // An empty box yields an empty hash with *ok true. In edit mode that leaves the stored
    // password alone; in new mode validateInput refuses an empty box.
    if (typed.isEmpty())
        return QString();
    const QString hash = HashPassword(typed);
    // An empty hash counts as a failure: the user is told, *ok becomes false, and both save paths
    // return without writing.
    if (hash.isEmpty()) {
        ShowInfo(QStringLiteral("비밀번호를 암호화하지 못했습니다."));
        *ok = false;
    }
    return hash;
}

void TFEmployee::saveNew()
{
    bool hashed = false;
    employeesql::Employee e = editedEmployee();
    e.passwordHash = passwordHash(&hashed);
    if (!hashed)
        return;
    // The role combo is disabled and reset to index 1 by newModeKeepingInput, so a new account
    // gets "20".
    e.role = roleFromCombo();
    e.busi = BusiCodeOf(cb_busi_cd);
    // Never insert an account without a number, also when the number box was skipped.
    if (edtEmp_no->text().trimmed().isEmpty())
        edtEmp_no->setText(nextEmpNo());
    // shown is the number the user saw. The inner allocator tries it first, and it is compared
    // with the saved number at the end.
    const QString shown = edtEmp_no->text();
    const LoginScope sc = scope();
    const NumberSpec empSpec = employeesql::empNoSpec(sc, todayDigits());

    // Two numbers in one row: the running number outside, the employee number inside; a
    // clash on either moves that one past the number another workstation took.
    QString empNo;
    bool empMoved = false;
    QString empError;
    NumberAllocator seqNumbers(*m_dm);
    NumberAllocator empNumbers(*m_dm);
    // The outer allocator tries running numbers from nextSeqNo. For each one, the inner allocator
    // tries employee numbers from shown, and only an insert with both numbers succeeds. An inner
    // failure fails that outer attempt. empMoved gathers moves over all attempts, and empNo holds
    // the number of the last inner run, which is the saved one on success.
    const NumberAllocator::Result seq = seqNumbers.allocate(
        employeesql::seqSpec(sc),
        [&](const QString& seqNo) {
            const NumberAllocator::Result r = empNumbers.allocate(
                empSpec,
                [&](const QString& no) {
                    return m_dm->ExecSQL_Query(employeesql::insert(sc, seqNo, no, e));
                },
                shown);
            empMoved = empMoved || r.moved;
            empNo = r.number;
            // The numbers of the day used up is said as such, not as the last clash.
            empError = !r.ok && r.error == NumberAllocator::exhaustedMessage(empSpec) ? r.error
                                                                                      : QString();
            return r.ok;
        },
        nextSeqNo());
    if (!seq.ok) {
        // A failed insert is first blamed on the ID if it is now taken. Otherwise the message
        // prefers the inner exhaustion message, then the outer error, then a generic text.
        if (idTaken(edtID->text())) {
            ShowInfo(QStringLiteral("이미 사용중인 ID입니다."));
            edtID->setFocus();
        } else {
            const QString why = empError.isEmpty() ? seq.error : empError;
            ShowInfo(why.isEmpty() ? QStringLiteral("저장하지 못했습니다.") : why);
        }
        return;
    }
    // When the number the user saw was taken elsewhere, the message names both it and the number
    // actually saved.
    if (empMoved)
        ShowInfo(QStringLiteral("사원번호 \"") + shown +
                 QStringLiteral("\"은(는) 다른 곳에서 먼저 사용되어 \"") + empNo +
                 QStringLiteral("\"(으)로 저장했습니다."));
    afterSave(empNo);
}

void TFEmployee::saveEdit()
{
    // The number box is disabled in edit mode, so this is the loaded row's key.
    const QString empNo = edtEmp_no->text();
    bool hashed = false;
    employeesql::Employee e = editedEmployee();
    e.passwordHash = passwordHash(&hashed);
    if (!hashed)
        return;
    e.role = m_loadedRole;
    // A business deleted since the employee was stored is in no item of the combo: the
    // stored code stays rather than being emptied.
    e.busi = cb_busi_cd->currentIndex() < 0 ? m_loadedBusi : BusiCodeOf(cb_busi_cd);
    if (!m_dm->ExecSQL_Query(employeesql::update(scope(), empNo, e))) {
        const QString why = m_dm->lastError();
        ShowInfo(why.isEmpty() ? QStringLiteral("저장하지 못했습니다.") : why);
        return;
    }
    // An update that touches no row can still succeed; the scoped count is what detects an
    // employee deleted elsewhere.
    if (!confirmRowExists(employeesql::count(scope(), empNo)))
        return;
    afterSave(empNo);
}

// ------------------------------------------------------------------ delete

bool TFEmployee::deleteCurrentRow()
{
    // The row is deleted by its sign-in ID, not its employee number, within the login scope.
    return m_dm->ExecSQL_Query(
        employeesql::remove(scope(), DBGrid1->currentValue(QStringLiteral("emp_id")).toString()));
}

void TFEmployee::BitBtnDeleteClick()
{
    if (DBGrid1->isEmpty())
        return;
    if (!canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    // An account whose role code is "10" is refused before any confirmation is asked.
    if (DBGrid1->currentValue(QStringLiteral("admin_cd")).toString() == QLatin1String("10")) {
        ShowInfo(QStringLiteral("관리자는 삭제할 수 없습니다."));
        return;
    }
    const QString name = DBGrid1->currentValue(QStringLiteral("emp_nm")).toString();
    if (!AskYesNo(u'"' + name + u'"' + QStringLiteral(" 의 사원을 ") +
                  QStringLiteral("삭제 하시겠습니까?")))
        return;
    if (!deleteCurrentRow()) {
        const QString why = m_dm->lastError();
        ShowInfo(why.isEmpty() ? QStringLiteral("삭제하지 못했습니다.") : why);
        // After a failed delete the current number is noted and the reload returns to it, since
        // the list may have changed in the meantime.
        const QString current = DBGrid1->currentValue(QStringLiteral("emp_no")).toString();
        reloadList();
        locateOrFirst(QStringLiteral("emp_no"), current);
        return;
    }
    // The cursor moves one row up before noting, so the noted number belongs to a row that
    // survives the delete; locateOrFirst is given that number after the reload.
    DBGrid1->movePrior();
    const QString noted = DBGrid1->currentValue(QStringLiteral("emp_no")).toString();
    reloadList();
    locateOrFirst(QStringLiteral("emp_no"), noted);
}
