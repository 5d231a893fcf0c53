/*
 * Dispatches the nurisem-admin command line. run() takes the command word, then parses the rest
 * with parseArguments against that command's value options, flag options and exact positional
 * count. It may read the connection text from the first line of standard input before calling one
 * handler. Handlers check the connection text with checkConnection and open a ScopedConnection,
 * which is closed on every return. They check with Schema whether tables exist and print results
 * to m_out and messages to m_err. Exit codes come from badUsage, failed and notFound. Audit,
 * report and generate get filled option structs, and backup commands go to BackupCommand.
 */
#include "AdminCommands.h"
#include "AuditCommand.h"
#include "BackupCommand.h"
#include "SecretInput.h"

#include "common/CommonUtil.h"
#include "data/ConnectionText.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QUuid>

namespace {

// A named connection that is closed and unregistered however the command ends.
class ScopedConnection
{
public:
    // A fresh UUID makes each name unique, so two connections open at once never replace each
    // other in Qt's registry.
    ScopedConnection()
        : m_name(QStringLiteral("nurisem-admin-") + QUuid::createUuid().toString(QUuid::Id128))
    {
    }
    ~ScopedConnection()
    {
        // m_db is reset to an empty handle before removeDatabase, so no copy of the connection is
        // still held when it is unregistered.
        if (QSqlDatabase::contains(m_name)) {
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
        }
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    bool open(const QString& connection, QString* error)
    {
        return Setup::open(connection, m_name, &m_db, error);
    }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// What parseArguments collects: the arguments that are not options, the values of value options by
// name, the flags that were given, and whether help was asked for.
struct Arguments
{
    QStringList positional;
    QHash<QString, QString> values;
    QSet<QString> flags;
    bool help = false;
};

// "--name value", "--name=value" and flags; "--" ends the options. A value is taken
// as given even when it starts with "-", so a password like "-x" passes.
bool parseArguments(const QStringList& args, const QStringList& valueOptions,
                    const QStringList& flagOptions, Arguments* result, QString* error)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // A lone "-" is positional, because it stands for "read the connection text from standard
        // input". Everything after "--" is positional as well.
        if (optionsEnded || !arg.startsWith(u'-') || arg == QLatin1String("-")) {
            result->positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            result->help = true;
            continue;
        }
        // Single-dash options other than -h are rejected; only long options are known.
        if (!arg.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("알 수 없는 옵션입니다: ") + arg;
            return false;
        }
        // "--year=2025" gives eq = 6, so the name is mid(2, 4) = "year" and the value is "2025".
        // "--year" gives eq = -1, so the name is mid(2) = "year".
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = arg.mid(2, eq < 0 ? -1 : eq - 2);
        if (valueOptions.contains(name)) {
            // A value option given twice is an error rather than last-one-wins.
            if (result->values.contains(name)) {
                *error = QStringLiteral("옵션을 두 번 주었습니다: --") + name;
                return false;
            }
            if (eq >= 0) {
                result->values.insert(name, arg.mid(eq + 1));
            } else if (i + 1 < args.size()) {
                // The next argument is consumed as the value without looking at it, so
                // "--admin-password -x" takes "-x".
                result->values.insert(name, args.at(++i));
            } else {
                *error = QStringLiteral("옵션에 값이 없습니다: --") + name;
                return false;
            }
        } else if (flagOptions.contains(name) && eq < 0) {
            result->flags.insert(name);
        } else {
            *error = QStringLiteral("알 수 없는 옵션입니다: --") + name;
            return false;
        }
    }
    return true;
}

// The first administrator's password: from --password-fd, else standard input; the
// --admin-password option (seen by everyone in the process list) only as a fallback.
bool adminPassword(const QHash<QString, QString>& values, QString* password, QString* error)
{
    // --admin-password and --password-fd cannot both be given; the two ways of giving the password
    // are exclusive.
    if (values.contains(QStringLiteral("admin-password"))) {
        if (values.contains(QStringLiteral("password-fd"))) {
            *error = QStringLiteral("--admin-password와 --password-fd는 함께 쓸 수 없습니다.");
            return false;
        }
        *password = values.value(QStringLiteral("admin-password"));
        return true;
    }
    QString line;
    if (values.contains(QStringLiteral("password-fd"))) {
        bool ok = false;
        const int fd = values.value(QStringLiteral("password-fd")).toInt(&ok);
        // "--password-fd abc" and "--password-fd -1" are both rejected before anything is read.
        if (!ok || fd < 0) {
            *error = QStringLiteral("--password-fd에는 파일 설명자 번호를 주십시오.");
            return false;
        }
        if (!SecretInput::readLine(fd, &line, error))
            return false;
    } else if (!SecretInput::readStdinLine(QStringLiteral("관리자 비밀번호: "), &line, error)) {
        *error =
            QStringLiteral("관리자 비밀번호를 표준 입력에서 읽지 못했습니다 (") + *error + u')';
        // The reader's own error is wrapped in the message about standard input.
        return false;
    }
    // A line of only spaces is refused, but the password that is stored is the line exactly as
    // read, not trimmed.
    if (line.trimmed().isEmpty()) {
        *error = QStringLiteral("관리자 비밀번호가 비어 있습니다.");
        return false;
    }
    *password = line;
    return true;
}

// Opens a database that already holds the program's tables; empty, or why it cannot be used.
QString openWithTables(ScopedConnection& c, const QString& connection, const ConnectionText& ct)
{
    // Returns an empty string on success, otherwise a message ready for failed(). Schema::exists
    // either finds no tables, and the user is pointed to init-db, or cannot read them, and its
    // reason is passed on.
    QString error;
    if (!c.open(connection, &error))
        return QStringLiteral("데이터베이스에 연결하지 못했습니다 (") + ct.describe() +
               QStringLiteral("): ") + error;
    QString unreadable;
    if (!Schema::exists(c.db(), &unreadable))
        return unreadable.isEmpty()
                   ? QStringLiteral("테이블이 없는 데이터베이스입니다 (") + ct.describe() +
                         QStringLiteral("). 먼저 init-db로 만드십시오.")
                   : QStringLiteral("데이터베이스를 읽을 수 없습니다 (") + ct.describe() +
                         QStringLiteral("): ") + unreadable;
    return QString();
}

} // namespace

