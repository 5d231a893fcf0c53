/*
 * Implements the shared code-list screen and the codes helpers. The constructor lays out the entry
 * panel, the grid with its popup, and the bottom bar, and wires them to the slots. Subclasses add
 * their editors through the building blocks and supply the list query, the row load, the
 * validation and the writes. On first show the write right is applied and FormShow clears, reloads
 * and focuses. Save checks the right, the validation and a yes/no question, then picks saveEdit or
 * saveNew by the edit mode. Delete asks, runs the reference test, deletes and repositions the
 * list.
 */
#include "codes/CodeListScreen.h"

#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "ui/BoxWidth.h"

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
#include <limits>

using codes::makeButton;

QString codes::today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant codes::sortValue(const QString& typed)
{
    // Only the integer part counts, and text that toLongLong cannot parse is stored as 0.
    return QVariant(NumStrIntPart(typed).toLongLong());
}

bool codes::noNumber(const QString& typed)
{
    bool ok = false;
    const qint64 v = NumStrIntPart(typed).toLongLong(&ok);
    // Zero counts only when the text parsed. A digit string too long for 64 bits fails toLongLong,
    // so it is not "no number" and sortTooLong can refuse it instead of it being silently
    // replaced.
    return ok && v == 0;
}

bool codes::numberTooLong(const QString& typed)
{
    QString digits = NumStrIntPart(typed);
    // The sign is dropped before counting. Any 18 digits fit a signed 64-bit value, whose maximum
    // has 19 digits.
    digits.remove(u'-');
    return digits.size() > 18;
}

QString codes::govTooLongMessage()
{
    return QStringLiteral("정부코드가 너무 깁니다. 숫자 18자리까지 입력하세요.");
}

bool codes::sortTooLong(const QString& typed)
{
    bool ok = false;
    const qint64 v = NumStrIntPart(typed).toLongLong(&ok);
    // Unparsable text counts as too long. For example, 3000000000 parses but exceeds 2147483647,
    // so it is refused.
    return !ok || v > std::numeric_limits<qint32>::max() || v < std::numeric_limits<qint32>::min();
}

QString codes::sortTooLongMessage()
{
    return QStringLiteral("정렬 순서가 너무 큽니다. 숫자 9자리까지 입력하세요.");
}

QString codes::viewOnlyCaption()
{
    return QStringLiteral("조회전용");
}

QVariant codes::idValue(const QString& id)
{
    // An id that does not parse binds as 0, because toLongLong answers 0 on failure.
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
    QSqlQuery q = dm->runQuery(st, &ok);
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
    lblViewOnly = new QLabel(codes::viewOnlyCaption(), this);
    lblViewOnly->setObjectName(QStringLiteral("lblViewOnly"));
    lblViewOnly->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    lblViewOnly->hide();
    m_bottomBar->addSpacing(12);
    m_bottomBar->addWidget(lblViewOnly);
    m_bottomBar->addStretch(1);
    BitBtnDelete = makeButton(this, QStringLiteral("BitBtnDelete"), QStringLiteral("삭제"),
                              QStyle::SP_TrashIcon);
    BitBtnClose = makeButton(this, QStringLiteral("BitBtnClose"), QStringLiteral("종료"),
                             QStyle::SP_DialogCloseButton);
    m_bottomBar->addWidget(BitBtnDelete);
    m_bottomBar->addWidget(BitBtnClose);
    root->addLayout(m_bottomBar);

    // applyWriteRight disables every marked control for a role that does not write; subclasses
    // mark their own writing controls the same way.
    markWriting(BitBtnSave);
    markWriting(BitBtnDelete);
    markWriting(N1);

    connect(BitBtnSave, &QPushButton::clicked, this, &CodeListScreen::BitBtnSaveClick);
    connect(BitBtnCancel, &QPushButton::clicked, this, &CodeListScreen::BitBtnCancelClick);
    connect(BitBtnDelete, &QPushButton::clicked, this, &CodeListScreen::BitBtnDeleteClick);
    connect(BitBtnClose, &QPushButton::clicked, this, &CodeListScreen::BitBtnCloseClick);
    connect(N1, &QAction::triggered, this, &CodeListScreen::N1Click);
    connect(DBGrid1, &DataGrid::rowDoubleClicked, this, &CodeListScreen::DBGrid1DblClick);
    // A right-click on the grid opens the delete popup at the click point.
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
    boxwidth::guard(edit, maxLength, caption);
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
    // There is one handler per widget: QHash::insert replaces an earlier handler for the same
    // widget.
    m_leaveHandlers.insert(widget, std::move(handler));
    widget->installEventFilter(this);
}

