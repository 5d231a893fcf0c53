// The 추경예산서 statement on a million generated budget lines, through the program's path
// (the builder, the data module, every value of every row read as the grid reads it) against
// the same statement run by the database's own command-line client (sqlite3, psql), with
// the ratio. Not a test.
//
//   bench_budgetversion [--lines N] [--sqlite FILE] [--no-sqlite] [--runs N]
// PostgreSQL is timed too when NURISEM_PG_HOST/PORT/USER name a server (scripts/test-servers.sh).
//
// The data: the generator's organisation (its code trees, a few resolutions), then in its
// first business and last year three versions (본예산, a confirmed 1차 추경, an open 2차 추경),
// N budget lines in documents of five lines spread over them and the items, and a thousand
// transfers over the year.
#include "LedgerData.h"
#include "StatementTiming.h"
#include "data/ConnectionText.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/Setup.h"
#include "data/TFDM.h"
#include "statements/sql/VersionReportSql.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

using namespace bench;

namespace {

// The statement with its values written in as literals for the command-line clients. The
// values are the benchmark's own (dates, codes, a version number), never user input.
QString inlined(const SqlStatement& st)
{
    // Names are replaced longest first, so a short name that is a prefix of a longer one (":n"
    // inside ":name") does not corrupt it. The trailing semicolon is there for the command-line
    // clients.
    QStringList names = st.named.keys();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString sql = st.sql;
    for (const QString& n : names) {
        const QVariant value = st.named.value(n);
        QString v = value.toString();
        // Only Int values are written bare. Other values are single-quoted with inner quotes
        // doubled, so ab'c becomes 'ab''c'.
        if (value.typeId() != QMetaType::Int) {
            v.replace(u'\'', QStringLiteral("''"));
            v = u'\'' + v + u'\'';
        }
        sql.replace(n, v);
    }
    return sql + u';';
}

// With no binds the SQL runs directly. Otherwise it is prepared and bound by name, and a failure
// message has the SQL appended. error must be non-null.
bool exec(QSqlDatabase& db, const QString& sql, const QVariantMap& binds, QString* error)
{
    QSqlQuery q(db);
    if (binds.isEmpty()) { // DDL: PostgreSQL prepares no "create table"
        if (q.exec(sql))
            return true;
        *error = q.lastError().text();
        return false;
    }
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        q.bindValue(it.key(), it.value());
    if (!q.exec()) {
        *error = q.lastError().text() + QStringLiteral("\n") + sql;
        return false;
    }
    return true;
}

// The versions, the budget lines and the transfers, set-based so that both backends fill a
// million lines in seconds. One transaction.
bool addVersions(QSqlDatabase& db, const LedgerVolume& v, int lines, QString* error)
{
    // All version data goes to the first business and the last year. The items are that business's
    // level-4 budget codes, sorted so that their k numbering is stable.
    const QString busi = LedgerVolume::business(0);
    const QString year = v.lastYear();
    QStringList items;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select chld_cd from t_budg_code where gb_comp_no = ? and "
                                 "busi_cd = ? and lvl_cd = '4' order by chld_cd"));
        q.addBindValue(v.org);
        q.addBindValue(busi);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        while (q.next())
            items << q.value(0).toString();
    }
    // Every insert below picks an item with k = h % :n, so at least one item is needed.
    if (items.isEmpty()) {
        *error = QStringLiteral("no items");
        return false;
    }
    db.transaction();
    // bench_items numbers the items 0…n-1, so the set-based inserts can choose an item by modulo.
    bool ok = exec(db,
                   QStringLiteral("create temporary table bench_items (k integer, chld_cd "
                                  "varchar(20))"),
                   {}, error);
    for (int k = 0; ok && k < items.size(); ++k)
        ok = exec(db, QStringLiteral("insert into bench_items (k, chld_cd) values (:k, :c)"),
                  {{QStringLiteral(":k"), k}, {QStringLiteral(":c"), items.at(k)}}, error);
    // Each row is version number, name, open month-day, decide month-day and state. The third
    // version has an empty decide entry, which becomes an empty string instead of a date.
    const char* versions[][5] = {{"0", "본예산", "0101", "0101", "C"},
                                 {"1", "1차 추경", "0601", "0620", "C"},
                                 {"2", "2차 추경", "1001", "", "O"}};
    for (const auto& r : versions)
        ok = ok && exec(db,
                        QStringLiteral("insert into t_budg_ver (gb_comp_no, busi_cd, budg_year, "
                                       "ver_no, ver_nm, open_date, decide_date, state_cd) values "
                                       "(:org, :busi, :year, :ver, :name, :open, :decide, :state)"),
                        {{QStringLiteral(":org"), v.org},
                         {QStringLiteral(":busi"), busi},
                         {QStringLiteral(":year"), year},
                         {QStringLiteral(":ver"), QString::fromLatin1(r[0]).toInt()},
                         {QStringLiteral(":name"), QString::fromUtf8(r[1])},
                         {QStringLiteral(":open"), year + QString::fromLatin1(r[2])},
                         {QStringLiteral(":decide"),
                          r[3][0] ? year + QString::fromLatin1(r[3]) : QString()},
                         {QStringLiteral(":state"), QString::fromLatin1(r[4])}},
                        error);
    // Document h (1…H) is of version h % 3, dated in its version's month; five lines each.
    const int documents = (lines + 4) / 5;
    // documents is lines / 5 rounded up: 1,000,000 lines give 200,000 documents, and 12 lines give
    // 3, the last with two lines. The three inserts below share this one bind map.
    const QVariantMap binds{
        {QStringLiteral(":org"), v.org},      {QStringLiteral(":busi"), busi},
        {QStringLiteral(":year"), year},      {QStringLiteral(":n"), int(items.size())},
        {QStringLiteral(":docs"), documents}, {QStringLiteral(":lines"), lines}};
    // s(h) counts 1…:docs. Document h gets acc_no 'V' || (1000000 + h), item h % n and version h %
    // 3. Its date is the year, then month 01, 06 or 10 by version, then day 01…28 taken from 101 +
    // h % 28. For h = 7 that is V1000007, version 1, dated year0608. The casts give both backends
    // the same types for the bound values.
    ok = ok && exec(db,
                    QStringLiteral(
                        "insert into t_budg_mst (gb_comp_no, busi_cd, chld_cd, acc_no, "
                        "in_date, emp_no, reg_date, ver_no) \n"
                        "with recursive s(h) as (select 1 union all select h + 1 from s "
                        "where h < :docs) \n"
                        "select cast(:org as varchar(6)), cast(:busi as varchar(3)), I.chld_cd, "
                        "'V' || cast(1000000 + s.h as varchar(10)), \n"
                        "cast(:year as varchar(4)) || case s.h % 3 when 0 then '01' when 1 "
                        "then '06' else '10' end || substr(cast(101 + s.h % 28 as "
                        "varchar(3)), 2, 2), \n"
                        "'gen', '', s.h % 3 \n"
                        "from s join bench_items I on I.k = s.h % :n"),
                    binds, error);
    // i runs 0…lines-1. Line i belongs to document i / 5 + 1 and has sequence "01"…"05". Lines of
    // version-0 documents get (i·37 % 500 + 1) × 1000, which is 1,000 to 500,000. Lines of other
    // versions get (i·37 % 500 − 250) × 1000, which is −250,000 to 249,000. For i = 10: document
    // 3, version 0, amount 371,000.
    ok = ok &&
         exec(db,
              QStringLiteral("insert into t_budg_dtl (gb_comp_no, busi_cd, acc_no, seq_no, "
                             "summary, pri_mon, in_mon, reg_date) \n"
                             "with recursive s(i) as (select 0 union all select i + 1 from s "
                             "where i + 1 < :lines) \n"
                             "select cast(:org as varchar(6)), cast(:busi as varchar(3)), "
                             "'V' || cast(1000000 + s.i / 5 + 1 as varchar(10)), \n"
                             "'0' || cast(s.i % 5 + 1 as varchar(1)), '산출내역', \n"
                             "case when (s.i / 5 + 1) % 3 = 0 then (s.i * 37 % 500 + 1) * 1000 \n"
                             "     else (s.i * 37 % 500 - 250) * 1000 end, 0, '' \n"
                             "from s"),
              binds, error);
    // A thousand transfers, T100000…T100999, dated the 15th of month i % 12 + 1. Each moves from
    // item i % n to item (i + 1) % n, in amounts of 10,000…500,000 in steps of 10,000. With a
    // single item, the from and to items are the same.
    ok =
        ok && exec(db,
                   QStringLiteral("insert into t_budg_trans (gb_comp_no, busi_cd, acc_no, in_date, "
                                  "from_chld_cd, to_chld_cd, trans_mon, reason, emp_no) \n"
                                  "with recursive s(i) as (select 0 union all select i + 1 from s "
                                  "where i < 999) \n"
                                  "select cast(:org as varchar(6)), cast(:busi as varchar(3)), "
                                  "'T' || cast(100000 + s.i as varchar(10)), \n"
                                  "cast(:year as varchar(4)) || substr(cast(101 + s.i % 12 as "
                                  "varchar(3)), 2, 2) || '15', \n"
                                  "F.chld_cd, T.chld_cd, (s.i % 50 + 1) * 10000, '전용', 'gen' \n"
                                  "from s join bench_items F on F.k = s.i % :n \n"
                                  "join bench_items T on T.k = (s.i + 1) % :n"),
                   binds, error);
    ok = ok && exec(db, QStringLiteral("drop table bench_items"), {}, error);
    // Any failed step rolls back all three inserts. Otherwise the commit's own result is returned.
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

