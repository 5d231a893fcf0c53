// Every report of `nurisem-admin report` on the generated organisation, each format the aim
// covers, against the reference writing the same rows in the same run:
//   .csv   the database's own client (sqlite3 -csv, psql --csv) running the report's
//          statement into a file;
//   .xlsx  a bare libxlsxwriter loop over the same statement (this program started with
//          --bare-xlsx): a forward-only query, every value a plain number or string, no
//          formats, rows streamed (constant memory, as the report writes).
// Each side is a process of its own, started alike; the figures are medians of wall time and
// of the process's CPU time (user + system). Not a test.
//
//   bench_report --sqlite FILE [--runs N] [--lines N] [--only NAME] [--admin PATH]
//                [--before PATH]
// --before times an earlier nurisem-admin too, each run beside the current one and the
// reference, so that both ratios come from the same minutes of a shared machine.
//   bench_report --print-sql NAME [sqlite|postgresql] [--bound]
// PostgreSQL is timed too when NURISEM_PG_HOST/PORT/USER name a server and the generated
// database nurisem_bench_<lines> exists there (bench_ledgers makes both databases).
#include "StatementTiming.h"
#include "data/ConnectionText.h"
#include "data/LoginScope.h"
#include "data/Setup.h"
#include "data/SqlDialect.h"
#include "data/demo/LedgerGenerator.h"
#include "entry/sql/BudgetSql.h"
#include "entry/sql/ListColumns.h"
#include "entry/sql/ResolutionSql.h"
#include "ledgers/sql/LedgerColumns.h"
#include "ledgers/sql/LedgerSql.h"
#include "statements/sql/StatementColumns.h"
#include "statements/sql/StatementSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xlsxwriter.h>

// The process environment, handed unchanged to each spawned program by posix_spawnp.
extern char** environ;

using namespace bench;

