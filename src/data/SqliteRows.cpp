/*
 * Runs a statement through SQLite's C interface on a connection the caller passes in. open
 * prepares the statement, binds each parameter from the SqlStatement's values and records the
 * column names. fetch then steps the rows, and fieldCell and fieldValue read columns of the
 * current row. The object owns the prepared statement and finalizes it when destroyed.
 */
#include "data/SqliteRows.h"

#include <sqlite3.h>

namespace {

// A value as QtSql's SQLite driver binds it (a null text as the data module binds it: an
// empty one); false for a type it would bind by another rule.
bool bindOne(sqlite3_stmt* s, int p, const QVariant& v, int* rc)
{
    // The text case is tested before the null case, so a null QString binds as empty text rather
    // than NULL. SQLITE_TRANSIENT makes SQLite copy the bytes, because the local QByteArray is
    // destroyed at the end of this block.
    if (v.typeId() == QMetaType::QString) {
        const QByteArray text = v.toString().toUtf8();
        *rc = sqlite3_bind_text(s, p, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        return true;
    }
    if (v.isNull()) {
        *rc = sqlite3_bind_null(s, p);
        return true;
    }
    switch (v.typeId()) {
    // A bool binds as 0 or 1 through the 32-bit call.
    case QMetaType::Int:
    case QMetaType::Bool:
        *rc = sqlite3_bind_int(s, p, v.toInt());
        return true;
    // UInt goes through the 64-bit call because a value above 2147483647 would not fit the 32-bit
    // one.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        *rc = sqlite3_bind_int64(s, p, v.toLongLong());
        return true;
    case QMetaType::Double:
        *rc = sqlite3_bind_double(s, p, v.toDouble());
        return true;
    // Any other type, such as a date or a byte array, makes open return null without setting
    // *error.
    default:
        return false;
    }
}

} // namespace

std::unique_ptr<FieldRows> SqliteRows::open(sqlite3* db, const SqlStatement& st, QString* error)
{
    const QByteArray sql = st.sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    // stmt may still be null on failure; sqlite3_finalize accepts a null pointer, so the call does
    // no harm then.
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // From here rows owns the statement, so every early return below finalizes it through the
    // destructor.
    std::unique_ptr<SqliteRows> rows(new SqliteRows(db, stmt));
    const int params = sqlite3_bind_parameter_count(stmt);
    int positional = 0;
    for (int p = 1; p <= params; ++p) {
        // "?" takes the values in order; ":name" its value, however often it is used
        // (SQLite gives a repeated name one parameter).
        const char* name = sqlite3_bind_parameter_name(stmt, p);
        QVariant v;
        // A nameless "?" gives a null name and a numbered "?NNN" a name starting with '?'. Both
        // take the next value from binds, so three such parameters need at least three values.
        if (!name || name[0] == '?') {
            if (positional >= st.binds.size())
                return nullptr; // QtSql reports the missing value in its words
            v = st.binds.at(positional++);
        } else {
            // SQLite reports the name with its prefix, so a parameter ":busi" is looked up as
            // ":busi" first and then as "busi".
            const QString key = QString::fromUtf8(name);
            if (st.named.contains(key))
                v = st.named.value(key);
            else if (st.named.contains(key.mid(1)))
                v = st.named.value(key.mid(1));
            else
                return nullptr; // QtSql reports the missing value in its words
        }
        int rc = SQLITE_OK;
        if (!bindOne(stmt, p, v, &rc))
            return nullptr;
        // A code that SQLite returns from the bind call is the one bind failure that fills *error.
        if (rc != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            return nullptr;
        }
    }
    // Names are read once, straight after preparing, so they are known before the first fetch.
    // Every double quote in a name is removed.
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i)
        rows->m_names << QString::fromUtf8(sqlite3_column_name(stmt, i)).remove(u'"');
    return rows;
}

SqliteRows::SqliteRows(sqlite3* db, sqlite3_stmt* stmt) : m_db(db), m_stmt(stmt) {}

SqliteRows::~SqliteRows()
{
    sqlite3_finalize(m_stmt);
}

bool SqliteRows::fetch()
{
    // SQLITE_ROW makes a row current. SQLITE_DONE ends the rows without an error. Any other code
    // ends them too, but keeps SQLite's message for readError.
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    return false;
}

GridCell SqliteRows::fieldCell(int field) const
{
    GridCell c;
    // The cell borrows SQLite's own buffer for text, so it stays valid only until the next fetch
    // or until this object is destroyed.
    switch (sqlite3_column_type(m_stmt, field)) {
    case SQLITE_INTEGER:
        c.kind = GridCell::Integer;
        c.integer = sqlite3_column_int64(m_stmt, field);
        break;
    case SQLITE_FLOAT:
        c.kind = GridCell::Real;
        c.real = sqlite3_column_double(m_stmt, field);
        break;
    case SQLITE_NULL:
        c.kind = GridCell::Null;
        break;
    case SQLITE_TEXT:
        c.kind = GridCell::Text;
        // The text is fetched before its byte count, the order SQLite asks for so that a
        // conversion cannot invalidate the pointer. size counts UTF-8 bytes and leaves out the
        // terminator.
        c.text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, field));
        c.size = sqlite3_column_bytes(m_stmt, field);
        break;
    // A blob leaves the cell as GridCell default-constructs it.
    default:
        break;
    }
    return c;
}

QVariant SqliteRows::fieldValue(int field) const
{
    switch (sqlite3_column_type(m_stmt, field)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, field));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, field);
    case SQLITE_NULL:
        // A typed null: isNull() is true, but the type is QString.
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
        // For a zero-length blob, sqlite3_column_blob gives a null pointer, which yields an empty
        // QByteArray here.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, field)),
                          sqlite3_column_bytes(m_stmt, field));
    // The UTF-16 byte count is halved into QChar units; for example, 6 bytes give a 3-character
    // string.
    default:
        // SQLite's own conversion to UTF-16, as the driver reads a text.
        return QString(reinterpret_cast<const QChar*>(sqlite3_column_text16(m_stmt, field)),
                       sqlite3_column_bytes16(m_stmt, field) / int(sizeof(QChar)));
    }
}
