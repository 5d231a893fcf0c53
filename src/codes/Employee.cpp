#include "codes/Employee.h"

#include "codes/MyOffice.h"
#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"
#include "data/PasswordHash.h"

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

// A fresh number may still be taken by another workstation between reading and writing.
constexpr int kNumberAttempts = 5;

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
    edtAddr2->setMaxLength(100);
    grid->addWidget(edtAddr2, 2, 4, 1, 2);
    edtEmail = addLineEdit(QStringLiteral("edtEmail"), QStringLiteral("e-mail"), 3, 0, 30);
    edtID = addLineEdit(QStringLiteral("edtID"), QStringLiteral("ID"), 3, 2, 20);
    edtPW = addLineEdit(QStringLiteral("edtPW"), QStringLiteral("PassWord"), 3, 4);
    edtPW->setEchoMode(QLineEdit::Password);

    addCaption(QStringLiteral("권한구분"), 4, 0);
    Cb_adm_cd = new QComboBox(this);
    Cb_adm_cd->setObjectName(QStringLiteral("Cb_adm_cd"));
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

    gb = addHiddenLabel(QStringLiteral("gb"), QStringLiteral("1"));

    // Below the list: close, cancel, add, delete; the count reads "n 명".
    LblCnt->setObjectName(QStringLiteral("LblCount"));
    BitBtnAdd =
        new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("추가"), this);
    BitBtnAdd->setObjectName(QStringLiteral("BitBtnAdd"));
    BitBtnAdd->setMinimumWidth(76);
    entryButtons()->removeWidget(BitBtnCancel);
    BitBtnCancel->setParent(this);
    bottomBar()->removeWidget(BitBtnDelete);
    bottomBar()->removeWidget(BitBtnClose);
    for (QPushButton* b : {BitBtnClose, BitBtnCancel, BitBtnAdd, BitBtnDelete})
        bottomBar()->addWidget(b);
    connect(BitBtnAdd, &QPushButton::clicked, this, &TFEmployee::BitBtnAddClick);

    PopupMenu1->removeAction(N1);
    N_hr = PopupMenu1->addAction(QStringLiteral("인사정보 등록 관리"));
    N_hr->setObjectName(QStringLiteral("N_hr"));
    N_hr->setEnabled(false);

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
    attachEnterKey(order.mid(0, 17));
    resize(900, 600);
}

QWidget* TFEmployee::firstFocus() const
{
    return edtEmp_no;
}

// ------------------------------------------------------------------ list

SqlStatement TFEmployee::listStatement() const
{
    return {QStringLiteral(" select *,  case when admin_cd = '10' then '관리자' "
                           "     when admin_cd = '20' then '운영자'      else '조회자' "
                           " end admin_nm  from t_employee  where gb_comp_no = ? "
                           " order by emp_no "),
            {m_dm->login().gComp_no}};
}

void TFEmployee::reloadEmployees()
{
    reloadList();
    LblCnt->setText(QString::number(DBGrid1->rowCount()) + QStringLiteral(" 명"));
}

void TFEmployee::FormShow()
{
    cb_busi_cd->clear();
    cb_busi_cd->addItems(m_dm->BusiCodeToComboBox().split(u'\r', Qt::SkipEmptyParts));
    clearEditors();
    reloadEmployees();
    edtEmp_no->setFocus();
}

// ------------------------------------------------------------------ modes and editors

void TFEmployee::clearEditors()
{
    gb->setText(QStringLiteral("1"));
    setEditMode(false);
    m_loadedRole.clear();
    edtEmp_no->setEnabled(true);
    edtID->setEnabled(true);
    for (QLineEdit* e : {edtEmp_no, edtEmp_name, edtPer_no, edtPhone, edtMp, edtZipNo, edtAddr1,
                         edtAddr2, edtEmail, edtID, edtPW, edtEnt_date, edtRet_date, edtDesc})
        e->clear();
    Cb_adm_cd->setEnabled(false);
    Cb_adm_cd->setCurrentIndex(1);
    cb_use_yn->setCurrentIndex(0);
    if (cb_busi_cd->count() > 0)
        cb_busi_cd->setCurrentIndex(0);
    BitBtnAdd->setEnabled(true);
    BitBtnDelete->setEnabled(true);
}

