/*
 * Reads and writes the "Key=value;" connection texts of the settings file and turns them into
 * QtSql connection settings. parse splits a text into a map with lower-cased keys; the static
 * builders write texts whose values come back unchanged through parse because of quoted. backend()
 * reads the provider, and describe, tlsProblem, odbcConnectionString and configure each branch on
 * it. configure passes SQL Server connections the FreeTDS text built by odbcConnectionString. For
 * PostgreSQL it sets host, port and credentials itself and adds the TLS settings as libpq options,
 * escaped in libpq's own syntax.
 */
#include "data/ConnectionText.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QStringList>

namespace {

// A value holding ";", a quote or outer blanks is written in double quotes, quotes doubled;
// any other value as it is, so the texts of plain values stay exactly as they always were.
QString quoted(const QString& value)
{
    // parse trims an unquoted value and ends it at the first ";", so only values that would lose
    // something are quoted: abc stays abc, a;b becomes "a;b", and " x" becomes " x" in quotes.
    if (!value.contains(u';') && !value.contains(u'"') && value.trimmed() == value)
        return value;
    QString v = value;
    // parse reads "" inside quotes as one quote, so a"b is written as "a""b".
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

// An ODBC attribute value in braces, "}" doubled: ";", "=", braces and blanks stay part of it.
QString odbcValue(const QString& value)
{
    QString v = value;
    // a}b becomes {a}}b}.
    v.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + v + u'}';
}

// A value in libpq's connection-option syntax: in single quotes, quote and backslash escaped.
QString libpqValue(const QString& value)
{
    QString v = value;
    // Backslashes are escaped first; otherwise the backslashes added before quotes would be
    // doubled again. For example, it's becomes 'it\'s'.
    v.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    v.replace(QStringLiteral("'"), QStringLiteral("\\'"));
    return u'\'' + v + u'\'';
}

// The only sslmode values tlsProblem accepts, compared case-sensitively.
const QStringList& sslModes()
{
    static const QStringList modes = {QStringLiteral("disable"),   QStringLiteral("allow"),
                                      QStringLiteral("prefer"),    QStringLiteral("require"),
                                      QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

// The TLS settings under the names libpq and the connection text give them, in one order.
QList<QPair<QString, QString>> tlsSettings(const ConnectionText::Tls& tls)
{
    // postgreSql writes these settings and configure passes them to libpq, both in this order. The
    // keys are the ones tls() reads back, so a written text parses to the same settings.
    return {{QStringLiteral("sslmode"), tls.mode},
            {QStringLiteral("sslrootcert"), tls.rootCert},
            {QStringLiteral("sslcert"), tls.cert},
            {QStringLiteral("sslkey"), tls.key}};
}

} // namespace

ConnectionText ConnectionText::parse(const QString& text)
{
    ConnectionText result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Each pass reads one key, up to the next "=", trimmed and lower-cased. Text after the last
    // pair that holds no "=" is dropped. Example: Provider=SQLite; Data Source = "a;b" gives
    // provider → SQLite and data source → a;b.
    while (i < n) {
        const qsizetype eq = text.indexOf(u'=', i);
        if (eq < 0)
            break;
        const QString key = text.mid(i, eq - i).trimmed().toLower();
        i = eq + 1;
        QString value;
        // Only blanks are skipped, so a quote after them still opens a quoted value.
        while (i < n && text.at(i) == u' ')
            ++i;
        if (i < n && text.at(i) == u'"') {
            ++i;
            while (i < n) {
                if (text.at(i) == u'"') {
                    // A doubled quote is one literal quote; a single quote closes the value.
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
            // Anything between the closing quote and the next ";" is skipped. An unclosed quote
            // takes the rest of the text as the value.
            const qsizetype semi = text.indexOf(u';', i);
            i = semi < 0 ? n : semi + 1;
        } else {
            const qsizetype semi = text.indexOf(u';', i);
            // An unquoted value is trimmed and ends at the first ";", so it cannot hold one.
            value = text.mid(i, (semi < 0 ? n : semi) - i).trimmed();
            i = semi < 0 ? n : semi + 1;
        }
        // An empty key, as in "=x", is dropped. For a repeated key the later value replaces the
        // earlier one.
        if (!key.isEmpty())
            result.values.insert(key, value);
    }
    return result;
}

QString ConnectionText::describe() const
{
    // Example: host db, port 5433 and database acct give "PostgreSQL db:5433/acct"; with no port
    // the ":5433" is left out.
    switch (backend()) {
    case Backend::SQLite:
        return QStringLiteral("SQLite ") + sqliteFile();
    case Backend::PostgreSQL: {
        const QString port = value(QStringLiteral("Port"));
        return QStringLiteral("PostgreSQL ") + value(QStringLiteral("Data Source")) +
               (port.isEmpty() ? QString() : u':' + port) + u'/' +
               value(QStringLiteral("Initial Catalog"));
    }
    case Backend::SqlServer:
        return QStringLiteral("SQL Server ") + value(QStringLiteral("Data Source")) + u'/' +
               value(QStringLiteral("Initial Catalog"));
    case Backend::None:
    case Backend::MariaDB:
        break;
    }
    return QString();
}

Backend ConnectionText::backend() const
{
    // "SQLOLEDB.1" and any other provider starting with sqloledb mean SQL Server; postgresql and
    // sqlite must match exactly. Anything else gives None, and MariaDB is never returned here.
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
    // With integrated security no user or password is written. Server, login and password are
    // trimmed; the database name is not.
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
                                   const QString& user, const QString& password, const Tls& tls)
{
    QString text = QStringLiteral("Provider=PostgreSQL;Data Source=") + quoted(host.trimmed()) +
                   QStringLiteral(";Port=") + QString::number(port) +
                   QStringLiteral(";Initial Catalog=") + quoted(database) +
                   QStringLiteral(";User ID=") + quoted(user.trimmed()) +
                   QStringLiteral(";Password=") + quoted(password);
    // Empty TLS settings are left out, so a text without TLS holds no ssl keys and tls() reads
    // them back as empty.
    for (const auto& [key, value] : tlsSettings(tls))
        if (!value.isEmpty())
            text += u';' + key + u'=' + quoted(value);
    return text;
}

ConnectionText::Tls ConnectionText::tls() const
{
    // value() lower-cases the key, so SSLMode or sslmode in the text are both found.
    return {value(QStringLiteral("sslmode")), value(QStringLiteral("sslrootcert")),
            value(QStringLiteral("sslcert")), value(QStringLiteral("sslkey"))};
}

QString ConnectionText::tlsProblem() const
{
    const Tls t = tls();
    // A text with no TLS settings has nothing to check, whatever its backend.
    if (t.isEmpty())
        return QString();
    if (backend() != Backend::PostgreSQL)
        return QStringLiteral("sslmode, sslrootcert, sslcert, sslkey는 PostgreSQL 연결에만 쓸 수 "
                              "있습니다.");
    if (!t.mode.isEmpty() && !sslModes().contains(t.mode))
        return QStringLiteral("sslmode 값이 올바르지 않습니다: ") + t.mode + QStringLiteral(" (") +
               sslModes().join(QStringLiteral(", ")) + QStringLiteral(" 중 하나)");
    // A client certificate and its key must be given together or not at all.
    if (t.cert.isEmpty() != t.key.isEmpty())
        return QStringLiteral("클라이언트 인증서(sslcert)와 그 개인 키(sslkey)는 함께 적어야 "
                              "합니다.");
    const QPair<QString, QString> files[] = {
        {QStringLiteral("루트 인증서(sslrootcert)"), t.rootCert},
        {QStringLiteral("클라이언트 인증서(sslcert)"), t.cert},
        {QStringLiteral("클라이언트 개인 키(sslkey)"), t.key}};
    // The root certificate, then the certificate, then the key are checked; the first problem
    // found is returned.
    for (const auto& [what, path] : files) {
        if (path.isEmpty())
            continue;
        // The driver turns every ";" of its options into a blank; a path holding one could
        // only ever name another file.
        for (const QChar c : path)
            if (c == u';' || c.category() == QChar::Other_Control)
                return what + QStringLiteral(" 파일 이름에 ; 나 제어 문자를 쓸 수 없습니다: ") +
                       path;
        // A relative name would be looked up from wherever the program happened to start.
        const QFileInfo file(path);
        if (!file.isAbsolute())
            return what + QStringLiteral(" 파일은 절대 경로로 적어야 합니다: ") + path;
        if (!file.isFile())
            return what + QStringLiteral(" 파일이 없습니다: ") + path;
        if (!file.isReadable())
            return what + QStringLiteral(" 파일을 읽을 수 없습니다: ") + path;
    }
    return QString();
}

QString ConnectionText::sqlite(const QString& file)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + quoted(file);
}

QString ConnectionText::odbcConnectionString() const
{
    if (backend() != Backend::SqlServer)
        return QString();
    // Server and database go in braces, so ";" or "=" in them stay part of the value. The TDS
    // version and UTF-8 client charset are fixed.
    QString odbc = QStringLiteral("DRIVER={FreeTDS};SERVER=") +
                   odbcValue(value(QStringLiteral("Data Source"))) + QStringLiteral(";DATABASE=") +
                   odbcValue(value(QStringLiteral("Initial Catalog"))) +
                   QStringLiteral(";TDS_Version=7.4;ClientCharset=UTF-8;");
    // SSPI is compared case-insensitively. Any other value, or none, sends UID and PWD.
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
        // The busy timeout is kSqliteBusyTimeoutMs (15000 ms). DatabaseCheck::check replaces these
        // options after configure for its read-only open.
        db.setDatabaseName(sqliteFile());
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMs));
        break;
    case Backend::PostgreSQL: {
        // A missing or non-numeric port gives toInt() 0 and falls back to 5432, PostgreSQL's
        // default port.
        const int port = value(QStringLiteral("Port")).toInt();
        db.setHostName(value(QStringLiteral("Data Source")));
        db.setPort(port > 0 ? port : 5432);
        db.setDatabaseName(value(QStringLiteral("Initial Catalog")));
        db.setUserName(value(QStringLiteral("User ID")));
        db.setPassword(value(QStringLiteral("Password")));
        // The options are joined with ";", which is why tlsProblem refuses ";" in certificate
        // paths.
        QStringList options = {QStringLiteral("connect_timeout=150")};
        for (const auto& [key, value] : tlsSettings(tls()))
            if (!value.isEmpty())
                options << key + u'=' + libpqValue(value);
        db.setConnectOptions(options.join(u';'));
        break;
    }
    // Every connection detail travels in the ODBC text set as the database name.
    case Backend::SqlServer:
        db.setDatabaseName(odbcConnectionString());
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=150"));
        break;
    case Backend::None:
        break;
    }
}

// Names MariaDB as well, although no connection text selects it; None gives an empty name.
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
