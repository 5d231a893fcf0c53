// Connection texts as stored in the settings file ("Provider=…;Key=value;…") and the
// backend each one names.
#pragma once

// How long a SQLite statement waits for another connection's lock before it gives up.
inline constexpr int kSqliteBusyTimeoutMs = 15000;

#include <QMap>
#include <QString>

class QSqlDatabase;

enum class Backend
{
    None,
    SqlServer,
    PostgreSQL,
    SQLite,
    MariaDB // the payroll database only; no connection text names it
};

struct ConnectionText
{
    QMap<QString, QString> values; // keys in lower case

    static ConnectionText parse(const QString& text);
    QString value(const QString& key) const { return values.value(key.toLower()); }
    Backend backend() const;
    QString sqliteFile() const { return value(QStringLiteral("Data Source")); }
    // Host, database, credentials and driver options of a connection made with the
    // backend's driver (SqlDialect::driver()).
    void configure(QSqlDatabase& db) const;
    // The ODBC text QODBC opens for an SQLOLEDB.1 text (FreeTDS); empty for other providers.
    QString odbcConnectionString() const;

    // The texts the server settings dialog builds.
    static QString sqlServer(const QString& server, const QString& login, const QString& password,
                             const QString& database, bool integratedSecurity);
    static QString postgreSql(const QString& host, int port, const QString& database,
                              const QString& user, const QString& password);
    static QString sqlite(const QString& file);
};

QString BackendName(Backend backend);
