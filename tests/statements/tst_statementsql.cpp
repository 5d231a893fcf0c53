// The year statements and the insurance listing run through the data module on the fixture
// years: one table of expected rows for every backend.
#include "StatementFixture.h"
#include "TestDb.h"
#include "statements/sql/InsuranceReport.h"
#include "statements/sql/StatementSql.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace statements;
using InsuranceReport::Kind;

// Runs the statement SQL and the insurance helpers directly on the shared fixture, without
// screens. Each expected row is its fields joined by '|', with an empty or null value showing as
// nothing.
class TestStatementSql : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void comparisonText_data();
    void comparisonText();
    void sumLabels_data();
    void sumLabels();

    void revenue_data();
    void revenue();
    void expenditure_data();
    void expenditure();
    void settlement_data();
    void settlement();
    void comparisonSqlMatchesText_data();
    void comparisonSqlMatchesText();

    void readDate_data();
    void readDate();
    void insurance_data();
    void insurance();

private:
    // Runs a statement through the data module and renders each result row over the given fields.
    QStringList rows(const SqlStatement& st, const QStringList& fields);
    // The scope built from the module's login, handed to every statement builder.
    LoginScope scope() const { return LoginScope::of(m_mod->login); }

    // Created and filled once in initTestCase, so every statement reads the same rows.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
};

void TestStatementSql::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillStatementFixture(*m_db));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
}

void TestStatementSql::cleanupTestCase()
{
    // The module is released before the database it was built on.
    m_mod.reset();
    m_db.reset();
}

QStringList TestStatementSql::rows(const SqlStatement& st, const QStringList& fields)
{
    bool ok = false;
    // ok reports whether the statement ran on the current backend.
    QSqlQuery q = m_mod->dm.runQuery(st, &ok);
    if (!ok) {
        qWarning("statement failed: %s\n%s", qPrintable(m_mod->dm.lastError()), qPrintable(st.sql));
        // A failure gives a single "<failed>" row rather than an empty list, so it can never pass
        // for an expected empty result such as the 2024 expenditure.
        return {QStringLiteral("<failed>")};
    }
    QStringList out;
    // Rows come in the order the statement sorts them, and the tests compare that order.
    while (q.next())
        out << rowText(fields, [&q](const QString& f) { return q.value(f); });
    return out;
}

// ---------------------------------------------------------------- comparison

void TestStatementSql::comparisonText_data()
{
    // settled is compared with budget. An amount over budget gets ▲ and separators; a shortfall is
    // shown unsigned.
    QTest::addColumn<qint64>("settled");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("text");
    QTest::newRow("over by 1,000") << qint64(2000) << qint64(1000) << false << "▲1,000";
    QTest::newRow("short by 1,000") << qint64(1000) << qint64(2000) << false << "1,000";
    QTest::newRow("equal") << qint64(500) << qint64(500) << false << "0";
    // plain drops the separators only from a shortfall: 0 against 1234567 gives 1234567, while
    // 1234567 against 0 still gives ▲1,234,567.
    QTest::newRow("short, plain") << qint64(0) << qint64(1234567) << true << "1234567";
    QTest::newRow("over, plain keeps separators")
        << qint64(1234567) << qint64(0) << true << "▲1,234,567";
}

void TestStatementSql::comparisonText()
{
    QFETCH(qint64, settled);
    QFETCH(qint64, budget);
    QFETCH(bool, plain);
    QFETCH(QString, text);
    QCOMPARE(StatementSql::comparisonText(settled, budget, plain), text);
}

void TestStatementSql::sumLabels_data()
{
    // Only the exact texts 세입합계 and 세출합계 count as sum labels; 합계, a trailing blank or an empty
    // string do not.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sum");
    QTest::newRow("세입합계") << "세입합계" << true;
    QTest::newRow("세출합계") << "세출합계" << true;
    QTest::newRow("합계") << "합계" << false;
    QTest::newRow("with a blank") << "세입합계 " << false;
    QTest::newRow("empty") << "" << false;
}