// Creates the schema and the generated organisation only when no schema exists, and adds versions
// only when t_budg_ver is empty. A database left by an earlier run with the same settings is
// therefore reused as it is. The connection is closed before returning.
bool prepare(const QString& connectionText, const QString& name, const LedgerVolume& volume,
             int lines)
{
    QSqlDatabase db;
    QString error;
    if (!Setup::open(connectionText, name, &db, &error)) {
        say(QStringLiteral("cannot open: ") + error);
        return false;
    }
    bool ok = true;
    QElapsedTimer t;
    t.start();
    if (!Schema::exists(db)) {
        // Schema::create receives the backend parsed from the connection text.
        const Backend backend = ConnectionText::parse(connectionText).backend();
        say(QStringLiteral("generating the organisation ..."));
        ok = Schema::create(db, backend, &error) && generateLedgerData(db, volume, &error);
    }
    QSqlQuery versions(db);
    ok = ok && versions.exec(QStringLiteral("select count(*) from t_budg_ver")) && versions.next();
    // A nonzero count means versions were added before, so that step is skipped.
    const bool versioned = ok && versions.value(0).toInt() > 0;
    versions.finish(); // SQLite drops no table under a statement still reading
    if (ok && !versioned) {
        say(QStringLiteral("adding %1 budget lines in three versions ...").arg(lines));
        ok = addVersions(db, volume, lines, &error);
        // The time is counted from before schema creation, so it includes generating the
        // organisation when that step ran.
        say(QStringLiteral("  %1 s").arg(t.elapsed() / 1000.0, 0, 'f', 1));
        // Statistics for the planners, as a maintained database has them.
        if (ok)
            QSqlQuery(db).exec(QStringLiteral("analyze"));
    }
    if (!ok)
        say(QStringLiteral("cannot fill the database: ") + error);
    db.close();
    return ok;
}

