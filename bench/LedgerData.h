// A large, deterministic set of resolutions for timing the ledgers: several businesses and
// fiscal years of one organisation, with its items, accounts and partners. No widgets, so
// the admin tool can offer it too. The same volume and seed give the same rows.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace bench {

struct LedgerVolume
{
    QString org = QStringLiteral("000001");
    int businesses = 3; // "10", "20", "30"
    int firstYear = 2021;
    int years = 5;
    int lines = 1000000; // resolution lines in all
    quint32 seed = 20251212;

    QString lastYear() const { return QString::number(firstYear + years - 1); }
    static QString business(int index) { return QString::number(10 * (index + 1)); }
    // The busiest expenditure item and partner, the keys the benchmark asks for.
    static QString sampleItem() { return QStringLiteral("E001"); }
    static QString samplePartner() { return QStringLiteral("000001"); }
};

// Writes the volume into a database that has the tables and no rows of the organisation
// yet. `progress` hears the number of lines written so far. False with *error on failure.
bool generateLedgerData(QSqlDatabase db, const LedgerVolume& volume, QString* error,
                        const std::function<void(int lines)>& progress = {});

} // namespace bench
