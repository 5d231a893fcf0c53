// Who is signed in, and which organisation, fiscal year and business the screens show.
#pragma once

#include <QString>

struct LoginContext
{
    QString gComp_no; // organisation key; empty before sign-in
    QString gComp_nm;
    QString gEmp_id;
    QString gEmp_nm;
    QString gAcc_year;
    QString gAdmin_cd; // "10" administrator, "20" operator, other view only
    QString gBusi_cd;
    QString gZr_comp_cd; // payroll company code
    QString gZr_conn_cd;

    bool signedIn() const { return !gComp_no.isEmpty(); }
    bool isAdmin() const { return gAdmin_cd == QLatin1String("10"); }
    void clear() { *this = LoginContext(); }
};

// The process-wide instance.
LoginContext& gLogin();
