// Times the statement of each ledger and each year statement through the program's path (the
// builders, the data module, every row read as the grid reads it) against the same statement
// run by the database's own command-line client (sqlite3, psql), and prints the ratio. Not a
// test.
//
//   bench_ledgers [--lines N] [--sqlite FILE] [--no-sqlite] [--runs N]
// PostgreSQL is timed too when NURISEM_PG_HOST/PORT/USER name a server (scripts/test-servers.sh).
#include "LedgerData.h"
#include "StatementTiming.h"
#include "data/ConnectionText.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/Setup.h"
#include "data/TFDM.h"
#include "entry/sql/BudgetSql.h"
#include "entry/sql/ResolutionSql.h"
#include "ledgers/sql/LedgerSql.h"
#include "statements/sql/ExecutionSql.h"
#include "statements/sql/StatementSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

using namespace bench;

namespace {

struct Case
{
    QString name;
    SqlStatement st;
};

// The statement with its values written in as literals, for the command-line clients. The
// values are the benchmark's own (dates, codes), never user input.
QString inlined(const SqlStatement& st)
{
    // Names are replaced longest first, so a name that begins another is not written into the
    // longer one: with ':to' and ':today', replacing ':to' first would leave the literal followed
    // by 'day' where ':today' stood.
    QStringList names = st.named.keys();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString sql = st.sql;
    for (const QString& n : names) {
        // Every value, numbers included, becomes a quoted SQL string literal with its single
        // quotes doubled, so a'b is written as 'a''b'.
        QString v = st.named.value(n).toString();
        v.replace(u'\'', QStringLiteral("''"));
        // QString::replace changes every occurrence, so a name used twice in the statement gets
        // its literal at both places.
        sql.replace(n, u'\'' + v + u'\'');
    }
    return sql;
}

// Dates are yyyyMMdd text made by appending to the year, so year Y gives the range Y0101 to Y1231.
QList<Case> cases(const LoginScope& scope, const SqlDialect& dialect, const QString& year)
{
    const QString from = year + QStringLiteral("0101");
    const QString to = year + QStringLiteral("1231");
    // The first cash-book criteria start at July 1 rather than on the year's first day; the second
    // spans the whole year and sets the fourth criterion to a fixed text.
    LedgerSql::CashBookCriteria cash{year, year + QStringLiteral("0701"), to, QString()};
    LedgerSql::CashBookCriteria filtered{year, from, to, QStringLiteral("급여")};
    // Used only by the first resolution list, which then covers January through March.
    const QString quarterEnd = year + QStringLiteral("0331");
    return {
        {QStringLiteral("현금출납부 (7월~, 이월)"), LedgerSql::cashBook(scope, dialect, cash)},
        {QStringLiteral("현금출납부 (적요 필터)"), LedgerSql::cashBook(scope, dialect, filtered)},
        {QStringLiteral("현금출납부 소계"), LedgerSql::cashBookRangeTotals(scope, cash)},
        {QStringLiteral("현금출납부 누계"), LedgerSql::cashBookYearTotals(scope, year)},
        {QStringLiteral("계정별 원장"),
         LedgerSql::accountLedger(scope, dialect, LedgerVolume::sampleItem(), from, to)},
        {QStringLiteral("거래처 원장"),
         LedgerSql::partnerLedger(scope, dialect, LedgerVolume::samplePartner(), from, to)},
        {QStringLiteral("총계정 원장"), LedgerSql::generalLedger(scope, dialect, from, to)},
        {QStringLiteral("세입예산서"), StatementSql::revenue(scope, dialect, year)},
        {QStringLiteral("세출예산서"), StatementSql::expenditure(scope, dialect, year)},
        {QStringLiteral("결산서(총괄표)"), StatementSql::settlement(scope, dialect, year)},
        {QStringLiteral("집행 현황 (12월)"), ExecutionSql::rows(scope, dialect, year.toInt(), 12)},
        {QStringLiteral("집행 현황 월별 (12월)"),
         ExecutionSql::months(scope, dialect, year.toInt(), 12)},
        {QStringLiteral("지출결의서 목록 (1분기)"),
         ResolutionSql::list(scope, dialect, QStringLiteral("20"), from, quarterEnd, QString())},
        {QStringLiteral("수입결의서 목록 (한 해)"),
         ResolutionSql::list(scope, dialect, QStringLiteral("10"), from, to, QString())},
        {QStringLiteral("예산액 목록 (한 해)"),
         BudgetSql::list(scope, dialect, QStringLiteral("10"), from, to, QString())},
    };
}

// Opens the program's data module and times every case against the command-line client, printing
// one table row per case with medians over the given number of runs.
void run(const QString& backendName, const QString& connectionText, const QString& client,
         const QStringList& clientArgs, const LedgerVolume& volume, int runs)
{
    // The login fixes the organisation, the first generated business and the last generated year;
    // the data module and the statements' scope are both built from this same login.
    LoginContext login;
    login.gComp_no = volume.org;
    login.gBusi_cd = LedgerVolume::business(0);
    login.gAcc_year = volume.lastYear();
    login.gAdmin_cd = QStringLiteral("10");
    TFDM dm(login);
    dm.setConnectionText(connectionText);
    const LoginScope scope = LoginScope::of(login);
    say(QStringLiteral("\n== %1: %2 lines, business %3, year %4 (median of %5 runs)")
            .arg(backendName)
            .arg(volume.lines)
            .arg(login.gBusi_cd, login.gAcc_year)
            .arg(runs));
    // What the client costs before any statement: starting, connecting, ending.
    QList<double> idle;
    // The start-up baseline: the client runs a trivial statement as many times as the cases do,
    // and its median is later taken off each client time.
    for (int i = 0; i < runs; ++i)
        idle << clientMs(client, clientArgs, QStringLiteral("select 1;"));
    const double start = median(idle);
    say(QStringLiteral("client start-up (select 1): %1 ms").arg(start, 0, 'f', 1));
    // Negative field widths in QString::arg left-align, so the label column pads on the right
    // while the number columns align right.
    say(QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(QStringLiteral("ledger"), -26)
            .arg(QStringLiteral("rows"), 8)
            .arg(QStringLiteral("program ms"), 11)
            .arg(QStringLiteral("client ms"), 10)
            .arg(QStringLiteral("ratio"), 6)
            .arg(QStringLiteral("ratio w/o start-up"), 19));
    for (const Case& c : cases(scope, dm.dialect(), login.gAcc_year)) {
        QList<double> prog, cli;
        int rows = 0;
        // This untimed first run keeps connection setup and cold caches out of the medians; rows
        // is overwritten by every later run, so the count printed is the last run's.
        programMs(dm, c.st, &rows); // warm the cache and the connection
        for (int i = 0; i < runs; ++i) {
            prog << programMs(dm, c.st, &rows);
            // Program and client runs alternate inside the loop, so both sides see the same load
            // on the machine.
            cli << clientMs(client, clientArgs, inlined(c.st));
        }
        const double p = median(prog), k = median(cli);
        // The client time without start-up, floored at 0.1 ms so the last ratio never divides by
        // zero or a negative: a client median of 12.0 ms with start-up 10.5 ms gives 1.5 ms, and a
        // program median of 3.0 ms then shows 2.00.
        const double net = qMax(0.1, k - start);
        // The first ratio prints 0 instead of dividing when the client median is 0.
        say(QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(c.name, -26)
                .arg(rows, 8)
                .arg(p, 11, 'f', 1)
                .arg(k, 10, 'f', 1)
                .arg(k > 0 ? p / k : 0, 6, 'f', 2)
                .arg(p / net, 19, 'f', 2));
    }
}

// Creates and fills the database only when it has no schema; an existing one is used as it is,
// whatever number of lines it holds, which is why the default SQLite file name carries the line
// count.
bool prepare(const QString& connectionText, const QString& name, const LedgerVolume& volume)
{
    QSqlDatabase db;
    QString error;
    if (!Setup::open(connectionText, name, &db, &error)) {
        say(QStringLiteral("cannot open: ") + error);
        return false;
    }
    bool ok = true;
    if (!Schema::exists(db)) {
        const Backend backend = ConnectionText::parse(connectionText).backend();
        // Generation below still runs only if creation succeeded, through the ok && that guards
        // it.
        ok = Schema::create(db, backend, &error);
        QElapsedTimer t;
        t.start();
        say(QStringLiteral("generating %1 lines ...").arg(volume.lines));
        // The callback rewrites one progress line in place with the carriage return, showing the
        // count of lines generated so far.
        ok = ok && generateLedgerData(db, volume, &error, [&](int n) {
                 std::fprintf(stdout, "\r  %d lines", n);
                 std::fflush(stdout);
             });
        say(QStringLiteral("\n  %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1));
        // Statistics for the planners, as a maintained database has them.
        if (ok)
            QSqlQuery(db).exec(QStringLiteral("analyze"));
    }
    if (!ok)
        say(QStringLiteral("cannot fill the database: ") + error);
    // Closed before returning; the timed runs connect again through the data module and the
    // client.
    db.close();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LedgerVolume volume;
    QString sqliteFile;
    bool sqlite = true;
    int runs = 5;
    const QStringList args = app.arguments();
    // Flags that need a value are ignored when they come last and unknown arguments are skipped;
    // --runs is held at 1 or more so every median has a value, and a non-numeric --lines gives 0.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines") && i + 1 < args.size())
            volume.lines = args[++i].toInt();
        else if (args[i] == QLatin1String("--sqlite") && i + 1 < args.size())
            sqliteFile = args[++i];
        else if (args[i] == QLatin1String("--no-sqlite"))
            sqlite = false;
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
    }
    // One file per line count, so different volumes never share a database.
    if (sqliteFile.isEmpty())
        sqliteFile = QStringLiteral("ledgers-%1.db").arg(volume.lines);

    if (sqlite) {
        const QString text = ConnectionText::sqlite(sqliteFile);
        if (!prepare(text, QStringLiteral("bench-sqlite"), volume))
            return 1;
        run(QStringLiteral("SQLite"), text, QStringLiteral("sqlite3"), {sqliteFile}, volume, runs);
    }

    const QString host = qEnvironmentVariable("NURISEM_PG_HOST");
    const int port = qEnvironmentVariableIntValue("NURISEM_PG_PORT");
    const QString user = qEnvironmentVariable("NURISEM_PG_USER");
    // Without all three variables the run ends with status 0 after SQLite alone.
    if (host.isEmpty() || port == 0 || user.isEmpty()) {
        say(QStringLiteral("\nPostgreSQL: skipped (NURISEM_PG_HOST/PORT/USER not set)"));
        return 0;
    }
    const QString database = QStringLiteral("nurisem_bench_%1").arg(volume.lines);
    // The exit status of createdb is not checked: when the database already exists, prepare finds
    // its schema and reuses it.
    QProcess::execute(QStringLiteral("createdb"),
                      {QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(port),
                       QStringLiteral("-U"), user, database});
    const QString text = ConnectionText::postgreSql(host, port, database, user, QString());
    if (!prepare(text, QStringLiteral("bench-pg"), volume))
        return 1;
    // -X skips psql's startup file and -q -A -t give quiet, unaligned, tuples-only output, so
    // formatting adds little to the client's time.
    run(QStringLiteral("PostgreSQL"), text, QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
         QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(port),
         QStringLiteral("-U"), user, QStringLiteral("-d"), database},
        volume, runs);
    return 0;
}
