// Rows of the schema's tables as exact texts, read from and written to a database through
// its own driver library (SQLite's C interface, PostgreSQL's COPY), and the digest that
// tells two copies of a table apart whatever backend holds them.
#pragma once

#include "data/ConnectionText.h"
#include "data/SchemaModel.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace Backup {

// One row: a value per column of the schema table, in its order; a null pointer is NULL.
// Values are the canonical texts: a text as UTF-8, an integer in decimal, a decimal without
// superfluous zeros ("1.5", never "1.50" or 1.5 as a double).
struct Row
{
    const char* const* data = nullptr;
    const int* size = nullptr;
    int count = 0;
};

// The canonical text of a decimal as a backend writes it ("001.500" -> "1.5", "-0" -> "0").
QByteArray canonicalDecimal(const char* text, int size);
// The same into `out`, whose capacity is reused (once per decimal of every row).
void canonicalDecimalInto(const char* text, int size, std::string* out);

// A table's rows as a multiset: the sum of a 128-bit hash of each row, where a row is the
// names and values of its non-NULL columns. Independent of row order (no sort is needed to
// compare two backends) and of columns a newer schema added and left NULL.
class TableDigest
{
public:
    explicit TableDigest(const SchemaModel::Table& table);
    void add(const Row& row);
    // Adds another digest of the same table's other rows (a part read elsewhere).
    void merge(const TableDigest& other);
    qint64 rows() const { return m_rows; }
    QString hex() const;

private:
    void addSum(quint64 low, quint64 high, qint64 rows);

    std::vector<std::string> m_names;
    std::string m_buffer;
    quint64 m_low = 0;
    quint64 m_high = 0;
    qint64 m_rows = 0;
};

class RowSink
{
public:
    virtual ~RowSink() = default;
    virtual bool row(const Row& row, QString* error) = 0;
};

class RowWriter : public RowSink
{
public:
    // Sends what is still buffered; false with the server's text when it refused rows.
    virtual bool finish(QString* error) = 0;
};

// One open database, reached through the handle of a Qt connection (so that it is opened
// and configured exactly as the program opens it) or a SQLite file of its own.
class Endpoint
{
public:
    virtual ~Endpoint() = default;
    virtual Backend backend() const = 0;

    // The table's columns as the database has them (lower case); empty when it has no such
    // table.
    virtual bool columns(const QString& table, QStringList* present, QString* error) = 0;
    virtual bool count(const QString& table, qint64* rows, QString* error) = 0;
    // Every row of the table, with NULL for the schema's columns not in `present`.
    virtual bool read(const SchemaModel::Table& table, const QStringList& present, RowSink& sink,
                      QString* error) = 0;
    // Writes rows given in the schema's column order into the columns in `present`.
    virtual std::unique_ptr<RowWriter> writer(const SchemaModel::Table& table,
                                              const QStringList& present, QString* error) = 0;
    // A statement without values (DDL, transaction control, statements made from the
    // schema's own names).
    virtual bool exec(const QString& sql, QString* error) = 0;

    // A snapshot every later read sees: a read transaction (SQLite; writers go on in the
    // WAL), a repeatable-read, read-only transaction (PostgreSQL).
    virtual bool beginSnapshot(QString* error) = 0;
    // The write transaction everything is loaded in; SQLite takes the write lock at once.
    virtual bool beginWrite(QString* error) = 0;
    bool commit(QString* error) { return exec(QStringLiteral("COMMIT"), error); }
    void rollback() { exec(QStringLiteral("ROLLBACK"), nullptr); }
    // After rows were written with their own identity values: new rows continue after them.
    virtual bool continueIdentity(const SchemaModel::Table& table, QString* error) = 0;

    // The endpoint over an open Qt connection (QSQLITE or QPSQL); null with *error for any
    // other driver. The connection must stay open as long as the endpoint lives.
    static std::unique_ptr<Endpoint> of(const QSqlDatabase& db, QString* error);
    // A SQLite file opened by the endpoint itself (the backup file).
    enum class FileMode
    {
        ReadOnly,
        Create
    };
    static std::unique_ptr<Endpoint> sqliteFile(const QString& path, FileMode mode, QString* error);
    // The raw sqlite3* of a SQLite endpoint, else null (for the online backup).
    virtual void* sqliteHandle() const { return nullptr; }
};

// Rows of a SQLite endpoint's table whose rowid lies in [first, last], as Endpoint::read
// hands them over: a table read in parts, by several connections at once.
struct RowidRange
{
    qint64 first = 0;
    qint64 last = 0;
};
bool readRowids(Endpoint& file, const SchemaModel::Table& table, const QStringList& present,
                const RowidRange& range, RowSink& sink, QString* error);

// CREATE TABLE of the schema table for the backend, without its indexes (made after the
// rows are in: far quicker than keeping them up to date row by row).
QString createTable(const SchemaModel::Table& table, Backend backend);
QStringList createIndexes(const SchemaModel::Table& table, Backend backend);
// The table's columns alone, without keys or indexes.
QString createCarrierTable(const SchemaModel::Table& table, Backend backend);

} // namespace Backup
