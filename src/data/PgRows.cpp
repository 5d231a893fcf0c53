/*
 * Reads a statement's rows one at a time over the libpq connection QtSql already holds. open
 * rewrites placeholders into $n form, prepares and describes the statement unnamed, refuses field
 * types it cannot read, then sends it in single-row mode. Each fetch takes the next one-row result
 * into m_row, which fieldCell and fieldValue read. The connection must end with no pending result,
 * so fetch drains it at the end or on error, and the destructor cancels and drains when reading
 * stopped early.
 */
#include "data/PgRows.h"

#include <QDate>

#include <libpq-fe.h>

#include <cstdlib>

namespace {

// The server's types (pg_type oids) read here, and how.
enum : unsigned
{
    kBool = 16,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kFloat4 = 700,
    kFloat8 = 701,
    kUnknown = 705,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kNumeric = 1700
};

// True exactly for the types in the enum above; any other described field type makes open give up,
// returning null without an error.
bool handled(unsigned type)
{
    switch (type) {
    case kBool:
    case kChar:
    case kName:
    case kInt8:
    case kInt2:
    case kInt4:
    case kText:
    case kFloat4:
    case kFloat8:
    case kUnknown:
    case kBpchar:
    case kVarchar:
    case kDate:
    case kNumeric:
        return true;
    default:
        return false;
    }
}

// ASCII letters, digits and underscore only, so a ":name" ends at the first other character,
// including any non-ASCII letter.
bool isWordChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_';
}

// With no result (a call that returned null), the connection's own message is used instead.
QString resultError(const PGresult* r, PGconn* conn)
{
    const char* text = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

} // namespace

bool PgRows::positional(const SqlStatement& st, QByteArray* sql, QVariantList* values)
{
    const QString& text = st.sql;
    QString out;
    out.reserve(text.size() + 16);
    QChar quote;
    qsizetype next = 0;
    // One pass copies the text while numbering placeholders; values grows in the order
    // placeholders appear, so the nth value appended becomes $n.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == u'\'' || c == u'"') {
            quote = c;
            out += c;
        } else if (c == u'?') {
            if (next >= st.binds.size())
                return false;
            *values << st.binds.at(next++);
            // Example: "a = ? and b = :b" with one bind and a named ":b" becomes "a = $1 and b =
            // $2"; a name used twice gets two numbers and its value twice.
            out += u'$' + QString::number(values->size());
        } else if (c == u':' && (i == 0 || text.at(i - 1) != u':') && i + 1 < text.size() &&
                   isWordChar(text.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < text.size() && isWordChar(text.at(end)))
                ++end;
            const QString name = text.sliced(i, end - i);
            if (st.named.contains(name))
                *values << st.named.value(name);
            else if (st.named.contains(name.mid(1)))
                *values << st.named.value(name.mid(1));
            else
                return false;
            out += u'$' + QString::number(values->size());
            i = end - 1;
        } else {
            out += c;
        }
    }
    *sql = out.toUtf8();
    return true;
}

std::unique_ptr<FieldRows> PgRows::open(PGconn* conn, const SqlStatement& st, QString* error)
{
    // Only an open connection outside any transaction is used; otherwise this returns null with
    // *error untouched.
    if (PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) != PQTRANS_IDLE)
        return nullptr; // QtSql knows how to open it again
    QByteArray sql;
    QVariantList values;
    if (!positional(st, &sql, &values))
        return nullptr;
    // The values as texts the server reads by the parameter's type, as QtSql's driver
    // writes them into its EXECUTE (a null text as the data module binds it: empty).
    QByteArrayList texts;
    std::vector<const char*> params;
    // Strings go as UTF-8 and integers as decimal text; a null integer or a null of any other type
    // becomes an empty text, and a non-null value of any other type makes open give up.
    for (const QVariant& v : values) {
        switch (v.typeId()) {
        case QMetaType::QString:
            texts << v.toString().toUtf8();
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            texts << (v.isNull() ? QByteArray() : v.toString().toLatin1());
            break;
        default:
            if (!v.isNull())
                return nullptr;
            texts << QByteArray();
        }
    }
    // Non-string nulls are sent as SQL NULL (a null pointer), while a null QString still sends a
    // pointer to its empty text.
    for (int i = 0; i < values.size(); ++i)
        params.push_back(values.at(i).typeId() != QMetaType::QString && values.at(i).isNull()
                             ? nullptr
                             : texts.at(i).constData());
    PGresult* r = PQprepare(conn, "", sql.constData(), int(values.size()), nullptr);
    const bool prepared = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!prepared) {
        *error = resultError(r, conn);
        PQclear(r);
        return nullptr;
    }
    PQclear(r);
    // Describing before sending yields the field names and types, so an unsupported type is
    // refused before any row is requested.
    r = PQdescribePrepared(conn, "");
    if (!r || PQresultStatus(r) != PGRES_COMMAND_OK) {
        *error = resultError(r, conn);
        PQclear(r);
        return nullptr;
    }
    std::unique_ptr<PgRows> rows(new PgRows(conn));
    const int n = PQnfields(r);
    for (int i = 0; i < n; ++i) {
        rows->m_names << QString::fromUtf8(PQfname(r, i));
        rows->m_types << unsigned(PQftype(r, i));
    }
    PQclear(r);
    // Returning here destroys rows with m_done still true, so the destructor neither cancels nor
    // drains; nothing has been sent yet.
    for (const unsigned t : std::as_const(rows->m_types))
        if (!handled(t))
            return nullptr;
    if (!PQsendQueryPrepared(conn, "", int(params.size()), params.data(), nullptr, nullptr, 0)) {
        *error = resultError(nullptr, conn);
        return nullptr;
    }
    // Set only once the query is sent: from here the connection owes results until fetch or drain
    // has read them all.
    rows->m_done = false;
    // libpq accepts this only right after the send and before the first PQgetResult, which is
    // where it sits.
    PQsetSingleRowMode(conn);
    return rows;
}