// Sets up a login for the first business and the last year, measures the client's start-up time,
// then times the report statement for every version choice, once through the program and once
// through the client, and prints the medians.
void run(const QString& backendName, const QString& connectionText, const QString& client,
         const QStringList& clientArgs, const LedgerVolume& volume, int lines, int runs)
{
    LoginContext login;
    login.gComp_no = volume.org;
    login.gBusi_cd = LedgerVolume::business(0);
    login.gAcc_year = volume.lastYear();
    login.gAdmin_cd = QStringLiteral("10");
    TFDM dm(login);
    dm.setConnectionText(connectionText);
    const LoginScope scope = LoginScope::of(login);
    const QString year = login.gAcc_year;
    say(QStringLiteral("\n== %1: %2 budget lines, business %3, year %4 (median of %5 runs)")
            .arg(backendName)
            .arg(lines)
            .arg(login.gBusi_cd, year)
            .arg(runs));
    // A bare "select 1" measures the client's fixed start-up cost. The last column subtracts its
    // median.
    QList<double> idle;
    for (int i = 0; i < runs; ++i)
        idle << clientMs(client, clientArgs, QStringLiteral("select 1;"));
    const double start = median(idle);
    say(QStringLiteral("client start-up (select 1): %1 ms").arg(start, 0, 'f', 1));
    // These field widths match the result rows below; a width of −22 left-aligns the report name.
    say(QStringLiteral("%1 %2 %3 %4 %5 %6")
            .arg(QStringLiteral("report"), -22)
            .arg(QStringLiteral("rows"), 6)
            .arg(QStringLiteral("program ms"), 11)
            .arg(QStringLiteral("client ms"), 10)
            .arg(QStringLiteral("ratio"), 6)
            .arg(QStringLiteral("ratio w/o start-up"), 19));
    bool ok = false;
    // choices sets ok. When it fails the loop runs zero times and the message after the loop is
    // printed.
    for (const VersionReportSql::Choice& c : VersionReportSql::choices(dm, scope, year, &ok)) {
        const SqlStatement st =
            VersionReportSql::statement(scope, dm.dialect(), year, c.number, c.asOf);
        if (qEnvironmentVariableIsSet("NURISEM_BENCH_SQL")) // to run it by hand
            say(inlined(st));
        QList<double> prog, cli;
        int rows = 0;
        // This first run is untimed. rows keeps the count from the last timed run.
        programMs(dm, st, &rows); // warm the cache and the connection
        // Within each run, the program and the client are timed one after the other.
        for (int i = 0; i < runs; ++i) {
            prog << programMs(dm, st, &rows);
            cli << clientMs(client, clientArgs, inlined(st));
        }
        const double p = median(prog), k = median(cli);
        // Net client time is floored at 0.1 ms, so a client no slower than start-up still gives a
        // finite, positive ratio. Program 50 ms, client 40 ms and start-up 35 ms give net 5 and a
        // ratio of 10.00.
        const double net = qMax(0.1, k - start);
        say(QStringLiteral("%1 %2 %3 %4 %5 %6")
                .arg(VersionReportSql::title(c.number) + QStringLiteral(" ") + c.label, -22)
                .arg(rows, 6)
                .arg(p, 11, 'f', 1)
                .arg(k, 10, 'f', 1)
                .arg(k > 0 ? p / k : 0, 6, 'f', 2)
                .arg(p / net, 19, 'f', 2));
    }
    if (!ok)
        say(QStringLiteral("  versions not read: ") + dm.lastError());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LedgerVolume volume;
    volume.lines = 10000; // resolutions: only the organisation and its codes matter here
    int lines = 1000000;
    QString sqliteFile;
    bool sqlite = true;
    int runs = 5;
    const QStringList args = app.arguments();
    // Unknown arguments are ignored, and so is an option given without its value. Text that is not
    // a number turns --lines into 0; --runs is kept at 1 or more.
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines") && i + 1 < args.size())
            lines = args[++i].toInt();
        else if (args[i] == QLatin1String("--sqlite") && i + 1 < args.size())
            sqliteFile = args[++i];
        else if (args[i] == QLatin1String("--no-sqlite"))
            sqlite = false;
        else if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = qMax(1, args[++i].toInt());
    }
    // The default file name includes the line count, such as versions-1000000.db, so different
    // sizes keep separate prepared files.
    if (sqliteFile.isEmpty())
        sqliteFile = QStringLiteral("versions-%1.db").arg(lines);

    if (sqlite) {
        const QString text = ConnectionText::sqlite(sqliteFile);
        if (!prepare(text, QStringLiteral("bench-sqlite"), volume, lines))
            return 1;
        run(QStringLiteral("SQLite"), text, QStringLiteral("sqlite3"), {sqliteFile}, volume, lines,
            runs);
    }

    const QString host = qEnvironmentVariable("NURISEM_PG_HOST");
    const int port = qEnvironmentVariableIntValue("NURISEM_PG_PORT");
    const QString user = qEnvironmentVariable("NURISEM_PG_USER");
    // PostgreSQL runs only when host and user are set and the port is nonzero.
    if (host.isEmpty() || port == 0 || user.isEmpty()) {
        say(QStringLiteral("\nPostgreSQL: skipped (NURISEM_PG_HOST/PORT/USER not set)"));
        return 0;
    }
    const QString database = QStringLiteral("nurisem_bench_versions_%1").arg(lines);
    // createdb's exit status is not checked. When the database already exists, prepare reuses its
    // contents.
    QProcess::execute(QStringLiteral("createdb"),
                      {QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(port),
                       QStringLiteral("-U"), user, database});
    // The password is passed as an empty string.
    const QString text = ConnectionText::postgreSql(host, port, database, user, QString());
    if (!prepare(text, QStringLiteral("bench-pg"), volume, lines))
        return 1;
    // psql runs with -X (no startup file), -q (quiet), -A (unaligned) and -t (rows only), so its
    // output is bare rows, which the timing discards.
    run(QStringLiteral("PostgreSQL"), text, QStringLiteral("psql"),
        {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
         QStringLiteral("-h"), host, QStringLiteral("-p"), QString::number(port),
         QStringLiteral("-U"), user, QStringLiteral("-d"), database},
        volume, lines, runs);
    return 0;
}