AdminCommands::AdminCommands(QTextStream& out, QTextStream& err) : m_out(out), m_err(err) {}

QString AdminCommands::usage()
{
    // %1, %2 and %3 are filled with the report list and the audit and backup command texts, so
    // each part describes its own options.
    const QString text = QStringLiteral(
        "사용법: nurisem-admin <명령> [인자]\n"
        "\n"
        "명령:\n"
        "  init-db CONNECTION\n"
        "      빈 데이터베이스에 테이블을 만듭니다. SQLite 파일은 새로 만들고, PostgreSQL\n"
        "      데이터베이스는 미리 있어야 합니다. 테이블이 이미 있으면 거절합니다.\n"
        "  upgrade-db CONNECTION\n"
        "      이전 판이 만든 데이터베이스에 새 판의 테이블과 열을 한 번에 더합니다(프로그램도\n"
        "      시작할 때 합니다). 있는 자료는 바꾸지 않습니다.\n"
        "  add-org CONNECTION --name 기관명 --admin-id ID [--password-fd N]\n"
        "          [--year YYYY] [--business-code CD] [--business-name 사업명]\n"
        "          [--admin-name 이름]\n"
        "      기관과 첫 사업, 첫 관리자(비밀번호는 해시로 저장)를 추가하고 기관 키를\n"
        "      알려 줍니다. 기본값: 올해, 사업 코드 10, 사업명 일반사업, 이름 관리자.\n"
        "      관리자 비밀번호는 표준 입력의 한 줄(터미널이면 묻고 화면에 보이지 않음)\n"
        "      또는 --password-fd N으로 연 파일 설명자의 한 줄에서 읽습니다.\n"
        "      --admin-password 비밀번호도 되지만 프로세스 목록에 보이므로 권하지\n"
        "      않습니다.\n"
        "  demo PATH [--force]\n"
        "      데모 기관이 든 SQLite 데이터베이스를 PATH에 만들고 로그인 정보를 보여\n"
        "      줍니다. 파일이 있으면 거절하고, --force를 주면 새로 만듭니다.\n"
        "  generate CONNECTION --org KEY --lines N [--years Y] [--seed S]\n"
        "      큰 기관을 만듭니다: 사업 3개, 관/항/목, 거래처, 예산 문서와 결의서 N줄을\n"
        "      올해까지 Y년(기본 5년)에 고르게. 같은 씨앗값은 같은 자료를 만듭니다.\n"
        "  report CONNECTION --org KEY --busi CD REPORT\n"
        "         [--from yyyy-MM-dd --to yyyy-MM-dd | --year YYYY] [--key CODE]\n"
        "         [--fiscal-year YYYY] [--version N]\n"
        "         [--month M] --out FILE\n"
        "      목록, 원장, 보고서를 파일로 씁니다. 형식은 확장자로 정합니다: .xlsx(화면의\n"
        "      엑셀과 같은 통합 문서), .csv(UTF-8), .pdf(인쇄와 같은 쪽). REPORT:\n"
        "%1"
        "%2"
        "%3"
        "  write-settings CONNECTION [--dir DIR]\n"
        "      연결 문자열을 인코딩해 설정 파일 vellum.net에 씁니다. 기본 폴더는\n"
        "      프로그램이 읽는 곳입니다: NURISEM_HOME, 없으면 프로그램 폴더 또는\n"
        "      ~/.config/nurisem.\n"
        "\n"
        "CONNECTION (연결 문자열, -이면 표준 입력의 첫 줄):\n"
        "  Provider=SQLite;Data Source=/경로/nurisem.db\n"
        "  Provider=PostgreSQL;Data Source=호스트;Port=5432;Initial Catalog=DB;"
        "User ID=사용자;Password=비밀번호\n"
        "    TLS: 끝에 ;sslmode=verify-full;sslrootcert=/경로/root.crt (클라이언트 인증서는\n"
        "    ;sslcert=…;sslkey=…)\n"
        "  Provider=SQLOLEDB.1;Password=…;Persist Security Info=True;User ID=…;"
        "Initial Catalog=DB;Data Source=서버\n"
        "\n"
        "--help 이 도움말, --version 판 번호\n"
        "\n"
        "종료 코드: 0 성공, 1 실패, 2 잘못된 인자, 3 없는 기관/사업/코드\n");
    return text.arg(reportUsage(), AuditCommand::usage(), BackupCommand::usage());
}