void TestStatementSql::sumLabels()
{
    QFETCH(QString, text);
    QFETCH(bool, sum);
    QCOMPARE(StatementSql::isSumLabel(text), sum);
}

// The SQL comparison gives what the C++ one gives, on every backend, for amounts of every
// size (group separators, no decimals) and for missing amounts.
void TestStatementSql::comparisonSqlMatchesText_data()
{
    QTest::addColumn<QVariant>("settled");
    QTest::addColumn<QVariant>("budget");
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("text");
    // Includes amounts up to twelve digits and a 1 against 100,000,000,000 shortfall. Each row
    // expects what comparisonText gives for its pair, so the SQL must agree with the C++ text with
    // and without plain.
    const qint64 values[][2] = {{2000, 1000},      {1000, 2000},     {0, 0},
                                {999, 0},          {0, 1234567},     {1234567, 0},
                                {123456789012, 1}, {1, 100000000000}};
    for (const auto& v : values)
        for (bool plain : {false, true})
            QTest::addRow("%lld vs %lld%s", v[0], v[1], plain ? " plain" : "")
                << QVariant(v[0]) << QVariant(v[1]) << plain
                << StatementSql::comparisonText(v[0], v[1], plain);
    // A missing amount on either side gives an empty text, plain or not.
    QTest::newRow("no settled amount") << QVariant() << QVariant(qint64(5)) << false << "";
    QTest::newRow("no budget amount") << QVariant(qint64(5)) << QVariant() << true << "";
}

void TestStatementSql::comparisonSqlMatchesText()
{
    QFETCH(QVariant, settled);
    QFETCH(QVariant, budget);
    QFETCH(bool, plain);
    QFETCH(QString, text);
    // The amounts come from a money column, as in the statements.
    const QString value = QStringLiteral("(select max(in_mon) from t_budg_calc where "
                                         "1 = 0)");
    // A present amount is cast to decimal(18, 0); e.g. 2000 becomes cast(2000 as decimal(18, 0)).
    auto amount = [&](const QVariant& v) {
        return v.isValid() ? QStringLiteral("cast(%1 as decimal(18, 0))").arg(v.toLongLong())
                           : value;
    };
    // comparisonSql builds the expression for the backend's dialect from the two operands. It is
    // selected alone, so exactly one row must come back.
    const SqlStatement st(
        QStringLiteral("select ") +
        StatementSql::comparisonSql(m_mod->dm.dialect(), amount(settled), amount(budget), plain) +
        QStringLiteral(" as inc_mon"));
    QCOMPARE(rows(st, {"inc_mon"}), QStringList{text});
}

// ---------------------------------------------------------------- statements

static const QStringList kRevenueFields = {"seq_no",    "gov_cd",    "budg_nm02",
                                           "budg_nm03", "budg_nm04", "pri_mon",
                                           "in_mon",    "inc_mon",   "summary"};

// In 2025 the 합계 row sums every line, the deleted item included: 2,100,000 budgeted against
// 2,050,000 settled. The 50,000 shortfall is shown with separators, unlike the settlement's 세입합계.
void TestStatementSql::revenue_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("full year: deleted item first, lines by code, 합계 last")
        << "2025"
        << QStringList{
               "11|||||100000|0|100,000|폐지된 목",
               "11|111|보조금수입|국고보조금|운영보조금|1000000|1001000|▲1,000|운영보조 1차",
               "11|111|보조금수입|국고보조금|운영보조금|500000|499000|1,000|운영보조 2차",
               "11|112|보조금수입|국고보조금|사업보조금|300000|300000|0|사업보조",
               "11|211|후원금수입|지정후원금|개인후원금|200000|250000|▲50,000|개인후원",
               "21||합계|||2100000|2050000|50,000|"};
    // 12345 settled against 9999 budgeted is 2346 over, shown as ▲2,346.
    QTest::newRow("one line over its budget")
        << "2024"
        << QStringList{"11|111|보조금수입|국고보조금|운영보조금|9999|12345|▲2,346|전년도 보조",
                       "21||합계|||9999|12345|▲2,346|"};
    QTest::newRow("millions with separators")
        << "2026"
        << QStringList{"11|111|보조금수입|국고보조금|운영보조금|1234567|0|1,234,567|다음해 보조",
                       "21||합계|||1234567|0|1,234,567|"};
    // With no lines the 합계 row still comes back, its amounts null and shown empty.
    QTest::newRow("empty year: 합계 without amounts") << "2023" << QStringList{"21||합계||||||"};
}

