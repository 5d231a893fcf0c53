// Connection texts: parsing any text never crashes, and every text the settings dialog and
// nurisem-admin build (PostgreSQL's TLS settings included) gives back exactly the fields it
// was built from, also after a trip through the settings file's encoding.
#include "common/CommonUtil.h"
#include "data/ConnectionText.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborting makes the fuzzer record the input as a crash, with the reason printed on stderr.
void expect(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_connection: %s\n", what);
        std::abort();
    }
}

QString field(FuzzedDataProvider& in)
{
    // Up to 64 bytes; invalid UTF-8 is replaced while converting, so fields can differ from the
    // raw bytes.
    const std::string s = in.ConsumeRandomLengthString(64);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void expectField(const ConnectionText& parsed, const char* key, const QString& want)
{
    if (parsed.value(QString::fromLatin1(key)) != want) {
        std::fprintf(stderr, "fuzz_connection: %s came back as \"%s\", not \"%s\"\n", key,
                     parsed.value(QString::fromLatin1(key)).toUtf8().constData(),
                     want.toUtf8().constData());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Any text as a connection text.
    const QString raw = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // Only crashes matter here; the results of the three calls below are thrown away.
    const ConnectionText any = ConnectionText::parse(raw);
    (void)any.backend();
    (void)any.odbcConnectionString();
    (void)any.tlsProblem();
    QSqlDatabase db; // no driver: configure only sets its fields
    any.configure(db);
    // The port is either left unset (-1) or within the valid range.
    expect(db.port() == -1 || (db.port() >= 1 && db.port() <= 65535), "port out of range");

    // Texts built from fields.
    FuzzedDataProvider in(data, size);
    const QString server = field(in);
    const QString login = field(in);
    const QString password = field(in);
    const QString database = field(in);
    const int port = in.ConsumeIntegralInRange(1, 65535);
    ConnectionText::Tls tls;
    // TLS fields are filled only on some inputs; otherwise they keep the defaults of Tls.
    if (in.ConsumeBool()) {
        tls.mode = field(in);
        tls.rootCert = field(in);
        tls.cert = field(in);
        tls.key = field(in);
    }
    // Forms 0 and 1 are SQL Server, with the last argument false and true respectively. Form 2 is
    // PostgreSQL and any other value is SQLite; the second switch checks each form to match.
    const int form = in.ConsumeIntegralInRange(0, 3);
    QString text;
    switch (form) {
    case 0:
        text = ConnectionText::sqlServer(server, login, password, database, false);
        break;
    case 1:
        text = ConnectionText::sqlServer(server, login, password, database, true);
        break;
    case 2:
        text = ConnectionText::postgreSql(server, port, database, login, password, tls);
        break;
    default:
        text = ConnectionText::sqlite(database);
        break;
    }
    bool ok = false;
    // The text must survive encoding into the settings file unchanged before it is parsed again.
    const QString stored = DecodeSettings(EncodeSettings(text), &ok);
    expect(ok && stored == text, "connection text changed in the settings file");
    const ConnectionText parsed = ConnectionText::parse(stored);
    switch (form) {
    case 0:
        expect(parsed.backend() == Backend::SqlServer, "not SQL Server");
        // For SQL Server, the server, login and password are expected back trimmed, and the
        // database exactly as given.
        expectField(parsed, "Password", password.trimmed());
        expectField(parsed, "User ID", login.trimmed());
        expectField(parsed, "Initial Catalog", database);
        expectField(parsed, "Data Source", server.trimmed());
        break;
    case 1:
        expect(parsed.backend() == Backend::SqlServer, "not SQL Server");
        // The integrated form is expected to carry SSPI, and no login or password is checked.
        expectField(parsed, "Integrated Security", QStringLiteral("SSPI"));
        expectField(parsed, "Initial Catalog", database);
        expectField(parsed, "Data Source", server.trimmed());
        break;
    case 2:
        expect(parsed.backend() == Backend::PostgreSQL, "not PostgreSQL");
        expectField(parsed, "Data Source", server.trimmed());
        // The port must come back as its decimal text; unlike in the SQL Server form, the password
        // must come back untrimmed.
        expectField(parsed, "Port", QString::number(port));
        expectField(parsed, "Initial Catalog", database);
        expectField(parsed, "User ID", login.trimmed());
        expectField(parsed, "Password", password);
        expectField(parsed, "sslmode", tls.mode);
        expectField(parsed, "sslrootcert", tls.rootCert);
        expectField(parsed, "sslcert", tls.cert);
        expectField(parsed, "sslkey", tls.key);
        break;
    default:
        // Only the database is checked, and it is expected back as the data source.
        expect(parsed.backend() == Backend::SQLite, "not SQLite");
        expectField(parsed, "Data Source", database);
        break;
    }
    return 0;
}