int AdminCommands::badUsage(const QString& message)
{
    // Flushes at once, so the message is out before the process ends with exit code BadUsage.
    m_err << QStringLiteral("nurisem-admin: ") << message << '\n'
          << QStringLiteral("사용법은 nurisem-admin --help 로 보십시오.\n");
    m_err.flush();
    return BadUsage;
}

int AdminCommands::notFound(const QString& message)
{
    // Prints the message like failed() does, but returns NotFound.
    failed(message);
    return NotFound;
}

int AdminCommands::failed(const QString& message)
{
    m_err << QStringLiteral("nurisem-admin: ") << message << '\n';
    m_err.flush();
    return Failed;
}

// Checks by backend. SQLite needs a file. PostgreSQL and SQL Server need Data Source and then
// Initial Catalog, and only the first missing key is reported. A TLS problem the parser finds is
// also bad usage.
bool AdminCommands::checkConnection(const QString& connection)
{
    // The text itself is never echoed: it may hold a password.
    const ConnectionText ct = ConnectionText::parse(connection);
    QString missing;
    switch (ct.backend()) {
    case Backend::None:
        badUsage(QStringLiteral("연결 문자열의 Provider를 알 수 없습니다 "
                                "(SQLite, PostgreSQL, SQLOLEDB.1 중 하나)."));
        return false;
    case Backend::SQLite:
        if (ct.sqliteFile().isEmpty())
            missing = QStringLiteral("Data Source");
        break;
    case Backend::PostgreSQL:
    case Backend::SqlServer:
        if (ct.value(QStringLiteral("Data Source")).isEmpty())
            missing = QStringLiteral("Data Source");
        else if (ct.value(QStringLiteral("Initial Catalog")).isEmpty())
            missing = QStringLiteral("Initial Catalog");
        break;
    }
    if (!missing.isEmpty()) {
        badUsage(QStringLiteral("연결 문자열에 ") + missing + QStringLiteral("가 없습니다."));
        return false;
    }
    if (const QString problem = ct.tlsProblem(); !problem.isEmpty()) {
        badUsage(problem);
        return false;
    }
    return true;
}

