// The organisation, business and fiscal year a statement is limited to, and the one place
// that writes that condition into SQL.
#pragma once

#include "data/LoginContext.h"
#include "data/SqlStatement.h"

struct LoginScope
{
    QString comp; // organisation (gb_comp_no)
    QString busi; // business (busi_cd)
    QString year; // fiscal year (acc_year)

    static LoginScope of(const LoginContext& login)
    {
        return {login.gComp_no, login.gBusi_cd, login.gAcc_year};
    }

    // " and A.gb_comp_no = :comp and A.busi_cd = :busi" (alias optional); the binds are
    // added by bind().
    QString clause(const QString& alias = QString(), bool withBusiness = true) const
    {
        const QString p = alias.isEmpty() ? QString() : alias + u'.';
        QString c = QStringLiteral(" and ") + p + QStringLiteral("gb_comp_no = :comp");
        if (withBusiness)
            c += QStringLiteral(" and ") + p + QStringLiteral("busi_cd = :busi");
        return c;
    }
    void bind(SqlStatement& st) const
    {
        st.named.insert(QStringLiteral(":comp"), comp);
        st.named.insert(QStringLiteral(":busi"), busi);
    }
    // A statement of this scope: the text with the scope's values bound.
    SqlStatement statement(const QString& sql) const
    {
        SqlStatement st(sql);
        bind(st);
        return st;
    }
    // Rows that belong to the organisation, not to one business (partners, employees).
    QString organisationClause(const QString& alias = QString()) const
    {
        return clause(alias, false);
    }
};
