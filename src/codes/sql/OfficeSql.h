// Statements of the organisation settings screen and of the fiscal-year/business switch.
#pragma once

#include "data/LoginScope.h"
#include "data/SqlStatement.h"

namespace officesql {

struct Office
{
    QString busiNo;
    QString name;
    QString ceo;
    QString phone;
    QString fax;
    QString zip;
    QString addr1;
    QString types;
    QString items;
    QString email;
    QString year;
    QString userId;
    QString approvalLine;
    QString busi;
    QString remarks;
};

SqlStatement read(const LoginScope& scope);
SqlStatement update(const LoginScope& scope, const Office& o);
// The organisation's fiscal year and current business.
SqlStatement switchYear(const LoginScope& scope, const QString& year, const QString& busi);

} // namespace officesql
