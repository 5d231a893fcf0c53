// 추경예산서 (and, for version 0, the adopted 본예산서) of a year and business: the year box
// of the year statements and a combo of the year's versions (cbVersion), the latest chosen
// first. Changing either clears the result; the rows come from VersionReportSql, the same
// statement the command line writes.
#pragma once

#include "statements/YearStatements.h"
#include "statements/sql/VersionReportSql.h"

class QComboBox;

class TFBudg_ver01 : public YearStatementScreen
{
    Q_OBJECT
public:
    explicit TFBudg_ver01(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QComboBox* cbVersion;
    // The version chosen in the combo; nullptr when the year's versions could not be read.
    const VersionReportSql::Choice* chosen() const;

public slots:
    // Reads the year's versions into the combo and chooses the latest.
    void fillVersions();

protected:
    void setDefaultCriteria() override;
    bool readyToSearch() override;
    SqlStatement statement(const QString& year) const override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;

private:
    void versionChanged();

    QList<VersionReportSql::Choice> m_choices;
};
