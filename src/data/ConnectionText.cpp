#include "data/ConnectionText.h"

#include <QSqlDatabase>

namespace {

// A value holding ";", a quote or outer blanks is written in double quotes, quotes doubled;
// any other value as it is, so the texts of plain values stay exactly as they always were.
QString quoted(const QString& value)
{
    if (!value.contains(u';') && !value.contains(u'"') && value.trimmed() == value)
        return value;
    QString v = value;
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

// An ODBC attribute value in braces, "}" doubled: ";", "=", braces and blanks stay part of it.
QString odbcValue(const QString& value)
{
    QString v = value;
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

} // namespace

ConnectionText ConnectionText::parse(const QString& text)
{
    ConnectionText result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        QString value;
        while (i < n && text.at(i) == u' ')
            ++i;
        if (i < n && text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    if (i + 1 < n && text.at(i + 1) == u'"') {
                        value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text.at(i++);
            }
            const qsizetype semi = text.indexOf(u';', i);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            value = text.mid(i, (semi < 0 ? n : semi) - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        if (!key.isEmpty())
            result.values.insert(key, value);
    }
    return result;
}

Backend ConnectionText::backend() const
{
    const QString provider = value(QStringLiteral("Provider")).toLower();
    if (provider.startsWith(QLatin1String("sqloledb")))
        return Backend::SqlServer;
    if (provider == QLatin1String("postgresql"))
        return Backend::PostgreSQL;
    if (provider == QLatin1String("sqlite"))
        return Backend::SQLite;
    return Backend::None;
}

QString ConnectionText::sqlServer(const QString& server, const QString& login,
                                  const QString& password, const QString& database,
                                  bool integratedSecurity)
{
    if (integratedSecurity)
        return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security "
                              "Info=False;Initial Catalog=") +
               quoted(database) + QStringLiteral(";") + QStringLiteral("Data Source=") +
               quoted(server.trimmed()) + QStringLiteral(";");
    return QStringLiteral("Provider=SQLOLEDB.1;Password=") + quoted(password.trimmed()) +
           QStringLiteral(";") + QStringLiteral("Persist Security Info=True;User ID=") +
           quoted(login.trimmed()) + QStringLiteral(";") + QStringLiteral("Initial Catalog=") +
           quoted(database) + QStringLiteral(";") + QStringLiteral("Data Source=") +
           quoted(server.trimmed());
}

QString ConnectionText::postgreSql(const QString& host, int port, const QString& database,
                                   const QString& user, const QString& password)
{
    return QStringLiteral("Provider=PostgreSQL;Data Source=") + quoted(host.trimmed()) +
           QStringLiteral(";Port=") + QString::number(port) + QStringLiteral(";Initial Catalog=") +
           quoted(database) + QStringLiteral(";User ID=") + quoted(user.trimmed()) +
           QStringLiteral(";Password=") + quoted(password);
}

QString ConnectionText::sqlite(const QString& file)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + quoted(file);
}

QString ConnectionText::odbcConnectionString() const
{
    if (backend() != Backend::SqlServer)
        return QString();
    QString odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=") +
                   odbcValue(value(QStringLiteral("Data Source"))) + QStringLiteral(";DATABASE=") +
                   odbcValue(value(QStringLiteral("Initial Catalog"))) +
                   QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8;");
    const bool sspi = value(QStringLiteral("Integrated Security"))
                          .compare(QLatin1String("SSPI"), Qt::CaseInsensitive) == 0;
    if (sspi)
        return odbc + QStringLiteral("Trusted_Connection=yes;");
    return odbc + QStringLiteral("UID=") + odbcValue(value(QStringLiteral("User ID"))) +
           QStringLiteral(";PWD=") + odbcValue(value(QStringLiteral("Password"))) +
           QStringLiteral(";");
}

void ConnectionText::configure(QSqlDatabase& db) const
{
    switch (backend()) {
    case Backend::SQLite:
        db.setDatabaseName(sqliteFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMs));
        break;
    case Backend::PostgreSQL: {
        const int port = value(QStringLiteral("Port")).toInt();
        db.setHostName(value(QStringLiteral("Data Source")));
        db.setPort(port > 0 ? port : 5432);
        db.setDatabaseName(value(QStringLiteral("Initial Catalog")));
        db.setUserName(value(QStringLiteral("User ID")));
        db.setPassword(value(QStringLiteral("Password")));
        db.setConnectOptions(QStringLiteral("connect_timeout=150"));
        break;
    }
    case Backend::SqlServer:
        db.setDatabaseName(odbcConnectionString());
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=150"));
        break;
    case Backend::None:
        break;
    }
}

QString BackendName(Backend backend)
{
    switch (backend) {
    case Backend::SqlServer:
        return QStringLiteral("SQL Server");
    case Backend::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case Backend::SQLite:
        return QStringLiteral("SQLite");
    case Backend::MariaDB:
        return QStringLiteral("MariaDB");
    case Backend::None:
        break;
    }
    return QString();
}