int AdminCommands::run(const QStringList& args)
{
    if (args.isEmpty())
        return badUsage(QStringLiteral("명령이 없습니다."));
    const QString command = args.first();
    // "help", "-h" and "--help" as the first word print usage and succeed without parsing the
    // rest.
    if (command == QLatin1String("--help") || command == QLatin1String("-h") ||
        command == QLatin1String("help")) {
        m_out << usage();
        m_out.flush();
        return Ok;
    }

    Arguments a;
    QString error;
    // Parses the rest for one command; false means the caller returns `code`.
    int code = Ok;
    // Parses args after the command into a, writing into the shared error and code. It returns
    // false both on an error and on --help, and the caller then returns code, which is BadUsage or
    // Ok.
    auto parse = [&](const QStringList& values, const QStringList& flags, int positional) {
        if (!parseArguments(args.mid(1), values, flags, &a, &error)) {
            code = badUsage(error);
            return false;
        }
        if (a.help) {
            m_out << usage();
            m_out.flush();
            code = Ok;
            return false;
        }
        // The positional count must match exactly. For report, "CONNECTION transfers" is 2.
        if (a.positional.size() != positional) {
            code = badUsage(command + (a.positional.size() < positional
                                           ? QStringLiteral(": 인자가 모자랍니다.")
                                           : QStringLiteral(": 인자가 너무 많습니다.")));
            return false;
        }
        // A connection text holding a password is better not on the command line: "-"
        // reads it from the first line of standard input.
        if (command != QLatin1String("demo") && a.positional.value(0) == QLatin1String("-")) {
            QString text;
            if (!SecretInput::readStdinLine(QStringLiteral("연결 문자열: "), &text, &error)) {
                code = badUsage(QStringLiteral("연결 문자열을 표준 입력에서 읽지 못했습니다 (") +
                                error + u')');
                return false;
            }
            a.positional[0] = text;
        }
        return true;
    };

    // An empty option comes back from value() as an empty string, and audit() decides what a
    // missing option means.
    if (command == QLatin1String("audit")) {
        if (!parse({QStringLiteral("org"), QStringLiteral("from"), QStringLiteral("to"),
                    QStringLiteral("out")},
                   {}, 1))
            return code;
        AuditOptions o;
        o.org = a.values.value(QStringLiteral("org"));
        o.from = a.values.value(QStringLiteral("from"));
        o.to = a.values.value(QStringLiteral("to"));
        o.out = a.values.value(QStringLiteral("out"));
        return audit(a.positional.at(0), o);
    }
    if (command == QLatin1String("init-db")) {
        if (!parse({}, {}, 1))
            return code;
        return initDb(a.positional.at(0));
    }
    if (command == QLatin1String("upgrade-db")) {
        if (!parse({}, {}, 1))
            return code;
        return upgradeDb(a.positional.at(0));
    }
    if (command == QLatin1String("add-org")) {
        if (!parse({QStringLiteral("name"), QStringLiteral("admin-id"),
                    QStringLiteral("admin-password"), QStringLiteral("password-fd"),
                    QStringLiteral("year"), QStringLiteral("business-code"),
                    QStringLiteral("business-name"), QStringLiteral("admin-name")},
                   {}, 1))
            return code;
        // --name and --admin-id must be present; the other add-org options have defaults.
        for (const char* required : {"name", "admin-id"}) {
            if (!a.values.contains(QString::fromLatin1(required)))
                return badUsage(QStringLiteral("add-org: --") + QString::fromLatin1(required) +
                                QStringLiteral(" 옵션이 필요합니다."));
        }
        Setup::Organisation org;
        org.compNm = a.values.value(QStringLiteral("name"));
        org.adminId = a.values.value(QStringLiteral("admin-id"));
        // When the connection is "-", parse has already read the first line of standard input. The
        // password is then read from the next line.
        if (!adminPassword(a.values, &org.adminPw, &error))
            return badUsage(QStringLiteral("add-org: ") + error);
        org.accYear = a.values.value(QStringLiteral("year"));
        // Without the option, the business code and admin name keep the default values that
        // Setup::Organisation starts with.
        org.busiCd = a.values.value(QStringLiteral("business-code"), org.busiCd);
        org.busiNm = a.values.value(QStringLiteral("business-name"));
        org.adminName = a.values.value(QStringLiteral("admin-name"), org.adminName);
        return addOrg(a.positional.at(0), org);
    }
    if (command == QLatin1String("demo")) {
        if (!parse({}, {QStringLiteral("force")}, 1))
            return code;
        return demo(a.positional.at(0), a.flags.contains(QStringLiteral("force")));
    }
    if (command == QLatin1String("generate")) {
        if (!parse({QStringLiteral("org"), QStringLiteral("lines"), QStringLiteral("years"),
                    QStringLiteral("seed")},
                   {}, 1))
            return code;
        GenerateOptions o;
        o.org = a.values.value(QStringLiteral("org"));
        o.lines = a.values.value(QStringLiteral("lines"));
        o.years = a.values.value(QStringLiteral("years"));
        o.seed = a.values.value(QStringLiteral("seed"));
        return generate(a.positional.at(0), o);
    }
    if (command == QLatin1String("report")) {
        if (!parse({QStringLiteral("org"), QStringLiteral("busi"), QStringLiteral("from"),
                    QStringLiteral("to"), QStringLiteral("year"), QStringLiteral("key"),
                    QStringLiteral("out"), QStringLiteral("fiscal-year"), QStringLiteral("version"),
                    QStringLiteral("month")},
                   {}, 2))
            return code;
        ReportOptions o;
        o.org = a.values.value(QStringLiteral("org"));
        o.busi = a.values.value(QStringLiteral("busi"));
        o.report = a.positional.at(1);
        o.from = a.values.value(QStringLiteral("from"));
        o.to = a.values.value(QStringLiteral("to"));
        o.year = a.values.value(QStringLiteral("year"));
        o.key = a.values.value(QStringLiteral("key"));
        o.out = a.values.value(QStringLiteral("out"));
        o.fiscalYear = a.values.value(QStringLiteral("fiscal-year"));
        o.version = a.values.value(QStringLiteral("version"));
        o.month = a.values.value(QStringLiteral("month"));
        return report(a.positional.at(0), o);
    }
    // Each backup command lists its own options and positional count, so one branch serves all of
    // them.
    if (BackupCommand::handles(command)) {
        if (!parse(BackupCommand::valueOptions(command), BackupCommand::flagOptions(command),
                   BackupCommand::positionalCount(command)))
            return code;
        return BackupCommand::run(command, a.positional, a.values, a.flags, m_out, m_err);
    }
    if (command == QLatin1String("write-settings")) {
        if (!parse({QStringLiteral("dir")}, {}, 1))
            return code;
        return writeSettings(a.positional.at(0), a.values.value(QStringLiteral("dir")));
    }
    // Any other first word, including an option that is not help, is an unknown command.
    return badUsage(QStringLiteral("알 수 없는 명령입니다: ") + command);
}