void TestStatementSql::revenue()
{
    QFETCH(QString, year);
    QFETCH(QStringList, expected);
    // Each backend's dialect builds its own SQL, and all of them must give the same table of rows.
    QCOMPARE(rows(StatementSql::revenue(scope(), m_mod->dm.dialect(), year), kRevenueFields),
             expected);
}

// ord_no sets the level: 12 for 관계, 13 for 항계, 14 for 목계, and "15 " with a trailing blank for the
// line rows that carry acc_no and seq_no.
static const QStringList kExpenditureFields = {"ord_no",  "budg_nm2", "budg_nm3", "budg_nm4",
                                               "acc_no",  "seq_no",   "budg_mon", "acc_mon",
                                               "inc_mon", "summary"};

// Sums are made per level. For example, 사무비's 관계 budgets 3,000,000 and settles 2,900,000 + 100,000
// + 200,000 = 3,200,000, shown as ▲200,000. Line rows leave inc_mon empty.
void TestStatementSql::expenditure_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("expected");
    // The deleted item's rows have no codes and so come first; within them the sort keys
    // put 목계 and its line before 항계 and 관계.
    QTest::newRow("full year")
        << "2025"
        << QStringList{"14||||||0|10000|▲10,000|",
                       "15 ||||202505010001|01|0|10000||폐지된 목 지출",
                       "13||||||0|10000|▲10,000|",
                       "12||||||0|10000|▲10,000|",
                       "12|사무비 (관계)|||||3000000|3200000|▲200,000|",
                       "13|사무비 (항계)|인건비||||3000000|3200000|▲200,000|",
                       "14|사무비 (목계)|인건비|급여|||3000000|3000000|0|",
                       "15 |사무비|인건비|급여|202501050001|01|3000000|0||1월 급여 재원",
                       "15 |사무비|인건비|급여|202501250001|01|0|2900000||1월 급여",
                       "15 |사무비|인건비|급여|202501250001|02|0|100000||1월 급여 추가",
                       "14|사무비 (목계)|인건비|제수당|||0|200000|▲200,000|",
                       "15 |사무비|인건비|제수당|202502250001|01|0|200000||명절수당",
                       "12|사업비 (관계)|||||500000|200000|300,000|",
                       "13|사업비 (항계)|운영비||||500000|120000|380,000|",
                       "14|사업비 (목계)|운영비|프로그램비|||500000|120000|380,000|",
                       "15 |사업비|운영비|프로그램비|202503010001|01|500000|0||프로그램 지원금",
                       "15 |사업비|운영비|프로그램비|202503100001|01|0|120000||프로그램 재료",
                       "13|사업비 (항계)|행사비||||0|80000|▲80,000|",
                       "14|사업비 (목계)|행사비|행사운영|||0|80000|▲80,000|",
                       "15 |사업비|행사비|행사운영|202504010001|01|0|80000||행사 대관"};
    // A year with an income resolution but no spending lists its budget at every level, each short
    // by the full 1,234,567.
    QTest::newRow("income resolution only: budget, never settled")
        << "2026"
        << QStringList{"12|사무비 (관계)|||||1234567|0|1,234,567|",
                       "13|사무비 (항계)|인건비||||1234567|0|1,234,567|",
                       "14|사무비 (목계)|인건비|급여|||1234567|0|1,234,567|",
                       "15 |사무비|인건비|급여|202601050001|01|1234567|0||다음해 재원"};
    // Unlike revenue and the settlement, 2024's budget documents give no expenditure rows at all.
    QTest::newRow("budget documents only: no rows") << "2024" << QStringList{};
    QTest::newRow("empty year: no rows") << "2023" << QStringList{};
}

