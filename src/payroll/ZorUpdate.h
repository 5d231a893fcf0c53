// 법정제수당 가감: a pay month's statutory allowances in the payroll database, listed, sent
// out as a form, filled in by the user and loaded back with gross and net pay recomputed.
#pragma once

#include "common/GridColumn.h"
#include "data/TFDM.h"
#include "payroll/sql/AllowanceSql.h"

#include <QWidget>

class DataGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TFZor_update01 : public QWidget
{
    Q_OBJECT
public:
    explicit TFZor_update01(TFDM* dm = FDM(), QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("법정제수당 가감"); }
    // The grid's columns: the form's columns too.
    static GridColumns columns();
    // Room for every column of the grid and a screenful of rows.
    QSize sizeHint() const override { return {900, 560}; }

public slots:
    void FormShow();
    // A new month empties the grid and the file box.
    void cb_monthChange();
    void BitBtnSearchClick();
    void BitBtnExcelClick();
    void BitBtnFileClick();
    void BitBtnSaveClick();
    void BitBtnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    PayMonth payMonth() const;
    void resetView();
    void clearGrid();
    // Lists the month without asking about its closing again; false when the read failed.
    bool loadMonth();
    // False, with the message shown, when the payroll database cannot be reached.
    bool payrollReachable();
    // A read of the payroll database; null, with the fault said once by this screen, when
    // it failed.
    QSqlQuery* readPayroll(const SqlStatement& st);

    TFDM* m_dm;
    bool m_shown = false;
    bool m_reachable = false;
    QLineEdit* edtYear;
    QComboBox* cb_month;
    QLabel* lblHint;
    QPushButton* BitBtnSearch;
    QPushButton* BitBtnExcel;
    QPushButton* BitBtnPrint;
    DataGrid* DBGrid1;
    QLabel* t_cnt;
    QLineEdit* edtFile;
    QPushButton* BitBtnFile;
    QPushButton* BitBtnSave;
    QPushButton* BitBtnClose;
    QStatusBar* StatusBar1;
};