int AdminCommands::initDb(const QString& connection)
{
    if (!checkConnection(connection))
        return BadUsage;
    const ConnectionText ct = ConnectionText::parse(connection);
    if (ct.backend() == Backend::SQLite) {
        // For SQLite, the folder must already exist and the path must not be a folder. The file
        // itself may be new.
        const QFileInfo file(ct.sqliteFile());
        if (!file.absoluteDir().exists())
            return failed(QStringLiteral("폴더가 없습니다: ") + file.absolutePath());
        if (file.isDir())
            return failed(QStringLiteral("파일이 아니라 폴더입니다: ") + file.absoluteFilePath());
    }
    ScopedConnection c;
    QString error;
    if (!c.open(connection, &error))
        return failed(QStringLiteral("데이터베이스에 연결하지 못했습니다 (") + ct.describe() +
                      QStringLiteral("): ") + error);
    QString unreadable;
    // Existing tables are refused first. An unreadable database is reported only when no tables
    // were found.
    if (Schema::exists(c.db(), &unreadable))
        return failed(QStringLiteral("이미 테이블이 있는 데이터베이스입니다 (") + ct.describe() +
                      QStringLiteral("). init-db는 빈 데이터베이스에만 테이블을 만듭니다."));
    if (!unreadable.isEmpty())
        return failed(QStringLiteral("데이터베이스를 읽을 수 없습니다 (") + ct.describe() +
                      QStringLiteral("): ") + unreadable);
    if (!Schema::create(c.db(), ct.backend(), &error))
        return failed(QStringLiteral("테이블을 만들지 못했습니다: ") + error);
    m_out << QStringLiteral("테이블을 만들었습니다: ") << ct.describe() << '\n';
    m_out.flush();
    return Ok;
}

