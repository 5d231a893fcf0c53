/*
 * Builds an in-memory SQLite table of repeatable pseudo-random ledger rows, together with the grid
 * columns and select statement the export benchmarks pair with it. makeLines must fill a
 * connection before linesSql is run on it. lineColumns lists t1…t6 as text and a1…a6 as amounts,
 * in the same order as the select list, so query column i matches grid column i. With a fixed
 * seed, equal row counts give identical rows.
 */
#include "BenchData.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace bench {

QSqlDatabase makeLines(const QString& connection, int rows)
{
    // A second call with the same name returns the existing connection and adds no rows, so `rows`
    // only counts on the first call. An ":memory:" database lasts only while its connection stays
    // open.
    if (QSqlDatabase::contains(connection))
        return QSqlDatabase::database(connection);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(QStringLiteral(":memory:"));
    db.open();
    QSqlQuery q(db);
    // id is the primary key, and linesSql orders by it; t1…t6 hold text and a1…a6 hold numbers.
    q.exec(QStringLiteral("create table lines (id integer primary key, t1 text, t2 text, "
                          "t3 text, t4 text, t5 text, t6 text, a1 numeric, a2 numeric, "
                          "a3 numeric, a4 numeric, a5 numeric, a6 numeric)"));
    const QStringList words{QStringLiteral("사무용품"), QStringLiteral("구입"),
                            QStringLiteral("급식비"),   QStringLiteral("프로그램"),
                            QStringLiteral("운영"),     QStringLiteral("후원금"),
                            QStringLiteral("수입"),     QStringLiteral("전기요금"),
                            QStringLiteral("Paper"),    QStringLiteral("A4")};
    // The seed is fixed, so every run with the same row count writes the same rows.
    QRandomGenerator rng(20250301);
    // All inserts go in one transaction; without it SQLite would commit each row on its own.
    db.transaction();
    q.prepare(QStringLiteral("insert into lines values (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int r = 0; r < rows; ++r) {
        QString summary;
        // bounded(4) yields 0…3, so a summary has 2 to 5 words joined by single spaces, with no
        // leading space.
        for (int w = 0, n = 2 + int(rng.bounded(4)); w < n; ++w)
            summary += (w ? QStringLiteral(" ") : QString()) + words.at(int(rng.bounded(10)));
        // bounded(365) gives 0…364 days after 1 January, so every date falls within that year.
        const QDate day = QDate(2025, 1, 1).addDays(rng.bounded(365));
        q.addBindValue(r + 1);
        // t1 is the date followed by r % 10000 padded to four digits; row 12 on 20250307 gives
        // "202503070012". Above 10000 rows the suffix repeats.
        q.addBindValue(day.toString(QStringLiteral("yyyyMMdd")) +
                       QStringLiteral("%1").arg(r % 10000, 4, 10, QLatin1Char('0')));
        // t2 is a zero-padded six-digit code, so 4217 is stored as the text "004217" and keeps its
        // leading zeros.
        q.addBindValue(QStringLiteral("%1").arg(rng.bounded(1000000), 6, 10, QLatin1Char('0')));
        q.addBindValue(summary);
        q.addBindValue(day.toString(QStringLiteral("yyyyMMdd")));
        q.addBindValue(QStringLiteral("거래처 %1").arg(rng.bounded(500)));
        // t6 cycles "00" to "99" with the row index.
        q.addBindValue(QStringLiteral("%1").arg(r % 100, 2, 10, QLatin1Char('0')));
        // Six whole amounts below 100,000,000. The last one (a6) is negated, so each row holds
        // exactly one negative amount.
        for (int a = 0; a < 6; ++a)
            q.addBindValue(qint64(rng.bounded(100000000)) * (a == 5 ? -1 : 1));
        q.exec();
    }
    db.commit();
    return db;
}

// Field names are in the same order as linesSql's select list; the Korean strings are the headers.
GridColumns lineColumns()
{
    return {GridColumn::text(QStringLiteral("t1"), QStringLiteral("문서번호"), 90),
            GridColumn::text(QStringLiteral("t2"), QStringLiteral("계정코드"), 60),
            GridColumn::text(QStringLiteral("t3"), QStringLiteral("적요"), 200),
            GridColumn::text(QStringLiteral("t4"), QStringLiteral("일자"), 70),
            GridColumn::text(QStringLiteral("t5"), QStringLiteral("거래처"), 90),
            GridColumn::text(QStringLiteral("t6"), QStringLiteral("순번"), 40),
            GridColumn::amount(QStringLiteral("a1"), QStringLiteral("예산액"), 90),
            GridColumn::amount(QStringLiteral("a2"), QStringLiteral("수입액"), 90),
            GridColumn::amount(QStringLiteral("a3"), QStringLiteral("지출액"), 90),
            GridColumn::amount(QStringLiteral("a4"), QStringLiteral("결산액"), 90),
            GridColumn::amount(QStringLiteral("a5"), QStringLiteral("잔액"), 90),
            GridColumn::amount(QStringLiteral("a6"), QStringLiteral("차감액"), 90)};
}

// id is left out of the select but still orders it, so rows come back in insertion order.
QString linesSql()
{
    return QStringLiteral("select t1, t2, t3, t4, t5, t6, a1, a2, a3, a4, a5, a6 "
                          "from lines order by id");
}

} // namespace bench
