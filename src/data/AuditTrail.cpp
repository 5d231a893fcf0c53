/*
 * Decides which tables are audited and masks password-like columns. It then wraps one write
 * statement on such a table in an AuditedWrite, whose constructor uses the schema to pick three
 * things: the key that pairs rows before and after the write, the key the trail displays, and, for
 * inserts, a condition that finds the new rows again. readBefore loads the rows the statement will
 * touch, and both refusal checks work from those rows. readAfter re-reads the same rows, and trail
 * turns the two row sets into inserts into t_audit_trail. Every read goes through the Reader given
 * to the constructor.
 */
#include "data/AuditTrail.h"

#include "common/UiHooks.h"
#include "data/BudgetVersions.h"
#include "data/MonthClosing.h"
#include "data/SchemaModel.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace AuditTrail {

const QStringList& auditedTables()
{
    // Names are kept in lower case, and isAudited lowers its argument before the lookup, so
    // "T_Budg_Mst" counts as audited.
    static const QStringList tables{QStringLiteral("t_budg_mst"),  QStringLiteral("t_budg_dtl"),
                                    QStringLiteral("t_budg_calc"), QStringLiteral("t_acc_mst"),
                                    QStringLiteral("t_acc_dtl"),   QStringLiteral("t_busi_code"),
                                    QStringLiteral("t_budg_code"), QStringLiteral("t_acc_code"),
                                    QStringLiteral("t_company"),   QStringLiteral("t_employee"),
                                    QStringLiteral("t_my_office"), QStringLiteral("t_month_close"),
                                    QStringLiteral("t_budg_ver"),  QStringLiteral("t_budg_trans")};
    return tables;
}

bool isAudited(const QString& table)
{
    return auditedTables().contains(table.toLower());
}

bool isSecret(const QString& column)
{
    // A secret word must stand alone between underscores or the ends of the name. "emp_pw" and
    // "pass_hash" match, while "compass" and "password2" do not, because the letters next to the
    // word are not underscores.
    static const QRegularExpression secret(
        QStringLiteral("(^|_)(pw|pwd|passwd|password|pass|hash|secret)($|_)"));
    return secret.match(column.toLower()).hasMatch();
}

QString secretMark()
{
    // Written in place of a secret column's old and new value, so the trail shows that the column
    // changed but never its value.
    return QStringLiteral("(비공개)");
}

QString unreadableMessage(const QString& table)
{
    return QStringLiteral("변경 이력을 남길 수 없는 저장 문장이라 보내지 않았습니다 (%1).")
        .arg(table);
}

QString actionName(const QString& code)
{
    // Each constant is a single UTF-16 unit and is compared as a one-character view. A code of any
    // other length or letter is returned unchanged.
    if (code == QStringView(&Inserted, 1))
        return QStringLiteral("입력");
    if (code == QStringView(&Updated, 1))
        return QStringLiteral("수정");
    if (code == QStringView(&Deleted, 1))
        return QStringLiteral("삭제");
    return code;
}

} // namespace AuditTrail

