// A stand-in for the companion payroll system's database, for the demo and the tests: the
// tables the allowance adjustment reads and writes, the system's getDecoName function and
// a small company. The real payroll system keeps its own; the program never creates them.
#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace PayrollDemo {

// The tables and getDecoName in an empty MariaDB database.
bool createTables(QSqlDatabase& db, QString* error);
// Names and birth dates are stored coded; getDecoName gives the text back.
QString encode(const QString& text);

struct Company
{
    QString compno = QStringLiteral("Z001");
    QString compnm = QStringLiteral("행복나눔종합사회복지관(급여)");
    int employees = 12;
};

// The company with its employees and two pay months of `year`: the month of `today` open
// and the month before it closed (the month after it when today is in January).
bool addCompany(QSqlDatabase& db, const Company& company, int year, const QDate& today,
                QString* error);

} // namespace PayrollDemo
