// A payroll database of the test's own on the MariaDB server the test script started: the
// demo payroll tables and getDecoName, filled row by row by each test. Dropped at the end.
#pragma once

#include "data/TFDM.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class PayrollFixture
{
public:
    PayrollFixture();
    ~PayrollFixture();
    PayrollFixture(const PayrollFixture&) = delete;
    PayrollFixture& operator=(const PayrollFixture&) = delete;

    // Why there is no server to test against (NURISEM_MARIADB_PORT unset); empty when there is.
    static QString skipReason();
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    // What the program's payroll settings must say to reach this database.
    PayrollSettings settings() const { return m_settings; }

    bool exec(const QString& sql, const QVariantList& binds = {}) const;
    QString scalar(const QString& sql, const QVariantList& binds = {}) const;

    // ---- rows
    bool company(const QString& compno, const QString& name) const;
    bool closing(const QString& year, const QString& month, const QString& compno,
                 const QString& closeYn) const;
    bool employee(int suppid, const QString& compno, const QString& name,
                  const QString& birth) const;
    // A pay record with its lines (acccd → amount); `allowance` is line 05, left out when
    // negative. Gross is the sum of the lines, net gross minus deductions.
    bool payRecord(const QString& year, const QString& month, int suppid, const QString& compno,
                   qint64 base, qint64 allowance, qint64 deductions, qint64 input = -1) const;

    // Ends the session that has a transaction open (the import's), as a lost network or a
    // server restart would; false when there was none.
    bool killWritingSession() const;

    // Settings of an account of this database only, for the program; dropped at the end.
    // Through it the program can be shown a server that goes away and comes back while the
    // fixture keeps its own session.
    PayrollSettings programAccount();
    // The server gone as the program sees it: its sessions ended and no new one let in.
    bool serverGone() const;
    bool serverBack() const;

private:
    QSqlDatabase db() const;

    bool m_ok = false;
    QString m_error;
    QString m_connName;
    PayrollSettings m_settings;
    QString m_programUser;
};
