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
    // PostgreSQL's TLS settings, under libpq's own names (sslmode, sslrootcert, sslcert,
    // sslkey); empty means libpq's default.
    struct Tls
    {
        QString mode;     // disable, allow, prefer, require, verify-ca, verify-full
        QString rootCert; // the authority that signed the server's certificate
        QString cert;     // a client certificate and its key, for servers that ask for one
        QString key;
        bool isEmpty() const
        {
            return mode.isEmpty() && rootCert.isEmpty() && cert.isEmpty() && key.isEmpty();
        }
    };

    QMap<QString, QString> values; // keys in lower case

    static ConnectionText parse(const QString& text);
    QString value(const QString& key) const { return values.value(key.toLower()); }
    Backend backend() const;
    QString sqliteFile() const { return value(QStringLiteral("Data Source")); }
    // Where it points, for messages: backend and file, or server and database. Never the
    // password; empty for an unknown backend.
    QString describe() const;
    Tls tls() const;
    // Why the text's TLS settings cannot be used (a Korean sentence), empty when they can:
    // an unknown sslmode, a certificate file that is missing or named by a relative path,
    // a client certificate without its key, TLS settings on a provider other than PostgreSQL.
    QString tlsProblem() const;
    // Host, database, credentials and driver options of a connection made with the
    // backend's driver (SqlDialect::driver()).
    void configure(QSqlDatabase& db) const;
    // The ODBC text QODBC opens for an SQLOLEDB.1 text (FreeTDS); empty for other providers.
    QString odbcConnectionString() const;

    // The texts the server settings dialog builds.
    static QString sqlServer(const QString& server, const QString& login, const QString& password,
                             const QString& database, bool integratedSecurity);
    static QString postgreSql(const QString& host, int port, const QString& database,
                              const QString& user, const QString& password, const Tls& tls = Tls());
    static QString sqlite(const QString& file);
};

QString BackendName(Backend backend);
