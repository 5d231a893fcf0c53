// nurisem-admin generate: the same seed gives the same organisation, another seed another
// one; the organisation hangs together (every item under its 항 and 관, every line under a
// header of its class and number); it is refused where it would mix with existing data.
#include "AdminRun.h"
#include "TestDb.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {

const char* const kFingerprint[] = {
    "select count(*) from t_acc_dtl where gb_comp_no = '000009'",
    "select count(*) from t_acc_mst where gb_comp_no = '000009'",
    "select count(*) from t_budg_code where gb_comp_no = '000009'",
    "select count(*) from t_budg_dtl where gb_comp_no = '000009'",
    "select count(*) from t_company where gb_comp_no = '000009'",
    "select sum(in_mon) from t_acc_dtl where gb_comp_no = '000009' and clss_cd = '10'",
    "select sum(in_mon) from t_acc_dtl where gb_comp_no = '000009' and clss_cd = '20'",
    "select sum(pri_mon) from t_budg_dtl where gb_comp_no = '000009'",
    "select count(*) from t_acc_dtl where gb_comp_no = '000009' and comp_no = '000001'",
    "select max(acc_no) from t_acc_mst where gb_comp_no = '000009' and busi_cd = '30'",
};

QStringList fingerprint(const TestDb& db)
{
    QStringList out;
    for (const char* sql : kFingerprint)
        out << db.scalar(QString::fromLatin1(sql));
    return out;
}

AdminRun generate(const TestDb& db, const QStringList& options)
{
    return AdminRun::of(QStringList{"generate", db.connectionText()} + options);
}

} // namespace

class TestAdminGenerate : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sameSeedSameData();
    void organisationHangsTogether();
    void joinsAnOrganisationMadeByAddOrg();
    void everyValueHasItsShape_data();
    void everyValueHasItsShape();
    void everyYearIsBelievable();
    void refusals_data();
    void refusals();
    void refusesAnOrganisationWithData();
    void cleanupTestCase() { m_generated.reset(); }

private:
    // One generated organisation for the checks that only read it.
    const TestDb& generated();
    std::unique_ptr<TestDb> m_generated;
};

