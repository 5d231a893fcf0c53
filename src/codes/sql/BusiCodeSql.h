// Statements of the business-names screen.
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

namespace busisql {

struct Business
{
    QString code;
    QString name;
    QVariant sort;
    QString remarks;
    QString use;
    QString regDate;
};

SqlStatement list(const LoginScope& scope);
// Plain digits of up to three characters, "10" first: after "99" comes "100", after
// "100" comes "101".
NumberSpec codeSpec(const LoginScope& scope);
SqlStatement nextSort(const LoginScope& scope);
SqlStatement insert(const LoginScope& scope, const Business& b);
SqlStatement update(const LoginScope& scope, const Business& b);
SqlStatement count(const LoginScope& scope, const QString& code);
SqlStatement remove(const LoginScope& scope, const QString& code);

} // namespace busisql
