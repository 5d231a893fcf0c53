// The ledgers' statements run through the data module on the fixture year: one table of
// expected rows for every backend.
#include "LedgerFixture.h"
#include "TestDb.h"
#include "ledgers/sql/LedgerSql.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <memory>

using namespace ledgers;

// Runs each LedgerSql statement through the module's data module and compares whole rows as text.
// Every backend must therefore give the same rows in the same order.
class TestLedgerSql : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void likeContains_data();
    void likeContains();

    void cashBook_data();
    void cashBook();
    void cashBookTotals_data();
    void cashBookTotals();
    void keyedLedgers_data();
    void keyedLedgers();
    void generalLedger_data();
    void generalLedger();

private:
    // Flattens each result row with rowText over the given fields. A failing statement logs the
    // error and the SQL and yields the single row "<failed>", so it cannot pass as the empty list
    // some rows expect.
    QStringList rows(const SqlStatement& st, const QStringList& fields);
    // Scope of the module's login, organisation 000001 and business 10.
    LoginScope scope() const { return LoginScope::of(m_mod->login); }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
};

void TestLedgerSql::initTestCase()
{
    // A skip here skips every slot of the case.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillLedgerFixture(*m_db));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
}

void TestLedgerSql::cleanupTestCase()
{
    // The module goes before the database it was built on.
    m_mod.reset();
    m_db.reset();
}

QStringList TestLedgerSql::rows(const SqlStatement& st, const QStringList& fields)
{
    bool ok = false;
    QSqlQuery q = m_mod->dm.runQuery(st, &ok);
    if (!ok) {
        qWarning("statement failed: %s\n%s", qPrintable(m_mod->dm.lastError()), qPrintable(st.sql));
        return {QStringLiteral("<failed>")};
    }
    QStringList out;
    // rowText writes *_mon fields as whole numbers and NULL amounts as empty cells.
    while (q.next())
        out << rowText(fields, [&q](const QString& f) { return q.value(f); });
    return out;
}

void TestLedgerSql::likeContains_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pattern");
    // LikeContains wraps the text in % and puts ! before %, _, ! and the opening [, so each of
    // them matches itself. Quotes are left as they are.
    QTest::newRow("plain") << "급여"
                           << "%급여%";
    QTest::newRow("percent") << "100%"
                             << "%100!%%";
    QTest::newRow("underscore") << "복사_용지"
                                << "%복사!_용지%";
    QTest::newRow("escape char") << "a!b"
                                 << "%a!!b%";
    // Only the opening bracket is escaped: "[x]" gives "%![x]%".
    QTest::newRow("bracket") << "[x]"
                             << "%![x]%";
    QTest::newRow("quote stays") << "'특별'"
                                 << "%'특별'%";
}

void TestLedgerSql::likeContains()
{
    QFETCH(QString, typed);
    QFETCH(QString, pattern);
    QCOMPARE(LikeContains(typed), pattern);
}

// ---------------------------------------------------------------- cash book

static const QStringList kCashFields = {"acc_date", "acc_no", "gpm_no",  "acc_name", "seq_no",
                                        "comp_nm",  "in_mon", "out_mon", "blnc_mon"};

