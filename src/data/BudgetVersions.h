// Budget versions (차수) of a year and business: 0 = 본예산, n = n차 추경. Budget documents
// belong to the version open when they were entered; their lines hold that version's change
// to an item's budget, so an item's budget in version n is the sum of its lines in 0…n.
//
// A version is opened by an administrator, documents are entered into it, and it is
// confirmed with the board's decision date; a confirmed version's documents are read-only
// (the unit of work refuses writes to them: AuditedWrite asks refusalFor). A year without
// any version row has never been versioned: its documents are version 0, writable, and
// counted as adopted, as they were before versions existed.
#pragma once

#include "data/ConnectionText.h"
#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QList>
#include <QString>

class SqlDialect;
class TFDM;

namespace BudgetVersions {

struct Version
{
    int number = 0;
    QString name;
    QString openDate, decideDate; // yyyyMMdd
    bool confirmed = false;
    QString openedBy, openedAt, confirmedBy, confirmedAt;
    QString reopenedBy, reopenedAt, reopenReason;
};

// "본예산", "1차 추경", …
QString defaultName(int number);
// "본예산 (확정)", "1차 추경 (편성중)"
QString displayName(const Version& v);

// The year's versions in order; empty for a year never versioned.
QList<Version> list(TFDM& dm, const LoginScope& scope, const QString& year, bool* ok = nullptr);

// The version a new budget document of the year belongs to: the open one, 0 for a year
// never versioned, -1 when every version is confirmed (no document may be added).
int forNewDocument(TFDM& dm, const LoginScope& scope, const QString& year, bool* ok = nullptr);

// Opens the next version (the first: 본예산, or, when the year already holds documents
// entered before versions existed, 1차 추경 after recording those as a confirmed 본예산).
// Administrators only; refused while another version is open. *number is the new version.
bool open(TFDM& dm, const LoginScope& scope, const QString& year, const QString& name,
          const QString& openDate, int* number, QString* error);
// Confirms the open version with the board's decision date.
bool confirm(TFDM& dm, const LoginScope& scope, const QString& year, int number,
             const QString& decideDate, QString* error);
// Makes the latest, confirmed version open again (administrators, with a reason).
bool reopen(TFDM& dm, const LoginScope& scope, const QString& year, int number,
            const QString& reason, QString* error);

// Refusals the unit of work gives and screens show as they stand.
QString confirmedMessage(const QString& versionName);
QString noOpenVersionMessage();
bool isRefusal(const QString& error);

// For the unit of work: the versions of a year (ver_no, ver_nm, state_cd), locked against
// a confirmation under way where the backend needs it.
SqlStatement yearStates(Backend backend, const QString& comp, const QString& busi,
                        const QString& year);
// Why a write into a document of `year` and `version` is refused, given the year's rows of
// yearStates (ver_no, ver_nm, state_cd); empty when it may be written.
struct StateRow
{
    int number;
    QString name;
    bool confirmed;
};
QString refusalFor(const QList<StateRow>& yearRows, int version);
// The same asked of the database, for a screen showing such a document.
QString refusalFor(TFDM& dm, const LoginScope& scope, const QString& year, int version);

// The condition (" and …") that keeps the budget documents a year's statements count:
// every version but an open one. headerAlias names t_budg_mst in the statement.
QString countedCondition(const SqlDialect& dialect, const QString& headerAlias);

} // namespace BudgetVersions
