// The shape every code-keeping screen shares: an entry panel over a read-only list, a new
// mode and an edit mode, Enter moving to the next control, double-click to load a row,
// confirmed save and delete, and the list put back near the deleted row.
#pragma once

#include "common/DataGrid.h"
#include "data/NumberAllocator.h"
#include "data/TFDM.h"

#include <QHash>
#include <QStyle>
#include <QWidget>
#include <functional>

class EnterMovesFocus;
class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

class CodeListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CodeListScreen(TFDM* dm = FDM(), QWidget* parent = nullptr);
    ~CodeListScreen() override;

    TFDM* dm() const { return m_dm; }
    bool isEditMode() const { return m_editMode; }
    DataGrid* grid() const { return DBGrid1; }

public slots:
    // Runs once, when the screen is first shown.
    virtual void FormShow();
    virtual void BitBtnSaveClick();
    virtual void BitBtnCancelClick();
    virtual void BitBtnDeleteClick();
    // The grid's popup item; runs even while the delete button is disabled.
    void N1Click();
    void DBGrid1DblClick();
    // Re-reads the list and writes its row count into LblCnt.
    virtual void reloadList();
    void BitBtnCloseClick();

protected:
    // ---- what a screen supplies
    virtual SqlStatement listStatement() const = 0;
    // Back to new mode with the editors cleared.
    virtual void clearEditors() = 0;
    // Back to new mode after the edited row vanished; the input stays for a new save.
    virtual void newModeKeepingInput() { setEditMode(false); }
    // Copies the grid's current row into the editors (the list is not empty).
    virtual void loadRow() = 0;
    // Checks the editors before the save question; shows its own message when refused.
    virtual bool validateInput();
    virtual void saveNew() = 0;
    virtual void saveEdit() = 0;
    // The text shown between the quotation marks of the delete question.
    virtual QString rowName() const;
    // Reference test before a delete; shows its own refusal.
    virtual bool deleteAllowed() { return true; }
    // False when nothing was deleted; the base says so unless the screen has said why
    // itself (deleteRefusalShown).
    virtual bool deleteCurrentRow() = 0;
    virtual void afterDelete() {}
    // The control that takes the focus after Show.
    virtual QWidget* firstFocus() const;

    // ---- building blocks for the screens
    void setEditMode(bool edit) { m_editMode = edit; }
    // Field that names a row (delete question) and field that identifies it (repositioning).
    void setRowFields(const QString& nameField, const QString& keyField);
    // The name editor that must not be blank, and the message shown when it is.
    void setNameCheck(QLineEdit* nameEdit, const QString& blankMessage);
    QGridLayout* entryLayout() const { return m_entryLayout; }
    QHBoxLayout* entryButtons() const { return m_entryButtons; }
    QHBoxLayout* bottomBar() const { return m_bottomBar; }
    // Enter moves the focus on in these controls, as Tab does.
    void attachEnterKey(const QList<QWidget*>& widgets);
    // Runs when the user moves the focus out of the widget to another control of the window.
    void onLeave(QWidget* widget, std::function<void()> handler);
    QLineEdit* addLineEdit(const QString& name, const QString& caption, int row, int column,
                           int maxLength = 0, int columnSpan = 1);
    QLabel* addCaption(const QString& caption, int row, int column);
    // The Y/N combo cb_use_yn under its caption, Y chosen; the caller sizes it.
    QComboBox* addUseCombo(const QString& caption, int row, int column);
    // A label that only holds a value (the mode, a row's id) and is never shown.
    QLabel* addHiddenLabel(const QString& name, const QString& text = QString());

    // First column of the first row of a lookup through the tmp query.
    QString lookupValue(const SqlStatement& st) const;
    // The ISNULL(max(sort_no), 0)+1 of a scope.
    QString nextOrder(const SqlStatement& st) const;
    // Runs one write; a refusal is shown with the server's text and answers false.
    bool execWrite(const SqlStatement& st, const QString& failure);
    // The allocator's proposal for a new row; empty when none can be made (the save then
    // says why).
    QString proposeNumber(const NumberSpec& numbering) const;
    // Inserts a row under a number from the allocator, starting with the number the user saw
    // (a fresh proposal when it is empty). The user is told when another workstation took
    // that number meanwhile, and why nothing was stored (a number past the column's width
    // is refused before anything is sent). `stored` receives the number used.
    bool insertNumbered(const NumberSpec& numbering, const QString& shown,
                        const std::function<SqlStatement(const QString&)>& insertFor,
                        QString* stored,
                        const QString& failure = QStringLiteral("저장하지 못했습니다."));
    // After an update: false when the row is gone, so the edit was not stored; the user is
    // told, the screen returns to new mode keeping the input and the list is read again.
    bool confirmRowExists(const SqlStatement& countStatement);
    // A text of digits too long to be a number (it would be read as 0) is refused with
    // `message`, the focus going to the box.
    bool refuseOverlongNumber(QLineEdit* box, const QString& message);

    // The screen has told the user why its delete was refused.
    void deleteRefusalShown() { m_refusalShown = true; }

    // ---- the view-only role: writing controls stay disabled and 조회전용 is shown
    // (a screen that only administrators write narrows it)
    virtual bool canWrite() const { return m_dm->canWrite(); }
    void markWriting(QWidget* control);
    void markWriting(QAction* item);
    // Enables a writing control only for a role that writes.
    void enableWriting(QWidget* control, bool on);
    // Puts the list on the row whose field equals value, else on its first row.
    void locateOrFirst(const QString& field, const QString& value);

    // Enter that reaches the screen itself moves the focus on as well.
    bool FormKeyPress(QKeyEvent* event);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    TFDM* m_dm;
    DataGrid* DBGrid1;
    QLabel* LblCnt;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnDelete;
    QPushButton* BitBtnClose;
    QMenu* PopupMenu1;
    QAction* N1;
    QLabel* lblViewOnly;

private:
    void applyWriteRight();

    bool m_editMode = false;
    bool m_shown = false;
    QString m_nameField;
    QString m_keyField;
    QLineEdit* m_nameEdit = nullptr;
    QString m_blankMessage;
    QGridLayout* m_entryLayout;
    QHBoxLayout* m_entryButtons;
    QHBoxLayout* m_bottomBar;
    EnterMovesFocus* m_enterKeys;
    QHash<QObject*, std::function<void()>> m_leaveHandlers;
    bool m_refusalShown = false;
    QList<QWidget*> m_writingControls;
    QList<QAction*> m_writingItems;
};

// Small pieces every code screen uses alike.
namespace codes {

// reg_date as the screens store it.
QString today();
// Display orders are stored as whole numbers, whatever was typed.
QVariant sortValue(const QString& typed);
// No number typed: empty, "0" or no digits at all. A text of more digits than a number
// holds is not "no number".
bool noNumber(const QString& typed);
// The typed digits do not fit a display order (a 32-bit integer) or a 64-bit number.
bool sortTooLong(const QString& typed);
QString sortTooLongMessage();
bool numberTooLong(const QString& typed);
QString govTooLongMessage();
// The label of the view-only role's notice.
QString viewOnlyCaption();
// my_id bound as the number it is.
QVariant idValue(const QString& id);
GridColumn centred(GridColumn c);
// A button of the entry panel or the bar under the list.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& text,
                        QStyle::StandardPixmap icon);
// Puts the statement's rows into the grid (none when it fails); the row count.
int loadRows(TFDM* dm, DataGrid* grid, const SqlStatement& st);

} // namespace codes

// Closes a screen, whether it stands alone or inside the main window's frame.
void CloseScreen(QWidget* screen);
