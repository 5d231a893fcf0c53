// The four-insurance report of a month: the organisation's employees who joined (자격취득)
// or left (자격상실) in that month, read from their entry or leaving date. Those dates are
// free text as typed on the employee screen, so they are read here, in one place, and an
// employee whose date cannot be read is named rather than dropped.
#pragma once

#include "data/LoginScope.h"
#include "data/SqlStatement.h"

#include <QDate>
#include <QList>
#include <QStringList>

class SqlDialect;

namespace InsuranceReport {

enum class Kind
{
    Acquisition, // entry date (ent_date): 자격취득
    Loss         // leaving date (ret_date): 자격상실
};

// The column that holds the kind's date, and how the screens and reports name it.
QString dateColumn(Kind kind);
QString dateTitle(Kind kind);   // "취득일" / "상실일"
QString reportTitle(Kind kind); // "4대보험 자격취득 신고" / "4대보험 자격상실 신고"

// "yyyy-MM-dd", "yyyyMMdd", "yyyy.MM.dd" or "yyyy/MM/dd", blanks around ignored; an invalid
// date for anything else.
QDate readDate(const QString& typed);

// Every employee of the organisation whose date of the kind is filled in: emp_no, emp_nm,
// the_date (as typed).
SqlStatement candidates(const LoginScope& scope, Kind kind);

struct Candidate
{
    QString empNo;
    QString name;
    QString date; // as typed
};

struct Selection
{
    QStringList empNos;     // in the month, in number order
    QStringList unreadable; // "성명(사원번호) 날짜" of every date that cannot be read
};

// The employees whose date falls in the given month, and those whose date cannot be read.
// Empty dates are not candidates at all (most employees have not left).
Selection choose(const QList<Candidate>& candidates, int year, int month);

// The listing of the chosen employees, by date and number: emp_no, emp_nm, birth (the
// resident number's first six digits, the rest masked), rep_date ("yyyy-MM-dd"), contact
// (mobile, else phone). Nobody chosen gives a statement without rows.
SqlStatement listing(const LoginScope& scope, const SqlDialect& dialect, Kind kind,
                     const QStringList& empNos);

// The note under the grid for the unreadable dates; empty when there are none.
QString unreadableNote(Kind kind, const QStringList& unreadable);

} // namespace InsuranceReport
