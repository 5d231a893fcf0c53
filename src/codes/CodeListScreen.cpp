#include "codes/CodeListScreen.h"

#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// How many fresh codes a save tries before it gives up and shows the refusal.
constexpr int kCodeAttempts = 5;

} // namespace

using codes::makeButton;

QString codes::today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant codes::sortValue(const QString& typed)
{
    return QVariant(NumStrIntPart(typed).toLongLong());
}

QVariant codes::idValue(const QString& id)
{
    return QVariant(id.toLongLong());
}

GridColumn codes::centred(GridColumn c)
{
    c.alignment = Qt::AlignCenter;
    return c;
}

QPushButton* codes::makeButton(QWidget* parent, const QString& name, const QString& text,
                               QStyle::StandardPixmap icon)
{
    auto* b = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    b->setObjectName(name);
    b->setMinimumWidth(76);
    return b;
}

int codes::loadRows(TFDM* dm, DataGrid* grid, const SqlStatement& st)
{
    bool ok = false;
    QSqlQuery q = dm->runQuery(st.sql, st.binds, &ok);
    if (ok)
        grid->setRows(std::move(q));
    else
        grid->clearRows();
    return grid->rowCount();
}

void CloseScreen(QWidget* screen)
{
    // Inside the frame the sub-window owns the screen; closing it destroys both.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

CodeListScreen::CodeListScreen(TFDM* dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_enterKeys(new EnterMovesFocus(this))
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(6);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PanelEntry"));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Raised);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(8, 8, 8, 8);
    m_entryLayout = new QGridLayout;
    m_entryLayout->setHorizontalSpacing(6);
    m_entryLayout->setVerticalSpacing(5);
    panelLayout->addLayout(m_entryLayout);
    m_entryButtons = new QHBoxLayout;
    m_entryButtons->addStretch(1);
    BitBtnSave = makeButton(panel, QStringLiteral("BitBtnSave"), QStringLiteral("저장"),
                            QStyle::SP_DialogSaveButton);
    BitBtnCancel = makeButton(panel, QStringLiteral("BitBtnCancel"), QStringLiteral("취소"),
                              QStyle::SP_DialogCancelButton);
    m_entryButtons->addWidget(BitBtnSave);
    m_entryButtons->addWidget(BitBtnCancel);
    panelLayout->addLayout(m_entryButtons);
    root->addWidget(panel);

    DBGrid1 = new DataGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    root->addWidget(DBGrid1, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QStringLiteral("삭 제"));
    N1->setObjectName(QStringLiteral("N1"));

    m_bottomBar = new QHBoxLayout;
    auto* countCaption = new QLabel(QStringLiteral("건수 :"), this);
    LblCnt = new QLabel(QStringLiteral("0"), this);
    LblCnt->setObjectName(QStringLiteral("LblCnt"));
    LblCnt->setMinimumWidth(40);
    m_bottomBar->addWidget(countCaption);
    m_bottomBar->addWidget(LblCnt);
    m_bottomBar->addStretch(1);
    BitBtnDelete = makeButton(this, QStringLiteral("BitBtnDelete"), QStringLiteral("삭제"),
                              QStyle::SP_TrashIcon);
    BitBtnClose = makeButton(this, QStringLiteral("BitBtnClose"), QStringLiteral("종료"),
                             QStyle::SP_DialogCloseButton);
    m_bottomBar->addWidget(BitBtnDelete);
    m_bottomBar->addWidget(BitBtnClose);
    root->addLayout(m_bottomBar);

    connect(BitBtnSave, &QPushButton::clicked, this, &CodeListScreen::BitBtnSaveClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &CodeListScreen::BitBtnCancelClick);
    connect(BitBtnDelete, &QPushButton::clicked, this, &CodeListScreen::BitBtnDeleteClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &CodeListScreen::BitBtnCloseClick);
    connect(N1, &QAction::triggered, this, &CodeListScreen::N1Click);
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &CodeListScreen::DBGrid1DblClick);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos));
    });
}

CodeListScreen::~CodeListScreen() = default;

// ------------------------------------------------------------------ building blocks

void CodeListScreen::setRowFields(const QString& nameField, const QString& keyField)
{
    m_nameField = nameField;
    m_keyField = keyField;
}

void CodeListScreen::setNameCheck(QLineEdit* nameEdit, const QString& blankMessage)
{
    m_nameEdit = nameEdit;
    m_blankMessage = blankMessage;
}

