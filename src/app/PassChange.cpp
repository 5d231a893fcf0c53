/*
 * The password-change dialog: three masked boxes for the current password, the new one and its
 * repetition, and a save button whose click runs the whole check-and-store sequence. The click
 * asks for confirmation and refuses a blank new password. It then reads the stored value for the
 * signed-in employee id, verifies the current password against it, compares the two new entries,
 * and stores a hash of the trimmed new password. Each failure shows a message and returns with the
 * dialog still open; only a successful write accepts it.
 */
#include "app/PassChange.h"

#include "app/sql/AccountSql.h"
#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "data/PasswordHash.h"
#include "data/TFDM.h"
#include "ui/BoxWidth.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFPassChan::TFPassChan(TFDM* dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                          Qt::WindowTitleHint),
      m_dm(dm)
{
    setObjectName(QStringLiteral("FPassChan"));
    setWindowTitle(QStringLiteral("비밀변호변경"));
    auto makeBox = [this](const char* name, const QString& caption) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEchoMode(QLineEdit::Password);
        // The sign-in box's limit, not 6: a longer password could otherwise never be changed
        boxwidth::guard(box, PasswordMaxLength, caption);
        return box;
    };
    p1 = makeBox("p1", QStringLiteral("현재비밀번호"));
    p2 = makeBox("p2", QStringLiteral("변경번호"));
    p3 = makeBox("p3", QStringLiteral("변경번호확인"));
    BitBtnSave = new QPushButton(QStringLiteral("저장"), this);
    BitBtnSave->setObjectName(QStringLiteral("BitBtnSave"));
    // Not auto-default, so Enter in a box moves the focus through EnterMovesFocus instead of
    // pressing Save.
    BitBtnSave->setAutoDefault(false);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("현재비밀번호"), p1);
    form->addRow(QStringLiteral("변 경  번 호"), p2);
    form->addRow(QStringLiteral("변경번호확인"), p3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(BitBtnSave, 0, Qt::AlignRight);
    setFixedSize(300, 160);
    connect(BitBtnSave, &QPushButton::clicked, this, &TFPassChan::BitBtnSaveClick);
    (new EnterMovesFocus(this))->watchAll(p1, p2, p3);
}

void TFPassChan::BitBtnSaveClick()
{
    if (!AskYesNo(QStringLiteral("비밀번호를 변경하시겠습니까?")))
        return;
    // Only the new password is checked for blanks here; a box holding nothing but spaces is
    // refused too, since it would hash an empty password after trimming.
    if (p2->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("\"비밀번호\"를 입력하세요."));
        return;
    }
    const QString id = m_dm->login().gEmp_id;
    QSqlQuery& q = m_dm->Open_Query(AccountSql::storedPassword(id));
    // A query that did not run ends the click without a message from here and with the boxes left
    // as typed.
    if (!q.isActive())
        return;
    // When no row exists for the id, the stored value is empty and goes to VerifyPassword like any
    // other.
    const QString stored = q.next() ? q.value(0).toString() : QString();
    if (!VerifyPassword(stored, p1->text())) {
        ShowInfo(QStringLiteral("현재비밀번호가 다릅니다."));
        p1->clear();
        p2->clear();
        p3->clear();
        p1->setFocus();
        return;
    }
    // The two new entries are compared untrimmed, so "abc" and "abc " count as different even
    // though both would be stored as "abc".
    if (p2->text() != p3->text()) {
        ShowInfo(QStringLiteral("비밀번호가 일치하지않습니다."));
        p2->clear();
        p3->clear();
        p2->setFocus();
        return;
    }
    // Sign-in trims what is typed, so a password kept with blanks around it could never
    // be matched again.
    const QString hash = HashPassword(p2->text().trimmed());
    // A view-only account may still change its own password.
    TFDM::OwnAccountWrite own(*m_dm);
    // An empty hash is treated like a failed write; the message carries the data module's last
    // error.
    if (hash.isEmpty() || !m_dm->ExecSQL_Query(AccountSql::storePassword(hash, id))) {
        ShowInfo(QStringLiteral("비밀번호를 변경하지 못했습니다.\n") + m_dm->lastError());
        return;
    }
    ShowInfo(QStringLiteral("변경하였습니다."));
    // The dialog closes as accepted only after the write succeeded.
    accept();
}
