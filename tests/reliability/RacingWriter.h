// One racing workstation: drives the entry and code screens on its own data module and
// writes one log line per save with what the screen reported.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace racing {

const QString kDayText = QStringLiteral("20260305");

// What a writer tried and what the screen said about it.
struct Save
{
    QString kind;     // "resolution-new", "budget-existing", "business", ...
    QString tag;      // the unique text typed into the name or summary box
    bool ok = false;  // the screen reported it saved
    QString document; // the document number the screen showed after a line's save
    QString message;  // what the screen showed (empty when nothing)

    bool isLine() const
    {
        return kind.startsWith(QLatin1String("resolution")) ||
               kind == QLatin1String("budget-new") || kind == QLatin1String("budget-existing");
    }
    QString toLine() const;
    static std::optional<Save> parse(const QString& line);
};

// Where a kind's tag is stored.
struct Target
{
    QString table;
    QString column;
};
Target target(const QString& kind);
QStringList kinds();

// Runs until `seconds` have passed; 0 when the writer ran to its end.
int runWriter(int id, const QString& connectionText, int seconds, const QString& logFile);

} // namespace racing
