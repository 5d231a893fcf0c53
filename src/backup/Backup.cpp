/*
 * Makes, checks and loads backups, where a backup is one SQLite file holding the schema tables
 * plus two header tables: one of format, source and program items, one with each table's row
 * count, digest and columns. backup fills a partial file either with SQLite's page copy or, for a
 * server, row by row inside a read-only snapshot, then writes the header and lets WriteFileWhole
 * write and read the file back. checkFile validates a file at a chosen depth. restore and migrate
 * share loadInto, which copies inside one write transaction, re-digests the target and commits
 * only when every table matches. Opened ties each connection to the operation's scope.
 */
#include "backup/Backup.h"

#include "backup/FileDigest.h"
#include "backup/PipedWriter.h"
#include "backup/TableCopy.h"
#include "common/WholeFile.h"
#include "data/DatabaseCheck.h"
#include "data/Schema.h"
#include "data/SchemaModel.h"
#include "data/Setup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSysInfo>
#include <QUuid>

#include <sqlite3.h>

#include <memory>

namespace Backup {

namespace {

// Written as the format item of the header; checkFile refuses any file whose format item differs
// from this text.
const char kFormatName[] = "nurisem-backup";

// A connection opened as the program opens it, and its endpoint; closed and unregistered
// however the operation ends.
class Opened
{
public:
    // A random UUID in the name keeps two Opened objects in one process from sharing a
    // QSqlDatabase registration.
    Opened()
        : m_name(QStringLiteral("nurisem-backup-") + QUuid::createUuid().toString(QUuid::Id128))
    {
    }
    // The endpoint goes first because it works on m_db; m_db is then closed and reset so no copy
    // stays open when removeDatabase drops the name.
    ~Opened()
    {
        m_endpoint.reset();
        // The name is registered only if Setup::open got that far, so the cleanup runs only when
        // there is something to remove.
        if (QSqlDatabase::contains(m_name)) {
            m_db.close();
            m_db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_name);
        }
    }
    Opened(const Opened&) = delete;
    Opened& operator=(const Opened&) = delete;

