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

// Opens a connection named connName for the text; the caller removes it.
bool open(const QString& connectionText, const QString& connName, QSqlDatabase* db, QString* error);
// Opens the text's database and asks it the time; the server's text on failure.
// A SQLite file that does not exist fails instead of being created.
bool testConnection(const QString& connectionText, QString* error);
// A new SQLite file with the schema and one organisation; nothing is left on failure.
bool createSqliteDatabase(const QString& file, Organisation* org, QString* error);
QString nextOrganisationKey(QSqlDatabase& db);
// The organisation key it used in org->compNo.
bool addOrganisation(QSqlDatabase& db, Organisation* org, QString* error);

struct DemoSignIn
{
    QString adminId, adminPw, operatorId, operatorPw, orgName;
};
DemoSignIn demoSignIn();
// Fills an empty schema with the demo organisation.
bool addDemo(QSqlDatabase& db, QString* error);

} // namespace Setup
