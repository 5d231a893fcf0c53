/*
 * Moves table rows between SQLite and PostgreSQL as text cells, and digests them. An Endpoint
 * wraps one connection of either backend: it lists a table's columns, counts and reads rows into a
 * RowSink, and makes a RowWriter that inserts through a prepared statement on SQLite or streams
 * COPY text on PostgreSQL. Both readers turn decimals into one canonical text, so the same value
 * gives the same bytes whichever backend held it. TableDigest hashes each row's named cells and
 * adds the hashes as a 128-bit sum, so a digest does not depend on row order.
 */
#include "backup/TableCopy.h"

#include "data/Schema.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sodium.h>
#include <sqlite3.h>

#include <cctype>
#include <charconv>
#include <cstring>
#include <string>
#include <vector>

namespace Backup {

namespace {

using SchemaModel::Type;

bool isDecimal(const SchemaModel::Column& c)
{
    return c.type == Type::Decimal;
}

bool isInteger(const SchemaModel::Column& c)
{
    // Identity columns count as integers, so their whole-number texts are bound and read as
    // integers too.
    return c.type == Type::Integer || c.type == Type::Identity;
}

// The schema's columns that the database has, in the schema's order, as a select list.
QStringList presentInOrder(const SchemaModel::Table& table, const QStringList& present)
{
    // Columns absent from the database are left out, and the order is the schema's, whatever order
    // `present` lists them in.
    QStringList result;
    for (const SchemaModel::Column& c : table.columns)
        if (present.contains(c.name))
            result << c.name;
    return result;
}

// Values of a row, kept while the reader fills them.
struct RowBuffer
{
    // Indexed by schema position: a column not selected keeps a null pointer and reads as NULL to
    // writers and digests.
    std::vector<const char*> data;
    std::vector<int> size;
    // A decimal's data points into its scratch string, so it stays valid only until that column's
    // next setDecimal.
    std::vector<std::string> scratch; // decimals made canonical; capacity kept from row to row
    explicit RowBuffer(int n) : data(size_t(n), nullptr), size(size_t(n), 0), scratch(size_t(n)) {}
    Row row() const { return {data.data(), size.data(), int(data.size())}; }
    void setDecimal(size_t i, const char* text, int bytes)
    {
        canonicalDecimalInto(text, bytes, &scratch[i]);
        data[i] = scratch[i].data();
        size[i] = int(scratch[i].size());
    }
};

// ---- SQLite ----

QString sqliteError(sqlite3* db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

class SqliteStatement
{
public:
    SqliteStatement(sqlite3* db, const QString& sql) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        m_rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
    }
    // sqlite3_finalize accepts a null statement, so a failed prepare is still destroyed without
    // harm.
    ~SqliteStatement() { sqlite3_finalize(m_stmt); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    bool ok(QString* error) const
    {
        if (m_rc == SQLITE_OK)
            return true;
        if (error)
            *error = sqliteError(m_db);
        return false;
    }
    sqlite3_stmt* get() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_ERROR;
};

// A plain decimal integer within 64 bits, the whole text of it.
bool wholeInteger(const char* text, int size, long long* value)
{
    // from_chars takes an optional minus and digits only: "-42" gives -42 and "007" gives 7, while
    // "1.5" stops at the dot and " 5" or "+5" fail, so those are not whole integers.
    const auto [end, ec] = std::from_chars(text, text + size, *value);
    return size > 0 && ec == std::errc() && end == text + size;
}

class SqliteWriter : public RowWriter
{
public:
    // m_index maps each bound parameter to its schema position, since a Row carries a cell for
    // every schema column.
    SqliteWriter(sqlite3* db, const SchemaModel::Table& table, const QStringList& present)
        : m_db(db)
    {
        QStringList names, marks;
        for (int i = 0; i < table.columns.size(); ++i) {
            if (!present.contains(table.columns.at(i).name))
                continue;
            names << table.columns.at(i).name;
            marks << QStringLiteral("?");
            m_index.push_back(i);
            m_integer.push_back(isInteger(table.columns.at(i)));
            m_decimal.push_back(isDecimal(table.columns.at(i)));
        }
        // When preparing fails, the statement keeps the failure for prepared() to report; row() is
        // for prepared writers only.
        m_stmt = std::make_unique<SqliteStatement>(
            db, QStringLiteral("insert into ") + table.name + QStringLiteral(" (") +
                    names.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                    marks.join(QStringLiteral(", ")) + u')');
    }
    bool prepared(QString* error) const { return m_stmt->ok(error); }

    bool row(const Row& row, QString* error) override
    {
        sqlite3_stmt* s = m_stmt->get();
        for (size_t k = 0; k < m_index.size(); ++k) {
            const int i = m_index[k];
            // SQLite parameters are numbered from 1.
            const int p = int(k) + 1;
            const char* v = row.data[i];
            int rc;
            // Text is bound with SQLITE_STATIC, so it is not copied: the row's bytes must live
            // until the step below, which they do within this call.
            if (!v) {
                rc = sqlite3_bind_null(s, p);
            } else if (long long n = 0;
                       (m_integer[k] || m_decimal[k]) && wholeInteger(v, row.size[i], &n)) {
                // What the column's affinity would make of the text, without its conversion.
                rc = sqlite3_bind_int64(s, p, n);
            } else {
                // Texts as texts; a decimal with a fraction takes the column's numeric
                // affinity, as a value the program binds does.
                rc = sqlite3_bind_text(s, p, v, row.size[i], SQLITE_STATIC);
            }
            if (rc != SQLITE_OK) {
                if (error)
                    *error = sqliteError(m_db);
                return false;
            }
        }
        const int rc = sqlite3_step(s);
        // Reset after every step so the statement is ready for the next row whatever the result;
        // each row rebinds every parameter.
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            if (error)
                *error = sqliteError(m_db);
            return false;
        }
        return true;
    }
    // Nothing is buffered, since each row was stepped on its own; committing belongs to the
    // caller's transaction.
    bool finish(QString*) override { return true; }

private:
    sqlite3* m_db;
    std::unique_ptr<SqliteStatement> m_stmt;
    std::vector<int> m_index;
    std::vector<bool> m_integer;
    std::vector<bool> m_decimal;
};

// With a null range the whole table is read, otherwise only rows whose rowid is between
// range->first and range->last.
bool readSqliteRows(sqlite3* db, const SchemaModel::Table& table, const QStringList& present,
                    const RowidRange* range, RowSink& sink, QString* error)
{
    const QStringList cols = presentInOrder(table, present);
    if (cols.isEmpty())
        return true;
    // Example: schema columns (a, b, c) and present {c, a} select "a, c" with index 0 and 2, so
    // result column k fills schema cell index[k].
    std::vector<int> index; // schema position of each selected column
    for (const QString& c : cols)
        for (int i = 0; i < table.columns.size(); ++i)
            if (table.columns.at(i).name == c)
                index.push_back(i);
    SqliteStatement q(db, QStringLiteral("select ") + cols.join(QStringLiteral(", ")) +
                              QStringLiteral(" from ") + table.name +
                              (range ? QStringLiteral(" where rowid between ? and ?") : QString()));
    if (!q.ok(error))
        return false;
    if (range) {
        sqlite3_bind_int64(q.get(), 1, range->first);
        sqlite3_bind_int64(q.get(), 2, range->last);
    }
    // Sized to the whole schema, as readers and writers index cells by schema position.
    RowBuffer buffer(int(table.columns.size()));
    sqlite3_stmt* s = q.get();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (size_t k = 0; k < index.size(); ++k) {
            const int i = index[k];
            const int type = sqlite3_column_type(s, int(k));
            if (type == SQLITE_NULL) {
                buffer.data[size_t(i)] = nullptr;
                continue;
            }
            const SchemaModel::Column& column = table.columns.at(i);
            if (type == SQLITE_FLOAT && (isDecimal(column) || isInteger(column))) {
                // SQLite keeps a decimal with a fraction as a double; its text (15
                // digits) is the value the program stored, unless written with an
                // exponent, which the column's scale then spells out.
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, int(k)));
                QByteArray text(t, sqlite3_column_bytes(s, int(k)));
                // Example: 1.5e+20 in a column of scale 2 becomes "150000000000000000000.00", then
                // canonical "150000000000000000000".
                if (text.contains('e') || text.contains('E'))
                    text = QByteArray::number(sqlite3_column_double(s, int(k)), 'f', column.scale);
                buffer.setDecimal(size_t(i), text.constData(), int(text.size()));
                continue;
            }
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(s, int(k)));
            const int size = sqlite3_column_bytes(s, int(k));
            if (isDecimal(column)) {
                buffer.setDecimal(size_t(i), text, size);
            } else {
                // A null text pointer for a value that is not NULL becomes an empty text, so it is
                // not taken for NULL.
                buffer.data[size_t(i)] = text ? text : "";
                buffer.size[size_t(i)] = size;
            }
        }
        // The row's pointers refer to the statement's current row or the scratch strings and last
        // only until the next step, so a sink that keeps values must copy them, as PipedWriter
        // does.
        if (!sink.row(buffer.row(), error))
            return false;
    }
    // Any end other than SQLITE_DONE is a read error; a refusal by the sink has already returned
    // with the sink's reason.
    if (rc != SQLITE_DONE) {
        if (error)
            *error = sqliteError(db);
        return false;
    }
    return true;
}