    bool open(const QString& connection, Setup::OpenMode mode, QString* error)
    {
        QString why;
        if (!Setup::open(connection, m_name, &m_db, &why, mode)) {
            if (error)
                *error = QStringLiteral("데이터베이스에 연결하지 못했습니다 (") +
                         describeConnection(connection) + QStringLiteral("): ") + why;
            return false;
        }
        // If Endpoint::of fails after the connection opened, open returns false and the destructor
        // still closes the connection.
        m_endpoint = Endpoint::of(m_db, error);
        return m_endpoint != nullptr;
    }
    // Valid only after open returned true; before that m_endpoint is null.
    Endpoint& endpoint() { return *m_endpoint; }
    QSqlDatabase& db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
    std::unique_ptr<Endpoint> m_endpoint;
};

// Feeds every row to a digest (unless it is known already) and, when given, to a writer.
class DigestSink : public RowSink
{
public:
    // With digest false rows are only forwarded; restore uses this for backup rows that were
    // already checked against their recorded digests.
    DigestSink(const SchemaModel::Table& table, RowWriter* writer, bool digest = true)
        : m_digest(table), m_writer(writer), m_digesting(digest)
    {
    }
    bool row(const Row& row, QString* error) override
    {
        if (m_digesting)
            m_digest.add(row);
        // With no writer every row is accepted; otherwise a row the writer refuses stops the read
        // with its error.
        return !m_writer || m_writer->row(row, error);
    }
    const TableDigest& digest() const { return m_digest; }

private:
    TableDigest m_digest;
    RowWriter* m_writer;
    bool m_digesting;
};

QString tableError(const QString& table, const QString& error)
{
    return table + QStringLiteral(": ") + error;
}

// Reads a table (with NULL for the columns it lacks) and returns its count and digest.
bool digestOf(Endpoint& db, const SchemaModel::Table& table, const QStringList& present,
              TableCheck* check, bool asTarget, QString* error)
{
    // No writer is given, so the read only counts and digests the rows.
    DigestSink sink(table, nullptr);
    QString why;
    if (!db.read(table, present, sink, &why)) {
        if (error)
            *error = tableError(table.name, why);
        return false;
    }
    // asTarget chooses which side of the TableCheck is filled, so one read can supply either the
    // recorded side or the read-back side that equal() compares.
    if (asTarget) {
        check->targetRows = sink.digest().rows();
        check->targetDigest = sink.digest().hex();
    } else {
        check->rows = sink.digest().rows();
        check->digest = sink.digest().hex();
    }
    return true;
}

// A SQLite statement with bound texts on an endpoint's handle (the backup's own tables).
bool execBound(void* handle, const char* sql, const QStringList& values, QString* error)
{
    auto* db = static_cast<sqlite3*>(handle);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    QList<QByteArray> bytes;
    for (const QString& v : values)
        bytes << v.toUtf8();
    // SQLITE_STATIC makes SQLite use the bytes without copying them; bytes stays alive until the
    // statement is finalised below, which this relies on. Bind indexes start at 1.
    for (int i = 0; i < bytes.size(); ++i)
        sqlite3_bind_text(stmt, i + 1, bytes.at(i).constData(), int(bytes.at(i).size()),
                          SQLITE_STATIC);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // SQLITE_ROW counts as success too, so a statement that returns rows runs for one step only.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

// Rows of a query on the backup's own tables, as texts.
bool queryTexts(void* handle, const char* sql, int columns, QList<QStringList>* rows,
                QString* error)
{
    auto* db = static_cast<sqlite3*>(handle);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QStringList row;
        // sqlite3_column_text gives a null pointer for a NULL value, which becomes an empty
        // QString.
        for (int i = 0; i < columns; ++i)
            row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
        *rows << row;
    }
    sqlite3_finalize(stmt);
    // Only SQLITE_DONE after the loop means every row was read; any other code is an error met
    // midway, and the rows read before it stay in *rows.
    if (rc != SQLITE_DONE) {
        if (error)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
        return false;
    }
    return true;
}

bool writeHeader(Endpoint& file, const FileHeader& header, const QMap<QString, QStringList>& cols,
                 QString* error)
{
    // nurisem_backup holds item/value pairs, and nurisem_backup_table holds one row per table with
    // its count, digest and comma-joined column list.
    if (!file.exec(QStringLiteral("CREATE TABLE nurisem_backup (item VARCHAR(30) PRIMARY KEY, "
                                  "value VARCHAR(400))"),
                   error) ||
        !file.exec(QStringLiteral("CREATE TABLE nurisem_backup_table (table_nm VARCHAR(30) "
                                  "PRIMARY KEY, row_count INTEGER, digest VARCHAR(32), "
                                  "column_list VARCHAR(4000))"),
                   error))
        return false;
    void* h = file.sqliteHandle();
    const char* item = "insert into nurisem_backup (item, value) values (?, ?)";
    if (!execBound(h, item, {QStringLiteral("format"), QString::fromLatin1(kFormatName)}, error) ||
        !execBound(h, item, {QStringLiteral("format_version"), QString::number(header.format)},
                   error) ||
        !execBound(h, item, {QStringLiteral("made_at"), header.madeAt}, error) ||
        !execBound(h, item, {QStringLiteral("source"), header.source}, error) ||
        !execBound(h, item, {QStringLiteral("program"), header.program}, error))
        return false;
    // A table missing from cols gets an empty column list, because value() returns an empty list.
    for (const TableCheck& t : header.tables)
        if (!execBound(h,
                       "insert into nurisem_backup_table (table_nm, row_count, digest, "
                       "column_list) values (?, ?, ?, ?)",
                       {t.table, QString::number(t.rows), t.digest, cols.value(t.table).join(u',')},
                       error))
            return false;
    return true;
}

// The schema tables a database holds, with their columns; empty for a table it lacks.
bool presentColumns(Endpoint& db, QMap<QString, QStringList>* columns, QString* error)
{
    // Every schema table gets an entry, empty when the database lacks it, so callers can tell a
    // missing table by its empty list.
    for (const SchemaModel::Table& t : SchemaModel::tables()) {
        QStringList present;
        if (!db.columns(t.name, &present, error))
            return false;
        columns->insert(t.name, present);
    }
    return true;
}

// Only a SQLite connection has a key, its absolute file path; other backends give an empty key,
// which callers check before comparing.
QString sameFileKey(const QString& connection)
{
    const ConnectionText ct = ConnectionText::parse(connection);
    if (ct.backend() != Backend::SQLite)
        return QString();
    return QFileInfo(ct.sqliteFile()).absoluteFilePath();
}

QString sourceRefusal(const QString& connection)
{
    const DatabaseCheck::Result check = DatabaseCheck::check(connection);
    switch (check.verdict) {
    case DatabaseCheck::Verdict::Usable:
        return QString();
    case DatabaseCheck::Verdict::Unreachable:
        return QStringLiteral("원본 데이터베이스에 연결하지 못했습니다 (") +
               describeConnection(connection) + QStringLiteral("): ") + check.error;
    case DatabaseCheck::Verdict::Foreign:
        return QStringLiteral("원본이 누리셈 데이터베이스가 아닙니다 (") +
               describeConnection(connection) + QStringLiteral("): ") + check.error;
    case DatabaseCheck::Verdict::Unreadable:
        return QStringLiteral("원본 데이터베이스를 읽을 수 없습니다 (") +
               describeConnection(connection) + QStringLiteral("): ") + check.error;
    }
    return QString();
}

// The target's state on an open connection.
bool targetState(Opened& target, const QString& connection, TargetState* state, qint64* rows,
                 QMap<QString, QStringList>* columns, QString* error)
{
    QStringList tables;
    QString why;
    if (!Schema::listTables(target.db(), &tables, &why)) {
        if (error)
            *error = QStringLiteral("대상 데이터베이스를 읽을 수 없습니다 (") +
                     describeConnection(connection) + QStringLiteral("): ") + why;
        return false;
    }
    // sqlite_sequence is SQLite's own table of autoincrement counters, so a file holding only that
    // table still counts as having no tables.
    tables.removeAll(QStringLiteral("sqlite_sequence"));
    *rows = 0;
    // The columns map is still filled, with every entry empty, so copyTables creates every table
    // in the target.
    if (tables.isEmpty()) {
        *state = TargetState::NoTables;
        return presentColumns(target.endpoint(), columns, error);
    }
    // t_my_office marks a database of this program; any other non-empty set of tables is refused
    // rather than written into.
    if (!tables.contains(QStringLiteral("t_my_office"))) {
        if (error)
            *error = QStringLiteral("대상이 누리셈 데이터베이스가 아닙니다 (") +
                     describeConnection(connection) +
                     QStringLiteral("): 다른 프로그램의 테이블이 있어 쓰지 않습니다.");
        return false;
    }
    if (!presentColumns(target.endpoint(), columns, error))
        return false;
    for (const SchemaModel::Table& t : SchemaModel::tables()) {
        const QStringList present = columns->value(t.name);
        if (present.isEmpty())
            continue; // a table of a newer version, created with the rows
        // A present table that lacks a schema column means an older database, which is refused
        // rather than altered.
        for (const SchemaModel::Column& c : t.columns)
            if (!present.contains(c.name)) {
                if (error)
                    *error = QStringLiteral("대상 데이터베이스의 %1 테이블에 %2 열이 없습니다. "
                                            "이 프로그램보다 오래된 판의 데이터베이스입니다.")
                                 .arg(t.name, c.name);
                return false;
            }
        // Rows of every present table are added to *rows: 3 rows in one table and none elsewhere
        // make the state HasRows, while a total of 0 makes it Empty.
        qint64 n = 0;
        if (!target.endpoint().count(t.name, &n, &why)) {
            if (error)
                *error = tableError(t.name, why);
            return false;
        }
        *rows += n;
    }
    *state = *rows > 0 ? TargetState::HasRows : TargetState::Empty;
    return true;
}

// Chooses what copyTables creates for a table the target lacks: the backup file uses Carrier, and
// restore and migrate use Whole.
enum class Tables
{
    Whole,  // with their keys and indexes
    Carrier // the columns alone: a backup file is only ever read whole, and restore makes them
};

// Copies every table from `source` (its columns in `sourceColumns`; a table it lacks stays
// empty) into `target`, inside the target's open transaction. Creates the tables the target
// lacks (whole: their indexes after their rows). Fills each check's source side when
// `digestSource`.
bool copyTables(Endpoint& source, const QMap<QString, QStringList>& sourceColumns, Endpoint& target,
                const QMap<QString, QStringList>& targetColumns, QList<TableCheck>* checks,
                bool digestSource, const Progress& progress, int* step, int steps, QString* error,
                Tables made = Tables::Whole)
{
    // CREATE INDEX statements are gathered here and run only after every table's rows are in.
    QStringList indexes;
    for (const SchemaModel::Table& t : SchemaModel::tables()) {
        // Copying takes one step per table and verifyTarget takes one more, which is why loadInto
        // allots two steps per table.
        if (progress)
            progress(t.name, (*step)++, steps);
        // targetCols lists the columns the writer fills; for a table created here it is every
        // schema column.
        QStringList targetCols = targetColumns.value(t.name);
        if (targetCols.isEmpty()) {
            const QString create = made == Tables::Whole ? createTable(t, target.backend())
                                                         : createCarrierTable(t, target.backend());
            if (!target.exec(create, error))
                return false;
            if (made == Tables::Whole)
                indexes << createIndexes(t, target.backend());
            for (const SchemaModel::Column& c : t.columns)
                targetCols << c.name;
        }
        // Each table's check is found by name, or appended with zero rows and the digest of an
        // empty table, so a table the source lacks is still verified as empty.
        TableCheck* check = nullptr;
        for (TableCheck& c : *checks)
            if (c.table == t.name)
                check = &c;
        if (!check) {
            checks->append(TableCheck{t.name, 0, TableDigest(t).hex()});
            check = &checks->last();
        }
        // A source without this table leaves the target table empty, which matches the empty check
        // appended above.
        const QStringList sourceCols = sourceColumns.value(t.name);
        if (sourceCols.isEmpty())
            continue;
        std::unique_ptr<RowWriter> direct = target.writer(t, targetCols, error);
        if (!direct) {
            if (error)
                *error = tableError(t.name, *error);
            return false;
        }
        // Read and digested here, written on a thread of its own.
        auto writer = std::make_unique<PipedWriter>(std::move(direct), int(t.columns.size()));
        // A backup's rows were checked against its digests before: not digested again here.
        DigestSink sink(t, writer.get(), digestSource);
        QString why;
        // The read and writer->finish must both succeed, so a table whose rows read well but
        // failed to be written still fails the copy.
        if (!source.read(t, sourceCols, sink, &why) || !writer->finish(&why)) {
            if (error)
                *error = tableError(t.name, why);
            return false;
        }
        // Without digestSource the check keeps the recorded count and digest it came with from the
        // backup header.
        if (digestSource) {
            check->rows = sink.digest().rows();
            check->digest = sink.digest().hex();
        }
        // Runs only for tables the source had, after their rows are written; a failure here fails
        // the whole copy.
        if (!target.continueIdentity(t, &why)) {
            if (error)
                *error = tableError(t.name, why);
            return false;
        }
    }
    // Indexes are built last, still inside the caller's transaction, so a failure here leaves the
    // rows uncommitted as well.
    for (const QString& sql : indexes)
        if (!target.exec(sql, error))
            return false;
    return true;
}

// Reads every table back from the target and compares it with what was copied.
bool verifyTarget(Endpoint& target, QList<TableCheck>* checks, const Progress& progress, int* step,
                  int steps, QString* error)
{
    for (const SchemaModel::Table& t : SchemaModel::tables()) {
        if (progress)
            progress(t.name, (*step)++, steps);
        // Every schema column is read back, because targetState refuses a target table that lacks
        // one and tables created here have all of them.
        QStringList cols;
        for (const SchemaModel::Column& c : t.columns)
            cols << c.name;
        for (TableCheck& c : *checks) {
            if (c.table != t.name)
                continue;
            if (!digestOf(target, t, cols, &c, true, error))
                return false;
            // A mismatch in any table ends verification before the commit, and loadInto then rolls
            // the whole transaction back.
            if (!c.equal()) {
                if (error)
                    *error = QStringLiteral("옮긴 %1 테이블이 원본과 다릅니다 (행 %2 → %3). "
                                            "아무것도 저장하지 않았습니다.")
                                 .arg(t.name)
                                 .arg(c.rows)
                                 .arg(c.targetRows);
                return false;
            }
        }
    }
    return true;
}

// Removes a SQLite file this operation made, with its journals.
void removeMadeFile(const QString& file)
{
    // The empty suffix removes the file itself; the others are SQLite's rollback journal and WAL
    // companions, each removed whether it exists or not.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

// SQLite's online backup copies the pages of the source's read snapshot while writers go on;
// the digests are then read from the copy itself, every row of it, by as many threads as
// there are cores.
bool copySqlite(Endpoint& src, Endpoint& out, const QString& partial, QList<TableCheck>* tables,
                QMap<QString, QStringList>* columns, const std::function<void(int, int)>& progress,
                QString* why)
{
    auto* target = static_cast<sqlite3*>(out.sqliteHandle());
    sqlite3_backup* b =
        sqlite3_backup_init(target, "main", static_cast<sqlite3*>(src.sqliteHandle()), "main");
    if (!b) {
        *why = QString::fromUtf8(sqlite3_errmsg(target));
        return false;
    }
    // -1 copies every page in one step. sqlite3_backup_finish must run even after a failure to
    // release the backup object, so the step's code is kept to decide the result.
    const int rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE) {
        *why = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    // The copy is a file on its own: no WAL beside it.
    if (!out.exec(QStringLiteral("PRAGMA journal_mode=DELETE"), why) ||
        !presentColumns(out, columns, why))
        return false;
    // Only tables the copy holds are digested; digestFile fills in each entry's row count and
    // digest.
    QList<DigestedTable> digested;
    for (const SchemaModel::Table& t : SchemaModel::tables())
        if (!columns->value(t.name).isEmpty())
            digested.append({&t, columns->value(t.name)});
    if (!digestFile(partial, &digested, why, progress))
        return false;
    // The header therefore lists only the tables the source had, counted and digested from the
    // copy rather than from the live source.
    for (const DigestedTable& d : digested)
        tables->append(TableCheck{d.table->name, d.rows, d.digest});
    return true;
}

} // namespace

QString describeConnection(const QString& connection)
{
    const ConnectionText ct = ConnectionText::parse(connection);
    if (ct.backend() == Backend::SQLite) // the file as a backup's header should name it
        return QStringLiteral("SQLite ") + QFileInfo(ct.sqliteFile()).absoluteFilePath();
    // Other backends use the parsed text's own description, or a fixed unknown-connection label
    // when that description is empty.
    const QString where = ct.describe();
    return where.isEmpty() ? QStringLiteral("알 수 없는 연결") : where;
}

bool backup(const QString& connection, const QString& file, FileHeader* header, QString* error,
            const Progress& progress)
{
    // The source must pass the same DatabaseCheck as sign-in before it is opened or any file is
    // made.
    if (const QString refusal = sourceRefusal(connection); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    // A SQLite source whose absolute path equals the backup file is refused; a server connection
    // has an empty key and skips this test.
    if (!sameFileKey(connection).isEmpty() &&
        sameFileKey(connection) == QFileInfo(file).absoluteFilePath()) {
        if (error)
            *error = QStringLiteral("백업 파일이 데이터베이스 파일과 같습니다: ") + file;
        return false;
    }
    Opened source;
    if (!source.open(connection, Setup::OpenMode::ReadOnly, error))
        return false;
    Endpoint& src = source.endpoint();

    FileHeader made;
    made.format = kFormatVersion;
    made.madeAt = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    made.source =
        describeConnection(connection) + QStringLiteral(" (") + QSysInfo::machineHostName() + u')';
    made.program = QStringLiteral(NURISEM_VERSION);
    const int tableCount = int(SchemaModel::tables().size());
    // One step is for the copy, one per table for digesting or copying rows, and one per table for
    // later checking. For example, 20 tables give 41 steps: the write moves step to 21, and the
    // last call reports 41 of 41.
    const int steps = 2 * tableCount + 1;
    int step = 0;

    auto writeInto = [&](const QString& partial, QString* why) -> bool {
        // A journal left beside an earlier hidden file by a crash would be played back
        // into the new one.
        removeMadeFile(partial);
        // Create mode makes a new SQLite file at the partial path, and the removal just before
        // leaves nothing old beside it.
        std::unique_ptr<Endpoint> out =
            Endpoint::sqliteFile(partial, Endpoint::FileMode::Create, why);
        if (!out)
            return false;
        QMap<QString, QStringList> columns;
        if (src.backend() == Backend::SQLite) {
            if (progress)
                progress(QStringLiteral("데이터베이스 복사"), step, steps);
            // Digest progress is scaled into the per-table steps after the copy step. With 20
            // tables, step 0 and 5 of 10 done, it reports 0 + 1 + 5 × 20 / 10 = 11; qMax keeps a
            // zero total from dividing by zero.
            const auto digestProgress = [&](int done, int total) {
                if (progress)
                    progress(QStringLiteral("요약값 계산"),
                             step + 1 + done * tableCount / qMax(1, total), steps);
            };
            if (!copySqlite(src, *out, partial, &made.tables, &columns, digestProgress, why))
                return false;
            step += 1 + tableCount;
            // The header goes in its own write transaction after the copy; without it checkFile
            // would refuse the file as not a backup.
            return out->beginWrite(why) && writeHeader(*out, made, columns, why) &&
                   out->commit(why);
        }
        // A server: one repeatable-read, read-only transaction is the snapshot.
        QMap<QString, QStringList> sourceColumns;
        // The partial file is set up for one bulk write with large pages, no journal and no
        // syncing; after the commit below its journal mode goes back to DELETE.
        if (!out->exec(QStringLiteral("PRAGMA page_size=65536"), why) ||
            !out->exec(QStringLiteral("PRAGMA journal_mode=OFF"), why) ||
            !out->exec(QStringLiteral("PRAGMA synchronous=OFF"), why) || !src.beginSnapshot(why))
            return false;
        // Columns are read inside the snapshot, so they describe the same state as the rows
        // copied.
        bool ok = presentColumns(src, &sourceColumns, why) && out->beginWrite(why);
        QMap<QString, QStringList> none; // the file starts without tables
        QList<TableCheck> checks;
        // This step matches the copy step of the SQLite path, so both paths count the same steps.
        ++step;
        ok = ok && copyTables(src, sourceColumns, *out, none, &checks, true, progress, &step, steps,
                              why, Tables::Carrier);
        // The rollback runs whether the copy succeeded or not, ending the snapshot before the
        // result is acted on.
        src.rollback(); // the snapshot ends; nothing was written there
        if (!ok)
            return false;
        // Only tables the source had go into the header, each with the full schema column list,
        // because Carrier tables are created with every column.
        for (const TableCheck& c : checks)
            if (!sourceColumns.value(c.table).isEmpty()) {
                made.tables << c;
                QStringList all;
                for (const SchemaModel::Column& col : SchemaModel::table(c.table)->columns)
                    all << col.name;
                columns.insert(c.table, all);
            }
        return writeHeader(*out, made, columns, why) && out->commit(why) &&
               out->exec(QStringLiteral("PRAGMA journal_mode=DELETE"), why);
    };
    auto write = [&](const QString& partial, QString* why) {
        if (writeInto(partial, why))
            return true;
        // The file is closed by now; a failed write (a full disk) may leave its journal.
        removeMadeFile(partial);
        return false;
    };
    auto check = [&](const QString& partial, QString* why) -> bool {
        // Read back, the file must hold its header and every table's rows. (Its pages are
        // SQLite's own copy, or rows this program wrote and digested as it went.)
        FileHeader written;
        // Depth::Written skips quick_check and re-digesting: only row counts are counted again,
        // and each digest is compared with itself.
        if (!checkFile(partial, &written, why, {}, Depth::Written))
            return false;
        // Each table in made must appear in the written header with the same count and digest;
        // tables that appear only in the written header are not looked at here.
        for (const TableCheck& t : made.tables) {
            bool found = false;
            for (const TableCheck& w : written.tables)
                found = found || (w.table == t.table && w.rows == t.rows && w.digest == t.digest);
            if (!found) {
                *why = QStringLiteral("써 놓은 백업 파일을 다시 읽어 보니 %1 테이블이 다릅니다.")
                           .arg(t.table);
                return false;
            }
        }
        return true;
    };
    // header is filled only after WriteFileWhole has run both the write and the read-back check
    // successfully.
    if (!WriteFileWhole(file, write, error, check))
        return false;
    if (progress)
        progress(QString(), steps, steps);
    if (header)
        *header = made;
    return true;
}

bool checkFile(const QString& file, FileHeader* header, QString* error, const Progress& progress,
               Depth depth)
{
    const QFileInfo info(file);
    if (!info.exists()) {
        if (error)
            *error = QStringLiteral("백업 파일이 없습니다: ") + file;
        return false;
    }
    if (!info.isFile()) {
        if (error)
            *error = QStringLiteral("백업 파일이 아니라 폴더입니다: ") + file;
        return false;
    }
    const QString foreign = QStringLiteral("누리셈 백업 파일이 아닙니다: ") + file;
    const QString damaged = QStringLiteral("백업 파일이 손상되었습니다: ") + file;
    QString why;
    std::unique_ptr<Endpoint> in = Endpoint::sqliteFile(file, Endpoint::FileMode::ReadOnly, &why);
    if (!in) {
        if (error)
            *error = foreign + QStringLiteral(" (") + why + u')';
        return false;
    }
    QList<QStringList> rows;
    // quick_check runs at every depth except Written. A message containing "not a database" marks
    // the file as foreign; any other failure marks it as damaged.
    if (depth != Depth::Written &&
        !queryTexts(in->sqliteHandle(), "pragma quick_check", 1, &rows, &why)) {
        if (error)
            *error = (why.contains(QLatin1String("not a database")) ? foreign : damaged) +
                     QStringLiteral(" (") + why + u')';
        return false;
    }
    // quick_check answers a single row reading ok when it finds nothing; more rows or other text
    // describe problems, and the first one is shown.
    if (depth != Depth::Written &&
        (rows.size() != 1 || rows.first().value(0) != QLatin1String("ok"))) {
        if (error)
            *error = damaged + QStringLiteral(" (") +
                     (rows.isEmpty() ? QString() : rows.first().value(0)) + u')';
        return false;
    }
    rows.clear();
    // A file without the header table is refused as not a backup at all.
    if (!queryTexts(in->sqliteHandle(), "select item, value from nurisem_backup", 2, &rows, &why)) {
        if (error)
            *error = foreign;
        return false;
    }
    FileHeader h;
    QString format;
    // Items other than these five are ignored.
    for (const QStringList& r : rows) {
        if (r.at(0) == QLatin1String("format"))
            format = r.at(1);
        else if (r.at(0) == QLatin1String("format_version"))
            h.format = r.at(1).toInt();
        else if (r.at(0) == QLatin1String("made_at"))
            h.madeAt = r.at(1);
        else if (r.at(0) == QLatin1String("source"))
            h.source = r.at(1);
        else if (r.at(0) == QLatin1String("program"))
            h.program = r.at(1);
    }
    // Both the exact format name and a version of at least 1 are required; toInt gives 0 for text
    // that is not a number, which fails here.
    if (format != QLatin1String(kFormatName) || h.format < 1) {
        if (error)
            *error = foreign;
        return false;
    }
    // A newer format is refused, and the message names the program version that wrote it.
    if (h.format > kFormatVersion) {
        if (error)
            *error = QStringLiteral("이 프로그램보다 새 판(%1)이 만든 백업입니다. 프로그램을 "
                                    "새 판으로 바꾼 뒤 복원하십시오: ")
                         .arg(h.program) +
                     file;
        return false;
    }
    rows.clear();
    if (!queryTexts(in->sqliteHandle(),
                    "select table_nm, row_count, digest from nurisem_backup_table", 3, &rows,
                    &why)) {
        if (error)
            *error = damaged + QStringLiteral(" (") + why + u')';
        return false;
    }
    const int steps = int(rows.size());
    QList<TableCheck> checks;
    QList<DigestedTable> digested;
    // Every listed table must be known to this program, present in the file and made only of known
    // columns; anything else stops the check.
    for (const QStringList& r : rows) {
        const SchemaModel::Table* t = SchemaModel::table(r.at(0));
        if (!t) {
            if (error)
                *error = QStringLiteral("이 프로그램에 없는 %1 테이블이 든 백업입니다 (판 %2). "
                                        "새 판의 프로그램으로 복원하십시오.")
                             .arg(r.at(0), h.program);
            return false;
        }
        QStringList present;
        if (!in->columns(t->name, &present, &why) || present.isEmpty()) {
            if (error)
                *error = damaged + QStringLiteral(" (%1 테이블이 없습니다)").arg(t->name);
            return false;
        }
        for (const QString& c : present)
            if (!t->column(c)) {
                if (error)
                    *error = QStringLiteral("이 프로그램에 없는 열 %1.%2이 든 백업입니다 (판 "
                                            "%3). 새 판의 프로그램으로 복원하십시오.")
                                 .arg(t->name, c, h.program);
                return false;
            }
        // The count and digest read from the header are the recorded side of the check.
        TableCheck check{t->name, r.at(1).toLongLong(), r.at(2)};
        // At Depth::Written the read-side digest is set equal to the recorded one and only the
        // rows are counted, so the count alone can fail a table.
        if (depth == Depth::Written) {
            check.targetDigest = check.digest;
            if (!in->count(t->name, &check.targetRows, &why)) {
                if (error)
                    *error = damaged + QStringLiteral(" (") + why + u')';
                return false;
            }
        }
        checks << check;
        digested.append({t, present});
    }
    // At Depth::Digests every row of every listed table is read and digested; digested stays in
    // the same order as checks, which the index loop below relies on.
    if (depth == Depth::Digests) {
        // With 12 tables, 3 of 6 done reports step 3 × 12 / 6 = 6 of 12; qMax keeps a zero total
        // from dividing by zero.
        const auto digestProgress = [&](int done, int total) {
            if (progress)
                progress(QStringLiteral("요약값 확인"), done * steps / qMax(1, total), steps);
        };
        if (!digestFile(file, &digested, &why, digestProgress)) {
            if (error)
                *error = damaged + QStringLiteral(" (") + why + u')';
            return false;
        }
        for (int i = 0; i < checks.size(); ++i) {
            checks[i].targetRows = digested.at(i).rows;
            checks[i].targetDigest = digested.at(i).digest;
        }
    }
    for (TableCheck& check : checks) {
        if (!check.equal()) {
            if (error)
                *error =
                    damaged + QStringLiteral(" (%1 테이블: 기록된 행 %2, 요약값 %3 / 읽은 행 %4, "
                                             "요약값 %5)")
                                  .arg(check.table)
                                  .arg(check.rows)
                                  .arg(check.digest)
                                  .arg(check.targetRows)
                                  .arg(check.targetDigest);
            return false;
        }
        // The read side is cleared before a check goes into the header, so a caller receives only
        // the recorded side.
        check.targetRows = -1;
        check.targetDigest.clear();
        h.tables << check;
    }
    if (header)
        *header = h;
    return true;
}

bool inspectTarget(const QString& connection, TargetState* state, qint64* rows, QString* error)
{
    const ConnectionText ct = ConnectionText::parse(connection);
    // A SQLite file that does not exist yet is reported as NoTables with zero rows, without being
    // opened.
    if (ct.backend() == Backend::SQLite && !QFileInfo::exists(ct.sqliteFile())) {
        *state = TargetState::NoTables;
        *rows = 0;
        return true;
    }
    Opened target;
    if (!target.open(connection, Setup::OpenMode::ReadOnly, error))
        return false;
    QMap<QString, QStringList> columns;
    return targetState(target, connection, state, rows, &columns, error);
}

namespace {

// The common part of restore and migrate: open the target (a SQLite file may be made), check
// its state, copy in one transaction, verify, commit. A SQLite file made here and not
// committed into is removed again.
bool loadInto(const QString& connection, bool replace, Endpoint& source,
              const QMap<QString, QStringList>& sourceColumns, QList<TableCheck>* checks,
              bool digestSource, const Progress& progress, QString* error)
{
    const ConnectionText ct = ConnectionText::parse(connection);
    // madeFile is set only when the target is a SQLite file that does not exist yet, so only a
    // file this call creates is removed on failure.
    const QString madeFile = ct.backend() == Backend::SQLite && !QFileInfo::exists(ct.sqliteFile())
                                 ? QFileInfo(ct.sqliteFile()).absoluteFilePath()
                                 : QString();
    // A missing folder is refused, with its path, before any connection is tried.
    if (!madeFile.isEmpty() && !QFileInfo(madeFile).absoluteDir().exists()) {
        if (error)
            *error = QStringLiteral("폴더가 없습니다: ") + QFileInfo(madeFile).absolutePath();
        return false;
    }
    bool ok = false;
    {
        Opened target;
        ok = target.open(connection, Setup::OpenMode::ReadWrite, error);
        // dst stays null when the open failed; ok guards every use of it below.
        Endpoint* dst = ok ? &target.endpoint() : nullptr;
        // The state is read again inside the write transaction: another workstation may
        // have written since it was first asked.
        ok = ok && dst->beginWrite(error);
        TargetState state = TargetState::NoTables;
        qint64 rows = 0;
        QMap<QString, QStringList> targetColumns;
        if (ok) {
            ok = targetState(target, connection, &state, &rows, &targetColumns, error);
            // Without replace a target holding any row is refused; an empty or table-less target
            // is written into.
            if (ok && state == TargetState::HasRows && !replace) {
                ok = false;
                if (error)
                    *error = QStringLiteral("대상 데이터베이스가 비어 있지 않습니다 (%1, 행 %2개). "
                                            "빈 데이터베이스에만 씁니다.")
                                 .arg(describeConnection(connection))
                                 .arg(rows);
            }
            // With replace every present schema table is emptied inside the same transaction, so a
            // later failure rolls the deletions back too.
            if (ok && state == TargetState::HasRows) {
                for (const SchemaModel::Table& t : SchemaModel::tables())
                    if (ok && !targetColumns.value(t.name).isEmpty())
                        ok = dst->exec(QStringLiteral("delete from ") + t.name, error);
            }
            // One step per table for copying and one for verifying: 20 tables make 40 steps.
            const int steps = 2 * int(SchemaModel::tables().size());
            int step = 0;
            ok = ok &&
                 copyTables(source, sourceColumns, *dst, targetColumns, checks, digestSource,
                            progress, &step, steps, error) &&
                 verifyTarget(*dst, checks, progress, &step, steps, error) && dst->commit(error);
            // Any failure after beginWrite rolls back, leaving the target's rows as they were.
            if (!ok)
                dst->rollback();
        }
    }
    if (!ok && !madeFile.isEmpty())
        removeMadeFile(madeFile);
    return ok;
}

} // namespace

bool restore(const QString& file, const QString& connection, bool replace,
             QList<TableCheck>* tables, QString* error, const Progress& progress)
{
    FileHeader header;
    // Checked whole before the target is even opened: a damaged file writes nothing.
    if (!checkFile(file, &header, error, progress))
        return false;
    // Restoring onto the backup file itself is refused by comparing absolute paths.
    if (!sameFileKey(connection).isEmpty() &&
        sameFileKey(connection) == QFileInfo(file).absoluteFilePath()) {
        if (error)
            *error = QStringLiteral("백업 파일과 대상이 같은 파일입니다: ") + file;
        return false;
    }
    QString why;
    std::unique_ptr<Endpoint> in = Endpoint::sqliteFile(file, Endpoint::FileMode::ReadOnly, &why);
    QMap<QString, QStringList> columns;
    // The snapshot fixes the file's view for the whole load.
    if (!in || !in->beginSnapshot(&why)) {
        if (error)
            *error = QStringLiteral("백업 파일을 읽지 못했습니다: ") + why;
        return false;
    }
    // Only the tables the header lists: anything else in the file is not part of the backup.
    for (const TableCheck& t : header.tables) {
        QStringList present;
        if (!in->columns(t.table, &present, error))
            return false;
        columns.insert(t.table, present);
    }
    // The checks start from the header's recorded counts and digests; the source is not digested
    // again, and verifyTarget compares the target against these values.
    QList<TableCheck> checks = header.tables;
    if (!loadInto(connection, replace, *in, columns, &checks, false, progress, error))
        return false;
    if (tables)
        *tables = checks;
    return true;
}

bool migrate(const QString& from, const QString& to, QList<TableCheck>* tables, QString* error,
             const Progress& progress)
{
    if (const QString refusal = sourceRefusal(from); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    // Two SQLite connections naming one file are refused; server connections have empty keys and
    // are not compared.
    if (!sameFileKey(from).isEmpty() && sameFileKey(from) == sameFileKey(to)) {
        if (error)
            *error = QStringLiteral("원본과 대상이 같은 파일입니다.");
        return false;
    }
    Opened source;
    if (!source.open(from, Setup::OpenMode::ReadOnly, error))
        return false;
    Endpoint& src = source.endpoint();
    QMap<QString, QStringList> columns;
    // One snapshot covers both reading the columns and copying the rows, and it is rolled back
    // whatever the result.
    if (!src.beginSnapshot(error))
        return false;
    QList<TableCheck> checks;
    // replace is false here, so migrate writes only into a target with no rows.
    const bool ok = presentColumns(src, &columns, error) &&
                    loadInto(to, false, src, columns, &checks, true, progress, error);
    src.rollback();
    if (ok && tables)
        *tables = checks;
    return ok;
}

} // namespace Backup