void TestAdminGenerate::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestAdminGenerate::sameSeedSameData()
{
    const QStringList options{"--org", "000009", "--lines", "4000", "--years", "2"};
    TestDb a, b, c;
    QVERIFY(a.ok() && b.ok() && c.ok());
    AdminRun r = generate(a, options + QStringList{"--seed", "77"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = generate(b, options + QStringList{"--seed", "77"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = generate(c, options + QStringList{"--seed", "78"});
    QVERIFY2(r.code == 0, qPrintable(r.err));

    const QStringList first = fingerprint(a);
    QCOMPARE(first.at(0), QStringLiteral("4000"));
    QVERIFY(first.at(5).toDouble() > 0 && first.at(6).toDouble() > 0);
    // A believable year: income and expense within a factor of two of each other (a
    // business once ended its year some 99 billion won short), and no income line that
    // reads like an expense.
    const double ratio = first.at(5).toDouble() / first.at(6).toDouble();
    QVERIFY2(ratio > 0.5 && ratio < 2.0, qPrintable(QString::number(ratio)));
    QCOMPARE(a.count("t_acc_dtl", "clss_cd = '10' and summary in ('급여 지급', '사무용품 구입')"),
             0);
    QCOMPARE(fingerprint(b), first);
    const QStringList other = fingerprint(c);
    QCOMPARE(other.at(0), first.at(0));  // as many lines
    QCOMPARE(other.at(2), first.at(2));  // the same code trees
    QVERIFY(other.at(6) != first.at(6)); // other amounts
}

void TestAdminGenerate::organisationHangsTogether()
{
    TestDb db;
    QVERIFY(db.ok());
    const AdminRun r = generate(db, {"--org", "000009", "--lines", "3001", "--years", "3"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(db.count("t_acc_dtl", "gb_comp_no = '000009'"), 3001);
    // Three businesses, each with both trees on three levels.
    QCOMPARE(db.count("t_busi_code", "gb_comp_no = '000009'"), 3);
    for (const char* level : {"2", "3", "4"})
        QVERIFY(db.count("t_budg_code", "gb_comp_no = '000009' and lvl_cd = ?",
                         {QString::fromLatin1(level)}) > 0);
    // Every 항 and 목 has its parent one level up in its business and class.
    QCOMPARE(db.count("t_budg_code c",
                      "c.gb_comp_no = '000009' and c.lvl_cd in ('3', '4') and not exists "
                      "(select 1 from t_budg_code p where p.gb_comp_no = c.gb_comp_no and "
                      "p.busi_cd = c.busi_cd and p.clss_cd = c.clss_cd and p.chld_cd = c.prts_cd "
                      "and cast(p.lvl_cd as integer) = cast(c.lvl_cd as integer) - 1)"),
             0);
    // Every line under a header of its class and number; every header with a line;
    // numbers are the date and four digits.
    QCOMPARE(db.count("t_acc_dtl d",
                      "d.gb_comp_no = '000009' and not exists (select 1 from t_acc_mst m where "
                      "m.gb_comp_no = d.gb_comp_no and m.busi_cd = d.busi_cd and m.clss_cd = "
                      "d.clss_cd and m.acc_no = d.acc_no)"),
             0);
    QCOMPARE(db.count("t_acc_mst m",
                      "m.gb_comp_no = '000009' and not exists (select 1 from t_acc_dtl d where "
                      "m.gb_comp_no = d.gb_comp_no and m.busi_cd = d.busi_cd and m.clss_cd = "
                      "d.clss_cd and m.acc_no = d.acc_no)"),
             0);
    // Both kinds of document: a number is its eight-digit date and four digits (budget
    // headers were written "2026102" with an eleven-digit number).
    for (const char* table : {"t_acc_mst", "t_budg_mst"})
        QCOMPARE(db.count(table, "gb_comp_no = '000009' and (length(acc_no) <> 12 or "
                                 "length(in_date) <> 8 or substr(acc_no, 1, 8) <> in_date)"),
                 0);
    // 본예산 documents on 2 January, the 1차 추경's on 10 June.
    QCOMPARE(db.count("t_budg_mst", "gb_comp_no = '000009' and not ((substr(in_date, 5, 4) = "
                                    "'0102' and ver_no = 0) or (substr(in_date, 5, 4) = '0610' "
                                    "and ver_no = 1))"),
             0);
    // Each year and business: a confirmed 본예산 and 1차 추경.
    QCOMPARE(db.count("t_budg_ver", "gb_comp_no = '000009' and state_cd = 'C'"), 3 * 3 * 2);
    // Resolutions name level-4 expenditure items of their own business.
    QCOMPARE(db.count("t_acc_mst m",
                      "m.gb_comp_no = '000009' and not exists (select 1 from t_budg_code c where "
                      "c.gb_comp_no = m.gb_comp_no and c.busi_cd = m.busi_cd and c.chld_cd = "
                      "m.chld_cd and c.clss_cd = '20' and c.lvl_cd = '4')"),
             0);
    // Budget documents of revenue and expenditure items, every year and business.
    QCOMPARE(db.scalar("select count(distinct busi_cd || substr(in_date, 1, 4)) from t_budg_mst "
                       "where gb_comp_no = '000009'"),
             QStringLiteral("9"));
    QCOMPARE(db.count("t_budg_mst m",
                      "m.gb_comp_no = '000009' and not exists (select 1 from t_budg_code c where "
                      "c.gb_comp_no = m.gb_comp_no and c.busi_cd = m.busi_cd and c.chld_cd = "
                      "m.chld_cd and c.clss_cd in ('10', '20') and c.lvl_cd = '4')"),
             0);
    // Lines of every year, the last being the current one.
    const int year = QDate::currentDate().year();
    QCOMPARE(db.scalar("select min(substr(in_date, 1, 4)) from t_acc_mst"),
             QString::number(year - 2));
    QCOMPARE(db.scalar("select max(substr(in_date, 1, 4)) from t_acc_mst"), QString::number(year));
}

const TestDb& TestAdminGenerate::generated()
{
    if (!m_generated) {
        m_generated = std::make_unique<TestDb>();
        const AdminRun r = generate(
            *m_generated, {"--org", "000009", "--lines", "6000", "--years", "2", "--seed", "5"});
        if (r.code != 0)
            qWarning("generate: %s", qPrintable(r.err));
    }
    return *m_generated;
}

void TestAdminGenerate::everyValueHasItsShape_data()
{
    // A statement giving every stored value of one kind, and the shape each must have.
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("shape");
    const QString day = "(19|20)[0-9]{2}(0[1-9]|1[0-2])[0-3][0-9]";
    const QString reg = "(19|20)[0-9]{2}-(0[1-9]|1[0-2])-[0-3][0-9]";
    const QString org = " where gb_comp_no = '000009'";
    for (const char* column : {"in_date", "appr_date", "cash_date"})
        QTest::addRow("t_acc_mst.%s", column)
            << QString("select %1 from t_acc_mst").arg(column) + org << day;
    QTest::newRow("t_budg_mst.in_date")
        << "select in_date from t_budg_mst" + org << "(19|20)[0-9]{2}(0102|0610)";
    // A document number is its date and a four-digit number from 0001.
    for (const char* table : {"t_acc_mst", "t_budg_mst"})
        QTest::addRow("%s.acc_no", table)
            << QString("select acc_no || '|' || in_date from %1").arg(table) + org
            << "(?<d>[0-9]{8})(?!0000)[0-9]{4}\\|\\k<d>";
    for (const char* table : {"t_acc_dtl", "t_budg_dtl"})
        QTest::addRow("%s.seq_no", table)
            << QString("select seq_no from %1").arg(table) + org << "(?!00)[0-9]{2}";
    for (const char* table : {"t_acc_mst", "t_acc_dtl", "t_budg_mst", "t_budg_dtl", "t_budg_code",
                              "t_acc_code", "t_busi_code"})
        QTest::addRow("%s.reg_date", table)
            << QString("select reg_date from %1").arg(table) + org << reg;
    // A line is registered on its document's date.
    QTest::newRow("t_acc_mst.reg_date is in_date")
        << "select replace(reg_date, '-', '') || '|' || in_date from t_acc_mst" + org
        << "([0-9]{8})\\|\\1";
    QTest::newRow("t_acc_dtl.in_mon")
        << "select cast(in_mon as varchar(20)) from t_acc_dtl" + org << "[1-9][0-9]{0,11}";
    QTest::newRow("t_budg_dtl.pri_mon")
        << "select cast(pri_mon as varchar(20)) from t_budg_dtl" + org << "-?[1-9][0-9]{0,11}";
    QTest::newRow("t_budg_dtl.in_mon")
        << "select cast(in_mon as varchar(20)) from t_budg_dtl" + org << "[0-9]{1,12}";
    // Partners on expense lines only.
    QTest::newRow("t_acc_dtl.comp_no")
        << "select clss_cd || '|' || coalesce(comp_no, '') from t_acc_dtl" + org
        << "10\\||20\\|[0-9]{6}";
    QTest::newRow("t_company.comp_no") << "select comp_no from t_company" + org << "[0-9]{6}";
    // 관 two digits, 항 three, 목 five: each under its parent's.
    QTest::newRow("t_budg_code.gov_cd")
        << "select c.lvl_cd || '|' || c.gov_cd || '|' || coalesce(p.gov_cd, '') from "
           "t_budg_code c left join t_budg_code p on p.gb_comp_no = c.gb_comp_no and "
           "p.busi_cd = c.busi_cd and p.clss_cd = c.clss_cd and p.chld_cd = c.prts_cd "
           "where c.gb_comp_no = '000009'"
        << "2\\|[0-9]{2}\\||3\\|(?<h>[0-9]{2})[0-9]\\|\\k<h>|4\\|(?<m>[0-9]{3})[0-9]{2}\\|\\k<m>";
}

void TestAdminGenerate::everyValueHasItsShape()
{
    QFETCH(QString, sql);
    QFETCH(QString, shape);
    const TestDb& db = generated();
    QVERIFY(db.ok());
    const QRegularExpression whole(QRegularExpression::anchoredPattern(shape));
    QVERIFY2(whole.isValid(), qPrintable(whole.errorString()));
    const int firstYear = QDate::currentDate().year() - 1;
    QSqlQuery q(db.db());
    QVERIFY2(q.exec(sql), qPrintable(q.lastError().text()));
    int values = 0;
    while (q.next()) {
        const QString v = q.value(0).toString();
        ++values;
        QVERIFY2(whole.match(v).hasMatch(), qPrintable(v));
        // A date is a day of the calendar, within the generated years.
        const QString date = v.left(10).remove(u'-');
        if (shape.startsWith("(19|20)")) {
            const QDate d = QDate::fromString(date.left(8), "yyyyMMdd");
            QVERIFY2(d.isValid(), qPrintable(v));
            QVERIFY2(d.year() >= firstYear && d.year() <= firstYear + 1, qPrintable(v));
        }
    }
    QVERIFY(values > 0);
}

// As a centre's books are: in each business and year, income and expense of the same order,
// and a budget line for every revenue item, the items budget documents name.
void TestAdminGenerate::everyYearIsBelievable()
{
    const TestDb& db = generated();
    QVERIFY(db.ok());
    QSqlQuery q(db.db());
    QVERIFY2(q.exec("select busi_cd, substr(acc_no, 1, 4), "
                    "sum(case when clss_cd = '10' then in_mon else 0 end), "
                    "sum(case when clss_cd = '20' then in_mon else 0 end) "
                    "from t_acc_dtl where gb_comp_no = '000009' "
                    "group by busi_cd, substr(acc_no, 1, 4)"),
             qPrintable(q.lastError().text()));
    int years = 0;
    while (q.next()) {
        ++years;
        const double income = q.value(2).toDouble(), expense = q.value(3).toDouble();
        const QString what = q.value(0).toString() + ' ' + q.value(1).toString() + ": " +
                             QString::number(income, 'f', 0) + " / " +
                             QString::number(expense, 'f', 0);
        QVERIFY2(expense > 0 && income / expense > 0.5 && income / expense < 2.0, qPrintable(what));
    }
    QCOMPARE(years, 3 * 2);

    // Every revenue item of every business, every year: a budget line with an amount.
    const QString items = db.scalar("select count(*) from t_budg_code where gb_comp_no = "
                                    "'000009' and clss_cd = '10' and lvl_cd = '4'");
    QVERIFY(items.toInt() >= 3 * 8);
    QCOMPARE(db.scalar("select count(distinct c.busi_cd || c.chld_cd || substr(m.in_date, 1, 4)) "
                       "from t_budg_code c join t_budg_mst m on m.gb_comp_no = c.gb_comp_no and "
                       "m.busi_cd = c.busi_cd and m.chld_cd = c.chld_cd join t_budg_dtl d on "
                       "d.gb_comp_no = m.gb_comp_no and d.busi_cd = m.busi_cd and d.acc_no = "
                       "m.acc_no where c.gb_comp_no = '000009' and c.clss_cd = '10' and "
                       "c.lvl_cd = '4' and d.pri_mon > 0"),
             QString::number(items.toInt() * 2));
    // Every expenditure item spent on in a year has a 본예산 line that year.
    QCOMPARE(db.count("t_acc_mst a",
                      "a.gb_comp_no = '000009' and a.clss_cd = '20' and not exists (select 1 "
                      "from t_budg_mst m join t_budg_dtl d on d.gb_comp_no = m.gb_comp_no and "
                      "d.busi_cd = m.busi_cd and d.acc_no = m.acc_no where m.gb_comp_no = "
                      "a.gb_comp_no and m.busi_cd = a.busi_cd and m.chld_cd = a.chld_cd and "
                      "m.ver_no = 0 and substr(m.in_date, 1, 4) = substr(a.in_date, 1, 4) and "
                      "d.pri_mon > 0)"),
             0);
}

void TestAdminGenerate::joinsAnOrganisationMadeByAddOrg()
{
    TestDb db;
    QVERIFY(db.ok());
    QVERIFY(db.addOrganisation("000009", "새복지관", "admin0009", "secret!9"));
    const AdminRun r = generate(db, {"--org", "000009", "--lines", "500", "--years", "1"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    // Its own name and first business are kept; the others are added.
    QCOMPARE(db.scalar("select comp_nm from t_my_office where gb_comp_no = '000009'"),
             QStringLiteral("새복지관"));
    QCOMPARE(db.count("t_busi_code", "gb_comp_no = '000009'"), 3);
    QCOMPARE(db.count("t_acc_dtl", "gb_comp_no = '000009'"), 500);
}

void TestAdminGenerate::refusals_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("no org") << QStringList{"--lines", "10"} << "--org 옵션이 필요합니다";
    QTest::newRow("no lines") << QStringList{"--org", "000009"} << "--lines 옵션이 필요합니다";
    QTest::newRow("lines not a number")
        << QStringList{"--org", "000009", "--lines", "many"} << "--lines는 1에서";
    QTest::newRow("no lines at all")
        << QStringList{"--org", "000009", "--lines", "0"} << "--lines는 1에서";
    QTest::newRow("years") << QStringList{"--org", "000009", "--lines", "10", "--years", "0"}
                           << "--years는 1에서 30";
    QTest::newRow("seed") << QStringList{"--org", "000009", "--lines", "10", "--seed", "-1"}
                          << "--seed는";
    QTest::newRow("org key") << QStringList{"--org", "0000099", "--lines", "10"}
                             << "기관 키는 영문 또는 숫자 1~6자";
}

void TestAdminGenerate::refusals()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    TestDb db;
    QVERIFY(db.ok());
    const AdminRun r = generate(db, options);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QCOMPARE(db.count("t_acc_dtl"), 0);
    QCOMPARE(db.count("t_my_office"), 0);
}

void TestAdminGenerate::refusesAnOrganisationWithData()
{
    TestDb db;
    QVERIFY(db.ok());
    AdminRun r = generate(db, {"--org", "000009", "--lines", "200", "--years", "1"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    r = generate(db, {"--org", "000009", "--lines", "200", "--years", "1"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("이미 자료가 있습니다"), qPrintable(r.err));
    QCOMPARE(db.count("t_acc_dtl"), 200);
    // Another organisation of the same database is fine.
    r = generate(db, {"--org", "000010", "--lines", "200", "--years", "1"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QCOMPARE(db.count("t_acc_dtl"), 400);
    // Partner numbers are the database's, so the second organisation's follow the first's.
    QCOMPARE(db.scalar("select min(comp_no) from t_company where gb_comp_no = '000010'"),
             QStringLiteral("000301"));

    TestDb empty(TestDb::Contents::Empty);
    QVERIFY(empty.ok());
    r = generate(empty, {"--org", "000009", "--lines", "200"});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("init-db"), qPrintable(r.err));
}

QTEST_MAIN(TestAdminGenerate)
#include "tst_admin_generate.moc"
