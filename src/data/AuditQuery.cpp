#include "data/AuditQuery.h"

#include "data/AuditTrail.h"
#include "data/SqlLike.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

namespace AuditQuery {

namespace {

QString dayStart(const QString& date)
{
    QString d;
    for (const QChar c : date)
        if (c.isDigit())
            d += c;
    return d.size() < 8
               ? QString()
               : d.left(4) + u'-' + d.mid(4, 2) + u'-' + d.mid(6, 2) + QStringLiteral(" 00:00:00");
}

QString dayEnd(const QString& date)
{
    const QString start = dayStart(date);
    return start.isEmpty() ? QString() : start.left(10) + QStringLiteral(" 23:59:59");
}

const QString& columnsRead()
{
    static const QString columns = QStringLiteral(
        "select my_id, audit_time, emp_id, emp_nm, busi_cd, table_nm, row_key, doc_no, action_cd, "
        "case action_cd when 'I' then '입력' when 'U' then '수정' when 'D' then '삭제' "
        "else action_cd end as action_nm, old_values, new_values from t_audit_trail ");
    return columns;
}

QString valueText(const QJsonValue& v)
{
    if (v.isNull() || v.isUndefined())
        return QString();
    return v.isString() ? v.toString() : v.toVariant().toString();
}

// Amounts as the grids show them: whole won with thousands separators.
QString shownValue(const QString& column, const QString& value)
{
    static const QStringList money{QStringLiteral("in_mon"), QStringLiteral("pri_mon"),
                                   QStringLiteral("unit_mon")};
    bool isNumber = false;
    const double amount = value.toDouble(&isNumber);
    if (!money.contains(column) || !isNumber)
        return value;
    QString digits = QString::number(qAbs(qint64(amount)));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return amount < 0 ? u'-' + digits : digits;
}

} // namespace

QStringList documentTables(const QString& headerTable)
{
    if (headerTable == QLatin1String("t_acc_mst"))
        return {QStringLiteral("t_acc_mst"), QStringLiteral("t_acc_dtl")};
    if (headerTable == QLatin1String("t_budg_mst"))
        return {QStringLiteral("t_budg_mst"), QStringLiteral("t_budg_dtl"),
                QStringLiteral("t_budg_calc")};
    return {};
}

SqlStatement documentHistory(const LoginScope& scope, const QString& headerTable,
                             const QString& accNo)
{
    const QStringList tables = documentTables(headerTable);
    QStringList marks;
    SqlStatement st = scope.statement(QString());
    for (qsizetype i = 0; i < tables.size(); ++i) {
        marks << QStringLiteral(":t%1").arg(i);
        st.bind(marks.last(), tables.at(i));
    }
    if (marks.isEmpty())
        marks << QStringLiteral("''");
    // A number comes free again once every line of its document is deleted: the history
    // starts where the header shown was last written, not with an earlier document's.
    st.sql = columnsRead() + QStringLiteral("where doc_no = :doc_no and table_nm in (") +
             marks.join(QStringLiteral(", ")) + u')' + scope.clause() +
             QStringLiteral(" and my_id >= coalesce((select max(H.my_id) from t_audit_trail H "
                            "where H.doc_no = :head_no and H.table_nm = :head_table "
                            "and H.action_cd = :inserted") +
             scope.clause(QStringLiteral("H")) +
             QStringLiteral("), 0) order by audit_time, my_id");
    return st.bind(QStringLiteral(":doc_no"), accNo)
        .bind(QStringLiteral(":head_no"), accNo)
        .bind(QStringLiteral(":head_table"), headerTable)
        .bind(QStringLiteral(":inserted"), QString(AuditTrail::Inserted));
}

SqlStatement list(const LoginScope& scope, const Filter& filter)
{
    QString sql = columnsRead() + QStringLiteral("where 1 = 1") + scope.organisationClause();
    SqlStatement st = scope.statement(QString());
    if (!dayStart(filter.from).isEmpty()) {
        sql += QStringLiteral(" and audit_time >= :from");
        st.bind(QStringLiteral(":from"), dayStart(filter.from));
    }
    if (!dayEnd(filter.to).isEmpty()) {
        sql += QStringLiteral(" and audit_time <= :to");
        st.bind(QStringLiteral(":to"), dayEnd(filter.to));
    }
    if (!filter.user.trimmed().isEmpty()) {
        sql +=
            QStringLiteral(" and (emp_id like :user escape '!' or emp_nm like :user escape '!')");
        st.bind(QStringLiteral(":user"), LikeContains(filter.user.trimmed()));
    }
    if (!filter.table.isEmpty()) {
        sql += QStringLiteral(" and table_nm = :table");
        st.bind(QStringLiteral(":table"), filter.table);
    }
    if (!filter.text.trimmed().isEmpty()) {
        sql += QStringLiteral(" and (row_key like :text escape '!' or doc_no like :text escape '!' "
                              "or old_values like :text escape '!' "
                              "or new_values like :text escape '!')");
        st.bind(QStringLiteral(":text"), LikeContains(filter.text.trimmed()));
    }
    st.sql = sql + QStringLiteral(" order by audit_time, my_id");
    return st;
}

QString changeText(const QString& oldValues, const QString& newValues)
{
    const QJsonObject before = QJsonDocument::fromJson(oldValues.toUtf8()).object();
    const QJsonObject after = QJsonDocument::fromJson(newValues.toUtf8()).object();
    QStringList columns = before.keys();
    for (const QString& c : after.keys())
        if (!columns.contains(c))
            columns << c;
    QStringList parts;
    for (const QString& c : columns) {
        const QString o = shownValue(c, valueText(before.value(c)));
        const QString n = shownValue(c, valueText(after.value(c)));
        if (before.contains(c) && after.contains(c))
            parts << columnCaption(c) + QStringLiteral(": ") + o + QStringLiteral(" → ") + n;
        else
            parts << columnCaption(c) + QStringLiteral(": ") + (after.contains(c) ? n : o);
    }
    return parts.join(QStringLiteral(", "));
}

QString columnCaption(const QString& column)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("summary"), QStringLiteral("적요")},
        {QStringLiteral("in_mon"), QStringLiteral("금액")},
        {QStringLiteral("pri_mon"), QStringLiteral("예산액")},
        {QStringLiteral("in_date"), QStringLiteral("결의일자")},
        {QStringLiteral("appr_date"), QStringLiteral("결재일자")},
        {QStringLiteral("cash_date"), QStringLiteral("출납일자")},
        {QStringLiteral("incm_date"), QStringLiteral("원장일자")},
        {QStringLiteral("remarks"), QStringLiteral("비고")},
        {QStringLiteral("comp_no"), QStringLiteral("거래처코드")},
        {QStringLiteral("comp_nm"), QStringLiteral("거래처명")},
        {QStringLiteral("seq_no"), QStringLiteral("순번")},
        {QStringLiteral("acc_no"), QStringLiteral("전표번호")},
        {QStringLiteral("chld_cd"), QStringLiteral("과목코드")},
        {QStringLiteral("acc_cd"), QStringLiteral("계정코드")},
        {QStringLiteral("calc_text"), QStringLiteral("산식")},
        {QStringLiteral("unit_mon"), QStringLiteral("단가")},
        {QStringLiteral("qty"), QStringLiteral("수량")},
        {QStringLiteral("emp_pw"), QStringLiteral("비밀번호")},
        {QStringLiteral("emp_nm"), QStringLiteral("성명")},
        {QStringLiteral("prn_yn"), QStringLiteral("인쇄")},
        {QStringLiteral("close_yn"), QStringLiteral("마감")},
        {QStringLiteral("open_reason"), QStringLiteral("해제 사유")}};
    return captions.value(column, column);
}

QString tableCaption(const QString& table)
{
    static const QHash<QString, QString> captions{
        {QStringLiteral("t_acc_mst"), QStringLiteral("결의서")},
        {QStringLiteral("t_acc_dtl"), QStringLiteral("결의서 줄")},
        {QStringLiteral("t_budg_mst"), QStringLiteral("예산서")},
        {QStringLiteral("t_budg_dtl"), QStringLiteral("예산 줄")},
        {QStringLiteral("t_budg_calc"), QStringLiteral("산출내역")},
        {QStringLiteral("t_busi_code"), QStringLiteral("사업")},
        {QStringLiteral("t_budg_code"), QStringLiteral("예산과목")},
        {QStringLiteral("t_acc_code"), QStringLiteral("계정코드")},
        {QStringLiteral("t_company"), QStringLiteral("거래처")},
        {QStringLiteral("t_employee"), QStringLiteral("사원")},
        {QStringLiteral("t_my_office"), QStringLiteral("환경설정")},
        {QStringLiteral("t_month_close"), QStringLiteral("월 마감")}};
    return captions.value(table, table);
}

} // namespace AuditQuery
