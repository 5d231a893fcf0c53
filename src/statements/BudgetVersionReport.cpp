/*
 * A year statement screen with a second criterion, the year's budget version. A year change
 * refills the combo, and a version change resets the grid's columns and clears the result. The
 * chosen version then feeds the statement, title and subtitle. readyToSearch holds a search back
 * until some version is chosen.
 */
#include "statements/BudgetVersionReport.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSpinBox>

TFBudg_ver01::TFBudg_ver01(TFDM* dm, QWidget* parent) : YearStatementScreen(dm, parent)
{
    setObjectName(QStringLiteral("FBudg_ver01"));
    addCaption(criteriaRow(), QStringLiteral("차수"));
    cbVersion = new QComboBox(this);
    cbVersion->setObjectName(QStringLiteral("cbVersion"));
    cbVersion->setMinimumWidth(160);
    criteriaRow()->addWidget(cbVersion);
    // Columns for version 1 until the year's versions are read.
    DBGrid1->setColumns(VersionReportSql::columns(1));
    connect(edtYear, &QSpinBox::valueChanged, this, &TFBudg_ver01::fillVersions);
    connect(cbVersion, &QComboBox::currentIndexChanged, this, &TFBudg_ver01::versionChanged);
}

const VersionReportSql::Choice* TFBudg_ver01::chosen() const
{
    const int i = cbVersion->currentIndex();
    // An empty combo has index -1, which gives nullptr.
    return i >= 0 && i < m_choices.size() ? &m_choices.at(i) : nullptr;
}

void TFBudg_ver01::fillVersions()
{
    // A failed read was reported by the data module; the combo stays empty and the search
    // waits for a year that reads.
    m_choices = VersionReportSql::choices(*m_dm, LoginScope::of(m_dm->login()), year());
    {
        // Blocked so that clearing and adding items do not call versionChanged once per item; it
        // runs once, below.
        const QSignalBlocker quiet(cbVersion);
        cbVersion->clear();
        for (const VersionReportSql::Choice& c : m_choices)
            cbVersion->addItem(c.name, c.number);
        // The last choice is the latest; with no choices this sets -1 and leaves nothing chosen.
        cbVersion->setCurrentIndex(int(m_choices.size()) - 1);
    }
    versionChanged();
}

void TFBudg_ver01::versionChanged()
{
    const VersionReportSql::Choice* c = chosen();
    DBGrid1->setColumns(VersionReportSql::columns(c ? c->number : 1));
    clearResult();
}

void TFBudg_ver01::setDefaultCriteria()
{
    // Blocked so that setting the default year does not trigger a second refill of the versions;
    // fillVersions runs once after.
    const QSignalBlocker quiet(edtYear);
    YearStatementScreen::setDefaultCriteria();
    fillVersions();
}

bool TFBudg_ver01::readyToSearch()
{
    return chosen() != nullptr;
}

SqlStatement TFBudg_ver01::statement(const QString& year) const
{
    const VersionReportSql::Choice* c = chosen();
    return VersionReportSql::statement(LoginScope::of(m_dm->login()), m_dm->dialect(), year,
                                       c->number, c->asOf);
}

QString TFBudg_ver01::exportTitle() const
{
    const VersionReportSql::Choice* c = chosen();
    return VersionReportSql::title(c ? c->number : 1);
}

QString TFBudg_ver01::exportSubtitle() const
{
    return VersionReportSql::subtitle(year(), *chosen());
}
