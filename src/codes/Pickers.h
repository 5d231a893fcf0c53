// The three modal pickers other screens open to choose a budget item (목), an account
// code (세목) or a trading partner. Each entry function answers the chosen row as its
// fields, each followed by "|", or the empty text when nothing was chosen.
#pragma once

#include "codes/sql/PickerSql.h" // LikeContains
#include "common/GridColumn.h"
#include "data/TFDM.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class DataGrid;
class QLabel;
class QPushButton;

// Shared shape of the picker windows: a list, a count and a "선택" button.
class TFPickerWindow : public QDialog
{
    Q_OBJECT
public:
    // Set by choosing; what the entry function answers.
    QString gText;

    DataGrid* grid() const { return m_grid; }

public slots:
    // Chooses the grid's current row and closes the window.
    void BitBtnSelectClick();
    void DBGrid1DblClick();

protected:
    TFPickerWindow(TFDM* dm, const GridColumns& columns, const QStringList& resultFields,
                   QWidget* parent);
    // Opens the list; its row count, or -1 when the query failed (the module reported it).
    int fill(const SqlStatement& st);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TFDM* m_dm;

private:
    QStringList m_resultFields;
    DataGrid* m_grid;
    QLabel* m_count;
    QPushButton* m_select;
};

// 과목코드 목록: level-4 items in use of one class.
class TFChld_cd_show : public TFPickerWindow
{
    Q_OBJECT
public:
    explicit TFChld_cd_show(TFDM* dm = FDM(), QWidget* parent = nullptr);
    int search(const QString& sClss_cd, const QString& sSearch);
};

// 계정코드 목록: expenditure account codes in use.
class TFAcc_cd_show : public TFPickerWindow
{
    Q_OBJECT
public:
    explicit TFAcc_cd_show(TFDM* dm = FDM(), QWidget* parent = nullptr);
    int search(const QString& sSearch);
};

// 거래처 목록: the organisation's partners by name or representative.
class TFComp_show : public TFPickerWindow
{
    Q_OBJECT
public:
    explicit TFComp_show(TFDM* dm = FDM(), QWidget* parent = nullptr);
    int search(const QString& sSearch);
};

// The entry functions call these; tests of the calling screens replace them to script
// the answer. ResetPickerHooks puts back the modal windows.
struct PickerHooks
{
    std::function<QString(const QString& sClss_cd, const QString& sSearch, TFDM* dm)> chldCd;
    std::function<QString(const QString& sSearch, TFDM* dm)> accCd;
    std::function<QString(const QString& sSearch, TFDM* dm)> company;
};
PickerHooks& pickerHooks();
void ResetPickerHooks();

QString SelectChldCd(const QString& sClss_cd, const QString& sSearch, TFDM* dm = FDM());
QString SelectAccCd(const QString& sSearch, TFDM* dm = FDM());
QString SelectCompany(const QString& sSearch, TFDM* dm = FDM());

// The modal windows themselves (the default hooks).
QString RunSelectChldCd(const QString& sClss_cd, const QString& sSearch, TFDM* dm);
QString RunSelectAccCd(const QString& sSearch, TFDM* dm);
QString RunSelectCompany(const QString& sSearch, TFDM* dm);
