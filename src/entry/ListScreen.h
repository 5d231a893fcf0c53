// The shape the budget and resolution lists share: a period and a summary filter over a
// grid of document lines with a count and a total, opening the entry screen for a new
// document or the one of a listed line, and the export.
#pragma once

#include "common/GridColumn.h"
#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QWidget>

class DataGrid;
class QDateEdit;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TFDM;

class TListScreen : public QWidget
{
    Q_OBJECT
public:
    TFDM* dm() const { return m_dm; }
    QSize sizeHint() const override { return {1150, 620}; }

public slots:
    void Query_refresh();
    void form_clear();
    void BitBtnSearchClick();
    void BitBtnAddClick();
    void BitBtnExcelClick();
    void BitBtnCloseClick();
    void DBGrid1DblClick();

protected:
    TListScreen(TFDM* dm, QWidget* parent);

    virtual SqlStatement listStatement() const = 0;
    // Opens the entry screen: "CNL", "DEL" or a document number.
    virtual QString openEntry(const QString& accNo) = 0;
    virtual QString excelTitle() const = 0;
    // What form_clear changes besides emptying the list.
    virtual void dressForClass() {}

    // Builds the top bar with `classArea` at its left, then the grid and bottom panel.
    void buildLayout(QWidget* classArea, const GridColumns& columns);
    QString fromText() const;
    QString toText() const;
    LoginScope scope() const;
    // Where the list stands after the entry screen returned.
    void afterEntry(const QString& result, const QString& stayOn);

    TFDM* m_dm;
    QDateEdit* dtDate1;
    QDateEdit* dtDate2;
    QLineEdit* edtSumm;
    QPushButton* BitBtnSearch;
    QPushButton* BitBtnAdd;
    QPushButton* BitBtnExcel;
    QPushButton* BitBtnClose;
    DataGrid* DBGrid1;
    QFrame* Panel2;
    QLabel* t_cnt;
    QLabel* m01;
    qint64 m_total = 0; // [합계] of the last search

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
