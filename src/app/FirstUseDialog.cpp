/*
 * Builds the form that collects a new SQLite file's organisation, first business and
 * administrator, and checks it when the create button is pressed; only a form that passes every
 * check closes the dialog as accepted. The caller then reads organisation() and passes it to
 * createDatabase, which makes the file and stores the administrator's id for the next sign-in. The
 * dialog itself writes nothing.
 */
#include "app/FirstUseDialog.h"

#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "data/PasswordHash.h"
#include "ui/BoxWidth.h"

#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

TFFirstUse::TFFirstUse(const QString& file, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FFirstUse"));
    setWindowTitle(QStringLiteral("새 데이터베이스 만들기"));
    // Each box gets an object name, so it can be found by that name.
    auto edit = [this](const char* name, const QString& text = QString()) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edtOrgName = edit("edtOrgName");
    // The year box starts at the current year and takes at most four characters, the length the
    // check below demands.
    edtYear = edit("edtYear", QString::number(QDate::currentDate().year()));
    edtYear->setMaxLength(4);
    edtBusiCd = edit("edtBusiCd", QStringLiteral("10"));
    edtBusiCd->setMaxLength(3);
    edtBusiNm = edit("edtBusiNm", QStringLiteral("일반사업"));
    edtAdminName = edit("edtAdminName", QStringLiteral("관리자"));
    edtAdminId = edit("edtAdminId");
    edtAdminPw = edit("edtAdminPw");
    edtAdminPw->setEchoMode(QLineEdit::Password);
    // Both password boxes are cut at PasswordMaxLength, so the typed and the confirming text are
    // limited alike.
    edtAdminPw->setMaxLength(PasswordMaxLength);
    edtAdminPw2 = edit("edtAdminPw2");
    edtAdminPw2->setEchoMode(QLineEdit::Password);
    edtAdminPw2->setMaxLength(PasswordMaxLength);
    // Names are stored as typed, so each box holds no more than its column.
    boxwidth::fit(edtOrgName, QStringLiteral("t_my_office"), QStringLiteral("comp_nm"),
                  QStringLiteral("기관명"));
    boxwidth::fit(edtBusiNm, QStringLiteral("t_busi_code"), QStringLiteral("busi_nm"),
                  QStringLiteral("사업명"));
    boxwidth::fit(edtAdminName, QStringLiteral("t_employee"), QStringLiteral("emp_nm"),
                  QStringLiteral("관리자 이름"));
    boxwidth::fit(edtAdminId, QStringLiteral("t_employee"), QStringLiteral("emp_id"),
                  QStringLiteral("관리자 ID"));
    BitBtnOK = new QPushButton(QStringLiteral("만들기"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    BitBtnCancel = new QPushButton(QStringLiteral("취소"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));

    auto* note = new QLabel(QStringLiteral("데이터베이스 파일: ") + file, this);
    note->setWordWrap(true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("기관명"), edtOrgName);
    form->addRow(QStringLiteral("결산년도"), edtYear);
    form->addRow(QStringLiteral("사업코드"), edtBusiCd);
    form->addRow(QStringLiteral("사업명"), edtBusiNm);
    form->addRow(QStringLiteral("관리자 이름"), edtAdminName);
    form->addRow(QStringLiteral("관리자 ID"), edtAdminId);
    form->addRow(QStringLiteral("비밀번호"), edtAdminPw);
    form->addRow(QStringLiteral("비밀번호 확인"), edtAdminPw2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(380);
    // Accepts only when every check passes; otherwise checkFields has already shown its message
    // and the dialog stays open.
    connect(BitBtnOK, &QPushButton::clicked, this, [this] {
        if (checkFields())
            accept();
    });
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    (new EnterMovesFocus(this))
        ->watchAll(edtOrgName, edtYear, edtBusiCd, edtBusiNm, edtAdminName, edtAdminId, edtAdminPw,
                   edtAdminPw2);
}

Setup::Organisation TFFirstUse::organisation() const
{
    Setup::Organisation org;
    // Names and the ID as the boxes show them: the checks refuse what they would not take.
    org.compNm = edtOrgName->text();
    // The year and the code are trimmed, so surrounding spaces do not count against their length
    // checks.
    org.accYear = edtYear->text().trimmed();
    org.busiCd = edtBusiCd->text().trimmed();
    org.busiNm = edtBusiNm->text();
    org.adminName = edtAdminName->text();
    org.adminId = edtAdminId->text();
    // The password is trimmed, so one made only of spaces comes out empty and fails the check
    // below.
    org.adminPw = edtAdminPw->text().trimmed();
    return org;
}

bool TFFirstUse::checkFields()
{
    const Setup::Organisation org = organisation();
    // Six to twenty letters or digits and nothing else: "admin1" passes, "admin" and "adm-in1" do
    // not.
    static const QRegularExpression idPattern(QStringLiteral("^[A-Za-z0-9]{6,20}$"));
    // Two or three digits: "10" and "105" pass, "5" and "1a" do not.
    static const QRegularExpression codePattern(QStringLiteral("^[0-9]{2,3}$"));
    struct Check
    {
        bool failed;
        const char* message;
        QLineEdit* box;
    };
    // Checked in this order and only the first failure is reported, so a form with several errors
    // is put right one field at a time.
    const Check checks[] = {
        {org.compNm.trimmed().isEmpty(), "기관명을 입력하세요.", edtOrgName},
        {org.accYear.size() != 4 || DigitsOnly(org.accYear) != org.accYear,
         "결산년도를 4자리로 입력하세요.", edtYear},
        {!codePattern.match(org.busiCd).hasMatch(), "사업코드는 숫자 2~3자리로 입력하세요.",
         edtBusiCd},
        {org.busiNm.trimmed().isEmpty(), "사업명을 입력하세요.", edtBusiNm},
        {org.adminName.trimmed().isEmpty(), "관리자 이름을 입력하세요.", edtAdminName},
        {!idPattern.match(org.adminId).hasMatch(), "ID는 영문또는 숫자 6자리 이상으로 입력하세요.",
         edtAdminId},
        {org.adminPw.isEmpty(), "\"비밀번호\"를 입력하세요.", edtAdminPw},
        {edtAdminPw->text() != edtAdminPw2->text(), "비밀번호가 일치하지않습니다.", edtAdminPw2},
    };
    for (const Check& c : checks) {
        if (c.failed) {
            ShowInfo(QString::fromUtf8(c.message));
            c.box->setFocus();
            return false;
        }
    }
    return true;
}

bool TFFirstUse::createDatabase(const QString& file, Setup::Organisation org)
{
    QString error;
    // The organisation goes in by pointer, together with an error text filled on failure that is
    // shown under the general message.
    if (!Setup::createSqliteDatabase(file, &org, &error)) {
        ShowInfo(QStringLiteral("데이터베이스를 만들지 못했습니다.\n") + error);
        return false;
    }
    // The sign-in dialog then shows this organisation and its administrator's id.
    QString refused;
    // Both ini writes fill the same refused text; the second is skipped once the first fails, and
    // a failure only shows a message: the file stays made and true is still returned.
    if (!IniWrite(QStringLiteral("company"), QStringLiteral("user"), org.adminId, &refused) ||
        !IniWrite(QStringLiteral("login"), QStringLiteral("user"), org.adminId, &refused))
        ShowInfo(refused);
    ShowInfo(QStringLiteral("데이터베이스를 만들었습니다."));
    return true;
}
