// Statements of the trading-partner screen and of the partner picker.
#pragma once

#include "data/LoginScope.h"
#include "data/NumberAllocator.h"
#include "data/SqlStatement.h"

class SqlDialect;

namespace companysql {

struct Partner
{
    QString name;
    QString ceo;
    QString busiNo; // digits only
    QString manager;
    QString phone;
    QString mobile;
    QString fax;
    QString types;
    QString items;
    QString email;
    QString zip;
    QString addr1;
    QString addr2;
    QString remarks;
    QString regDate;
};

// orderField is one of the list's own column names.
SqlStatement list(const LoginScope& scope, const SqlDialect& dialect, const QString& orderField,
                  bool descending);
// Six digits over the whole table: partner codes are unique across organisations.
NumberSpec codeSpec();
SqlStatement insert(const LoginScope& scope, const QString& code, const Partner& p);
SqlStatement update(const LoginScope& scope, const QString& code, const Partner& p);
SqlStatement count(const LoginScope& scope, const QString& code);
SqlStatement remove(const LoginScope& scope, const QString& code);
// Partners whose name or representative contains the text.
SqlStatement search(const LoginScope& scope, const QString& text);

} // namespace companysql