void TestStatementSql::expenditure()
{
    QFETCH(QString, year);
    QFETCH(QStringList, expected);
    QCOMPARE(
        rows(StatementSql::expenditure(scope(), m_mod->dm.dialect(), year), kExpenditureFields),
        expected);
}

// ord_no 11 marks revenue lines, 12 세입합계, 21 expenditure lines and 22 세출합계, which is also the row
// order.
static const QStringList kSettlementFields = {"ord_no",    "gov_cd",  "budg_nm02", "budg_nm03",
                                              "budg_nm04", "pri_mon", "in_mon",    "inc_mon"};

void TestStatementSql::settlement_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("expected");
    // The two revenue lines of code 111 merge: 1,000,000 + 500,000 budgeted against 1,001,000 +
    // 499,000 settled, giving 0. 세입합계 shows its 50,000 shortfall as 50000, while 세출합계's 3,500,000
    // − 3,410,000 keeps 90,000.
    QTest::newRow("full year: four blocks, 세입합계 shortfall without separators")
        << "2025"
        << QStringList{"11|||||100000|0|100,000",
                       "11|111|보조금수입|국고보조금|운영보조금|1500000|1500000|0",
                       "11|112|보조금수입|국고보조금|사업보조금|300000|300000|0",
                       "11|211|후원금수입|지정후원금|개인후원금|200000|250000|▲50,000",
                       "12||세입합계|||2100000|2050000|50000",
                       "21|||||0|10000|▲10,000",
                       "21|3111|사무비|인건비|급여|3000000|3000000|0",
                       "21|3112|사무비|인건비|제수당|0|200000|▲200,000",
                       "21|3211|사업비|운영비|프로그램비|500000|120000|380,000",
                       "21|3221|사업비|행사비|행사운영|0|80000|▲80,000",
                       "22||세출합계|||3500000|3410000|90,000"};
    // With revenue but no expenditure, the 세출합계 row still comes back with its amounts empty.
    QTest::newRow("budget documents only: 세출합계 without amounts")
        << "2024"
        << QStringList{"11|111|보조금수입|국고보조금|운영보조금|9999|12345|▲2,346",
                       "12||세입합계|||9999|12345|▲2,346", "22||세출합계|||||"};
    // Both totals fall short by 1,234,567: 세입합계 prints it plain, 세출합계 with separators.
    QTest::newRow("the same shortfall on both totals")
        << "2026"
        << QStringList{"11|111|보조금수입|국고보조금|운영보조금|1234567|0|1,234,567",
                       "12||세입합계|||1234567|0|1234567",
                       "21|3111|사무비|인건비|급여|1234567|0|1,234,567",
                       "22||세출합계|||1234567|0|1,234,567"};
    QTest::newRow("empty year: the two total rows")
        << "2023" << QStringList{"12||세입합계|||||", "22||세출합계|||||"};
}

void TestStatementSql::settlement()
{
    QFETCH(QString, year);
    QFETCH(QStringList, expected);
    QCOMPARE(rows(StatementSql::settlement(scope(), m_mod->dm.dialect(), year), kSettlementFields),
             expected);
}

// ---------------------------------------------------------------- insurance report

void TestStatementSql::readDate_data()
{
    // A four-digit year with a two-digit month and day is accepted, either run together or split
    // by one kind of separator (-, . or /), with blanks around it ignored. Anything else,
    // impossible days included, gives an invalid QDate.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::newRow("dashes") << "2025-01-02" << QDate(2025, 1, 2);
    QTest::newRow("digits") << "20250102" << QDate(2025, 1, 2);
    QTest::newRow("dots") << "2025.01.02" << QDate(2025, 1, 2);
    QTest::newRow("slashes") << "2025/12/31" << QDate(2025, 12, 31);
    QTest::newRow("blanks around") << " 2025.01.31 " << QDate(2025, 1, 31);
    QTest::newRow("leap day") << "20240229" << QDate(2024, 2, 29);
    QTest::newRow("no such day") << "2025-02-30" << QDate();
    QTest::newRow("no leap day") << "20250229" << QDate();
    QTest::newRow("single digits") << "2025-1-5" << QDate();
    QTest::newRow("mixed separators") << "2025/01-20" << QDate();
    QTest::newRow("month 13") << "20251301" << QDate();
    QTest::newRow("words") << "입사 예정" << QDate();
    // Nine digits are refused rather than cut to eight.
    QTest::newRow("too long") << "202501021" << QDate();
}

