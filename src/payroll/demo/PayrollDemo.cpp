/*
 * Builds a small payroll database for the demo and the tests. createTables issues the schema and
 * the getDecoName function one statement at a time, and addCompany then fills those tables for one
 * company inside a single transaction. Every statement goes through run, which executes plain text
 * when there are no binds and otherwise a prepared statement with positional binds. On failure,
 * run leaves the driver error and the SQL text in the caller's error string. createTables must
 * succeed before addCompany, whose inserts need every table it creates.
 */
#include "payroll/demo/PayrollDemo.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace PayrollDemo {

namespace {

// Returns false when prepare or exec fails; with a non-null error, the driver's message is
// followed by the statement itself so the caller can tell which one failed.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& binds, QString* error)
{
    QSqlQuery q(db);
    bool ok = false;
    if (binds.isEmpty()) {
        // DDL and routines go as plain text: not every statement may be prepared.
        ok = q.exec(sql);
    } else if (q.prepare(sql)) {
        for (const QVariant& v : binds)
            q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok && error)
        *error = q.lastError().text() + QStringLiteral("\n") + sql;
    return ok;
}

QString monthText(int month)
{
    // Two digits, zero padded, as the char(2) smmonth columns hold them: 3 gives "03", 11 gives
    // "11".
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

QString encode(const QString& text)
{
    // Base64 output is plain ASCII, so reading it as Latin-1 loses nothing; from_base64 in
    // getDecoName turns it back into the UTF-8 bytes.
    return QString::fromLatin1(text.toUtf8().toBase64());
}

bool createTables(QSqlDatabase& db, QString* error)
{
    static const char* const ddl[] = {
        "create table company (compno varchar(10) not null primary key, compnm varchar(100))",
        "create table supporter (suppid int not null, compno varchar(10) not null, "
        "suppnm varchar(255), perno varchar(255), primary key (suppid, compno))",
        "create table payclose (smyear char(4) not null, smmonth char(2) not null, "
        "compno varchar(10) not null, closeyn char(1), primary key (smyear, smmonth, compno))",
        "create table paymentmst (smyear char(4) not null, smmonth char(2) not null, "
        "suppid int not null, compno varchar(10) not null, paytotmon decimal(15,0), "
        "dedtotmon decimal(15,0), homemon decimal(15,0), "
        "primary key (smyear, smmonth, suppid, compno))",
        "create table paymentslv (acccd varchar(4) not null, smyear char(4) not null, "
        "smmonth char(2) not null, suppid int not null, compno varchar(10) not null, "
        "origmon decimal(15,0), paymon decimal(15,0), tmpvalue decimal(15,0), "
        "primary key (acccd, smyear, smmonth, suppid, compno))",
        "create function getDecoName(coded varchar(255)) returns varchar(255) "
        "charset utf8mb4 deterministic "
        "return convert(from_base64(coded) using utf8mb4)",
    };
    // Stops at the first failing statement; anything created before it stays, nothing is undone
    // here.
    for (const char* sql : ddl)
        if (!run(db, QString::fromUtf8(sql), {}, error))
            return false;
    return true;
}

bool addCompany(QSqlDatabase& db, const Company& company, int year, const QDate& today,
                QString* error)
{
    static const char* const names[] = {"김민준", "이서연", "박도윤", "최지우", "정하준", "강서윤",
                                        "조예준", "윤지민", "장시우", "임수아", "한주원", "오하은",
                                        "서지호", "신채원", "권은우", "황다은"};
    // The closed month is the one before today's, except in January, where it is February, both of
    // `year`: today in March gives 02 closed and 03 open, in January 02 closed and 01 open.
    const int closedMonth = today.month() == 1 ? 2 : today.month() - 1;
    const QString y = QString::number(year);
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    // Every failure after the transaction has started leaves through here so no partial company
    // remains; run has already filled error.
    auto fail = [&db] {
        db.rollback();
        return false;
    };
    if (!run(db, QStringLiteral("insert into company (compno, compnm) values (?, ?)"),
             {company.compno, company.compnm}, error) ||
        !run(db,
             QStringLiteral("insert into payclose (smyear, smmonth, compno, closeyn) "
                            "values (?, ?, ?, 'Y'), (?, ?, ?, 'N')"),
             {y, monthText(closedMonth), company.compno, y, monthText(today.month()),
              company.compno},
             error))
        return fail();
    // Clamped to 1..16, the number of names: 12 gives 12, 0 gives 1, 20 gives 16.
    const int count = qBound(1, company.employees, int(std::size(names)));
    for (int i = 0; i < count; ++i) {
        // Ids run from 101 upward, so each is unique within the company, as supporter's key needs.
        const int suppid = 101 + i;
        // Month stays in 1..12 and day at 28 or below, so every date is valid: i = 5 gives
        // 1985-06-08.
        const QDate born(1970 + (i * 3) % 30, 1 + i % 12, 1 + (i * 7) % 28);
        if (!run(db,
                 QStringLiteral("insert into supporter (suppid, compno, suppnm, perno) "
                                "values (?, ?, ?, ?)"),
                 {suppid, company.compno, encode(QString::fromUtf8(names[i])),
                  encode(born.toString(QStringLiteral("yyyy-MM-dd")))},
                 error))
            return fail();
        for (int month : {closedMonth, today.month()}) {
            // Amounts depend only on the employee, so both months get the same figures. For i = 2:
            // base 2200000, allowance 120000, meal 200000, gross 2520000, deductions 252000 (a
            // tenth, rounded down by integer division), net 2268000.
            const qint64 base = 2100000 + 50000 * i;
            const qint64 allowance = 100000 + 10000 * (i % 5);
            const qint64 meal = 200000;
            const qint64 gross = base + allowance + meal;
            const qint64 deductions = gross / 10;
            const QString m = monthText(month);
            // 01 기본급, 05 법정제수당, 07 식대
            for (const auto& [acccd, amount] :
                 {std::pair{"01", base}, std::pair{"05", allowance}, std::pair{"07", meal}}) {
                // origmon, paymon and tmpvalue all start at the same amount.
                if (!run(db,
                         QStringLiteral("insert into paymentslv (acccd, smyear, smmonth, suppid, "
                                        "compno, origmon, paymon, tmpvalue) "
                                        "values (?, ?, ?, ?, ?, ?, ?, ?)"),
                         {QString::fromLatin1(acccd), y, m, suppid, company.compno, amount, amount,
                          amount},
                         error))
                    return fail();
            }
            // paytotmon equals the sum of the three lines just inserted, the same figure
            // AllowanceSql::grossPay computes from paymentslv.
            if (!run(db,
                     QStringLiteral("insert into paymentmst (smyear, smmonth, suppid, compno, "
                                    "paytotmon, dedtotmon, homemon) values (?, ?, ?, ?, ?, ?, ?)"),
                     {y, m, suppid, company.compno, gross, deductions, gross - deductions}, error))
                return fail();
        }
    }
    // A failed commit still goes through fail, so rollback is called and false returned.
    if (!db.commit()) {
        if (error)
            *error = db.lastError().text();
        return fail();
    }
    return true;
}

} // namespace PayrollDemo
