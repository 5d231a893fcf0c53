/*
 * Builds a modal dialog that switches the organisation's fiscal year and its current business. The
 * dialog shows the stored year read-only, offers a range of years around the current one, and
 * preselects the login's business. OK checks write permission and asks for confirmation, then runs
 * the switch statement. Only when that statement succeeds does it update the login's year and
 * business in memory, set gSaveOk and refresh the main caption. Callers go through
 * ExecuteAccYearChange, which calls a replaceable hook whose default, RunAccYearChange, parents
 * the dialog to a visible main window.
 */
#include "codes/AccYearChange.h"

#include "codes/CodeListScreen.h"
#include "codes/MyOffice.h"
#include "codes/sql/OfficeSql.h"
#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "common/UiHooks.h"
#include "ui/BusiCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

TFAcc_year_change::TFAcc_year_change(const QString& storedYear, TFDM* dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_dm(dm)
{
    setObjectName(QStringLiteral("FAcc_year_change"));
    setWindowTitle(QStringLiteral("결산년도 변경"));

    edtYear = new QLineEdit(storedYear, this);
    edtYear->setObjectName(QStringLiteral("edtYear"));
    edtYear->setReadOnly(true);
    edtYear->setFocusPolicy(Qt::NoFocus);
    edtYear->setStyleSheet(QStringLiteral("background-color: rgb(255, 251, 240);"));

    cb_year = new QComboBox(this);
    cb_year->setObjectName(QStringLiteral("cb_year"));
    const int year = QDate::currentDate().year();
    // For a current year Y the items run from Y+1 down to Y-4, six in all; index 1 selects Y.
    for (int y = year + 1; y >= year - 4; --y)
        cb_year->addItem(QString::number(y));
    cb_year->setCurrentIndex(1);

    cb_busi_cd = new QComboBox(this);
    cb_busi_cd->setObjectName(QStringLiteral("cb_busi_cd"));
    cb_busi_cd->setMinimumWidth(220);
    SetBusiCdToComboBox(*m_dm, cb_busi_cd);
    // Preselects the business stored in the login.
    SelectBusiItem(cb_busi_cd, m_dm->login().gBusi_cd);

    BitBtnOk = new QPushButton(QStringLiteral("OK"), this);
    BitBtnOk->setObjectName(QStringLiteral("BitBtnOk"));
    BitBtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtnCancel->setObjectName(QStringLiteral("BitBtnCancel"));
    BitBtnOk->setAutoDefault(false);
    BitBtnCancel->setAutoDefault(false);
    connect(BitBtnOk, &QPushButton::clicked, this, &TFAcc_year_change::BitBtnOkClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &TFAcc_year_change::BitBtnCancelClick);

    auto* grid = new QGridLayout;
    auto caption = [&](const QString& text, int row) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, row, 0);
    };
    caption(QStringLiteral("현재"), 0);
    grid->addWidget(edtYear, 0, 1);
    caption(QStringLiteral("변경"), 1);
    grid->addWidget(cb_year, 1, 1);
    caption(QStringLiteral("사업명 "), 2);
    grid->addWidget(cb_busi_cd, 2, 1);
    grid->setColumnStretch(1, 1);

    // The switch is stored in the organisation's settings, which the view-only role never
    // writes.
    lblViewOnly = new QLabel(codes::viewOnlyCaption(), this);
    lblViewOnly->setObjectName(QStringLiteral("lblViewOnly"));
    lblViewOnly->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    // In view-only mode the warning is shown and OK is disabled; BitBtnOkClick checks canWrite
    // again anyway.
    lblViewOnly->setVisible(!m_dm->canWrite());
    BitBtnOk->setEnabled(m_dm->canWrite());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblViewOnly);
    buttons->addStretch();
    buttons->addWidget(BitBtnOk);
    buttons->addWidget(BitBtnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);

    (new EnterMovesFocus(this))->watchAll(cb_year, cb_busi_cd);
    setTabOrder(cb_year, cb_busi_cd);
    setTabOrder(cb_busi_cd, BitBtnOk);
    setTabOrder(BitBtnOk, BitBtnCancel);
    cb_year->setFocus();
}

void TFAcc_year_change::BitBtnOkClick()
{
    if (!m_dm->canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    const QString newYear = cb_year->currentText();
    // The confirmation shows the second ')'-separated token of the business text, while the stored
    // value comes from BusiCodeOf.
    const QString busiName = GetToken(2, u')', cb_busi_cd->currentText());
    const QString question = u'"' + edtYear->text() + QStringLiteral("년 > ") + newYear +
                             QStringLiteral("년") + u'"' + u'\n' + QStringLiteral("사엽명: ") +
                             busiName + u'\n' +
                             QStringLiteral("회계년도/사업명을 변경하시겠습니까?");
    if (!AskYesNo(question))
        return;
    const QString busi = BusiCodeOf(cb_busi_cd);
    LoginContext& login = m_dm->login();
    // The statement runs before the login is touched, so a failure leaves the in-memory year and
    // business as they were.
    if (!m_dm->ExecSQL_Query(officesql::switchYear(LoginScope::of(login), newYear, busi))) {
        // Nothing changed: say why and let the user try again or cancel.
        ShowInfo(m_dm->lastError());
        return;
    }
    login.gAcc_year = newYear;
    login.gBusi_cd = busi;
    // RunAccYearChange reads gSaveOk after exec() returns to report that a change was stored.
    gSaveOk = true;
    uiHooks().refreshMainCaption();
    accept();
}

void TFAcc_year_change::BitBtnCancelClick()
{
    reject();
}

// ------------------------------------------------------------------ entry

bool RunAccYearChange(const QString& storedYear, TFDM* dm)
{
    QWidget* parent = nullptr;
    // The last visible main window found becomes the parent; with none, the dialog has no parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            parent = w;
    TFAcc_year_change dialog(storedYear, dm, parent);
    dialog.exec();
    return dialog.gSaveOk;
}

AccYearChangeFn& accYearChangeHook()
{
    // The hook is initialised once to RunAccYearChange, and assignments through the returned
    // reference replace it for every later call.
    static AccYearChangeFn hook = RunAccYearChange;
    return hook;
}

void ResetAccYearChangeHook()
{
    // Puts the default runner back after the hook was replaced.
    accYearChangeHook() = RunAccYearChange;
}

bool ExecuteAccYearChange(const QString& storedYear, TFDM* dm)
{
    return accYearChangeHook()(storedYear, dm);
}