class SqliteEndpoint : public Endpoint
{
public:
    // Only owned handles are closed here; a handle borrowed from a Qt connection is left to its
    // driver.
    SqliteEndpoint(sqlite3* db, bool owned) : m_db(db), m_owned(owned) {}
    ~SqliteEndpoint() override
    {
        if (m_owned)
            sqlite3_close_v2(m_db);
    }
    Backend backend() const override { return Backend::SQLite; }
    void* sqliteHandle() const override { return m_db; }

    bool columns(const QString& table, QStringList* present, QString* error) override
    {
        present->clear();
        SqliteStatement q(m_db, QStringLiteral("select name from pragma_table_info(?)"));
        if (!q.ok(error))
            return false;
        const QByteArray name = table.toUtf8();
        sqlite3_bind_text(q.get(), 1, name.constData(), int(name.size()), SQLITE_STATIC);
        int rc;
        while ((rc = sqlite3_step(q.get())) == SQLITE_ROW)
            *present << QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(q.get(), 0)))
                            .toLower();
        if (rc != SQLITE_DONE) {
            if (error)
                *error = sqliteError(m_db);
            return false;
        }
        return true;
    }

    bool count(const QString& table, qint64* rows, QString* error) override
    {
        SqliteStatement q(m_db, QStringLiteral("select count(*) from ") + table);
        if (!q.ok(error))
            return false;
        if (sqlite3_step(q.get()) != SQLITE_ROW) {
            if (error)
                *error = sqliteError(m_db);
            return false;
        }
        *rows = sqlite3_column_int64(q.get(), 0);
        return true;
    }

    bool read(const SchemaModel::Table& table, const QStringList& present, RowSink& sink,
              QString* error) override
    {
        return readSqliteRows(m_db, table, present, nullptr, sink, error);
    }

    std::unique_ptr<RowWriter> writer(const SchemaModel::Table& table, const QStringList& present,
                                      QString* error) override
    {
        auto w = std::make_unique<SqliteWriter>(m_db, table, present);
        if (!w->prepared(error))
            return nullptr;
        return w;
    }

    bool exec(const QString& sql, QString* error) override
    {
        char* message = nullptr;
        // sqlite3_exec runs every statement in the text; its own message, when given, is preferred
        // and must be freed with sqlite3_free.
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        if (error)
            *error = message ? QString::fromUtf8(message) : sqliteError(m_db);
        sqlite3_free(message);
        return false;
    }

    bool beginSnapshot(QString* error) override
    {
        // A deferred transaction takes its snapshot at the first read: read at once.
        return exec(QStringLiteral("BEGIN"), error) &&
               exec(QStringLiteral("select count(*) from sqlite_master"), error);
    }
    bool beginWrite(QString* error) override
    {
        // IMMEDIATE takes the write lock at once, so a competing writer shows up here, after any
        // busy timeout, instead of at the first insert.
        return exec(QStringLiteral("BEGIN IMMEDIATE"), error);
    }
    bool continueIdentity(const SchemaModel::Table&, QString*) override
    {
        // AUTOINCREMENT keeps its counter in sqlite_sequence, moved on by every insert.
        return true;
    }