PgRows::PgRows(PGconn* conn) : m_conn(conn), m_done(true) {}

PgRows::~PgRows()
{
    PQclear(m_row);
    if (!m_done) {
        // Stopped before the end (a failed write): the server need not send the rest.
        if (PGcancel* cancel = PQgetCancel(m_conn)) {
            char why[256];
            PQcancel(cancel, why, sizeof why);
            PQfreeCancel(cancel);
        }
        drain();
    }
}

void PgRows::drain()
{
    while (PGresult* r = PQgetResult(m_conn))
        PQclear(r);
    m_done = true;
}

bool PgRows::fetch()
{
    PQclear(m_row);
    m_row = nullptr;
    if (m_done)
        return false;
    PGresult* r = PQgetResult(m_conn);
    switch (r ? PQresultStatus(r) : PGRES_FATAL_ERROR) {
    case PGRES_SINGLE_TUPLE:
        m_row = r;
        return true;
    case PGRES_TUPLES_OK: // the end: no row
        PQclear(r);
        drain();
        return false;
    default:
        // fetch returns false here just as at the end; only m_error, read through readError, tells
        // the two apart.
        m_error = resultError(r, m_conn);
        PQclear(r);
        drain();
        return false;
    }
}

GridCell PgRows::fieldCell(int field) const
{
    GridCell c;
    if (!m_row)
        return c;
    if (PQgetisnull(m_row, 0, field)) {
        c.kind = GridCell::Null;
        return c;
    }
    const char* v = PQgetvalue(m_row, 0, field);
    // Row 0, because each single-row result holds exactly one row.
    switch (m_types.at(field)) {
    case kInt2:
    case kInt4:
    case kInt8:
        c.kind = GridCell::Integer;
        c.integer = std::strtoll(v, nullptr, 10);
        break;
    case kBool:
    case kDate:
    case kFloat4:
    case kFloat8:
        break; // through fieldValue()
    default:   // texts, and numeric as its text
        c.kind = GridCell::Text;
        c.text = v;
        c.size = PQgetlength(m_row, 0, field);
    }
    return c;
}

QVariant PgRows::fieldValue(int field) const
{
    if (!m_row)
        return QVariant();
    const unsigned type = m_types.at(field);
    const bool null = PQgetisnull(m_row, 0, field);
    const char* v = PQgetvalue(m_row, 0, field);
    switch (type) {
    case kBool:
        return null ? QVariant(QMetaType::fromType<bool>()) : QVariant(v[0] == 't');
    case kInt2:
    case kInt4:
        return null ? QVariant(QMetaType::fromType<int>()) : QVariant(std::atoi(v));
    case kInt8:
        if (null)
            return QVariant(QMetaType::fromType<qlonglong>());
        // Negative text parses as signed and all other text as unsigned, so "5" becomes a
        // qulonglong 5 and "-5" a qlonglong -5.
        if (v[0] == '-')
            return QByteArray::fromRawData(v, qstrlen(v)).toLongLong();
        return QByteArray::fromRawData(v, qstrlen(v)).toULongLong();
    case kFloat4:
    case kFloat8: {
        if (null)
            return QVariant(QMetaType::fromType<double>());
        bool ok = false;
        const double d = QByteArray::fromRawData(v, qstrlen(v)).toDouble(&ok);
        if (ok)
            return d;
        if (qstricmp(v, "NaN") == 0)
            return qQNaN();
        if (qstricmp(v, "Infinity") == 0)
            return qInf();
        if (qstricmp(v, "-Infinity") == 0)
            return -qInf();
        return QVariant();
    }
    case kDate:
        return null ? QVariant(QMetaType::fromType<QDate>())
                    : QVariant(QDate::fromString(QString::fromLatin1(v), Qt::ISODate));
    case kNumeric:
        // A null numeric is typed double, while a present one stays its exact text, e.g.
        // "12345.67" as a QString, so no digits are lost.
        return null ? QVariant(QMetaType::fromType<double>())
                    : QVariant(QString::fromLatin1(v, PQgetlength(m_row, 0, field)));
    default:
        return null ? QVariant(QMetaType::fromType<QString>())
                    : QVariant(QString::fromUtf8(v, PQgetlength(m_row, 0, field)));
    }
}
