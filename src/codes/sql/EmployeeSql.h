// Statements of the employee (user account) screen.
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

namespace employeesql {

struct Employee
{
    QString name;
    QString perNo; // digits only
    QString phone;
    QString mobile;
    QString zip;
    QString addr1;
    QString addr2;
    QString email;
    QString id;
    QString passwordHash; // empty on an update: the stored password stays
    QString role;
    QString busi;
    QString use;
    QString entDate;
    QString retDate;
    QString remarks;
};

SqlStatement list(const LoginScope& scope);
// The day's date (yyyyMMdd) and two digits: one past the greatest number with that date in
// front, whenever its holder entered.
NumberSpec empNoSpec(const LoginScope& scope, const QString& dayDigits);
// The organisation's running number, five digits.
NumberSpec seqSpec(const LoginScope& scope);
// Sign-in finds an account by its ID alone: IDs are unique over every organisation.
SqlStatement idCount(const QString& id);
SqlStatement insert(const LoginScope& scope, const QString& seq, const QString& empNo,
                    const Employee& e);
SqlStatement update(const LoginScope& scope, const QString& empNo, const Employee& e);
SqlStatement count(const LoginScope& scope, const QString& empNo);
SqlStatement remove(const LoginScope& scope, const QString& id);

} // namespace employeesql
