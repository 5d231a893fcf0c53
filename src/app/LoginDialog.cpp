/*
 * Runs the sign-in: run() opens the dialog modally with the organisation's name shown, and OK or
 * Enter in the password box calls BitBtnOKClick. That handler refuses an id with too many recorded
 * failures, looks the account up, verifies the password and records the attempt, and only after
 * the record is stored copies the account into the shared login context and sets gCheck. run()
 * returns gCheck, so every exit that does not reach the end leaves it false. done() stores the
 * typed id on every close.
 */
#include "app/LoginDialog.h"

#include "app/sql/AccountSql.h"
#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "data/PasswordHash.h"
#include "data/TFDM.h"
#include "ui/BoxWidth.h"

#include <QApplication>
#include <QDateTime>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFIdLogIn::TFIdLogIn(TFDM* dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      m_dm(dm)
{
    setObjectName(QStringLiteral("FIdLogIn"));
    setWindowTitle(QStringLiteral("Input ID, Password"));
    lblCompany = new QLabel(this);
    lblCompany->setObjectName(QStringLiteral("lblCompany"));
    lblCompany->setAlignment(Qt::AlignCenter);
    QFont big = lblCompany->font();
    big.setPixelSize(16);
    big.setBold(true);
    lblCompany->setFont(big);
    edtID = new QLineEdit(this);
    edtID->setObjectName(QStringLiteral("edtID"));
    edtPass = new QLineEdit(this);
    edtPass->setObjectName(QStringLiteral("edtPass"));
    edtPass->setEchoMode(QLineEdit::Password);
    boxwidth::fit(edtID, QStringLiteral("t_employee"), QStringLiteral("emp_id"),
                  QStringLiteral("ID"));
    boxwidth::guard(edtPass, PasswordMaxLength, QStringLiteral("Password"));
    BitBtnOK = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    // Neither button is a default, so Enter presses none; the EnterMovesFocus watchers below
    // decide what Enter does in each box.
    BitBtnOK->setAutoDefault(false);
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnCancel->setAutoDefault(false);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ID"), edtID);
    form->addRow(QStringLiteral("Password"), edtPass);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtnOK);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblCompany);
    layout->addSpacing(8);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setFixedSize(340, 170);

    auto* enter = new EnterMovesFocus(this);
    enter->watch(edtID, [this] { edtPass->setFocus(); });
    // Enter in the password box signs in as if OK were clicked.
    enter->watch(edtPass, [this] { BitBtnOKClick(); });
    connect(BitBtnOK, &QPushButton::clicked, this, &TFIdLogIn::BitBtnOKClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The id saved at the last close is filled in, so a returning user only types the password.
    edtID->setText(IniRead(QStringLiteral("login"), QStringLiteral("user")));
}

bool TFIdLogIn::run(TFDM* dm, const QString& orgName)
{
    TFIdLogIn dialog(dm, QApplication::activeWindow());
    dialog.lblCompany->setText(orgName);
    // Cleared before exec, so only a completed sign-in turns it true.
    dialog.gCheck = false;
    // With an id already filled in, the cursor starts in the password box.
    if (!dialog.edtID->text().isEmpty())
        dialog.edtPass->setFocus();
    dialog.exec();
    return dialog.gCheck;
}

void TFIdLogIn::done(int result)
{
    QString error;
    // Runs on accept and reject alike, so even an id that failed is offered next time; a failed
    // write only shows its reason and the dialog still closes.
    if (!IniWrite(QStringLiteral("login"), QStringLiteral("user"), edtID->text(), &error))
        ShowInfo(error);
    QDialog::done(result);
}

bool TFIdLogIn::recordAttempt(const QString& org, const QString& id, bool success)
{
    // Any account, a view-only one too, keeps its own sign-in history.
    TFDM::OwnAccountWrite own(*m_dm);
    return m_dm->ExecSQL_Query(
        AccountSql::recordAttempt(org, id, success, QDateTime::currentDateTime()));
}