namespace {

using SchemaModel::Table;

QString identityOf(const Table* t)
{
    // A null table, or a table with no identity column, gives an empty name. The first identity
    // column found wins.
    if (t)
        for (const SchemaModel::Column& c : t->columns)
            if (c.type == SchemaModel::Type::Identity)
                return c.name;
    return QString();
}

// Keys in order of preference: the server's row id, the primary key, the unique keys.
QList<QStringList> candidateKeys(const Table* t)
{
    QList<QStringList> keys;
    // A table unknown to the schema model yields no keys at all.
    if (!t)
        return keys;
    const QString id = identityOf(t);
    if (!id.isEmpty())
        keys << QStringList{id};
    for (const SchemaModel::Key& k : t->keys)
        if (k.primary)
            keys << k.columns;
    for (const SchemaModel::Key& k : t->keys)
        if (!k.primary)
            keys << k.columns;
    return keys;
}

QString text(const QVariant& v)
{
    // A null value becomes an empty string, so null and "" read as equal here, in same and in
    // keyOf.
    return v.isNull() ? QString() : v.toString();
}

// An empty text written over a missing one (a screen's empty box) is no change.
bool same(const QVariant& a, const QVariant& b)
{
    return text(a) == text(b);
}

QJsonValue json(const QString& column, const QVariant& v)
{
    // The secret check comes first, so even a null password column is written as the mark rather
    // than as JSON null.
    if (AuditTrail::isSecret(column))
        return AuditTrail::secretMark();
    if (v.isNull())
        return QJsonValue::Null;
    return v.toString();
}

QString jsonText(const QJsonObject& o)
{
    // An empty object gives a null string rather than "{}", so an insert stores no old values and
    // a delete stores no new values.
    return o.isEmpty() ? QString()
                       : QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

} // namespace

AuditedWrite::AuditedWrite(WriteShape shape, Reader read, Backend backend)
    : m_shape(std::move(shape)), m_read(std::move(read)), m_backend(backend)
{
    const Table* t = SchemaModel::table(m_shape.table);
    const QList<QStringList> keys = candidateKeys(t);
    // An update pairs its rows by a key it does not change.
    for (const QStringList& k : keys) {
        bool changed = false;
        if (m_shape.action == WriteShape::Action::Update)
            for (const QString& c : k)
                changed = changed || m_shape.assigns(c);
        if (!changed) {
            m_key = k;
            break;
        }
    }
    // When every key is assigned, or the table has no keys, rows are paired by all columns. An
    // unknown table leaves the key empty.
    if (m_key.isEmpty() && t)
        for (const SchemaModel::Column& c : t->columns)
            m_key << c.name;

    // Shown: the first key that names the row, without the organisation.
    const QString id = identityOf(t);
    for (const QStringList& k : keys) {
        // The identity-only key is skipped when other keys exist. Example: with keys {id} and
        // {gb_comp_no, acc_no}, the display key is acc_no alone once gb_comp_no is removed below.
        // When id is empty, {id} is a list holding "", which matches no real key.
        if (k == QStringList{id} && keys.size() > 1)
            continue;
        m_display = k;
        break;
    }
    // gb_comp_no is only dropped from keys of two or more columns, so a display key never becomes
    // empty this way.
    if (m_display.size() > 1)
        m_display.removeAll(QStringLiteral("gb_comp_no"));

    if (m_shape.action == WriteShape::Action::Insert) {
        // The inserted row is found again by a key whose values the statement gives.
        QStringList terms;
        for (const QStringList& k : keys) {
            // An empty key never counts as given. A key counts only when the statement assigns
            // every one of its columns.
            bool given = !k.isEmpty();
            for (const QString& c : k)
                given = given && m_shape.assigns(c);
            if (!given)
                continue;
            // The condition reuses the statement's own value expressions, so its placeholders are
            // bound from the statement's named values when readBefore and readAfter copy them.
            for (const QString& c : k)
                terms << c + QStringLiteral(" = ") + m_shape.expression(c);
            break;
        }
        // Without a fully given key, every assigned column with a known non-null value narrows the
        // search. If no column qualifies, the condition stays empty and no rows are read for the
        // insert.
        if (terms.isEmpty())
            for (const auto& a : m_shape.assigned)
                if (const auto v = m_shape.valueOf(a.first); v && !v->isNull())
                    terms << a.first + QStringLiteral(" = ") + a.second;
        m_insertCondition = terms.join(QStringLiteral(" and "));
    }
}

bool AuditedWrite::read(const SqlStatement& st, Rows* rows, QString* error) const
{
    // Rows are cleared before each read so results never mix with those of an earlier call.
    rows->clear();
    return m_read(st, rows, error);
}

SqlStatement AuditedWrite::byKeys(const Rows& rows) const
{
    // Builds one parenthesised group per row, joined by "or". Two rows with key (gb_comp_no,
    // acc_no) give "(gb_comp_no = :_k0_0 and acc_no = :_k0_1) or (gb_comp_no = :_k1_0 and acc_no =
    // :_k1_1)", and the row and column indexes keep every placeholder name distinct. With no rows
    // the where clause is left empty, so callers pass at least one row, as readAfter does.
    SqlStatement st(QStringLiteral("select * from ") + m_shape.table + QStringLiteral(" where "));
    QStringList any;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        QStringList all;
        for (qsizetype c = 0; c < m_key.size(); ++c) {
            const QString name = QStringLiteral(":_k%1_%2").arg(r).arg(c);
            all << m_key.at(c) + QStringLiteral(" = ") + name;
            st.named.insert(name, rows.at(r).value(m_key.at(c)));
        }
        any << u'(' + all.join(QStringLiteral(" and ")) + u')';
    }
    st.sql += any.join(QStringLiteral(" or "));
    return st;
}

QString AuditedWrite::keyOf(const Row& row) const
{
    QStringList parts;
    for (const QString& c : m_key)
        parts << text(row.value(c));
    // Values are joined with the 0x1f separator so ("a,b","c") and ("a","b,c") stay distinct. A
    // null value and an empty value give the same part.
    return parts.join(QChar(0x1f));
}