bool CodeListScreen::FormKeyPress(QKeyEvent* event)
{
    if (!EnterMovesFocus::isEnter(event))
        return false;
    // Answering true keeps keyPressEvent from also passing Enter on to QWidget.
    focusNextChild();
    return true;
}

bool CodeListScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A message box or a popup taking the focus is not the user leaving the field.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Only a move to another control runs the handler, so a message box opened from inside a
        // handler does not trigger it again.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            const auto it = m_leaveHandlers.constFind(watched);
            if (it != m_leaveHandlers.constEnd())
                it.value()();
        }
    }
    // The filter only observes, and the event always goes on to the widget.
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
    // The write right and FormShow run on the first show only, not each time the screen is shown
    // again.
    if (!m_shown) {
        m_shown = true;
        applyWriteRight();
        FormShow();
    }
}

QString CodeListScreen::lookupValue(const SqlStatement& st) const
{
    return m_dm->lookup(st);
}

QString CodeListScreen::nextOrder(const SqlStatement& st) const
{
    // The lookup's text is cut to its integer part.
    return NumStrIntPart(lookupValue(st));
}

bool CodeListScreen::execWrite(const SqlStatement& st, const QString& failure)
{
    if (m_dm->ExecSQL_Query(st))
        return true;
    const QString why = m_dm->lastError();
    // The server's text follows the fixed failure text after a blank line, or the fixed text
    // appears alone when the server gave none.
    ShowInfo(why.isEmpty() ? failure : failure + QStringLiteral("\n\n") + why);
    return false;
}

QString CodeListScreen::proposeNumber(const NumberSpec& numbering) const
{
    // No proposal gives an empty string, which the later save explains.
    return NumberAllocator(*m_dm).propose(numbering).value_or(QString());
}

bool CodeListScreen::insertNumbered(const NumberSpec& numbering, const QString& shown,
                                    const std::function<SqlStatement(const QString&)>& insertFor,
                                    QString* stored, const QString& failure)
{
    const NumberAllocator::Result r = NumberAllocator(*m_dm).allocate(
        numbering, [&](const QString& number) { return m_dm->ExecSQL_Query(insertFor(number)); }, shown);
    if (!r.ok) {
        ShowInfo(r.error.isEmpty() ? failure : failure + QStringLiteral("\n\n") + r.error);
        return false;
    }
    if (stored)
        *stored = r.number;
    // The move notice is skipped when shown was empty, since the user then saw no number. For
    // example, shown "12" stored as "13" names the label and both numbers.
    if (r.moved && !shown.isEmpty())
        ShowInfo(numbering.label + QStringLiteral(" \"") + shown +
                 QStringLiteral("\"은(는) 다른 곳에서 먼저 사용되어 \"") + r.number +
                 QStringLiteral("\"(으)로 저장했습니다."));
    return true;
}

bool CodeListScreen::confirmRowExists(const SqlStatement& countStatement)
{
    // Any count not above zero is taken as the row being gone.
    if (NumStrToInt64(lookupValue(countStatement)) > 0)
        return true;
    ShowInfo(QStringLiteral("수정할 자료가 없습니다. 다른 곳에서 삭제되었습니다."));
    // Staying in edit mode would refuse every later save of the vanished row.
    newModeKeepingInput();
    reloadList();
    return false;
}

