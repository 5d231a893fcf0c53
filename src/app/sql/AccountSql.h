// Statements of sign-in and password change: the account, its failed attempts, its password.
#pragma once

#include "data/SqlStatement.h"

#include <QDateTime>

namespace AccountSql {

SqlStatement recordAttempt(const QString& org, const QString& id, bool success,
                           const QDateTime& when);
// Failed attempts since the last success (a success marks them all).
SqlStatement failedAttempts(const QString& id);
SqlStatement markAttemptsSucceeded(const QString& id);
// The account with its organisation: gb_comp_no, comp_nm, acc_year, busi_cd (the
// organisation's), emp_nm, emp_id, emp_pw, busi_cd (the account's), admin_cd, admin_nm,
// busi_nm, zr_comp_cd, zr_conn_cd — read by position.
SqlStatement signInAccount(const QString& id);
SqlStatement storedPassword(const QString& id);
SqlStatement storePassword(const QString& hash, const QString& id);
SqlStatement storePassword(const QString& hash, const QString& id, const QString& org);

} // namespace AccountSql