QLabel* CodeListScreen::addCaption(const QString& caption, int row, int column)
{
    auto* label = new QLabel(caption, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_entryLayout->addWidget(label, row, column);
    return label;
}

QComboBox* CodeListScreen::addUseCombo(const QString& caption, int row, int column)
{
    addCaption(caption, row, column);
    auto* combo = new QComboBox(this);
    combo->setObjectName(QStringLiteral("cb_use_yn"));
    combo->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    combo->setCurrentIndex(0);
    m_entryLayout->addWidget(combo, row, column + 1, Qt::AlignLeft);
    return combo;
}

QLabel* CodeListScreen::addHiddenLabel(const QString& name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    label->hide();
    return label;
}

QLineEdit* CodeListScreen::addLineEdit(const QString& name, const QString& caption, int row,
                                       int column, int maxLength, int columnSpan)
{
    QLabel* label = addCaption(caption, row, column);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    label->setBuddy(edit);
    m_entryLayout->addWidget(edit, row, column + 1, 1, columnSpan);
    return edit;
}

void CodeListScreen::attachEnterKey(const QList<QWidget*>& widgets)
{
    for (QWidget* w : widgets)
        m_enterKeys->watch(w);
}

void CodeListScreen::onLeave(QWidget* widget, std::function<void()> handler)
{
    m_leaveHandlers.insert(widget, std::move(handler));
    widget->installEventFilter(this);
}

bool CodeListScreen::FormKeyPress(QKeyEvent* event)
{
    if (!EnterMovesFocus::isEnter(event))
        return false;
    focusNextChild();
    return true;
}

bool CodeListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A message box or a popup taking the focus is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const auto it = m_leaveHandlers.constFind(watched);
            if (it != m_leaveHandlers.constEnd())
                it.value()();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CodeListScreen::keyPressEvent(QKeyEvent* event)
{
    if (!FormKeyPress(event))
        QWidget::keyPressEvent(event);
}

void CodeListScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

QString CodeListScreen::lookupValue(const SqlStatement& st) const
{
    return m_dm->lookup(st.sql, st.binds);
}

QString CodeListScreen::nextOrder(const SqlStatement& st) const
{
    return NumStrIntPart(lookupValue(st));
}

bool CodeListScreen::execWrite(const SqlStatement& st, const QString& failure)
{
    if (m_dm->ExecSQL_Query(st))
        return true;
    const QString why = m_dm->lastError();
    ShowInfo(why.isEmpty() ? failure : failure + QStringLiteral("\n\n") + why);
    return false;
}

bool CodeListScreen::insertWithFreshCode(
    QString& code, const std::function<QString()>& nextCode,
    const std::function<SqlStatement(const QString&)>& insertFor, QLineEdit* codeBox,
    const QString& shownCode)
{
    QString why;
    for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        if (codeBox)
            codeBox->setText(code);
        if (m_dm->ExecSQL_Query(insertFor(code))) {
            if (!shownCode.isEmpty() && shownCode != code)
                ShowInfo(QStringLiteral("코드 \"") + shownCode +
                         QStringLiteral("\"은(는) 다른 곳에서 먼저 사용되어 \"") + code +
                         QStringLiteral("\"(으)로 저장했습니다."));
            return true;
        }
        why = m_dm->lastError();
        // A code still free after the refusal means the row was refused for another reason.
        const QString fresh = nextCode();
        if (fresh.isEmpty() || fresh == code)
            break;
        code = fresh;
    }
    const QString failure = QStringLiteral("저장하지 못했습니다.");
    ShowInfo(why.isEmpty() ? failure : failure + QStringLiteral("\n\n") + why);
    return false;
}

bool CodeListScreen::confirmRowExists(const SqlStatement& countStatement)
{
    if (NumStrToInt64(lookupValue(countStatement)) > 0)
        return true;
    ShowInfo(QStringLiteral("수정할 자료가 없습니다. 다른 곳에서 삭제되었습니다."));
    return false;
}

void CodeListScreen::locateOrFirst(const QString& field, const QString& value)
{
    if (!DBGrid1->locate(field, value))
        DBGrid1->moveFirst();
}

// ------------------------------------------------------------------ the pattern

QWidget* CodeListScreen::firstFocus() const
{
    return m_nameEdit;
}

void CodeListScreen::FormShow()
{
    clearEditors();
    LblCnt->setText(QStringLiteral("0"));
    reloadList();
    if (QWidget* w = firstFocus())
        w->setFocus();
}

void CodeListScreen::reloadList()
{
    LblCnt->setText(QString::number(codes::loadRows(m_dm, DBGrid1, listStatement())));
}

void CodeListScreen::DBGrid1DblClick()
{
    if (DBGrid1->isEmpty())
        return;
    loadRow();
}

bool CodeListScreen::validateInput()
{
    if (!m_nameEdit)
        return true;
    if (m_nameEdit->text().trimmed().isEmpty()) {
        ShowInfo(m_blankMessage);
        m_nameEdit->setFocus();
        return false;
    }
    return true;
}

void CodeListScreen::BitBtnSaveClick()
{
    if (!validateInput())
        return;
    if (!AskYesNo(QStringLiteral("저장하시겠습니까?")))
        return;
    if (m_editMode)
        saveEdit();
    else
        saveNew();
}

void CodeListScreen::BitBtnCancelClick()
{
    clearEditors();
    DBGrid1->setFocus();
}

QString CodeListScreen::rowName() const
{
    return DBGrid1->currentValue(m_nameField).toString();
}

void CodeListScreen::BitBtnDeleteClick()
{
    if (DBGrid1->isEmpty())
        return;
    const QString name = rowName();
    if (!AskYesNo(u'"' + name + u'"' + QStringLiteral(" 자료를 삭제하시겠습니까?")))
        return;
    if (!deleteAllowed())
        return;
    const QString deletedKey = DBGrid1->currentValue(m_keyField).toString();
    if (!deleteCurrentRow()) {
        const QString why = m_dm->lastError();
        const QString failure = QStringLiteral("삭제하지 못했습니다.");
        ShowInfo(why.isEmpty() ? failure : failure + QStringLiteral("\n\n") + why);
        reloadList();
        locateOrFirst(m_keyField, deletedKey);
        return;
    }
    // Stand on the row before the deleted one (on the first row the deleted key is noted,
    // which is gone after the reload, so the list stays on its first row).
    DBGrid1->movePrior();
    const QString noted = DBGrid1->currentValue(m_keyField).toString();
    reloadList();
    locateOrFirst(m_keyField, noted);
    afterDelete();
}

void CodeListScreen::N1Click()
{
    BitBtnDeleteClick();
}

void CodeListScreen::BitBtnCloseClick()
{
    CloseScreen(this);
}
