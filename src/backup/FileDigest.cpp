/*
 * Computes each listed table's row count and digest from a SQLite file, using one to four reading
 * threads. Each table's rowid span is cut into runs of kRunRowids rowids. Workers take runs in
 * turn through a shared index guarded by one mutex, digest each run into a partial TableDigest and
 * merge it into its table's sum; this works because a digest is an order-free sum. The calling
 * thread waits on a condition variable and reports progress between waits. The first failure stops
 * any further runs from being taken.
 */
#include "backup/FileDigest.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace Backup {

namespace {

// Large enough that a run's statement costs nothing beside its rows, small enough that two
// threads finish the biggest table at about the same time.
constexpr qint64 kRunRowids = 65536;

// One unit of work: an index into the tables list and a closed range of rowids to read from that
// table.
struct Run
{
    int table = 0;
    RowidRange range;
};

// A sink that only feeds rows into a digest, so that readRowids can serve for digesting.
class DigestOnly : public RowSink
{
public:
    explicit DigestOnly(TableDigest* digest) : m_digest(digest) {}
    bool row(const Row& row, QString*) override
    {
        m_digest->add(row);
        return true;
    }

private:
    TableDigest* m_digest;
};

// The least and greatest rowid, each found at one end of the table's tree (asked apart: a
// statement asking for both scans the table).
bool rowidBounds(Endpoint& file, const QString& table, qint64* first, qint64* last, bool* empty,
                 QString* error)
{
    sqlite3* db = static_cast<sqlite3*>(file.sqliteHandle());
    *empty = false;
    // An empty table gives NULL for both min and max, and the flag set from it keeps digestFile
    // from making runs; end[1] picks the output, the 'i' of min for first and the 'a' of max for
    // last.
    for (const char* end : {"min", "max"}) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql =
            QStringLiteral("select %1(rowid) from %2").arg(QLatin1String(end), table).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK ||
            sqlite3_step(stmt) != SQLITE_ROW) {
            if (error)
                *error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(stmt);
            return false;
        }
        *empty = *empty || sqlite3_column_type(stmt, 0) == SQLITE_NULL;
        *(end[1] == 'i' ? first : last) = sqlite3_column_int64(stmt, 0);
        sqlite3_finalize(stmt);
    }
    return true;
}

} // namespace

bool digestFile(const QString& path, QList<DigestedTable>* tables, QString* error,
                const std::function<void(int done, int total)>& progress)
{
    // A connection per thread, each kept to its thread.
    std::vector<std::unique_ptr<Endpoint>> readers;
    // hardware_concurrency may report 0, which the clamp raises to 1; more than four cores still
    // gives four threads.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    for (unsigned i = 0; i < threads; ++i) {
        // A reader that fails to open ends the call with the error from sqliteFile; readers opened
        // before it are freed with the vector.
        readers.push_back(Endpoint::sqliteFile(path, Endpoint::FileMode::ReadOnly, error));
        if (!readers.back())
            return false;
    }
    std::vector<Run> runs;
    for (int t = 0; t < tables->size(); ++t) {
        qint64 first = 0, last = 0;
        bool empty = true;
        if (!rowidBounds(*readers.front(), tables->at(t).table->name, &first, &last, &empty, error))
            return false;
        // Example: rowids 1 to 150000 give runs 1–65536, 65537–131072 and 131073–150000. Gaps in
        // the rowids only make a run hold fewer rows.
        for (qint64 from = first; !empty && from <= last; from += kRunRowids)
            runs.push_back({t, {from, std::min(last, from + kRunRowids - 1)}});
    }
    std::vector<TableDigest> sums;
    for (const DigestedTable& t : *tables)
        sums.emplace_back(*t.table);

    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0;
    size_t done = 0;
    QString failure;
    const auto work = [&](Endpoint* reader) {
        for (;;) {
            size_t i;
            {
                std::lock_guard<std::mutex> guard(lock);
                // Once any run has failed, no new run is taken, but runs already taken still
                // finish.
                if (next >= runs.size() || !failure.isEmpty())
                    return;
                i = next++;
            }
            const Run& run = runs[i];
            const DigestedTable& t = tables->at(run.table);
            TableDigest part(*t.table);
            DigestOnly sink(&part);
            QString why;
            // Reading happens outside the lock, so threads digest in parallel; only the merge, the
            // failure and the counters are guarded.
            const bool ok = readRowids(*reader, *t.table, t.present, run.range, sink, &why);
            std::lock_guard<std::mutex> guard(lock);
            if (ok)
                sums[size_t(run.table)].merge(part);
            else if (failure.isEmpty())
                failure = t.table->name + QStringLiteral(": ") + why;
            // Failed runs count as done too, so that the waiting loop sees every taken run end.
            ++done;
            changed.notify_all();
        }
    };
    std::vector<std::thread> workers;
    // No more threads than runs. With no runs, no thread starts and the loop below ends at once,
    // since done, next and the run count are all 0.
    for (size_t i = 0; i < std::min(readers.size(), runs.size()); ++i)
        workers.emplace_back(work, readers[i].get());
    {
        std::unique_lock<std::mutex> guard(lock);
        // Until every run begun is done, and either all are or one failed.
        while (done < next || (next < runs.size() && failure.isEmpty())) {
            // Each wake, by notification or after 100 ms, reports progress, so progress keeps
            // coming even while a long run is being read.
            changed.wait_for(guard, std::chrono::milliseconds(100));
            if (progress) {
                const int now = int(done);
                // The lock is released around the callback so that workers are not held up by it.
                guard.unlock();
                progress(now, int(runs.size()));
                guard.lock();
            }
        }
    }
    for (std::thread& w : workers)
        w.join();
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // Reached only when every run has merged, so each sum holds the table's complete count and
    // digest.
    for (int t = 0; t < tables->size(); ++t) {
        (*tables)[t].rows = sums[size_t(t)].rows();
        (*tables)[t].digest = sums[size_t(t)].hex();
    }
    return true;
}

} // namespace Backup