void TestLedgerSql::cashBook_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("expected");

    // From 1 January nothing is carried forward. gpm_no is acc_no without its first four digits,
    // and comp_nm is empty both with no partner and with the unknown ZZZZZZ. The two lines of
    // 202503150001 share date, number and 순번 01, so both show −394,000, with the 1,000 class-20
    // line counting as 수입. 202501020001's lines, 순번 01 and 02, step to 650,000 then 630,000.
    QTest::newRow("from 1 January: no carried-forward row, ties share one balance")
        << "20250101"
        << "20251231"
        << ""
        << QStringList{"20250101|202501010001|01010001|수입|01||1000000|0|1000000",
                       "20250101|202501010002|01010002|지출|01|가나상사|0|300000|700000",
                       "20250102|202501020001|01020001|지출|01|다라마트|0|50000|650000",
                       "20250102|202501020001|01020001|지출|02|다라마트|0|20000|630000",
                       "20250203|202502030001|02030001|수입|01|가나상사|200000|0|830000",
                       "20250203|202502030002|02030002|지출|01|가나상사|0|1200000|-370000",
                       "20250310|202503100001|03100001|지출|01||0|30000|-400000",
                       "20250315|202503150001|03150001|수입|01||1000|0|-394000",
                       "20250315|202503150001|03150001|수입|01||5000|0|-394000"};
    // The carried-forward row is dated the day before the start, with a zero number and 순번 00. It
    // sums the fiscal year up to then: 1,000,000 in, 300,000 out, 700,000.
    QTest::newRow("from 2 January: carried-forward row of 1 January first")
        << "20250102"
        << "20250228"
        << ""
        << QStringList{"20250101|000000000000|00000000|이월|00||1000000|300000|700000",
                       "20250102|202501020001|01020001|지출|01|다라마트|0|50000|650000",
                       "20250102|202501020001|01020001|지출|02|다라마트|0|20000|630000",
                       "20250203|202502030001|02030001|수입|01|가나상사|200000|0|830000",
                       "20250203|202502030002|02030002|지출|01|가나상사|0|1200000|-370000"};
    // A start before the fiscal year has nothing to carry, so the row is all zeros and dated
    // 20241130. The 2024 line's 7,000 starts the balance at −7,000, followed by 993,000 and
    // 693,000.
    QTest::newRow("from before the fiscal year: carried-forward row of zeros")
        << "20241201"
        << "20250101"
        << ""
        << QStringList{"20241130|000000000000|00000000|이월|00||0|0|0",
                       "20241231|202412310001|12310001|지출|01|가나상사|0|7000|-7000",
                       "20250101|202501010001|01010001|수입|01||1000000|0|993000",
                       "20250101|202501010002|01010002|지출|01|가나상사|0|300000|693000"};
    // April has no lines, so the carried-forward row stands alone, dated 20250331 with the whole
    // first quarter.
    QTest::newRow("no lines in range: the carried-forward row alone")
        << "20250401"
        << "20250430"
        << "" << QStringList{"20250331|000000000000|00000000|이월|00||1206000|1600000|-394000"};
    // A summary filter drops the carried-forward row and starts the balance at 0.
    QTest::newRow("summary filter: no carried-forward row, balance from 0")
        << "20250102"
        << "20251231"
        << "급여"
        << QStringList{"20250203|202502030002|02030002|지출|01|가나상사|0|1200000|-1200000"};
    // The underscore is a literal, so only 복사_용지 matches, not any summary with some character in
    // that place.
    QTest::newRow("underscore matches itself")
        << "20250101"
        << "20251231"
        << "_" << QStringList{"20250102|202501020001|01020001|지출|02|다라마트|0|20000|-20000"};
    QTest::newRow("percent matches itself")
        << "20250101"
        << "20251231"
        << "%" << QStringList{"20250102|202501020001|01020001|지출|01|다라마트|0|50000|-50000"};
    QTest::newRow("quotes match themselves")
        << "20250101"
        << "20251231"
        << "'특별'"
        << QStringList{"20250203|202502030001|02030001|수입|01|가나상사|200000|0|200000"};
    // No match gives no rows at all, not even a carried-forward row.
    QTest::newRow("nothing matches") << "20250101"
                                     << "20251231"
                                     << "없는 적요" << QStringList{};
}

void TestLedgerSql::cashBook()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, summary);
    QFETCH(QStringList, expected);
    // The criteria are year, from, to and summary. The year sets the fiscal year that 누계 covers.
    const LedgerSql::CashBookCriteria c{QStringLiteral("2025"), from, to, summary};
    QCOMPARE(rows(LedgerSql::cashBook(scope(), m_mod->dm.dialect(), c), kCashFields), expected);
}

