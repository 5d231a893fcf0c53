// The shape the budget and resolution entry screens share: inputs above a read-only grid
// of the document's lines, a bottom panel with count and total, add and edit mode, the
// keys, and a save or delete that writes header and line together.
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"
#include "entry/DocumentWriter.h"
#include "entry/EntryDocument.h"

#include <QDialog>
#include <QList>

class DataGrid;
class QDateEdit;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class TFDM;
class UnitOfWork;

class TEntryScreen : public QDialog, protected EntryStatements
{
    Q_OBJECT
public:
    // Set by a successful save, or by a delete where the screen says so.
    bool gSave_ok = false;

    TFDM* dm() const { return m_dm; }
    // Text of a status-bar panel (0: 입력/조회전용, 1: mode, 2: printer).
    QString statusText(int panel) const;
    QString documentNumber() const { return m_doc.number(); }
    const EntryDocument& document() const { return m_doc; }
    bool inEditMode() const { return m_doc.mode() == EntryDocument::Mode::EditingLine; }
    // The opened document lies in a closed month: shown read-only.
    bool isClosedDocument() const { return m_doc.isClosed(); }

public slots:
    void BitBtnSaveClick();
    void BitBtnCloseClick();
    void BitBtnCancelClick();
    void BitBtnDeleteClick();
    void BitBtnAddClick();
    void DBGrid1DblClick();
    void dtDateExit();
    void StatusBar1DblClick();
    // The document's changes, from the audit trail.
    void btnHistoryClick();

protected:
    TEntryScreen(TFDM* dm, QWidget* parent);

    // ---- what each screen says (and the statements of EntryStatements)
    virtual SqlStatement linesStatement(const QString& accNo) const = 0;
    virtual SqlStatement totalStatement(const QString& accNo) const = 0;
    // The amount check of Save_OK (focus and message included).
    virtual bool amountOk() = 0;
    virtual void clearLineBoxes() = 0;
    virtual void loadLine(int row) = 0;
    virtual void loadDocument() = 0; // from the first line of an opened document
    virtual void pickAccount() = 0;
    // After a delete: `last` when it was the document's only line.
    virtual void lineDeleted(bool last) = 0;
    virtual void lineSaved() {}
    // The screen closes (any way): the result is fixed here.
    virtual void closing() {}
    virtual QWidget* upTarget(QWidget* from) const;
    // Why the shown document may not be written, besides a closed month (a confirmed
    // budget, say); empty when nothing else stops it.
    virtual QString lockedReason() const { return QString(); }
    // Enter in w does something of its own: true when it did.
    virtual bool enterPressed(QWidget* w);
    // F5 in w does something of its own: true when it did.
    virtual bool f5Pressed(QWidget* w)
    {
        Q_UNUSED(w);
        return false;
    }

    // ---- building
    // A caption and a box (and what follows it on the row); the box joins the tab order.
    QLabel* addInputRow(const QString& caption, QWidget* box, QWidget* trailing = nullptr);
    QPushButton* addButton(const char* name, const QString& caption);
    // Buttons, grid, bottom panel and status bar; keys and tab order. Called once by the
    // screen's constructor after its own rows.
    void finishLayout();
    // Opens an existing document or starts a new one.
    void openDocument(const QString& accNo);

    void new_document();
    void clear_line();
    void lines_refresh();
    QString next_acc_no();
    QString in_date_text() const;
    void Display_SBar(int mode);
    void applyRights();
    // Says so and answers true when the document lies in a closed month or is otherwise
    // locked (lockedReason).
    bool refusedAsClosed();
    bool Save_OK();
    // Shows the document: its number, item and the line being edited.
    void showDocument();
    // An empty document under `number` on the date shown, keeping the chosen item.
    void startNewDocument(const QString& number);
    // Moves the focus to the next usable control after w in tab order.
    void focusNextAfter(QWidget* w);
    bool isExistingDocument() const { return m_doc.isOpenedFromList(); }
    LoginScope scope() const;
    static QString todayText();

    TFDM* m_dm;
    QLabel* clss_nm;
    QLabel* acc_no;
    QLabel* chld_cd;
    QLabel* my_id;
    QDateEdit* dtDate;
    QLineEdit* edtAcc_nm;
    QPushButton* btnAcc;
    QLineEdit* edtSummary;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnClose;
    QPushButton* BitBtnCancel;
    QPushButton* BitBtnDelete;
    QPushButton* BitBtnAdd;
    QPushButton* btnHistory;
    DataGrid* DBGrid1;
    QFrame* Panel1; // bottom panel
    QHBoxLayout* m_bottom;
    QLabel* cnt1;
    QLabel* mon1;
    QStatusBar* StatusBar1;
    QGridLayout* m_inputs;
    QHBoxLayout* m_accountRow;
    QString m_lockReason; // why the shown document is read-only (applyRights)

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveNewLine();
    void saveEditedLine();
    void lineStored(const QString& locateColumn, const QString& value);
    void showFailure(const QString& serverText);

    QList<QWidget*> m_tabChain;
    QList<QWidget*> m_focusChain; // boxes, then buttons
    QList<QPushButton*> m_extraButtons;
    QLabel* m_panels[3] = {};
    int m_row = 0;

protected:
    EntryDocument m_doc;
};
