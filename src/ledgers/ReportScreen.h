// The shape every ledger and statement shares: criteria, search, export and print buttons
// in a top panel, a read-only grid, a bottom panel with the row count and the totals, and a
// close button. Changing a criterion clears the result; Enter that reaches the screen moves
// the focus on. A screen supplies its criteria, its search and its export titles.
#pragma once

#include "common/DataGrid.h"
#include "data/TFDM.h"

#include <QWidget>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;

class ReportScreen : public QWidget
{
    Q_OBJECT
public:
    // How a screen names and sizes the shared parts.
    struct Shape
    {
        QString searchCaption = QStringLiteral("조회");
        QString printName = QStringLiteral("SpeedButtonPrn");
        QString closeName = QStringLiteral("BitBtn2");
        bool countLabel = true;
        QSize size{1034, 661};
        // Enter that reaches the screen moves the focus to the next control.
        bool enterMovesFocus = true;
    };

    ReportScreen(TFDM* dm, const Shape& shape, QWidget* parent = nullptr);

    TFDM* dm() const { return m_dm; }
    DataGrid* grid() const { return DBGrid1; }
    QSize sizeHint() const override { return m_shape.size; }

    // The text a total label shows: the amount with thousands separators and "]".
    static QString totalText(qint64 amount);
    // Today as the export subtitles print it.
    static QString today();
    // A date picker's date as the statements take it.
    static QString dateKey(const QDateEdit* date);
    static QString dateText(const QDateEdit* date);
    static QString reversedPeriodMessage(const QDate& from, const QDate& to);

public slots:
    // Runs once, when the screen is first shown: default criteria, then a cleared result.
    void FormShow();
    void BitBtnSearchClick();
    // A screen that sends more than its grid (a chart) does its own export and print.
    virtual void SpeedButtonExcelClick();
    virtual void SpeedButtonPrintClick();
    void BitBtnCloseClick();
    // Empties the grid, the count and the totals.
    void clearResult();

protected:
    // ---- what a screen supplies
    virtual void setDefaultCriteria() = 0;
    // False (after saying why) when the search cannot run yet.
    virtual bool readyToSearch() { return true; }
    // Runs the search; false when the statement failed (the data module reported it).
    virtual bool runSearch() = 0;
    // The screen's own totals back to "0]".
    virtual void clearTotals() {}
    virtual QString exportTitle() const = 0;
    // The subtitle without ", 출력일: …"; taken when a search succeeds, so that an export
    // names the period of the rows it holds.
    virtual QString exportSubtitle() const = 0;
    // Called whenever the result is cleared, after the shared parts.
    virtual void afterClear() {}
    // What the screen shows beside its grid (totals, notes), printed and exported after the
    // rows, so that a page or a sheet says what the screen says.
    virtual QStringList trailerLines() const { return {}; }

    // ---- building blocks
    QHBoxLayout* criteriaRow() const { return m_criteria; }
    QHBoxLayout* bottom() const { return m_bottom; }
    QLabel* addCaption(QHBoxLayout* layout, const QString& text);
    QDateEdit* addDate(const QString& name);
    // A total in the bottom panel: a caption such as "[합계" and its value label.
    QLabel* addTotal(QHBoxLayout* layout, const QString& name, const QString& caption);
    // Any change of the widget's value clears the result.
    void clearOnChange(QDateEdit* date);
    // Runs the statement into the grid and writes the count; the row count, -1 on failure.
    int showRows(const SqlStatement& st, const GridModel::DerivedFields& derived = {});

    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    TFDM* m_dm;
    DataGrid* DBGrid1;
    QLabel* t_cnt = nullptr;
    QPushButton* BitBtnSearch;
    QPushButton* SpeedButtonExcel;
    QPushButton* SpeedButtonPrint;
    QPushButton* BitBtnClose;

private:
    // The one place the "인쇄" button reaches the printing.
    void printRows(const QString& title, const QString& subtitle);

    Shape m_shape;
    QList<QDateEdit*> m_dates; // the period's boxes, from and to, where the screen has one
    QHBoxLayout* m_criteria;
    QHBoxLayout* m_bottom;
    QString m_subtitle;
    bool m_shown = false;
};