void TestStatementSql::readDate()
{
    QFETCH(QString, typed);
    QFETCH(QDate, date);
    QCOMPARE(InsuranceReport::readDate(typed), date);
}

// The unreadable list is the same for every month of a kind. Each entry is the name, the employee
// number in brackets and the date as stored.
void TestStatementSql::insurance_data()
{
    QTest::addColumn<bool>("leaving");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("unreadable");
    const QStringList badEntry = {"강여섯(2024120102) 2025-1-5", "윤여덟(2024120104) 2025-02-30"};
    const QStringList badLeaving = {"윤여덟(2024120104) 2025/01-20"};
    QTest::newRow("entries of January, every format")
        << false << 2025 << 1
        << QStringList{"2025010201|김하나|900101-*******|2025-01-02|010-1111-2222",
                       "2025011501|이두리|850505-*******|2025-01-15|02-123-4567",
                       "2025013101|박세나|020303-*******|2025-01-31|010-3333-4444"}
        << badEntry;
    // 최네리's 2025-02-01 is listed; 2025-02-30 appears only among the unreadable.
    QTest::newRow("entries of February: the impossible date is not listed")
        << false << 2025 << 2
        << QStringList{"2025020101|최네리|770707-*******|2025-02-01|010-5555-6666"} << badEntry;
    QTest::newRow("entries of December of the year before")
        << false << 2024 << 12
        << QStringList{"2024120101|정다섯|660606-*******|2024-12-01|010-7777-8888"} << badEntry;
    QTest::newRow("no entries") << false << 2025 << 3 << QStringList{} << badEntry;
    // Losses are chosen by leaving date: 정다섯, who entered 2024-12-01, is listed in January 2025
    // with 2025-01-31.
    QTest::newRow("leavings of January")
        << true << 2025 << 1
        << QStringList{"2024120101|정다섯|660606-*******|2025-01-31|010-7777-8888"} << badLeaving;
    QTest::newRow("leavings of December")
        << true << 2025 << 12
        << QStringList{"2025020101|최네리|770707-*******|2025-12-31|010-5555-6666"} << badLeaving;
}

void TestStatementSql::insurance()
{
    QFETCH(bool, leaving);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, unreadable);
    // Selection takes three steps. candidates gives employee number, name and raw date as
    // the_date; choose keeps those whose readable date falls in the year and month and collects
    // the rest as unreadable; listing fetches the report rows for the chosen numbers.
    const Kind kind = leaving ? Kind::Loss : Kind::Acquisition;
    bool ok = false;
    QSqlQuery q = m_mod->dm.runQuery(InsuranceReport::candidates(scope(), kind), &ok);
    QVERIFY2(ok, qPrintable(m_mod->dm.lastError()));
    QList<InsuranceReport::Candidate> candidates;
    while (q.next())
        candidates.append({q.value("emp_no").toString(), q.value("emp_nm").toString(),
                           q.value("the_date").toString()});
    const InsuranceReport::Selection chosen = InsuranceReport::choose(candidates, year, month);
    QCOMPARE(chosen.unreadable, unreadable);
    QCOMPARE(rows(InsuranceReport::listing(scope(), m_mod->dm.dialect(), kind, chosen.empNos),
                  {"emp_no", "emp_nm", "birth", "rep_date", "contact"}),
             expected);
}

QTEST_MAIN(TestStatementSql)
#include "tst_statementsql.moc"
