/*
 * Timing helpers for the statement benchmarks. say prints and flushes at once. median sorts its
 * own copy of the runs. programMs times a statement read through TFDM's streaming query. clientMs
 * times an external client that is fed the SQL on standard input. All times are milliseconds,
 * derived from nanosecond counts.
 */
#include "StatementTiming.h"

#include "data/TFDM.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>

namespace bench {

void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    // An empty list gives 0. An even count returns the upper middle value; for 4 runs that is
    // sorted index 2.
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

double programMs(TFDM& dm, const SqlStatement& st, int* rows)
{
    QElapsedTimer t;
    t.start();
    bool ok = false;
    QSqlQuery q = dm.streamQuery(st, &ok);
    int n = 0;
    if (ok) {
        // Each value is fetched, so the measured time includes converting every column of every
        // row.
        const int columns = q.record().count();
        while (q.next()) {
            for (int c = 0; c < columns; ++c)
                (void)q.value(c);
            ++n;
        }
    } else {
        say(QStringLiteral("  failed: ") + dm.lastError());
    }
    *rows = n;
    // The timer also covers opening the query. On failure the function still returns the elapsed
    // time, and *rows is 0.
    return t.nsecsElapsed() / 1e6;
}

double clientMs(const QString& program, const QStringList& args, const QString& sql)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(program, args);
    p.waitForStarted();
    p.write(sql.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const double ms = t.nsecsElapsed() / 1e6;
    if (p.exitCode() != 0)
        say(QStringLiteral("  %1 failed: %2")
                .arg(program, QString::fromUtf8(p.readAllStandardError())));
    return ms;
}

} // namespace bench
