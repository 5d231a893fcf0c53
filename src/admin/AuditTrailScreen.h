// The administrator's view of the audit trail: who changed what, by period, user, table
// and text, with export and printing.
#pragma once

#include "ledgers/ReportScreen.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TFAuditTrail : public ReportScreen
{
    Q_OBJECT
public:
    explicit TFAuditTrail(TFDM* dm, QWidget* parent = nullptr);

protected:
    void setDefaultCriteria() override;
    bool runSearch() override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;
    void afterClear() override;

private:
    QDateEdit* dt1;
    QDateEdit* dt2;
    QLineEdit* edtUser;
    QComboBox* cmbTable;
    QLineEdit* edtText;
    // The current entry whole, one changed item a line.
    QPlainTextEdit* memoDetail = nullptr;

    void showDetail(int row);
};
