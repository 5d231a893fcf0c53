// The four-insurance reports of a month (menu 5.1 자격취득 신고, 5.2 자격상실 신고): the
// organisation's employees whose entry (or leaving) date falls in the chosen month, with an
// account of the dates that could not be read. "조회" also shows the organisation's link
// to the payroll system.
#pragma once

#include "ledgers/ReportScreen.h"
#include "statements/sql/InsuranceReport.h"

class QComboBox;
class QLineEdit;

class TFBudg_4insu01 : public ReportScreen
{
    Q_OBJECT
public:
    explicit TFBudg_4insu01(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QLineEdit* edtYear;
    QComboBox* cb_month;
    QLabel* lblNote;

    InsuranceReport::Kind kind() const { return m_kind; }
    // The payroll company's name, or empty when the organisation has no payroll link or
    // the payroll database cannot be reached (said once, on "조회").
    static QString payrollCompany(TFDM* dm);
    // The caption the menu gives the screen: "4대보험 자격취득 신고 - [company]", spelt as
    // the menu spells it.
    static QString menuCaption(InsuranceReport::Kind kind, TFDM* dm);
    // The month a screen opened on `today` proposes: the previous one, December in January
    // (of the same fiscal year).
    static int defaultMonth(const QDate& today);

public slots:
    void form_clear() { clearResult(); }
    void cb_monthChange() { clearResult(); }

protected:
    TFBudg_4insu01(TFDM* dm, InsuranceReport::Kind kind, QWidget* parent);

    void setDefaultCriteria() override;
    bool runSearch() override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;
    void afterClear() override;
    QStringList trailerLines() const override;

private:
    QString m_note; // the unreadable dates of the last search, as shown under the grid
    void showPayrollLink();

    InsuranceReport::Kind m_kind;
};

// 자격상실 신고: the same report for leaving dates.
class TFBudg_4insu02 : public TFBudg_4insu01
{
    Q_OBJECT
public:
    explicit TFBudg_4insu02(TFDM* dm = FDM(), QWidget* parent = nullptr);
};