int AdminCommands::upgradeDb(const QString& connection)
{
    if (!checkConnection(connection))
        return BadUsage;
    const ConnectionText ct = ConnectionText::parse(connection);
    ScopedConnection c;
    QString error = openWithTables(c, connection, ct);
    if (!error.isEmpty())
        return failed(error);
    // changed tells the two success messages apart: either tables or columns were added, or the
    // database was already current.
    bool changed = false;
    if (!Schema::upgrade(c.db(), ct.backend(), &error, &changed))
        return failed(QStringLiteral("데이터베이스를 새 판에 맞추지 못했습니다: ") + error);
    m_out << (changed ? QStringLiteral("새 판의 테이블과 열을 더했습니다: ")
                      : QStringLiteral("이미 새 판입니다: "))
          << ct.describe() << '\n';
    m_out.flush();
    return Ok;
}

int AdminCommands::addOrg(const QString& connection, Setup::Organisation org)
{
    // The same limits the employee screen and the schema's column widths set, so that
    // the first administrator can later be edited there like any other account.
    static const QRegularExpression year(QStringLiteral("^[0-9]{4}$"));
    // Example: business code "10" or "100" passes, while "1" and "1000" fail. Admin id "admin1" (6
    // characters) passes, while "admin" fails.
    static const QRegularExpression businessCode(QStringLiteral("^[0-9]{2,3}$"));
    static const QRegularExpression userId(QStringLiteral("^[A-Za-z0-9]{6,20}$"));
    if (org.compNm.trimmed().isEmpty())
        return badUsage(QStringLiteral("add-org: 기관명이 비었습니다."));
    if (!userId.match(org.adminId).hasMatch())
        return badUsage(QStringLiteral("add-org: 관리자 ID는 영문 또는 숫자 6~20자입니다."));
    if (org.adminPw.isEmpty())
        return badUsage(QStringLiteral("add-org: 관리자 비밀번호가 비었습니다."));
    // An empty year is allowed, and Setup::addOrganisation is left to decide it.
    if (!org.accYear.isEmpty() && !year.match(org.accYear).hasMatch())
        return badUsage(QStringLiteral("add-org: --year는 네 자리 연도입니다: ") + org.accYear);
    if (!businessCode.match(org.busiCd).hasMatch())
        return badUsage(QStringLiteral("add-org: --business-code는 숫자 2~3자리입니다: ") +
                        org.busiCd);
    // All argument checks come before connecting, so bad input ends with exit code 2 and never
    // touches the database.
    if (!checkConnection(connection))
        return BadUsage;

    const ConnectionText ct = ConnectionText::parse(connection);
    ScopedConnection c;
    QString error = openWithTables(c, connection, ct);
    if (!error.isEmpty())
        return failed(error);
    {
        // Sign-in finds a user by id alone, across organisations.
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("select count(*) from t_employee where emp_id = ?"));
        q.addBindValue(org.adminId);
        // One count query over all of t_employee; any existing row with this id, in any
        // organisation, refuses the new one.
        if (q.exec() && q.next() && q.value(0).toInt() > 0)
            return failed(QStringLiteral("이미 쓰이는 사용자 ID입니다: ") + org.adminId);
    }
    if (!Setup::addOrganisation(c.db(), &org, &error))
        return failed(QStringLiteral("기관을 추가하지 못했습니다: ") + error);
    // org is passed by pointer to Setup::addOrganisation. The key and year printed here are the
    // ones it leaves in org.
    m_out << QStringLiteral("기관을 추가했습니다: ") << org.compNm << '\n'
          << QStringLiteral("기관 키: ") << org.compNo << '\n'
          << QStringLiteral("결산년도: ") << org.accYear << '\n'
          << QStringLiteral("사업: ") << org.busiCd << QStringLiteral(") ") << org.busiNm << '\n'
          << QStringLiteral("관리자 ID: ") << org.adminId << '\n';
    m_out.flush();
    return Ok;
}