void TestLedgerSql::cashBookTotals_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("range");

    // These are the range's own sums, and the carried-forward amounts never enter them.
    QTest::newRow("whole year") << "20250101"
                                << "20251231"
                                << ""
                                << "1206000|1600000|-394000";
    QTest::newRow("without the carried-forward amounts") << "20250102"
                                                         << "20250228"
                                                         << ""
                                                         << "200000|1270000|-1070000";
    // 20241201–20250101 gives 1,000,000 in and 7,000 + 300,000 = 307,000 out across both years, so
    // 693,000.
    QTest::newRow("across the year's start") << "20241201"
                                             << "20250101"
                                             << ""
                                             << "1000000|307000|693000";
    QTest::newRow("filtered") << "20250102"
                              << "20251231"
                              << "급여"
                              << "0|1200000|-1200000";
    QTest::newRow("filter literal") << "20250101"
                                    << "20251231"
                                    << "_"
                                    << "0|20000|-20000";
    // With no line to sum, the three sums are NULL, which rowText writes as empty cells, hence
    // "||".
    QTest::newRow("no lines: empty sums") << "20250401"
                                          << "20250430"
                                          << ""
                                          << "||";
}

void TestLedgerSql::cashBookTotals()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, summary);
    QFETCH(QString, range);
    const QStringList fields = {"in_mon", "out_mon", "blnc_mon"};
    const LedgerSql::CashBookCriteria c{QStringLiteral("2025"), from, to, summary};
    // The range sums come back as one row.
    QCOMPARE(rows(LedgerSql::cashBookRangeTotals(scope(), c), fields), QStringList{range});
    // 누계 is the whole fiscal year whatever the range and filter.
    QCOMPARE(rows(LedgerSql::cashBookYearTotals(scope(), c.year), fields),
             QStringList{"1206000|1600000|-394000"});
}

// ---------------------------------------------------------------- keyed ledgers

void TestLedgerSql::keyedLedgers_data()
{
    QTest::addColumn<bool>("partner");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    // Balances run from 0 over the key's lines. The ZZZZZZ line is in, since the key is the
    // account.
    QTest::newRow("item: running balance from 0")
        << false << "E02"
        << "20250101"
        << "20251231"
        << QStringList{"20250102|202501020001|01|운영비|사무용품|사무용품 100%|0|50000|-50000",
                       "20250102|202501020001|02|운영비|사무용품|복사_용지|0|20000|-70000",
                       "20250310|202503100001|01|운영비|사무용품|사무용품 추가|0|30000|-100000"};
    // The E01 line of 2024-12-31 falls before the range.
    QTest::newRow("item: range limits")
        << false << "E01"
        << "20250101"
        << "20250131"
        << QStringList{"20250101|202501010002|01|인건비|급여|1월 급여|0|300000|-300000"};
    // R01's 1,000 line of class 20 under a class-10 header stays out, as do the 2026 line and the
    // other business's R01 line. 1,000,000 + 200,000 + 5,000 = 1,205,000.
    QTest::newRow("revenue item: empty 목, lines of another class left out")
        << false << "R01"
        << "20250101"
        << "20251231"
        << QStringList{"20250101|202501010001|01||보조금|1월 보조금|1000000|0|1000000",
                       "20250203|202502030001|01||보조금|후원금 '특별'|200000|0|1200000",
                       "20250315|202503150001|01||보조금|이자수입|5000|0|1205000"};
    QTest::newRow("item without lines in range") << false << "E02"
                                                 << "20250401"
                                                 << "20251231" << QStringList{};
    // For partner 000001, 300,000 out, 200,000 in and 1,200,000 out give −300,000, −100,000 and
    // −1,300,000. Lines of business 20 and organisation 000002 with this partner stay out.
    QTest::newRow("partner: both classes, empty 목 on revenue")
        << true << "000001"
        << "20250101"
        << "20251231"
        << QStringList{"20250101|202501010002|01|인건비|급여|1월 급여|0|300000|-300000",
                       "20250203|202502030001|01||보조금|후원금 '특별'|200000|0|-100000",
                       "20250203|202502030002|01|인건비|급여|2월 급여|0|1200000|-1300000"};
    // from and to are both inclusive, so one day's range keeps that day's lines.
    QTest::newRow("partner: one day")
        << true << "000002"
        << "20250102"
        << "20250102"
        << QStringList{"20250102|202501020001|01|운영비|사무용품|사무용품 100%|0|50000|-50000",
                       "20250102|202501020001|02|운영비|사무용품|복사_용지|0|20000|-70000"};
}

