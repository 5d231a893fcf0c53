// A large, deterministic organisation for timing and trying the program at scale: the
// 관/항/목 trees of revenue and expenditure in several businesses, accounts, partners, a
// budget document per revenue item and year, and income and expense resolutions spread
// evenly over the years and businesses. The same volume and seed give the same rows.
// No widgets: nurisem-admin generate and the benchmarks both use it.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace demo {

struct LedgerVolume
{
    QString org = QStringLiteral("000001");
    QString orgName = QStringLiteral("벤치마크복지관");
    int businesses = 3; // "10", "20", "30"
    int firstYear = 2021;
    int years = 5;
    int lines = 1000000; // resolution lines in all
    quint32 seed = 20251212;

    QString lastYear() const { return QString::number(firstYear + years - 1); }
    static QString business(int index) { return QString::number(10 * (index + 1)); }
    // The busiest expenditure item and partner of the first business (the partner in a
    // database that had none before).
    static QString sampleItem() { return QStringLiteral("E001"); }
    static QString samplePartner() { return QStringLiteral("000001"); }
};

// Writes the volume into a database that has the tables. The organisation may exist
// already (made by add-org, say) as long as it holds no codes or documents yet; businesses
// it has are kept. All or nothing: one transaction. `progress` hears the number of lines
// written so far. False with *error on failure.
bool generateLedgerData(QSqlDatabase db, const LedgerVolume& volume, QString* error,
                        const std::function<void(int lines)>& progress = {});

// Why the organisation cannot take generated data (it has codes or documents), empty
// when it can.
QString generationRefusal(QSqlDatabase db, const QString& org);

} // namespace demo