int AdminCommands::demo(const QString& path, bool force)
{
    // Only the path is required. The demo always makes a SQLite database, so "-" is not read from
    // standard input for this command.
    if (path.trimmed().isEmpty())
        return badUsage(QStringLiteral("demo: 파일 경로가 비었습니다."));
    const QFileInfo info(path);
    const QString file = info.absoluteFilePath();
    if (info.isDir())
        return failed(QStringLiteral("파일이 아니라 폴더입니다: ") + file);
    // An existing file is replaced only with --force. A folder is refused even with --force.
    if (info.exists() && !force)
        return failed(QStringLiteral("파일이 이미 있습니다: ") + file +
                      QStringLiteral(" (새로 만들려면 --force)"));
    // A stale journal beside a new file would be replayed into it.
    for (const QString& suffix :
         {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        // The empty suffix removes the database file itself, together with any -wal, -shm or
        // -journal file beside it.
        if (QFileInfo::exists(file + suffix) && !QFile::remove(file + suffix))
            return failed(QStringLiteral("파일을 지우지 못했습니다: ") + file + suffix);
    }
    // Missing parent folders are created before SQLite opens the file.
    if (!QDir().mkpath(info.absolutePath()))
        return failed(QStringLiteral("폴더를 만들지 못했습니다: ") + info.absolutePath());

    const QString connection = ConnectionText::sqlite(file);
    QString error;
    bool ok = false;
    {
        ScopedConnection c;
        // The chain stops at the first failing step. The block closes the connection before the
        // file can be removed below.
        ok = c.open(connection, &error) && Schema::create(c.db(), Backend::SQLite, &error) &&
             Setup::addDemo(c.db(), &error);
    }
    if (!ok) {
        // Half a demo would only be refused next time without --force.
        QFile::remove(file);
        return failed(QStringLiteral("데모 데이터베이스를 만들지 못했습니다: ") + error);
    }
    // The sign-in names and passwords printed are those Setup::demoSignIn returns for the demo it
    // just added.
    const Setup::DemoSignIn signIn = Setup::demoSignIn();
    m_out << QStringLiteral("데모 데이터베이스를 만들었습니다: ") << file << '\n'
          << QStringLiteral("기관: ") << signIn.orgName << '\n'
          << QStringLiteral("관리자  ID: ") << signIn.adminId << QStringLiteral("  비밀번호: ")
          << signIn.adminPw << '\n'
          << QStringLiteral("운영자  ID: ") << signIn.operatorId << QStringLiteral("  비밀번호: ")
          << signIn.operatorPw << '\n'
          << QStringLiteral("조회자  ID: ") << signIn.viewerId << QStringLiteral("  비밀번호: ")
          << signIn.viewerPw << '\n'
          << QStringLiteral("연결 문자열: ") << connection << '\n';
    m_out.flush();
    return Ok;
}

int AdminCommands::writeSettings(const QString& connection, const QString& dir)
{
    if (!checkConnection(connection))
        return BadUsage;
    // The file name comes from SettingsFilePath, and the folder from --dir, or from SettingsDir
    // when --dir is not given.
    const QString settingsName = QFileInfo(SettingsFilePath()).fileName();
    const QString folder = dir.isEmpty() ? SettingsDir() : QDir(dir).absolutePath();
    if (!QDir().mkpath(folder))
        return failed(QStringLiteral("폴더를 만들지 못했습니다: ") + folder);
    const QString path = QDir(folder).filePath(settingsName);
    QString error;
    if (!WriteSettingsFile(EncodeSettings(connection), path, &error))
        return failed(error);
    // Read back as the program will, so a file it cannot use is never left silently.
    bool decoded = false;
    // The file counts as written only when decoding it reports success and gives back exactly the
    // text that was encoded.
    if (DecodeSettings(ReadSettingsFile(path), &decoded) != connection || !decoded)
        return failed(QStringLiteral("설정 파일을 다시 읽어 보니 내용이 다릅니다: ") + path);
    // Prints ct.describe() rather than the connection text itself, as checkConnection does.
    m_out << QStringLiteral("설정 파일을 썼습니다: ") << path << '\n'
          << QStringLiteral("연결: ") << ConnectionText::parse(connection).describe() << '\n';
    m_out.flush();
    return Ok;
}
