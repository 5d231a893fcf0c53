// The code screens' statement builders on their own, without a screen: each write keeps to
// the organisation (and business) of the login scope, and the numbers come in the
// allocator's shape.
#include "MasterDataFixture.h"
#include "TestDb.h"

#include "codes/sql/AccCodeSql.h"
#include "codes/sql/BudgCodeSql.h"
#include "codes/sql/BusiCodeSql.h"
#include "codes/sql/CompanySql.h"
#include "codes/sql/EmployeeSql.h"
#include "codes/sql/OfficeSql.h"
#include "data/NumberAllocator.h"

#include <QtTest>
#include <functional>
#include <memory>

using namespace fixture;

namespace {

// Organisation of the login scope that every statement below is built for.
const QString kOrg = QStringLiteral("000001");
// A second organisation holding the same keys, so a statement that leaks out of the scope would
// touch its rows.
const QString kOther = QStringLiteral("000002");

using Builder = std::function<SqlStatement(const LoginScope&)>;

} // namespace

// Registers both types with the meta-type system so they can be used as QTest data columns and
// read back with QFETCH.
Q_DECLARE_METATYPE(Builder)
Q_DECLARE_METATYPE(NumberSpec)

class TestCodeSql : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writesKeepToTheScope_data();
    void writesKeepToTheScope();
    void numbersOfEachKind_data();
    void numbersOfEachKind();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
};

void TestCodeSql::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

// Builds one database per test in which both organisations hold the same business, budget and
// account keys.
void TestCodeSql::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    // The same keys in both organisations, and in two businesses of the first.
    for (const QString& org : {kOrg, kOther}) {
        QVERIFY(m_db->addOrganisation(org, QStringLiteral("기관") + org,
                                      QStringLiteral("adm") + org, QStringLiteral("pw1234")));
        // Business 20 is added to each organisation; that is why t_busi_code holds 4 rows before
        // the business delete.
        QVERIFY(business(*m_db, org, u"20", u"둘째사업", 2));
        for (const QString busi : {QStringLiteral("10"), QStringLiteral("20")}) {
            // The last digit of the organisation followed by the business, e.g. 000001 and 10 give
            // 110, so the budget code becomes 01101.
            const QString key = org.right(1) + busi;
            QVERIFY(budgCode(*m_db, org, busi, u"20", u"2", QStringLiteral("0") + key + "1",
                             u"00000", u"01", u"인건비"));
            QVERIFY(accCode(*m_db, org, busi, u"20", QStringLiteral("0") + key + "1", u"0001",
                            u"급여"));
        }
        // Same partner name in both organisations, under codes 000101 and 000201.
        QVERIFY(partner(*m_db, org, org == kOrg ? u"000101" : u"000201", u"같은이름상사"));
    }
    // The scope is organisation 000001, business 10.
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, QStringLiteral("10"));
}

void TestCodeSql::cleanup()
{
    m_mod.reset();
    m_db.reset();
}

