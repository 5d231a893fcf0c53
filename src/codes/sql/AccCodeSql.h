// Statements of the account-code screen (세목 under an expenditure 목) and of its overview.
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace accsql {

struct Account
{
    QString clss;
    QString chld; // the 목's chld_cd
    QString gov;  // the 목's government code followed by the account code
    QString name;
    QVariant sort;
    QString use;
    QString remarks;
    QString regDate;
};

SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& clss,
                  const QString& chld);
// Four digits within the business and class.
NumberSpec codeSpec(const LoginScope& scope, const QString& clss);
SqlStatement nextSort(const LoginScope& scope, const QString& clss, const QString& chld);
// acc_cd is the allocated code.
SqlStatement insert(const LoginScope& scope, const QString& accCd, const Account& a);
SqlStatement update(const LoginScope& scope, const QString& id, const Account& a);
SqlStatement count(const LoginScope& scope, const QString& id);
SqlStatement remove(const LoginScope& scope, const QString& id);
// Every 목 of the class with its account codes.
SqlStatement overview(const LoginScope& scope, const SqlDialect& dialect, const QString& clss);

} // namespace accsql
