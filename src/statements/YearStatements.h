// The statements of one fiscal year: 세입예산서, 세출예산서 and 결산서(총괄표). A year box
// with an up-down (2000 to 3000) instead of a date range; stepping it clears the result
// until "조회" is pressed again. The rows, subtotals and totals come from the statement
// builders; the screens only show them.
#pragma once

#include "ledgers/ReportScreen.h"

class QSpinBox;

class YearStatementScreen : public ReportScreen
{
    Q_OBJECT
public:
    explicit YearStatementScreen(TFDM* dm, QWidget* parent = nullptr);

    // The year box and its up-down are one control here, found by either name.
    QSpinBox* edtYear;
    QString year() const;

public slots:
    void form_clear() { clearResult(); }

protected:
    void setDefaultCriteria() override;
    bool runSearch() override;
    QString exportSubtitle() const override;
    virtual SqlStatement statement(const QString& year) const = 0;
};

// 세입예산서: every budget line of the year and one 합계 row.
class TFBudg_tot01 : public YearStatementScreen
{
    Q_OBJECT
public:
    explicit TFBudg_tot01(TFDM* dm = FDM(), QWidget* parent = nullptr);

protected:
    SqlStatement statement(const QString& year) const override;
    QString exportTitle() const override;
};

// 세출예산서: resolution lines under their 관계, 항계 and 목계 rows.
class TFBudg_tot02 : public YearStatementScreen
{
    Q_OBJECT
public:
    explicit TFBudg_tot02(TFDM* dm = FDM(), QWidget* parent = nullptr);

protected:
    SqlStatement statement(const QString& year) const override;
    QString exportTitle() const override;
};

// 결산서(총괄표): revenue and expenditure items with 세입합계 and 세출합계; the two total
// labels are painted light green, every other cell white, with no selection colour.
class TFBudg_tot03 : public YearStatementScreen
{
    Q_OBJECT
public:
    explicit TFBudg_tot03(TFDM* dm = FDM(), QWidget* parent = nullptr);

    static QColor totalColour() { return QColor(0xBF, 0xFF, 0xBF); }
    // The colour a cell is painted with.
    QColor cellColour(int row, int column) const;

public slots:
    void summary_clear() { clearResult(); }

protected:
    SqlStatement statement(const QString& year) const override;
    QString exportTitle() const override;
};