// Each row gives a statement builder, the table it counts (optionally with a where clause), and
// the row counts expected before and after running the statement.
void TestCodeSql::writesKeepToTheScope_data()
{
    QTest::addColumn<Builder>("statement");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("rowsBefore");
    QTest::addColumn<int>("rowsAfter");
    // Row ids are read when the statement is built, after the fixture has made the rows.
    auto id = [this](const char* table, const char* where) {
        return m_db->scalar(QStringLiteral("select my_id from ") + QLatin1String(table) +
                            QStringLiteral(" where ") + QLatin1String(where));
    };
    // Only 000001's business 20 goes; 000002's business 20 stays.
    QTest::newRow("business delete")
        << Builder([](const LoginScope& s) { return busisql::remove(s, QStringLiteral("20")); })
        << "t_busi_code" << 4 << 3;
    // 000201 belongs to 000002, so a delete built for 000001 removes nothing.
    QTest::newRow("partner delete of another organisation's code")
        << Builder(
               [](const LoginScope& s) { return companysql::remove(s, QStringLiteral("000201")); })
        << "t_company" << 2 << 2;
    QTest::newRow("employee delete of another organisation's ID")
        << Builder([](const LoginScope& s) {
               return employeesql::remove(s, QStringLiteral("adm000002"));
           })
        << "t_employee" << 2 << 2;
    QTest::newRow("account delete of another organisation's row")
        << Builder([id](const LoginScope& s) {
               const QString other = id("t_acc_code", "gb_comp_no = '000002' and busi_cd = '10'");
               return accsql::remove(s, other);
           })
        << "t_acc_code" << 4 << 4;
    // Its own account row in business 20 goes; three of four remain.
    QTest::newRow("account delete of its own row") << Builder([id](const LoginScope& s) {
        return accsql::remove(s, id("t_acc_code", "gb_comp_no = '000001' and busi_cd = '20'"));
    }) << "t_acc_code" << 4 << 3;
    // The 관 of business 10 has no 항, so it goes; the rows of the other business and
    // organisation stay.
    QTest::newRow("childless budget item") << Builder([id](const LoginScope& s) {
        const QString own = id("t_budg_code", "gb_comp_no = '000001' and busi_cd = '10'");
        // 01101 is the code init built for 000001, business 10.
        return budgsql::removeChildless(s, 2, QStringLiteral("20"), QStringLiteral("01101"), own);
    }) << "t_budg_code" << 4 << 3;
    // The table string carries its own where clause; the test body splits it.
    QTest::newRow("year switch") << Builder([](const LoginScope& s) {
        return officesql::switchYear(s, QStringLiteral("2030"), QStringLiteral("20"));
    }) << "t_my_office where acc_year = '2030'"
                                 << 0 << 1;
}

// Counts, runs the built statement through the module's data module in the login's scope, and
// counts again.
void TestCodeSql::writesKeepToTheScope()
{
    QFETCH(Builder, statement);
    QFETCH(QString, table);
    QFETCH(int, rowsBefore);
    QFETCH(int, rowsAfter);
    // "t_my_office where acc_year = '2030'" gives from "t_my_office" and where "acc_year =
    // '2030'"; a plain table name leaves where empty.
    const QString from = table.contains(u' ') ? table.section(u' ', 0, 0) : table;
    const QString where =
        table.contains(u' ') ? table.section(QStringLiteral(" where "), 1) : QString();
    QCOMPARE(m_db->count(from, where), rowsBefore);
    // The statement is built only now, so the id lambdas read row ids from this test's fixture
    // rows.
    QVERIFY2(m_mod->dm.ExecSQL_Query(statement(LoginScope::of(m_mod->login))),
             qPrintable(m_mod->dm.lastError()));
    QCOMPARE(m_db->count(from, where), rowsAfter);
}

// Each row gives a numbering spec built for organisation 000001, business 10, year 2026, and the
// next number the allocator must propose from init's rows.
void TestCodeSql::numbersOfEachKind_data()
{
    QTest::addColumn<NumberSpec>("numbering");
    QTest::addColumn<QString>("next");
    const LoginScope s{kOrg, QStringLiteral("10"), QStringLiteral("2026")};
    QTest::newRow("business: plain digits from 10") << busisql::codeSpec(s) << "21";
    QTest::newRow("budget item: five digits over the organisation")
        << budgsql::chldSpec(s) << "01202";
    QTest::newRow("account code: four digits within business and class")
        << accsql::codeSpec(s, QStringLiteral("20")) << "0002";
    // Codes run across all organisations: the highest is 000201, giving 000202.
    QTest::newRow("partner: six digits over the whole table") << companysql::codeSpec() << "000202";
    QTest::newRow("employee running number") << employeesql::seqSpec(s) << "00002";
    QTest::newRow("employee number of a day without one")
        << employeesql::empNoSpec(s, QStringLiteral("20200101")) << "2020010101";
}

// On failure value_or shows "(none: " plus the allocator's error in place of a number, so the
// comparison message tells why.
void TestCodeSql::numbersOfEachKind()
{
    QFETCH(NumberSpec, numbering);
    QFETCH(QString, next);
    NumberAllocator numbers(m_mod->dm);
    QCOMPARE(numbers.propose(numbering).value_or(QStringLiteral("(none: ") + numbers.error() + u')'),
             next);
}

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class lives in this
// .cpp file.
QTEST_MAIN(TestCodeSql)
#include "tst_codesql.moc"