void TFEmployee::loadRow()
{
    auto value = [this](const char* field) {
        return DBGrid1->currentValue(QString::fromUtf8(field)).toString();
    };
    gb->setText(QStringLiteral("2"));
    setEditMode(true);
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
    if (m_loadedRole == QLatin1String("10"))
        Cb_adm_cd->setCurrentIndex(0);
    else if (m_loadedRole == QLatin1String("20"))
        Cb_adm_cd->setCurrentIndex(1);
    else
        Cb_adm_cd->setCurrentIndex(2);
    SelectBusiItem(cb_busi_cd, value("busi_cd"));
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
    if (!isEditMode() && edtEmp_no->text().trimmed().isEmpty())
        edtEmp_no->setText(nextEmpNo());
}

// ------------------------------------------------------------------ numbering

QString TFEmployee::nextEmpNo() const
{
    const QString today = todayDigits();
    const QString max =
        lookupValue({QStringLiteral(" select max(emp_no) as emp_no  from t_employee "
                                    " where ent_date = ?  and gb_comp_no = ? "),
                     {today, m_dm->login().gComp_no}});
    if (max.size() >= 10)
        return today + IncZeroPad(2, 1, max.mid(8, 2));
    return today + QStringLiteral("01");
}

QString TFEmployee::nextSeqNo() const
{
    QSqlQuery& q = m_dm->Open_Query(
        QStringLiteral(" select max(seq_no) as seqno  from t_employee  where gb_comp_no = ? "),
        {m_dm->login().gComp_no});
    const QString max = q.isActive() && q.next() ? q.value(0).toString() : QString();
    if (max.trimmed().isEmpty())
        return QStringLiteral("00001");
    return IncZeroPad(5, 1, max);
}

bool TFEmployee::taken(const char* column, const QString& value, bool wholeDatabase) const
{
    const QString col = QString::fromUtf8(column);
    if (wholeDatabase)
        return NumStrToInt64(
                   lookupValue({QStringLiteral(" select count(*) from t_employee  where ") + col +
                                    QStringLiteral(" = ? "),
                                {value}})) > 0;
    return NumStrToInt64(lookupValue({QStringLiteral(" select count(*) from t_employee  where ") +
                                          col + QStringLiteral(" = ?  and gb_comp_no = ? "),
                                      {value, m_dm->login().gComp_no}})) > 0;
}