void TestLedgerSql::keyedLedgers()
{
    QFETCH(bool, partner);
    QFETCH(QString, key);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    const QStringList fields = {"in_date", "acc_no", "seq_no",  "budg_nm", "acc_nm",
                                "summary", "in_mon", "out_mon", "blnc_mon"};
    const SqlDialect& d = m_mod->dm.dialect();
    // Both statements share one field list.
    const SqlStatement st = partner ? LedgerSql::partnerLedger(scope(), d, key, from, to)
                                    : LedgerSql::accountLedger(scope(), d, key, from, to);
    QCOMPARE(rows(st, fields), expected);
}

// ---------------------------------------------------------------- general ledger

void TestLedgerSql::generalLedger_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("expected");

    // Line rows have ord_no 11 and 잔액 0, 소계 has 12, and 합계 has 13 with gov_cd 999999, after every
    // group. Each 소계 is 지출 − 수입, so revenue's 1,205,000 gives −1,205,000. 합계 is 1,600,000 −
    // 1,205,000 = 395,000. Revenue rows show an empty gov_cd and 목, and the 1,000 class-20 line
    // under a class-10 header is in no group.
    QTest::newRow("groups, 소계 with the opposite sign, 합계 last")
        << "20250101"
        << "20251231"
        << QStringList{"|11|20250101|202501010001|01||보조금|1000000|0|0",
                       "|11|20250203|202502030001|01||보조금|200000|0|0",
                       "|11|20250315|202503150001|01||보조금|5000|0|0",
                       "|12|소계|||||1205000|0|-1205000",
                       "210-01|11|20250101|202501010002|01|인건비|급여|0|300000|0",
                       "210-01|11|20250203|202502030002|01|인건비|급여|0|1200000|0",
                       "210-01|12|소계|||||0|1500000|1500000",
                       "220-01|11|20250102|202501020001|01|운영비|사무용품|0|50000|0",
                       "220-01|11|20250102|202501020001|02|운영비|사무용품|0|20000|0",
                       "220-01|11|20250310|202503100001|01|운영비|사무용품|0|30000|0",
                       "220-01|12|소계|||||0|100000|100000",
                       "999999|13|합계|||||1205000|1600000|395000"};
    QTest::newRow("two groups")
        << "20250102"
        << "20250203"
        << QStringList{"|11|20250203|202502030001|01||보조금|200000|0|0",
                       "|12|소계|||||200000|0|-200000",
                       "210-01|11|20250203|202502030002|01|인건비|급여|0|1200000|0",
                       "210-01|12|소계|||||0|1200000|1200000",
                       "220-01|11|20250102|202501020001|01|운영비|사무용품|0|50000|0",
                       "220-01|11|20250102|202501020001|02|운영비|사무용품|0|20000|0",
                       "220-01|12|소계|||||0|70000|70000",
                       "999999|13|합계|||||200000|1270000|1070000"};
    // With no line, the 합계 row remains, its amounts NULL.
    QTest::newRow("empty range: one 합계 row without amounts")
        << "20250501"
        << "20250502" << QStringList{"999999|13|합계|||||||"};
}

void TestLedgerSql::generalLedger()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, expected);
    const QStringList fields = {"gov_cd",  "ord_no", "in_date", "acc_no",  "seq_no",
                                "budg_nm", "acc_nm", "in_mon",  "out_mon", "blnc_mon"};
    QCOMPARE(rows(LedgerSql::generalLedger(scope(), m_mod->dm.dialect(), from, to), fields),
             expected);
}

// No widgets run here, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestLedgerSql)
#include "tst_ledgersql.moc"