bool CodeListScreen::refuseOverlongNumber(QLineEdit* box, const QString& message)
{
    ShowInfo(message);
    // Answering false lets validateInput return this call directly.
    box->setFocus();
    return false;
}

void CodeListScreen::markWriting(QWidget* control)
{
    m_writingControls << control;
}

void CodeListScreen::markWriting(QAction* item)
{
    m_writingItems << item;
}

void CodeListScreen::enableWriting(QWidget* control, bool on)
{
    // A view-only role keeps the control disabled whatever on asks for.
    control->setEnabled(on && canWrite());
}

void CodeListScreen::applyWriteRight()
{
    const bool writes = canWrite();
    lblViewOnly->setVisible(!writes);
    // A role that writes only has the notice hidden; controls enabled later go through
    // enableWriting, which keeps them off for the view-only role.
    if (writes)
        return;
    for (QWidget* w : std::as_const(m_writingControls))
        w->setEnabled(false);
    for (QAction* a : std::as_const(m_writingItems))
        a->setEnabled(false);
}

void CodeListScreen::locateOrFirst(const QString& field, const QString& value)
{
    // When no row holds the value, for example a row deleted elsewhere, the first row becomes
    // current.
    if (!DBGrid1->locate(field, value))
        DBGrid1->moveFirst();
}

// ------------------------------------------------------------------ the pattern

QWidget* CodeListScreen::firstFocus() const
{
    // The name editor set by setNameCheck. When none was set this is null, and FormShow then
    // leaves the focus where it is.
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
    // An empty list has no current row, so loadRow is reached only with a row to copy.
    if (DBGrid1->isEmpty())
        return;
    loadRow();
}

bool CodeListScreen::validateInput()
{
    // Without setNameCheck there is nothing to check.
    if (!m_nameEdit)
        return true;
    // A name of whitespace only counts as blank.
    if (m_nameEdit->text().trimmed().isEmpty()) {
        ShowInfo(m_blankMessage);
        m_nameEdit->setFocus();
        return false;
    }
    return true;
}

void CodeListScreen::BitBtnSaveClick()
{
    // The right is checked here as well as by disabling the button.
    if (!canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    if (!validateInput())
        return;
    if (!AskYesNo(QStringLiteral("저장하시겠습니까?")))
        return;
    // m_editMode, which the screen sets when it loads a row, chooses between update and insert.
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
    // An empty list has nothing to delete. This check also covers the popup item, which stays
    // enabled while the button is off.
    if (DBGrid1->isEmpty())
        return;
    if (!canWrite()) {
        ShowInfo(TFDM::viewOnlyMessage());
        return;
    }
    const QString name = rowName();
    if (!AskYesNo(u'"' + name + u'"' + QStringLiteral(" 자료를 삭제하시겠습니까?")))
        return;
    // The reference test runs only after the user has said yes, and it shows its own refusal.
    if (!deleteAllowed())
        return;
    const QString deletedKey = DBGrid1->currentValue(m_keyField).toString();
    // Reset before each attempt, so a refusal shown by the screen on an earlier delete cannot
    // silence this one's message.
    m_refusalShown = false;
    if (!deleteCurrentRow()) {
        const QString why = m_dm->lastError();
        const QString failure = QStringLiteral("삭제하지 못했습니다.");
        if (!m_refusalShown)
            ShowInfo(why.isEmpty() ? failure : failure + QStringLiteral("\n\n") + why);
        // After a failure the list is read again and put back on the same key, or on its first
        // row.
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
    // afterDelete runs only on success, once the list is back in place.
    afterDelete();
}

void CodeListScreen::N1Click()
{
    // The popup takes the whole delete path, including the empty-list, write-right and question
    // checks.
    BitBtnDeleteClick();
}

void CodeListScreen::BitBtnCloseClick()
{
    CloseScreen(this);
}
