/*
 * Finds the employees who joined or left in a given month, reading their free-text dates in C++
 * rather than in SQL. candidates() fetches every employee whose date of the kind is filled in; the
 * caller turns those rows into Candidate values for choose(), which reads each date with
 * readDate() and splits them into the month's employee numbers and labels of unreadable dates.
 * listing() then queries the chosen numbers, and unreadableNote() words the rest for under the
 * grid.
 */
#include "statements/sql/InsuranceReport.h"

#include "data/SqlDialect.h"

#include <QRegularExpression>
#include <algorithm>

namespace InsuranceReport {

QString dateColumn(Kind kind)
{
    // Anything but Acquisition reads ret_date; the column is spliced into the SQL text of both
    // statements, never bound.
    return kind == Kind::Acquisition ? QStringLiteral("ent_date") : QStringLiteral("ret_date");
}

QString dateTitle(Kind kind)
{
    return kind == Kind::Acquisition ? QStringLiteral("취득일") : QStringLiteral("상실일");
}

QString reportTitle(Kind kind)
{
    return kind == Kind::Acquisition ? QStringLiteral("4대보험 자격취득 신고")
                                     : QStringLiteral("4대보험 자격상실 신고");
}

QDate readDate(const QString& typed)
{
    // One separator kind used twice, or none at all.
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{4})(?:([-./])(\\d{2})\\2(\\d{2})|(\\d{2})(\\d{2}))$"));
    // The backreference \2 makes the second separator repeat the first, so "2025.06.30" and
    // "20250630" match while "2025-06/30" and "2025-6-30" do not.
    const QRegularExpressionMatch m = shape.match(typed.trimmed());
    if (!m.hasMatch())
        return QDate();
    // Group 2 is filled only in the separated branch, which then takes groups 3 and 4 instead of 5
    // and 6.
    const bool separated = !m.captured(2).isEmpty();
    // The pattern checks no ranges: "2025-13-01" or "20250230" build an invalid QDate, which
    // choose() reports as unreadable.
    return QDate(m.captured(1).toInt(), (separated ? m.captured(3) : m.captured(5)).toInt(),
                 (separated ? m.captured(4) : m.captured(6)).toInt());
}

SqlStatement candidates(const LoginScope& scope, Kind kind)
{
    const QString column = dateColumn(kind);
    return scope.statement(QStringLiteral(" select emp_no, emp_nm, %1 as the_date \n"
                                          " from t_employee \n"
                                          " where %1 is not null and %1 <> '' \n")
                               .arg(column) +
                           scope.organisationClause() + QStringLiteral(" \n order by emp_no \n"));
}

Selection choose(const QList<Candidate>& candidates, int year, int month)
{
    Selection s;
    for (const Candidate& c : candidates) {
        // A date of blanks passes the SQL's <> '' test but is skipped here, neither chosen nor
        // named.
        if (c.date.trimmed().isEmpty())
            continue;
        const QDate d = readDate(c.date);
        if (!d.isValid())
            s.unreadable << QStringLiteral("%1(%2) %3").arg(c.name, c.empNo, c.date.trimmed());
        else if (d.year() == year && d.month() == month)
            s.empNos << c.empNo;
    }
    // Sorted as strings, so "1010" comes before "902".
    std::sort(s.empNos.begin(), s.empNos.end());
    return s;
}

SqlStatement listing(const LoginScope& scope, const SqlDialect& dialect, Kind kind,
                     const QStringList& empNos)
{
    // The chosen dates are readable, so without their separators they are eight digits.
    const QString column = dateColumn(kind);
    const QString digits =
        QStringLiteral("replace(replace(replace(ltrim(rtrim(%1)), '-', ''), '.', ''), '/', '')")
            .arg(column);
    // For example "2025.06.30" becomes "20250630" and then "2025-06-30"; in this form rep_date
    // also sorts by day.
    const QString repDate = dialect.concat({dialect.substr(digits, 1, 4), QStringLiteral("'-'"),
                                            dialect.substr(digits, 5, 2), QStringLiteral("'-'"),
                                            dialect.substr(digits, 7, 2)});
    // A resident number shorter than six characters gives an empty birth.
    const QString birth = QStringLiteral("case when %1 >= 6 then %2 else '' end")
                              .arg(dialect.length(QStringLiteral("per_no")),
                                   dialect.concat({dialect.substr(QStringLiteral("per_no"), 1, 6),
                                                   QStringLiteral("'-*******'")}));
    QString chosen;
    QVariantMap binds;
    // Three numbers give "in (:e0, :e1, :e2)" with each value bound.
    for (int i = 0; i < empNos.size(); ++i) {
        const QString name = QStringLiteral(":e%1").arg(i);
        chosen += (i ? QStringLiteral(", ") : QString()) + name;
        binds.insert(name, empNos.at(i));
    }
    // An empty list would give "in ()", which is not valid SQL; "1 = 0" yields no rows instead.
    const QString filter = empNos.isEmpty() ? QStringLiteral(" and 1 = 0 \n")
                                            : QStringLiteral(" and emp_no in (%1) \n").arg(chosen);
    SqlStatement st = scope.statement(
        QStringLiteral(" select emp_no, emp_nm, \n"
                       "        %1 as birth, \n"
                       "        %2 as rep_date, \n"
                       "        case when mp_no is not null and mp_no <> '' then mp_no \n"
                       "             else phone_no end as contact \n"
                       " from t_employee \n"
                       " where 1 = 1")
            .arg(birth, repDate) +
        scope.organisationClause() + u'\n' + filter +
        QStringLiteral(" order by rep_date, emp_no \n"));
    for (auto it = binds.cbegin(); it != binds.cend(); ++it)
        st.bind(it.key(), it.value());
    return st;
}

QString unreadableNote(Kind kind, const QStringList& unreadable)
{
    if (unreadable.isEmpty())
        return QString();
    const QString what =
        kind == Kind::Acquisition ? QStringLiteral("입사일") : QStringLiteral("퇴사일");
    return QStringLiteral("※ %1을 읽을 수 없어 빠진 사원: ").arg(what) +
           unreadable.join(QStringLiteral(", "));
}

} // namespace InsuranceReport