private:
    sqlite3* m_db;
    bool m_owned;
};

// ---- PostgreSQL ----

QString pgError(PGconn* conn)
{
    // libpq's messages end with a line break, which trimming removes.
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

QString pgResultError(PGresult* res, PGconn* conn)
{
    // The result's own message is preferred; without a result or with an empty message, the
    // connection's message stands instead.
    const char* message = res ? PQresultErrorMessage(res) : nullptr;
    const QString text = message && *message ? QString::fromUtf8(message).trimmed() : pgError(conn);
    return text;
}

// COPY's text format: NULL is \N, a backslash, tab, line break or carriage return escaped.
void appendCopyValue(QByteArray& out, const char* v, int size)
{
    if (!v) {
        out.append("\\N", 2);
        return;
    }
    const char* start = v;
    const char* end = v + size;
    // Only backslash, tab, line break and carriage return are escaped; every other byte is copied
    // as it is.
    for (const char* p = v; p < end; ++p) {
        const char c = *p;
        const char* escape = nullptr;
        switch (c) {
        case '\\':
            escape = "\\\\";
            break;
        case '\t':
            escape = "\\t";
            break;
        case '\n':
            escape = "\\n";
            break;
        case '\r':
            escape = "\\r";
            break;
        default:
            continue;
        }
        // Copies the bytes since the last escape, then the two-byte escape; example: a value
        // a<TAB>b becomes a\tb.
        out.append(start, p - start);
        out.append(escape, 2);
        start = p + 1;
    }
    out.append(start, end - start);
}

// One field of a COPY text line, unescaped in place; false for \N.
bool unescapeCopyField(char* begin, char* end, int* size)
{
    // Only the whole field \N is NULL; a field \\N unescapes to the text \N.
    if (end - begin == 2 && begin[0] == '\\' && begin[1] == 'N')
        return false;
    // Unescaping only shortens, so out never passes p and the field can be rewritten in its own
    // buffer.
    char* out = begin;
    for (char* p = begin; p < end; ++p) {
        // A backslash as the field's last byte is kept as it is.
        if (*p != '\\' || p + 1 >= end) {
            *out++ = *p;
            continue;
        }
        const char c = *++p;
        switch (c) {
        case 'b':
            *out++ = '\b';
            break;
        case 'f':
            *out++ = '\f';
            break;
        case 'n':
            *out++ = '\n';
            break;
        case 'r':
            *out++ = '\r';
            break;
        case 't':
            *out++ = '\t';
            break;
        case 'v':
            *out++ = '\v';
            break;
        // One or two hex digits follow \x: "\x7f" gives byte 127 and "\x4" gives byte 4; with no
        // digit the byte is 0.
        case 'x': {
            int value = 0, digits = 0;
            while (digits < 2 && p + 1 < end && std::isxdigit(static_cast<unsigned char>(p[1]))) {
                const char h = *++p;
                // ORing with 0x20 lowers a hex letter, so 'A' and 'a' both give 10.
                value = value * 16 + (h <= '9' ? h - '0' : (h | 0x20) - 'a' + 10);
                ++digits;
            }
            *out++ = char(value);
            break;
        }
        default:
            // One to three octal digits: "\12" gives byte 10; any other escaped character stands
            // for itself, as "\\" gives one backslash.
            if (c >= '0' && c <= '7') {
                int value = c - '0', digits = 1;
                while (digits < 3 && p + 1 < end && p[1] >= '0' && p[1] <= '7') {
                    value = value * 8 + (*++p - '0');
                    ++digits;
                }
                *out++ = char(value);
            } else {
                *out++ = c;
            }
        }
    }
    *size = int(out - begin);
    return true;
}

class PgWriter : public RowWriter
{
public:
    PgWriter(PGconn* conn, const SchemaModel::Table& table, const QStringList& present)
        : m_conn(conn)
    {
        QStringList names;
        for (int i = 0; i < table.columns.size(); ++i)
            if (present.contains(table.columns.at(i).name)) {
                names << table.columns.at(i).name;
                m_index.push_back(i);
            }
        // Listing the columns lets the copy leave out columns the target lacks.
        m_sql = QStringLiteral("COPY ") + table.name + QStringLiteral(" (") +
                names.join(QStringLiteral(", ")) + QStringLiteral(") FROM STDIN");
    }
    bool start(QString* error)
    {
        PGresult* res = PQexec(m_conn, m_sql.toUtf8().constData());
        const bool ok = PQresultStatus(res) == PGRES_COPY_IN;
        if (!ok && error)
            *error = pgResultError(res, m_conn);
        PQclear(res);
        // m_open tells the destructor that a COPY is still in progress and must be ended.
        m_open = ok;
        return ok;
    }
    ~PgWriter() override
    {
        if (m_open) {
            // Ending with an error message makes the server abandon the COPY; every result is then
            // read so the connection can take commands again.
            PQputCopyEnd(m_conn, "abandoned");
            PQclear(PQgetResult(m_conn));
            while (PGresult* r = PQgetResult(m_conn))
                PQclear(r);
        }
    }
    bool row(const Row& row, QString* error) override
    {
        for (size_t k = 0; k < m_index.size(); ++k) {
            if (k)
                m_buffer.append('\t');
            const int i = m_index[k];
            appendCopyValue(m_buffer, row.data[i], row.size[i]);
        }
        m_buffer.append('\n');
        // Rows are sent to the server in chunks of about 1 MiB.
        return m_buffer.size() < (1 << 20) || flush(error);
    }
    bool finish(QString* error) override
    {
        if (!flush(error))
            return false;
        // Cleared before ending, so the destructor never ends the COPY a second time, even when
        // ending fails.
        m_open = false;
        if (PQputCopyEnd(m_conn, nullptr) != 1) {
            if (error)
                *error = pgError(m_conn);
            return false;
        }
        bool ok = true;
        // The COPY's outcome arrives as results; all are read until none is left so the connection
        // is free, and the first error is kept.
        while (PGresult* res = PQgetResult(m_conn)) {
            if (PQresultStatus(res) != PGRES_COMMAND_OK) {
                if (ok && error)
                    *error = pgResultError(res, m_conn);
                ok = false;
            }
            PQclear(res);
        }
        return ok;
    }

private:
    bool flush(QString* error)
    {
        if (m_buffer.isEmpty())
            return true;
        if (PQputCopyData(m_conn, m_buffer.constData(), int(m_buffer.size())) != 1) {
            if (error)
                *error = pgError(m_conn);
            return false;
        }
        m_buffer.resize(0); // the next rows reuse the space
        return true;
    }

    PGconn* m_conn;
    QString m_sql;
    std::vector<int> m_index;
    QByteArray m_buffer;
    bool m_open = false;
};

class PgEndpoint : public Endpoint
{
public:
    // The connection is borrowed: nothing here closes it.
    explicit PgEndpoint(PGconn* conn) : m_conn(conn) {}
    Backend backend() const override { return Backend::PostgreSQL; }

    bool columns(const QString& table, QStringList* present, QString* error) override
    {
        present->clear();
        const QByteArray name = table.toUtf8();
        const char* values[] = {name.constData()};
        // The table name is passed as a parameter, and only the current schema's columns are
        // listed, in their defined order.
        PGresult* res = PQexecParams(
            m_conn,
            "select column_name from information_schema.columns "
            "where table_schema = current_schema() and table_name = $1 order by ordinal_position",
            1, nullptr, values, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK;
        if (ok) {
            for (int r = 0; r < PQntuples(res); ++r)
                *present << QString::fromUtf8(PQgetvalue(res, r, 0)).toLower();
        } else if (error) {
            *error = pgResultError(res, m_conn);
        }
        PQclear(res);
        return ok;
    }

    bool count(const QString& table, qint64* rows, QString* error) override
    {
        PGresult* res =
            PQexec(m_conn, (QStringLiteral("select count(*) from ") + table).toUtf8().constData());
        const bool ok = PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1;
        if (ok)
            *rows = QByteArray(PQgetvalue(res, 0, 0)).toLongLong();
        else if (error)
            *error = pgResultError(res, m_conn);
        PQclear(res);
        return ok;
    }

    bool read(const SchemaModel::Table& table, const QStringList& present, RowSink& sink,
              QString* error) override
    {
        const QStringList cols = presentInOrder(table, present);
        if (cols.isEmpty())
            return true;
        std::vector<int> index;
        for (const QString& c : cols)
            for (int i = 0; i < table.columns.size(); ++i)
                if (table.columns.at(i).name == c)
                    index.push_back(i);
        // COPY TO STDOUT gives one text line per row, in the format appendCopyValue writes and
        // unescapeCopyField reads.
        const QString sql = QStringLiteral("COPY (select ") + cols.join(QStringLiteral(", ")) +
                            QStringLiteral(" from ") + table.name + QStringLiteral(") TO STDOUT");
        PGresult* res = PQexec(m_conn, sql.toUtf8().constData());
        if (PQresultStatus(res) != PGRES_COPY_OUT) {
            if (error)
                *error = pgResultError(res, m_conn);
            PQclear(res);
            return false;
        }
        PQclear(res);
        RowBuffer buffer(int(table.columns.size()));
        bool ok = true;
        for (;;) {
            char* line = nullptr;
            // A blocking call: -1 ends the data and -2 is an error, and both end the loop; an
            // error then shows in the results read below.
            const int n = PQgetCopyData(m_conn, &line, 0);
            if (n < 0)
                break;
            if (!ok) { // drain what is left after a refusal of the sink
                PQfreemem(line);
                continue;
            }
            char* end = line + n;
            // The line's final line break is not part of the last field.
            if (end > line && end[-1] == '\n')
                --end;
            char* p = line;
            for (size_t k = 0; k < index.size(); ++k) {
                // Tabs inside values arrive escaped, so every raw tab separates fields; a line
                // short of fields gives empty texts for the fields it lacks.
                char* fieldEnd = static_cast<char*>(std::memchr(p, '\t', size_t(end - p)));
                if (!fieldEnd)
                    fieldEnd = end;
                const size_t i = size_t(index[k]);
                int size = 0;
                if (!unescapeCopyField(p, fieldEnd, &size)) {
                    buffer.data[i] = nullptr;
                } else if (isDecimal(table.columns.at(int(i)))) {
                    buffer.setDecimal(i, p, size);
                } else {
                    // The cell points into the line, which is freed after the sink returns, so a
                    // sink that keeps cells must copy them.
                    buffer.data[i] = p;
                    buffer.size[i] = size;
                }
                p = fieldEnd < end ? fieldEnd + 1 : end;
            }
            ok = sink.row(buffer.row(), error);
            PQfreemem(line);
        }
        // Every result is read so the connection is free again; after a refusal by the sink, its
        // reason is kept instead of the server's.
        while (PGresult* r = PQgetResult(m_conn)) {
            if (ok && PQresultStatus(r) != PGRES_COMMAND_OK) {
                if (error)
                    *error = pgResultError(r, m_conn);
                ok = false;
            }
            PQclear(r);
        }
        return ok;
    }

    std::unique_ptr<RowWriter> writer(const SchemaModel::Table& table, const QStringList& present,
                                      QString* error) override
    {
        auto w = std::make_unique<PgWriter>(m_conn, table, present);
        if (!w->start(error))
            return nullptr;
        return w;
    }

    bool exec(const QString& sql, QString* error) override
    {
        PGresult* res = PQexec(m_conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(res);
        const bool ok = status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
        if (!ok && error)
            *error = pgResultError(res, m_conn);
        PQclear(res);
        return ok;
    }

    bool beginSnapshot(QString* error) override
    {
        return exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY"), error);
    }
    bool beginWrite(QString* error) override { return exec(QStringLiteral("BEGIN"), error); }

    // setval with false makes the next value max+1: a table whose greatest id is 41 continues at
    // 42, and an empty one at 1.
    bool continueIdentity(const SchemaModel::Table& table, QString* error) override
    {
        for (const SchemaModel::Column& c : table.columns) {
            if (c.type != Type::Identity)
                continue;
            // Names from the schema description only.
            if (!exec(QStringLiteral("select setval(pg_get_serial_sequence('%1', '%2'), "
                                     "coalesce(max(%2), 0) + 1, false) from %1")
                          .arg(table.name, c.name),
                      error))
                return false;
        }
        return true;
    }

private:
    PGconn* m_conn;
};

} // namespace

// Examples: " -007.500 " gives "-7.5", "+.5" gives "0.5", "12." gives "12", and "-0.00" gives "0",
// as zero takes no sign. A text with any other character, such as "1e5" or "1.2.3", is kept as it
// was, spaces included; an empty or all-space text gives "0".
void canonicalDecimalInto(const char* text, int size, std::string* out)
{
    const char* p = text;
    const char* end = text + size;
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    const char* dot = static_cast<const char*>(std::memchr(p, '.', size_t(end - p)));
    const char* intEnd = dot ? dot : end;
    out->clear();
    for (const char* q = p; q < end; ++q)
        if (q != dot && (*q < '0' || *q > '9')) {
            out->assign(text, size_t(size)); // not a plain decimal: kept as it is
            return;
        }
    // Leading zeros go, but one digit stays before the dot: "007" gives "7" and "000" gives "0".
    while (p < intEnd - 1 && *p == '0')
        ++p;
    if (p == intEnd)
        out->push_back('0');
    else
        out->append(p, size_t(intEnd - p));
    if (dot) {
        const char* fracEnd = end;
        // Trailing zeros of the fraction go; the dot is written only if a digit is left after it.
        while (fracEnd > dot + 1 && fracEnd[-1] == '0')
            --fracEnd;
        if (fracEnd > dot + 1)
            out->append(dot, size_t(fracEnd - dot));
    }
    if (negative && *out != "0")
        out->insert(out->begin(), '-');
}

// The same canonical text as canonicalDecimalInto, returned as a QByteArray.
QByteArray canonicalDecimal(const char* text, int size)
{
    std::string out;
    canonicalDecimalInto(text, size, &out);
    return QByteArray(out.data(), qsizetype(out.size()));
}

TableDigest::TableDigest(const SchemaModel::Table& table)
{
    for (const SchemaModel::Column& c : table.columns) {
        // Each name with its terminating zero, as it goes before a value.
        const QByteArray name = c.name.toUtf8();
        // The terminating zero separates a name from the size after it, so no two name and value
        // pairs give the same bytes.
        m_names.emplace_back(name.constData(), size_t(name.size()) + 1);
    }
    m_buffer.reserve(1024);
}

// Each row's cells are hashed into 16 bytes with libsodium's generic hash, and the two 8-byte
// halves are added to the sum.
void TableDigest::add(const Row& row)
{
    m_buffer.clear(); // keeps its capacity
    for (int i = 0; i < row.count; ++i) {
        // A NULL cell adds nothing, while an empty text adds its name and a size of 0, so the two
        // digest differently.
        if (!row.data[i])
            continue;
        const quint32 size = quint32(row.size[i]);
        // Cells are indexed by schema position, so row.count must not exceed the table's column
        // count.
        m_buffer.append(m_names[size_t(i)]);
        // The size goes in as four bytes in the machine's own byte order.
        m_buffer.append(reinterpret_cast<const char*>(&size), sizeof size);
        m_buffer.append(row.data[i], size_t(row.size[i]));
    }
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char*>(m_buffer.data()),
                       quint64(m_buffer.size()), nullptr, 0);
    quint64 low = 0, high = 0;
    std::memcpy(&low, hash, 8);
    std::memcpy(&high, hash + 8, 8);
    addSum(low, high, 1);
}

void TableDigest::merge(const TableDigest& other)
{
    // Adding the other table's sum and row count gives the same result as adding its rows one by
    // one.
    addSum(other.m_low, other.m_high, other.m_rows);
}

void TableDigest::addSum(quint64 low, quint64 high, qint64 rows)
{
    // 128-bit addition: the sum of the rows' hashes, whatever their order.
    const quint64 before = m_low;
    m_low += low;
    // A carry out of the low half shows as a sum smaller than before: a low half of 2^64-1 plus 2
    // becomes 1, and the high half gains 1.
    m_high += high + (m_low < before ? 1 : 0);
    m_rows += rows;
}

QString TableDigest::hex() const
{
    // High half first, each padded to 16 hex digits: always 32 digits.
    return QStringLiteral("%1%2")
        .arg(m_high, 16, 16, QLatin1Char('0'))
        .arg(m_low, 16, 16, QLatin1Char('0'));
}

std::unique_ptr<Endpoint> Endpoint::of(const QSqlDatabase& db, QString* error)
{
    // Uses the Qt driver's native handle; the handle's type name is checked before the handle is
    // used as that type.
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (db.driverName() == QLatin1String("QSQLITE") &&
        qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3* s = *static_cast<sqlite3* const*>(handle.constData());
        if (s)
            return std::make_unique<SqliteEndpoint>(s, false);
    }
    // libpq's PGconn is a typedef of struct pg_conn: the metatype carries the struct's name.
    if (db.driverName() == QLatin1String("QPSQL") &&
        (qstrcmp(handle.typeName(), "PGconn*") == 0 ||
         qstrcmp(handle.typeName(), "pg_conn*") == 0)) {
        PGconn* c = *static_cast<PGconn* const*>(handle.constData());
        if (c)
            return std::make_unique<PgEndpoint>(c);
    }
    if (error)
        *error = QStringLiteral("이 연결 방식은 백업과 이전을 지원하지 않습니다 (SQLite, "
                                "PostgreSQL만): ") +
                 db.driverName();
    // Any other driver, or a handle of another type, gives no endpoint and an error naming the
    // driver.
    return nullptr;
}

std::unique_ptr<Endpoint> Endpoint::sqliteFile(const QString& path, FileMode mode, QString* error)
{
    sqlite3* db = nullptr;
    // One thread at a time uses a handle of ours: no lock taken around every call.
    const int flags = SQLITE_OPEN_NOMUTEX |
                      (mode == FileMode::ReadOnly ? SQLITE_OPEN_READONLY
                                                  : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (error)
            *error = db ? sqliteError(db) : QString::fromUtf8(sqlite3_errstr(rc));
        // A handle that failed to open may still have been allocated and is closed;
        // sqlite3_close_v2 accepts a null one.
        sqlite3_close_v2(db);
        return nullptr;
    }
    // A busy file is then retried for kSqliteBusyTimeoutMs before an operation fails.
    sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
    return std::make_unique<SqliteEndpoint>(db, true);
}

QString createTable(const SchemaModel::Table& table, Backend backend)
{
    // The first of Schema's statements for the table; an empty text when there are none.
    return Schema::tableStatements(table, backend).value(0);
}

bool readRowids(Endpoint& file, const SchemaModel::Table& table, const QStringList& present,
                const RowidRange& range, RowSink& sink, QString* error)
{
    // Only an endpoint with a SQLite handle can be read by rowid; others are refused.
    auto* db = static_cast<sqlite3*>(file.sqliteHandle());
    if (!db) {
        if (error)
            *error = QStringLiteral("SQLite 파일이 아닙니다.");
        return false;
    }
    return readSqliteRows(db, table, present, &range, sink, error);
}

QString createCarrierTable(const SchemaModel::Table& table, Backend backend)
{
    // The table is built from each column's definition alone, with nothing else from Schema's
    // table statements.
    QStringList lines;
    for (const SchemaModel::Column& c : table.columns)
        lines << Schema::columnDefinition(c, backend);
    return QStringLiteral("CREATE TABLE ") + table.name + QStringLiteral(" (") +
           lines.join(QStringLiteral(", ")) + u')';
}

QStringList createIndexes(const SchemaModel::Table& table, Backend backend)
{
    // Every statement after the first, which createTable returns.
    return Schema::tableStatements(table, backend).mid(1);
}

} // namespace Backup