QString TFEmployee::roleFromCombo() const
{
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
    if (edtID->text().size() < 6) {
        ShowInfo(QStringLiteral("ID는 6자리이상 영문또는 숫자로 입력하세요"));
        edtID->setFocus();
        return false;
    }
    // A loaded account keeps its password when the box is left empty.
    if (!isEditMode() && edtPW->text().isEmpty()) {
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
    if (!isEditMode() && taken("emp_id", edtID->text(), true)) {
        ShowInfo(QStringLiteral("이미 사용중인 ID입니다."));
        edtID->setFocus();
        return false;
    }
    return true;
}

void TFEmployee::afterSave(const QString& empNo)
{
    reloadEmployees();
    DBGrid1->locate(QStringLiteral("emp_no"), empNo);
    clearEditors();
    edtEmp_no->setFocus();
}

void TFEmployee::saveNew()
{
    const QString org = m_dm->login().gComp_no;
    const QString hash = HashPassword(edtPW->text());
    if (hash.isEmpty()) {
        ShowInfo(QStringLiteral("비밀번호를 암호화하지 못했습니다."));
        return;
    }
    // Never insert an account without a number, also when the number box was skipped.
    if (edtEmp_no->text().trimmed().isEmpty())
        edtEmp_no->setText(nextEmpNo());
    const QString shown = edtEmp_no->text();
    QString empNo = shown;
    QString seq = nextSeqNo();
    bool saved = false;
    bool idTaken = false;
    for (int attempt = 0; attempt < kNumberAttempts && !saved; ++attempt) {
        saved = m_dm->ExecSQL_Query(
            QStringLiteral(
                " insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm,      per_no, "
                "phone_no, mp_no, zip_no, addr1, addr2,      email, emp_id, emp_pw, admin_cd, "
                "busi_cd, use_yn,      ent_date, ret_date, remarks)  values(?,         ?, "
                "        ?,         ?,         ?,         ?,         ?,         ?, "
                "        ?,         ?,         ?,         ?,         ?,         ?, "
                "        ?,         ?,         ?,         ?,         ?) "),
            {org, seq, empNo, edtEmp_name->text(), DigitsOnly(edtPer_no->text()), edtPhone->text(),
             edtMp->text(), edtZipNo->text(), edtAddr1->text(), edtAddr2->text(), edtEmail->text(),
             edtID->text(), hash, roleFromCombo(), BusiCodeOf(cb_busi_cd), cb_use_yn->currentText(),
             edtEnt_date->text(), edtRet_date->text(), edtDesc->text()});
        if (saved)
            break;
        if (taken("emp_id", edtID->text(), true)) {
            idTaken = true;
            break;
        }
        // Another workstation may have taken the running number or the employee number.
        bool moved = false;
        if (taken("seq_no", seq)) {
            const QString fresh = nextSeqNo();
            seq = NumStrToInt64(fresh) > NumStrToInt64(seq) ? fresh : IncZeroPad(5, 1, seq);
            moved = true;
        }
        if (taken("emp_no", empNo)) {
            const QString fresh = nextEmpNo();
            empNo = fresh > empNo && fresh.size() >= empNo.size()
                        ? fresh
                        : empNo.left(8) + IncZeroPad(2, 1, empNo.mid(8));
            moved = true;
        }
        if (!moved)
            break;
    }
    if (!saved) {
        const QString why = m_dm->lastError();
        if (idTaken) {
            ShowInfo(QStringLiteral("이미 사용중인 ID입니다."));
            edtID->setFocus();
        } else {
            ShowInfo(why.isEmpty() ? QStringLiteral("저장하지 못했습니다.") : why);
        }
        return;
    }
    if (empNo != shown)
        ShowInfo(QStringLiteral("사원번호 \"") + shown +
                 QStringLiteral("\"은(는) 다른 곳에서 먼저 사용되어 \"") + empNo +
                 QStringLiteral("\"(으)로 저장했습니다."));
    afterSave(empNo);
}

void TFEmployee::saveEdit()
{
    const QString org = m_dm->login().gComp_no;
    const QString empNo = edtEmp_no->text();
    QVariantList binds = {edtEmp_name->text(), DigitsOnly(edtPer_no->text()),
                          edtPhone->text(),    edtMp->text(),
                          edtZipNo->text(),    edtAddr1->text(),
                          edtAddr2->text(),    edtEmail->text(),
                          edtID->text()};
    QString passwordTerm;
    if (!edtPW->text().isEmpty()) {
        const QString hash = HashPassword(edtPW->text());
        if (hash.isEmpty()) {
            ShowInfo(QStringLiteral("비밀번호를 암호화하지 못했습니다."));
            return;
        }
        passwordTerm = QStringLiteral("         emp_pw=?, ");
        binds << hash;
    }
    binds << m_loadedRole << BusiCodeOf(cb_busi_cd) << cb_use_yn->currentText()
          << edtEnt_date->text() << edtRet_date->text() << edtDesc->text() << empNo << org;
    const SqlStatement update{
        QStringLiteral(" update t_employee set         emp_nm=?,         per_no=?, "
                       "        phone_no=?,         mp_no=?,         zip_no=?, "
                       "        addr1=?,         addr2=?,         email=?, "
                       "        emp_id=?, ") +
            passwordTerm +
            QStringLiteral("        admin_cd=?,         busi_cd=?,         use_yn=?, "
                           "        ent_date=?,         ret_date=?,         remarks=? "
                           " where emp_no=?  and gb_comp_no=? "),
        binds};
    if (!m_dm->ExecSQL_Query(update)) {
        const QString why = m_dm->lastError();
        ShowInfo(why.isEmpty() ? QStringLiteral("저장하지 못했습니다.") : why);
        return;
    }
    if (!confirmRowExists({QStringLiteral(" select count(*) from t_employee "
                                          " where emp_no = ?  and gb_comp_no = ? "),
                           {empNo, org}}))
        return;
    afterSave(empNo);
}

// ------------------------------------------------------------------ delete

bool TFEmployee::deleteCurrentRow()
{
    return m_dm->ExecSQL_Query(QStringLiteral(" delete from t_employee  where emp_id=? "),
                               {DBGrid1->currentValue(QStringLiteral("emp_id")).toString()});
}

void TFEmployee::BitBtnDeleteClick()
{
    if (DBGrid1->isEmpty())
        return;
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
        const QString current = DBGrid1->currentValue(QStringLiteral("emp_no")).toString();
        reloadEmployees();
        locateOrFirst(QStringLiteral("emp_no"), current);
        return;
    }
    DBGrid1->movePrior();
    const QString noted = DBGrid1->currentValue(QStringLiteral("emp_no")).toString();
    reloadEmployees();
    locateOrFirst(QStringLiteral("emp_no"), noted);
}