namespace {

using demo::LedgerVolume;

// One report as the command line is given it, and the statement and columns it writes.
struct Case
{
    // Selects the case for --only, --bare-xlsx and --print-sql, and is also the report's
    // subcommand, the first of args.
    QString name;
    QStringList args; // after --org/--busi
    // The reference side runs this statement with these columns; they must match what the report
    // writes for args, or the ratio compares different work.
    SqlStatement statement;
    GridColumns columns;
};

// Builds all ten reports for the last generated year and first business; statements take yyyyMMdd
// text while the command line takes yyyy-MM-dd, so each range is written both ways.
QList<Case> cases(const LedgerVolume& v, const SqlDialect& dialect)
{
    const QString y = v.lastYear();
    const LoginScope scope{v.org, LedgerVolume::business(0), y};
    const QString from = y + QStringLiteral("0101"), to = y + QStringLiteral("1231");
    const QStringList range{QStringLiteral("--from"), y + QStringLiteral("-01-01"),
                            QStringLiteral("--to"), y + QStringLiteral("-12-31")};
    const QStringList year{QStringLiteral("--year"), y};
    const QString item = LedgerVolume::sampleItem(), partner = LedgerVolume::samplePartner();
    const QString key = QStringLiteral("--key");
    // The cash book of the issue: from 2 March, with its carried-forward row.
    const LedgerSql::CashBookCriteria cash{y, y + QStringLiteral("0302"), to, QString()};
    return {
        {QStringLiteral("budget-list"), QStringList{QStringLiteral("budget-list")} + range,
         BudgetSql::list(scope, dialect, QStringLiteral("10"), from, to, QString()),
         ListColumns::budgetList()},
        {QStringLiteral("income-list"), QStringList{QStringLiteral("income-list")} + range,
         ResolutionSql::list(scope, dialect, QStringLiteral("10"), from, to, QString()),
         ListColumns::resolutionList(QStringLiteral("10"))},
        {QStringLiteral("expense-list"), QStringList{QStringLiteral("expense-list")} + range,
         ResolutionSql::list(scope, dialect, QStringLiteral("20"), from, to, QString()),
         ListColumns::resolutionList(QStringLiteral("20"))},
        {QStringLiteral("cash-book"),
         {QStringLiteral("cash-book"), QStringLiteral("--from"), y + QStringLiteral("-03-02"),
          QStringLiteral("--to"), y + QStringLiteral("-12-31")},
         LedgerSql::cashBook(scope, dialect, cash),
         LedgerColumns::cashBook()},
        {QStringLiteral("account-ledger"),
         QStringList{QStringLiteral("account-ledger"), key, item} + range,
         LedgerSql::accountLedger(scope, dialect, item, from, to), LedgerColumns::keyedLedger()},
        {QStringLiteral("partner-ledger"),
         QStringList{QStringLiteral("partner-ledger"), key, partner} + range,
         LedgerSql::partnerLedger(scope, dialect, partner, from, to), LedgerColumns::keyedLedger()},
        {QStringLiteral("general-ledger"), QStringList{QStringLiteral("general-ledger")} + range,
         LedgerSql::generalLedger(scope, dialect, from, to), LedgerColumns::generalLedger()},
        {QStringLiteral("revenue"), QStringList{QStringLiteral("revenue")} + year,
         StatementSql::revenue(scope, dialect, y), StatementColumns::revenue()},
        {QStringLiteral("expenditure"), QStringList{QStringLiteral("expenditure")} + year,
         StatementSql::expenditure(scope, dialect, y), StatementColumns::expenditure()},
        {QStringLiteral("settlement"), QStringList{QStringLiteral("settlement")} + year,
         StatementSql::settlement(scope, dialect, y), StatementColumns::settlement()},
    };
}

// The statement with its values written in as literals, for the command-line clients. The
// values are the benchmark's own (dates, codes), never user input.
QString inlined(const SqlStatement& st)
{
    // Longest names first, so a name that begins a longer one is not replaced inside it.
    QStringList names = st.named.keys();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString sql = st.sql;
    for (const QString& n : names) {
        QString v = st.named.value(n).toString();
        v.replace(u'\'', QStringLiteral("''"));
        sql.replace(n, u'\'' + v + u'\'');
    }
    // The closing semicolon is there because this text goes into a file that the client reads on
    // its standard input; --print-sql prints the same text.
    return sql + u';';
}

struct Timing
{
    // Wall time runs from just before the spawn until the child is reaped, CPU time is the child's
    // user plus system time, and ok holds only on exit status 0; a program that cannot start
    // leaves all three at these defaults.
    double wallMs = 0;
    double cpuMs = 0;
    bool ok = false;
};

// Runs a program with stdin from `in` (or /dev/null) and stdout into `out`, and measures it.
Timing runProcess(const QStringList& argv, const QString& in, const QString& out)
{
    // bytes holds the UTF-8 copies that args points into, so it must outlive the spawn; args ends
    // in nullptr as posix_spawn requires.
    QList<QByteArray> bytes;
    for (const QString& a : argv)
        bytes << a.toUtf8();
    std::vector<char*> args;
    for (QByteArray& b : bytes)
        args.push_back(b.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // An empty path means /dev/null, so a program without input sees end of file at once and a
    // program without an output file has its standard output discarded; standard error is
    // inherited and still shows.
    const QByteArray inName = in.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(in);
    const QByteArray outName = out.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(out);
    posix_spawn_file_actions_addopen(&actions, 0, inName.constData(), O_RDONLY, 0);
    // Created or truncated, so each run overwrites the previous run's file.
    posix_spawn_file_actions_addopen(&actions, 1, outName.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    Timing t;
    QElapsedTimer clock;
    // The clock starts before the spawn, so wall time includes starting and ending the program,
    // alike for the report and the reference.
    clock.start();
    pid_t pid = 0;
    // posix_spawnp searches PATH for args[0], so client names such as sqlite3 and psql need no
    // full path.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        say(QStringLiteral("cannot start ") + argv.first());
        return t;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    // Blocks until this child ends and fills usage with that child's resources alone.
    wait4(pid, &status, 0, &usage);
    t.wallMs = clock.nsecsElapsed() / 1e6;
    // Seconds and microseconds are summed separately: user 1 s 200000 µs and system 0 s 50000 µs
    // give 1000 + 250 = 1250 ms.
    t.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // Death by a signal and a nonzero exit both count as failure; the raw wait status is printed,
    // with the command cut to 200 characters.
    t.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!t.ok)
        say(QStringLiteral("  %1 failed (status %2)").arg(argv.join(u' ').left(200)).arg(status));
    return t;
}

// --bare-xlsx: the reference loop, in a process of its own.
int bareXlsx(const QString& connection, const QString& name, const QString& path,
             const LedgerVolume& v)
{
    // The case is found again by name among cases rebuilt in this process, which is why main reads
    // --lines before --bare-xlsx: the parent passes its line count so both processes build the
    // same statements.
    QSqlDatabase db;
    QString error;
    // The connection name is fixed; the name parameter is the report's, used only to pick the
    // case.
    if (!Setup::open(connection, QStringLiteral("bare"), &db, &error)) {
        say(QStringLiteral("cannot open: ") + error);
        return 1;
    }
    const SqlDialect dialect(ConnectionText::parse(connection).backend());
    for (const Case& c : cases(v, dialect)) {
        if (c.name != name)
            continue;
        QSqlQuery q(db);
        // Forward-only lets the driver hand out rows without keeping those already read, like the
        // report's streaming.
        q.setForwardOnly(true);
        q.prepare(c.statement.sql);
        // Values are bound, not inlined, the way the report binds them.
        for (auto it = c.statement.named.cbegin(); it != c.statement.named.cend(); ++it)
            q.bindValue(it.key(), it.value());
        if (!q.exec()) {
            say(QStringLiteral("bare query failed: ") + q.lastError().text());
            return 1;
        }
        lxw_workbook_options options = {};
        // In constant-memory mode libxlsxwriter writes each row out once a later row begins, so
        // rows must go in ascending order, as the loop below writes them.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        QList<int> index;
        // Positions are looked up once from the result's record; a field absent from it gives -1.
        for (const GridColumn& col : c.columns)
            index << q.record().indexOf(col.field);
        // Row 0 holds the titles; the pre-increment below starts data at row 1.
        for (int i = 0; i < c.columns.size(); ++i)
            worksheet_write_string(ws, 0, lxw_col_t(i), c.columns.at(i).title.toUtf8().constData(),
                                   nullptr);
        lxw_row_t row = 0;
        while (q.next()) {
            ++row;
            for (int i = 0; i < c.columns.size(); ++i) {
                // A column whose field was not found gets a null value, written as 0 in a number
                // column and as an empty string otherwise.
                const QVariant value = index.at(i) < 0 ? QVariant() : q.value(index.at(i));
                if (c.columns.at(i).isNumber())
                    worksheet_write_number(ws, row, lxw_col_t(i), value.toDouble(), nullptr);
                else
                    worksheet_write_string(ws, row, lxw_col_t(i),
                                           value.toString().toUtf8().constData(), nullptr);
            }
        }
        // Only the first case with this name is written; closing the workbook finishes the file,
        // and its result becomes the exit status that runProcess checks.
        return workbook_close(wb) == LXW_NO_ERROR ? 0 : 1;
    }
    say(QStringLiteral("no such report: ") + name);
    return 1;
}

// One backend to time: its display name, the connection text given to the report and to the bare
// reference, and the client's argv.
struct Target
{
    QString backend;
    QString connection;
    QStringList client; // the database's own client writing CSV to its standard output
};

// Counts every newline byte in the file, or -1 when it cannot be opened; a CSV with a title line
// and N newline-ended rows gives N + 1.
int lines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(f.readAll().count('\n'));
}

void run(const Target& target, const QString& admin, const QString& before, const LedgerVolume& v,
         int runs, const QString& only)
{
    // All files live in a temporary directory removed when run returns; out and ref are reused by
    // every case and format.
    QTemporaryDir dir;
    const SqlDialect dialect(ConnectionText::parse(target.connection).backend());
    // This program itself, started again with --bare-xlsx as the xlsx reference.
    const QString self = QCoreApplication::applicationFilePath();
    say(QStringLiteral("\n== %1: %2 lines, business %3, year %4 (medians of %5 runs; "
                       "wall ms / CPU ms of each process)")
            .arg(target.backend)
            .arg(v.lines)
            .arg(LedgerVolume::business(0), v.lastYear())
            .arg(runs));
    // The three before columns appear only when --before is given.
    say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7%8")
            .arg(QStringLiteral("report"), -15)
            .arg(QStringLiteral("format"), -6)
            .arg(QStringLiteral("rows"), 7)
            .arg(QStringLiteral("report ms"), 15)
            .arg(QStringLiteral("reference ms"), 15)
            .arg(QStringLiteral("ratio wall"), 10)
            .arg(QStringLiteral("ratio CPU"), 10)
            .arg(before.isEmpty() ? QString()
                                  : QStringLiteral(" %1 %2 %3")
                                        .arg(QStringLiteral("before ms"), 15)
                                        .arg(QStringLiteral("before wall"), 11)
                                        .arg(QStringLiteral("before CPU"), 10)));
    for (const Case& c : cases(v, dialect)) {
        if (!only.isEmpty() && c.name != only)
            continue;
        // Written once per case and read on standard input by the CSV client in each run.
        const QString sqlFile = dir.filePath(c.name + QStringLiteral(".sql"));
        {
            QFile f(sqlFile);
            if (f.open(QIODevice::WriteOnly))
                f.write(inlined(c.statement).toUtf8());
        }
        // Both formats time the report's own writer; only the reference differs: the client for
        // csv, the bare loop for xlsx.
        for (const QString format : {QStringLiteral("csv"), QStringLiteral("xlsx")}) {
            const QString out = dir.filePath(QStringLiteral("report.") + format);
            const QString ref = dir.filePath(QStringLiteral("reference.") + format);
            // The report writes out itself through --out, so its standard output goes to
            // /dev/null; out's extension is the only place the format appears in the command.
            const QStringList command = QStringList{admin,
                                                    QStringLiteral("report"),
                                                    target.connection,
                                                    QStringLiteral("--org"),
                                                    v.org,
                                                    QStringLiteral("--busi"),
                                                    LedgerVolume::business(0)} +
                                        c.args + QStringList{QStringLiteral("--out"), out};
            // --lines travels with the bare command so the child builds the same cases as this
            // process.
            const QStringList bare{
                self, QStringLiteral("--bare-xlsx"), target.connection,       c.name,
                ref,  QStringLiteral("--lines"),     QString::number(v.lines)};
            QList<double> rw, rc, fw, fc, bw, bc;
            // Within each run the earlier version, the current report and the reference start one
            // after another, so all sides share the same minutes of machine load.
            for (int i = 0; i < runs; ++i) {
                if (!before.isEmpty()) {
                    QStringList earlier = command;
                    // Only the program path changes, so the earlier version gets exactly the same
                    // arguments.
                    earlier[0] = before;
                    const Timing e = runProcess(earlier, QString(), QString());
                    bw << e.wallMs;
                    bc << e.cpuMs;
                }
                const Timing a = runProcess(command, QString(), QString());
                // For csv the client reads sqlFile and its standard output becomes ref; the bare
                // process writes ref itself.
                const Timing b = format == QLatin1String("csv")
                                     ? runProcess(target.client, sqlFile, ref)
                                     : runProcess(bare, QString(), QString());
                rw << a.wallMs;
                rc << a.cpuMs;
                fw << b.wallMs;
                fc << b.cpuMs;
            }
            // Data rows of the CSV the client wrote, under its title line.
            const int rows = format == QLatin1String("csv") ? lines(ref) - 1 : -1;
            // The before lists stay empty without --before, and their medians are printed only
            // when it is given.
            const double w = median(rw), cpu = median(rc), rfw = median(fw), rfc = median(fc);
            const double ew = median(bw), ec = median(bc);
            // A ratio above 1 means the report took longer than the reference; a zero reference
            // median prints 0 instead of dividing, and the rows column is blank for xlsx because
            // only the CSV file is counted.
            say(QStringLiteral("%1 %2 %3 %4 %5 %6 %7%8")
                    .arg(c.name, -15)
                    .arg(format, -6)
                    .arg(rows < 0 ? QString() : QString::number(rows), 7)
                    .arg(QStringLiteral("%1 / %2").arg(w, 0, 'f', 0).arg(cpu, 0, 'f', 0), 15)
                    .arg(QStringLiteral("%1 / %2").arg(rfw, 0, 'f', 0).arg(rfc, 0, 'f', 0), 15)
                    .arg(rfw > 0 ? w / rfw : 0, 10, 'f', 2)
                    .arg(rfc > 0 ? cpu / rfc : 0, 10, 'f', 2)
                    .arg(before.isEmpty() ? QString()
                                          : QStringLiteral(" %1 %2 %3")
                                                .arg(QStringLiteral("%1 / %2")
                                                         .arg(ew, 0, 'f', 0)
                                                         .arg(ec, 0, 'f', 0),
                                                     15)
                                                .arg(rfw > 0 ? ew / rfw : 0, 11, 'f', 2)
                                                .arg(rfc > 0 ? ec / rfc : 0, 10, 'f', 2)));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LedgerVolume volume;
    QString sqlite, only, admin, before;
    int runs = 5;
    const QStringList args = app.arguments();
    // A first pass reads only --lines, because the --bare-xlsx child and --print-sql need the
    // volume before the other options; i + 1 < size skips a flag left without a value.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines"))
            volume.lines = args[++i].toInt();
    }
    // The child mode is recognised only as the first argument, with connection, report name and
    // output path at fixed positions.
    if (args.size() >= 5 && args[1] == QLatin1String("--bare-xlsx"))
        return bareXlsx(args[2], args[3], args[4], volume);
    // The reference's statement of one report, for running it by hand (under a profiler).
    if (args.size() >= 3 && args[1] == QLatin1String("--print-sql")) {
        // The backend is SQLite unless the third argument is exactly postgresql.
        for (const Case& c :
             cases(volume, SqlDialect(args.size() >= 4 && args[3] == QLatin1String("postgresql")
                                          ? Backend::PostgreSQL
                                          : Backend::SQLite)))
            if (c.name == args[2]) {
                // --bound: sqlite3's own parameters instead of literals, as the report binds.
                if (args.contains(QStringLiteral("--bound"))) {
                    // --bound prints sqlite3 .parameter set commands, each value in single quotes
                    // inside double quotes so sqlite3 takes it as text, then the statement with
                    // its names left in place.
                    for (auto it = c.statement.named.cbegin(); it != c.statement.named.cend(); ++it)
                        say(QStringLiteral(".parameter set %1 \"'%2'\"")
                                .arg(it.key(), it.value().toString()));
                    say(c.statement.sql + u';');
                } else {
                    say(inlined(c.statement));
                }
            }
        // Returns 0 even when no report has the name; nothing is printed then.
        return 0;
    }
    // The second pass sees the value after --lines again, but it matches no flag here.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--sqlite"))
            sqlite = args[++i];
        else if (args[i] == QLatin1String("--runs"))
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--only"))
            only = args[++i];
        else if (args[i] == QLatin1String("--admin"))
            admin = args[++i];
        else if (args[i] == QLatin1String("--before"))
            before = args[++i];
    }
    // The default nurisem-admin is found relative to this program's directory.
    if (admin.isEmpty())
        admin =
            QDir(app.applicationDirPath()).filePath(QStringLiteral("../tools/admin/nurisem-admin"));
    // SQLite is timed only when --sqlite names a file, which nothing here creates; sqlite3 -csv
    // -header writes a title line, which the rows count relies on.
    if (!sqlite.isEmpty())
        run({QStringLiteral("SQLite"),
             ConnectionText::sqlite(sqlite),
             {QStringLiteral("sqlite3"), QStringLiteral("-csv"), QStringLiteral("-header"),
              sqlite}},
            admin, before, volume, runs, only);
    const QString host = qEnvironmentVariable("NURISEM_PG_HOST");
    const int port = qEnvironmentVariableIntValue("NURISEM_PG_PORT");
    const QString user = qEnvironmentVariable("NURISEM_PG_USER");
    // The database is expected to exist already, under the name bench_ledgers gives it,
    // nurisem_bench_ plus the line count, so --lines must match the run that made it.
    if (!host.isEmpty() && port != 0 && !user.isEmpty()) {
        const QString database = QStringLiteral("nurisem_bench_%1").arg(volume.lines);
        run({QStringLiteral("PostgreSQL"),
             ConnectionText::postgreSql(host, port, database, user, QString()),
             {QStringLiteral("psql"), QStringLiteral("-X"), QStringLiteral("-q"),
              QStringLiteral("--csv"), QStringLiteral("-h"), host, QStringLiteral("-p"),
              QString::number(port), QStringLiteral("-U"), user, QStringLiteral("-d"), database}},
            admin, before, volume, runs, only);
    }
    return 0;
}
