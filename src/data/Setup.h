// Setting up a database: an organisation with its first business and administrator,
// and the demo organisation. Shared by nurisem-admin and the first-use dialog.
#pragma once

#include "data/ConnectionText.h"

#include <QSqlDatabase>
#include <QString>

namespace Setup {

struct Organisation
{
    QString compNo; // empty: the next free key ("000001" first)
    QString compNm;
    QString accYear;
    QString busiCd = QStringLiteral("10");
    QString busiNm;
    QString adminId;
    QString adminPw; // stored as a hash
    QString adminName = QStringLiteral("관리자");
};

enum class OpenMode
{
    ReadWrite,
    ReadOnly // a SQLite file is opened read-only (other backends as usual)
};
// Opens a connection named connName for the text; the caller removes it.
bool open(const QString& connectionText, const QString& connName, QSqlDatabase* db, QString* error,
          OpenMode mode = OpenMode::ReadWrite);
// Opens the text's database and asks it the time; the server's text on failure.
// A SQLite file that does not exist fails instead of being created.
bool testConnection(const QString& connectionText, QString* error);
// A new SQLite file with the schema and one organisation; nothing is left on failure
// (neither the file nor the folders made for it).
bool createSqliteDatabase(const QString& file, Organisation* org, QString* error);
// The key after the greatest stored one of six digits (keys of another shape do not count),
// as the number allocator proposes it; false with the server's text when the read fails.
bool nextOrganisationKey(QSqlDatabase& db, QString* key, QString* error);
// In one transaction of its own, its commit checked; the key it used in org->compNo.
// The administrator's password is stored trimmed (as sign-in compares it).
bool addOrganisation(QSqlDatabase& db, Organisation* org, QString* error);

struct DemoSignIn
{
    QString adminId, adminPw, operatorId, operatorPw, viewerId, viewerPw, orgName;
};
DemoSignIn demoSignIn();
// Fills an empty schema with the demo organisation, in one transaction.
bool addDemo(QSqlDatabase& db, QString* error);

} // namespace Setup