void TFIdLogIn::BitBtnOKClick()
{
    const QString id = edtID->text();
    LoginContext& login = m_dm->login();

    // An inactive query ends the handler with the dialog still open and nothing changed.
    QSqlQuery& failures = m_dm->Open_QueryTmp(AccountSql::failedAttempts(id));
    if (!failures.isActive())
        return;
    // No row counts as no failures.
    const int count = failures.next() ? failures.value(0).toInt() : 0;
    // Checked before the account is looked up: with four failures recorded, the next try ends the
    // dialog without the password being read.
    if (count >= 4) {
        gCheck = false;
        ShowInfo(QStringLiteral("비빌번호 오류 3회를 초과하였습니다."));
        reject();
        return;
    }

    QSqlQuery& user = m_dm->Open_Query(AccountSql::signInAccount(id));
    if (!user.isActive())
        return;
    // An unknown id leaves the dialog open with the focus back on the id box, and no attempt is
    // recorded for it.
    if (!user.next()) {
        ShowInfo(QStringLiteral("등록된 사용자가 아닙니다."));
        edtID->setFocus();
        return;
    }
    // Columns by position: two of them are named busi_cd, and the first (the
    // organisation's current business) is the one that counts.
    // The row is copied out before any write runs.
    LoginContext signedIn;
    signedIn.gComp_no = user.value(0).toString();
    signedIn.gComp_nm = user.value(1).toString();
    signedIn.gAcc_year = user.value(2).toString();
    signedIn.gBusi_cd = user.value(3).toString();
    signedIn.gEmp_nm = user.value(4).toString();
    signedIn.gEmp_id = user.value(5).toString();
    signedIn.gAdmin_cd = user.value(8).toString();
    signedIn.gZr_comp_cd = user.value(11).toString();
    signedIn.gZr_conn_cd = user.value(12).toString();
    const QString& org = signedIn.gComp_no;
    // The stored password is column 6; VerifyPassword also reports through wasPlain whether it was
    // kept as plain text.
    const QString stored = user.value(6).toString();
    bool wasPlain = false;
    if (!VerifyPassword(stored, edtPass->text().trimmed(), &wasPlain)) {
        // A failure that cannot be counted would let the lock be walked around: refuse.
        if (!recordAttempt(login.gComp_no, id, false)) {
            refuse(QStringLiteral("로그인 기록을 저장하지 못해 로그인할 수 없습니다.\n") +
                   m_dm->lastError());
            return;
        }
        // The failure is now counted; the password box is cleared for another try.
        ShowInfo(QStringLiteral("비밀번호가 다릅니다."));
        edtPass->clear();
        edtPass->setFocus();
        return;
    }

    // The success and the reset of the failure count are stored before anyone is signed
    // in; if they cannot be, the user is told why the program ends.
    TFDM::OwnAccountWrite own(*m_dm);
    if (!recordAttempt(org, id, true) ||
        !m_dm->ExecSQL_Query(AccountSql::markAttemptsSucceeded(id))) {
        refuse(QStringLiteral("로그인 기록을 저장하지 못했습니다.\n") + m_dm->lastError());
        return;
    }
    if (wasPlain) {
        // An account from before hashing: keep its password, stored as a hash from now on.
        const QString hash = HashPassword(edtPass->text().trimmed());
        // The hash is written only when HashPassword returns one, and the write's result is not
        // checked, so the sign-in goes on either way.
        if (!hash.isEmpty())
            m_dm->ExecSQL_Query(AccountSql::storePassword(hash, signedIn.gEmp_id, org));
    }

    // The shared context is replaced only here, so every earlier return leaves the previous one
    // untouched.
    login = signedIn;
    gCheck = true;
    accept();
}

// Clears gCheck before closing, so run() reports no sign-in.
void TFIdLogIn::refuse(const QString& message)
{
    gCheck = false;
    ShowInfo(message);
    reject();
}