bool AuditedWrite::readBefore(QString* error)
{
    // Starting from the statement's named values keeps bound the placeholders that its condition
    // uses.
    SqlStatement st = m_shape.named;
    QString condition;
    if (m_shape.action == WriteShape::Action::Insert) {
        // With no condition to find inserted rows, nothing is read before or after the write, so
        // such an insert leaves no trail rows.
        if (m_insertCondition.isEmpty())
            return true;
        condition = m_insertCondition;
    } else {
        condition = m_shape.condition;
    }
    // The alias is repeated so that a condition written against it still resolves. An empty
    // condition selects the whole table, just as the statement itself would touch every row.
    st.sql = QStringLiteral("select * from ") + m_shape.table +
             (m_shape.alias.isEmpty() ? QString() : u' ' + m_shape.alias) +
             (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
    return read(st, &m_before, error);
}

QString AuditedWrite::closedMonthRefusal(QString* error, bool administrator)
{
    const QString header = MonthClosing::headerTableOf(m_shape.table);
    // A table with no header table is not subject to month closing.
    if (header.isEmpty())
        return QString();
    QStringList columns;
    for (const auto& a : m_shape.assigned)
        columns << a.first;
    // An update that sets only columns accepted by MonthClosing::isMarkOnly is let through even in
    // a closed month.
    if (m_shape.action == WriteShape::Action::Update && MonthClosing::isMarkOnly(columns))
        return QString();

    struct Dated
    {
        QString comp, busi, date;
    };
    QList<Dated> dates;
    // Returns the statement's text for a column, or the fallback when the statement does not set
    // that column.
    const auto given = [&](const QString& column, const QString& fallback) {
        const auto v = m_shape.valueOf(column);
        return v ? text(*v) : fallback;
    };
    // Line rows carry no date of their own. The header found by company, business and acc_no
    // supplies in_date, giving one entry per header row read.
    const auto headerDate = [&](const QString& comp, const QString& busi, const QString& accNo) {
        Rows rows;
        if (!read(MonthClosing::headerDate(header, comp, busi, accNo), &rows, error))
            return false;
        for (const Row& r : rows)
            dates.append({comp, busi, text(r.value(QStringLiteral("in_date")))});
        return true;
    };
    const bool isHeader = header == m_shape.table;
    // Each row about to be written counts with its current date. An update of a header also counts
    // the in_date it moves to, so moving a document into a closed month is refused as well.
    for (const Row& row : m_before) {
        const QString comp = text(row.value(QStringLiteral("gb_comp_no")));
        const QString busi = text(row.value(QStringLiteral("busi_cd")));
        if (isHeader) {
            dates.append({comp, busi, text(row.value(QStringLiteral("in_date")))});
            if (m_shape.action == WriteShape::Action::Update)
                dates.append({comp, busi, given(QStringLiteral("in_date"), QString())});
        } else if (!headerDate(comp, busi, text(row.value(QStringLiteral("acc_no"))))) {
            // A failed read returns an empty refusal with error set, so callers must check error
            // as well as the message.
            return QString();
        }
    }
    // Inserted rows exist only in the statement, so their company, business and date or document
    // number come from its assigned values.
    if (m_shape.action == WriteShape::Action::Insert) {
        const QString comp = given(QStringLiteral("gb_comp_no"), QString());
        const QString busi = given(QStringLiteral("busi_cd"), QString());
        if (isHeader)
            dates.append({comp, busi, given(QStringLiteral("in_date"), QString())});
        else if (!headerDate(comp, busi, given(QStringLiteral("acc_no"), QString())))
            return QString();
    }

    QSet<QString> asked;
    for (const Dated& d : dates) {
        const QString ym = MonthClosing::yearMonthOf(d.date);
        // Each company, business and month is checked only once, however many rows share it. A
        // date that yields no month is skipped.
        if (ym.isEmpty() || asked.contains(d.comp + d.busi + ym))
            continue;
        asked.insert(d.comp + d.busi + ym);
        Rows rows;
        const SqlStatement attempt =
            MonthClosing::monthLock(m_backend, d.comp, d.busi, ym, false, false);
        // The first attempt does not wait. An empty statement means the backend takes no month
        // lock, and the lock step is skipped.
        if (!attempt.sql.isEmpty()) {
            if (!read(attempt, &rows, error))
                return QString();
            // No row, or a false "got", means another session holds the lock. The second call
            // waits for it while a waiting message is shown, and the message is cleared whether or
            // not the wait succeeded.
            if (rows.isEmpty() || !rows.constFirst().value(QStringLiteral("got")).toBool()) {
                // A closing of the month is under way: its end decides.
                uiHooks().waiting(MonthClosing::waitingMessage(ym));
                rows.clear();
                const bool locked = read(
                    MonthClosing::monthLock(m_backend, d.comp, d.busi, ym, false), &rows, error);
                uiHooks().waiting(QString());
                if (!locked)
                    return QString();
            }
            rows.clear();
        }
        // Any row means the month is closed. The first closed month found refuses the whole
        // statement.
        if (!read(MonthClosing::closedRow(d.comp, d.busi, ym), &rows, error))
            return QString();
        if (!rows.isEmpty())
            return MonthClosing::refusalMessage(ym, administrator);
    }
    return QString();
}

QString AuditedWrite::budgetVersionRefusal(QString* error)
{
    // Only the budget header, and tables whose header it is, are checked against budget versions.
    if (MonthClosing::headerTableOf(m_shape.table) != QLatin1String("t_budg_mst"))
        return QString();
    const bool isHeader = m_shape.table.toLower() == QLatin1String("t_budg_mst");
    struct Document
    {
        QString comp, busi, year;
        int version = 0;
    };
    QList<Document> docs;
    // Unlike in closedMonthRefusal, a column the statement does not set always reads as empty
    // here.
    const auto given = [&](const QString& column) {
        const auto v = m_shape.valueOf(column);
        return v ? text(*v) : QString();
    };
    // Fetches the header's date and version for a line row. The year is the first four characters
    // of in_date, so 20250314 gives 2025.
    const auto header = [&](const QString& comp, const QString& busi, const QString& accNo) {
        Rows rows;
        const SqlStatement st = SqlStatement::withNames(
            QStringLiteral("select in_date, ver_no from t_budg_mst where gb_comp_no = :comp "
                           "and busi_cd = :busi and acc_no = :acc_no"),
            {{QStringLiteral(":comp"), comp},
             {QStringLiteral(":busi"), busi},
             {QStringLiteral(":acc_no"), accNo}});
        if (!read(st, &rows, error))
            return false;
        for (const Row& r : rows)
            docs.append({comp, busi, text(r.value(QStringLiteral("in_date"))).left(4),
                         r.value(QStringLiteral("ver_no")).toInt()});
        return true;
    };
    for (const Row& row : m_before) {
        const QString comp = text(row.value(QStringLiteral("gb_comp_no")));
        const QString busi = text(row.value(QStringLiteral("busi_cd")));
        // A header row counts in its current year. When an update moves in_date, it also counts in
        // the new year with the same version, so a document cannot be moved into a year where that
        // version is confirmed.
        if (isHeader) {
            const int version = row.value(QStringLiteral("ver_no")).toInt();
            docs.append({comp, busi, text(row.value(QStringLiteral("in_date"))).left(4), version});
            const QString moved = given(QStringLiteral("in_date"));
            if (m_shape.action == WriteShape::Action::Update && !moved.isEmpty())
                docs.append({comp, busi, moved.left(4), version});
        } else if (!header(comp, busi, text(row.value(QStringLiteral("acc_no"))))) {
            return QString();
        }
    }
    if (m_shape.action == WriteShape::Action::Insert) {
        const QString comp = given(QStringLiteral("gb_comp_no"));
        const QString busi = given(QStringLiteral("busi_cd"));
        if (isHeader) {
            // An inserted header that does not set ver_no is taken as version 0.
            const auto version = m_shape.valueOf(QStringLiteral("ver_no"));
            docs.append({comp, busi, given(QStringLiteral("in_date")).left(4),
                         version ? version->toInt() : 0});
        } else if (!header(comp, busi, given(QStringLiteral("acc_no")))) {
            return QString();
        }
    }
    // Unlike the month check, every document is looked up even when several share a year, and the
    // first refusal returned wins.
    for (const Document& d : docs) {
        Rows rows;
        if (!read(BudgetVersions::yearStates(m_backend, d.comp, d.busi, d.year), &rows, error))
            return QString();
        QList<BudgetVersions::StateRow> states;
        for (const Row& r : rows)
            states.append({r.value(QStringLiteral("ver_no")).toInt(),
                           text(r.value(QStringLiteral("ver_nm"))),
                           text(r.value(QStringLiteral("state_cd"))) == QLatin1String("C")});
        const QString refusal = BudgetVersions::refusalFor(states, d.version);
        if (!refusal.isEmpty())
            return refusal;
    }
    return QString();
}

bool AuditedWrite::readAfter(QString* error)
{
    // An inserted row is found again by the same condition used before the write. Matching rows
    // that were not there before become insert records in trail.
    if (m_shape.action == WriteShape::Action::Insert) {
        if (m_insertCondition.isEmpty())
            return true;
        SqlStatement st = m_shape.named;
        st.sql = QStringLiteral("select * from ") + m_shape.table + QStringLiteral(" where ") +
                 m_insertCondition;
        return read(st, &m_after, error);
    }
    // Nothing was there before this update or delete, so nothing can have changed. Returning here
    // also keeps byKeys from building a select with an empty where clause.
    if (m_before.isEmpty()) {
        m_after.clear();
        return true;
    }
    // Rows are re-read by the pairing key, which an update never assigns, so each row is found
    // under the same values. Rows the statement deleted are simply absent.
    return read(byKeys(m_before), &m_after, error);
}

QList<SqlStatement> AuditedWrite::trail(const LoginContext& login, const QString& when) const
{
    // Before rows are indexed by their pairing key. If two rows share a key, the later one is
    // kept.
    QHash<QString, const Row*> before;
    for (const Row& r : m_before)
        before.insert(keyOf(r), &r);
    QSet<QString> seen;
    const QString id = identityOf(SchemaModel::table(m_shape.table));

    QList<SqlStatement> out;
    // Appends one t_audit_trail insert per changed row. Company and business come from the row,
    // falling back to the login's values when the row's are empty or missing. row_key is the
    // display key as "col=value" pairs, cut to 200 characters. doc_no is the row's acc_no, which
    // is empty for tables without one.
    const auto record = [&](QChar action, const Row& row, const QJsonObject& oldValues,
                            const QJsonObject& newValues) {
        QStringList key;
        for (const QString& c : m_display)
            key << c + u'=' + text(row.value(c));
        const auto orLogin = [&](const QString& column, const QString& fallback) {
            const QString v = text(row.value(column));
            return v.isEmpty() ? fallback : v;
        };
        SqlStatement st = SqlStatement::withNames(
            QStringLiteral("insert into t_audit_trail(gb_comp_no, busi_cd, audit_time, emp_id, "
                           "emp_nm, table_nm, row_key, doc_no, action_cd, old_values, new_values) "
                           "values(:comp, :busi, :when, :emp_id, :emp_nm, :table_nm, :row_key, "
                           ":doc_no, :action, :old_values, :new_values)"),
            {});
        st.bind(QStringLiteral(":comp"), orLogin(QStringLiteral("gb_comp_no"), login.gComp_no))
            .bind(QStringLiteral(":busi"), orLogin(QStringLiteral("busi_cd"), login.gBusi_cd))
            .bind(QStringLiteral(":when"), when)
            .bind(QStringLiteral(":emp_id"), login.gEmp_id)
            .bind(QStringLiteral(":emp_nm"), login.gEmp_nm)
            .bind(QStringLiteral(":table_nm"), m_shape.table)
            .bind(QStringLiteral(":row_key"), key.join(QStringLiteral(", ")).left(200))
            .bind(QStringLiteral(":doc_no"), text(row.value(QStringLiteral("acc_no"))))
            .bind(QStringLiteral(":action"), QString(action))
            .bind(QStringLiteral(":old_values"), jsonText(oldValues))
            .bind(QStringLiteral(":new_values"), jsonText(newValues));
        out << st;
    };
    // A whole row, used for an insert or a delete, leaves out the identity column and empty or
    // null values; secret columns keep the mark.
    const auto whole = [&](const Row& row) {
        QJsonObject o;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (it.key() != id && !text(it.value()).isEmpty())
                o.insert(it.key(), json(it.key(), it.value()));
        return o;
    };

    // An after row with no before partner is an insert. Otherwise only its columns whose text
    // differs from the old row's are kept, and a row with no such column yields no record.
    // Example: old {qty: 1, memo: null} and new {qty: 2, memo: ""} record qty only.
    for (const Row& after : m_after) {
        const QString k = keyOf(after);
        seen.insert(k);
        const Row* old = before.value(k);
        if (!old) {
            record(AuditTrail::Inserted, after, {}, whole(after));
            continue;
        }
        QJsonObject oldValues, newValues;
        for (auto it = after.cbegin(); it != after.cend(); ++it) {
            if (same(old->value(it.key()), it.value()))
                continue;
            oldValues.insert(it.key(), json(it.key(), old->value(it.key())));
            newValues.insert(it.key(), json(it.key(), it.value()));
        }
        if (!newValues.isEmpty())
            record(AuditTrail::Updated, after, oldValues, newValues);
    }
    // Before rows missing afterwards are recorded as deletes only for a delete statement. For an
    // update or an insert they produce nothing.
    for (const Row& old : m_before)
        if (!seen.contains(keyOf(old)) && m_shape.action == WriteShape::Action::Delete)
            record(AuditTrail::Deleted, old, whole(old), {});
    return out;
}
