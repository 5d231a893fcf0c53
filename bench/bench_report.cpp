// nurisem-admin report … cash-book --year Y --out x.xlsx on the generated organisation,
// against a bare libxlsxwriter loop writing the same cells (the same statement read with a
// plain forward-only query, every value written as a plain number or string, no formats).
// Both in one run, the median of a few. Not a test.
//
//   bench_report --sqlite FILE [--runs N]
// PostgreSQL is timed too when NURISEM_PG_HOST/PORT/USER name a server and the generated
// database nurisem_bench_<lines> exists there (bench_ledgers makes it).
#include "AdminCommands.h"
#include "data/ConnectionText.h"
#include "data/LoginScope.h"
#include "data/Setup.h"
#include "data/SqlDialect.h"
#include "data/demo/LedgerGenerator.h"
#include "export/GridWorkbook.h"
#include "ledgers/sql/LedgerColumns.h"
#include "ledgers/sql/LedgerSql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <xlsxwriter.h>

namespace {

void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

// The bare loop: the statement's rows straight into cells.
double bareMs(const QString& connection, const QString& path, const demo::LedgerVolume& v,
              int* rows)
{
    QElapsedTimer t;
    t.start();
    QSqlDatabase db;
    QString error;
    const QString name = QStringLiteral("bare");
    if (!Setup::open(connection, name, &db, &error)) {
        say(QStringLiteral("cannot open: ") + error);
        return 0;
    }
    const Backend backend = ConnectionText::parse(connection).backend();
    const SqlDialect dialect(backend);
    const QString year = v.lastYear();
    const LoginScope scope{v.org, demo::LedgerVolume::business(0), year};
    const SqlStatement st = LedgerSql::cashBook(
        scope, dialect, {year, year + QStringLiteral("0101"), year + QStringLiteral("1231"), {}});
    const GridColumns columns = LedgerColumns::cashBook();
    int n = 0;
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(st.sql);
        for (auto it = st.named.cbegin(); it != st.named.cend(); ++it)
            q.bindValue(it.key(), it.value());
        if (!q.exec())
            say(QStringLiteral("bare query failed: ") + q.lastError().text());
        lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        QList<int> index;
        for (const GridColumn& c : columns)
            index << q.record().indexOf(c.field);
        for (int c = 0; c < columns.size(); ++c)
            worksheet_write_string(ws, 0, lxw_col_t(c), columns.at(c).title.toUtf8().constData(),
                                   nullptr);
        while (q.next()) {
            ++n;
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant value = q.value(index.at(c));
                if (columns.at(c).isNumber())
                    worksheet_write_number(ws, lxw_row_t(n), lxw_col_t(c), value.toDouble(),
                                           nullptr);
                else
                    worksheet_write_string(ws, lxw_row_t(n), lxw_col_t(c),
                                           value.toString().toUtf8().constData(), nullptr);
            }
        }
        workbook_close(wb);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
    *rows = n;
    return t.nsecsElapsed() / 1e6;
}

double commandMs(const QString& connection, const QString& path, const demo::LedgerVolume& v)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    AdminCommands commands(o, e);
    QElapsedTimer t;
    t.start();
    const int code = commands.run({QStringLiteral("report"), connection, QStringLiteral("--org"),
                                   v.org, QStringLiteral("--busi"), demo::LedgerVolume::business(0),
                                   QStringLiteral("cash-book"), QStringLiteral("--year"),
                                   v.lastYear(), QStringLiteral("--out"), path});
    const double ms = t.nsecsElapsed() / 1e6;
    e.flush();
    if (code != 0)
        say(QStringLiteral("report failed: ") + err);
    return ms;
}

void run(const QString& backend, const QString& connection, const demo::LedgerVolume& v, int runs)
{
    QTemporaryDir dir;
    QList<double> command, bare;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        command << commandMs(connection, dir.filePath(QStringLiteral("report.xlsx")), v);
        bare << bareMs(connection, dir.filePath(QStringLiteral("bare.xlsx")), v, &rows);
    }
    const double c = median(command), b = median(bare);
    say(QStringLiteral("%1: cash book %2, %3 rows: report %4 ms, bare libxlsxwriter %5 ms, "
                       "ratio %6")
            .arg(backend, v.lastYear())
            .arg(rows)
            .arg(c, 0, 'f', 0)
            .arg(b, 0, 'f', 0)
            .arg(b > 0 ? c / b : 0, 0, 'f', 2));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    demo::LedgerVolume volume;
    QString sqlite;
    int runs = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--sqlite"))
            sqlite = args[++i];
        else if (args[i] == QLatin1String("--runs"))
            runs = qMax(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--lines"))
            volume.lines = args[++i].toInt();
    }
    if (!sqlite.isEmpty())
        run(QStringLiteral("SQLite"), ConnectionText::sqlite(sqlite), volume, runs);
    const QString host = qEnvironmentVariable("NURISEM_PG_HOST");
    const int port = qEnvironmentVariableIntValue("NURISEM_PG_PORT");
    const QString user = qEnvironmentVariable("NURISEM_PG_USER");
    if (!host.isEmpty() && port != 0 && !user.isEmpty())
        run(QStringLiteral("PostgreSQL"),
            ConnectionText::postgreSql(
                host, port, QStringLiteral("nurisem_bench_%1").arg(volume.lines), user, QString()),
            volume, runs);
    return 0;
}
