// The 추경예산서 statement on the version fixture, through the data module: 기정, 추경 and
// 증감 per 목, 항 and 관 and per section, for each version of a year and for a year never
// versioned; and the versions the report offers. One table of expected rows for every backend.
#include "tst_budgetversion.h"
#include "TestDb.h"
#include "ledgers/sql/LedgerSql.h"
#include "report/GridReport.h"
#include "statements/sql/VersionReportSql.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

using namespace budgetversion;

namespace {

struct NoRows : GridRows
{
    int count() override { return 0; }
    bool seek(int) override { return false; }
    QVariant value(int) const override { return {}; }
};

} // namespace

class TestBudgetVersion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void choices_data();
    void choices();
    void rows_data();
    void rows();
    void columnsFitPortrait();

private:
    LoginScope scope() const { return LoginScope::of(m_mod->login); }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
};

void TestBudgetVersion::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillVersionFixture(*m_db));
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
}

void TestBudgetVersion::cleanupTestCase()
{
    m_mod.reset();
    m_db.reset();
}

void TestBudgetVersion::choices_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<QStringList>("expected"); // number|combo text|subtitle label|as of

    QTest::newRow("versioned year")
        << "2025"
        << QStringList{"0|본예산 (확정)|본예산|20241201", "1|1차 추경 (확정)|1차 추경|20250601",
                       "2|2차 추경 (편성중)|2차 추경|20251001"};
    // Never versioned: its documents are one 본예산, taken at 1 January.
    QTest::newRow("never versioned") << "2024" << QStringList{"0|본예산|본예산|20240101"};
}

void TestBudgetVersion::choices()
{
    QFETCH(QString, year);
    QFETCH(QStringList, expected);
    bool ok = false;
    QStringList got;
    for (const VersionReportSql::Choice& c :
         VersionReportSql::choices(m_mod->dm, scope(), year, &ok))
        got << QStringLiteral("%1|%2|%3|%4").arg(c.number).arg(c.name, c.label, c.asOf);
    QVERIFY(ok);
    QCOMPARE(got, expected);
}

void TestBudgetVersion::rows_data()
{
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("version");
    // 구분|row kind|관|항|목|기정|추경|증감
    QTest::addColumn<QStringList>("expected");

    // 기정 = 본예산 with the March transfer; the July one came after the 추경 was opened.
    QTest::newRow("1차 추경")
        << "2025" << 1
        << QStringList{"세입|2|보조금수입 (관계)|||1300000|1500000|200,000",
                       "세입|3|보조금수입 (항계)|국고보조금||1300000|1500000|200,000",
                       "세입|4|보조금수입 (목계)|국고보조금|운영보조금|1000000|1200000|200,000",
                       "세입|4|보조금수입 (목계)|국고보조금|사업보조금|300000|300000|0",
                       "세입|2|후원금수입 (관계)|||0|150000|150,000",
                       "세입|3|후원금수입 (항계)|지정후원금||0|150000|150,000",
                       "세입|4|후원금수입 (목계)|지정후원금|개인후원금|0|150000|150,000",
                       "세입|9|세입합계|||1300000|1650000|350,000",
                       "세출|2|사무비 (관계)|||970000|770000|▲200,000",
                       "세출|3|사무비 (항계)|인건비||970000|770000|▲200,000",
                       "세출|4|사무비 (목계)|인건비|급여|770000|770000|0",
                       "세출|4|사무비 (목계)|인건비|제수당|200000|0|▲200,000",
                       "세출|2|사업비 (관계)|||330000|480000|150,000",
                       "세출|3|사업비 (항계)|운영비||330000|230000|▲100,000",
                       "세출|4|사업비 (목계)|운영비|프로그램비|330000|230000|▲100,000",
                       "세출|3|사업비 (항계)|행사비||0|250000|250,000",
                       "세출|4|사업비 (목계)|행사비|행사운영|0|250000|250,000",
                       "세출|9|세출합계|||1300000|1250000|▲50,000"};
    // The open 2차 추경 when chosen: 기정 holds the 1차 추경 and both transfers.
    QTest::newRow("2차 추경 (편성중)")
        << "2025" << 2
        << QStringList{"세입|2|보조금수입 (관계)|||1500000|1550000|50,000",
                       "세입|3|보조금수입 (항계)|국고보조금||1500000|1550000|50,000",
                       "세입|4|보조금수입 (목계)|국고보조금|운영보조금|1200000|1200000|0",
                       "세입|4|보조금수입 (목계)|국고보조금|사업보조금|300000|350000|50,000",
                       "세입|2|후원금수입 (관계)|||150000|150000|0",
                       "세입|3|후원금수입 (항계)|지정후원금||150000|150000|0",
                       "세입|4|후원금수입 (목계)|지정후원금|개인후원금|150000|150000|0",
                       "세입|9|세입합계|||1650000|1700000|50,000",
                       "세출|2|사무비 (관계)|||770000|770000|0",
                       "세출|3|사무비 (항계)|인건비||770000|770000|0",
                       "세출|4|사무비 (목계)|인건비|급여|760000|760000|0",
                       "세출|4|사무비 (목계)|인건비|제수당|10000|10000|0",
                       "세출|2|사업비 (관계)|||480000|480000|0",
                       "세출|3|사업비 (항계)|운영비||230000|230000|0",
                       "세출|4|사업비 (목계)|운영비|프로그램비|230000|230000|0",
                       "세출|3|사업비 (항계)|행사비||250000|250000|0",
                       "세출|4|사업비 (목계)|행사비|행사운영|250000|250000|0",
                       "세출|9|세출합계|||1250000|1250000|0"};
    // The adopted 본예산: no 추경 line, no transfer (both came after it was opened).
    QTest::newRow("본예산")
        << "2025" << 0
        << QStringList{"세입|2|보조금수입 (관계)|||0|1300000|1,300,000",
                       "세입|3|보조금수입 (항계)|국고보조금||0|1300000|1,300,000",
                       "세입|4|보조금수입 (목계)|국고보조금|운영보조금|0|1000000|1,000,000",
                       "세입|4|보조금수입 (목계)|국고보조금|사업보조금|0|300000|300,000",
                       "세입|9|세입합계|||0|1300000|1,300,000",
                       "세출|2|사무비 (관계)|||0|1000000|1,000,000",
                       "세출|3|사무비 (항계)|인건비||0|1000000|1,000,000",
                       "세출|4|사무비 (목계)|인건비|급여|0|800000|800,000",
                       "세출|4|사무비 (목계)|인건비|제수당|0|200000|200,000",
                       "세출|2|사업비 (관계)|||0|300000|300,000",
                       "세출|3|사업비 (항계)|운영비||0|300000|300,000",
                       "세출|4|사업비 (목계)|운영비|프로그램비|0|300000|300,000",
                       "세출|9|세출합계|||0|1300000|1,300,000"};
    // Never versioned: every document, none of the year's later transfers. A deleted item
    // keeps its code as its name, first among the revenue items (it has no 관 to sort by).
    QTest::newRow("never versioned")
        << "2024" << 0
        << QStringList{"세입|2|(관계)|||0|7000|7,000",
                       "세입|3|(항계)|||0|7000|7,000",
                       "세입|4|(목계)||R999|0|7000|7,000",
                       "세입|2|보조금수입 (관계)|||0|9999|9,999",
                       "세입|3|보조금수입 (항계)|국고보조금||0|9999|9,999",
                       "세입|4|보조금수입 (목계)|국고보조금|운영보조금|0|9999|9,999",
                       "세입|9|세입합계|||0|16999|16,999",
                       "세출|2|사무비 (관계)|||0|5000|5,000",
                       "세출|3|사무비 (항계)|인건비||0|5000|5,000",
                       "세출|4|사무비 (목계)|인건비|급여|0|5000|5,000",
                       "세출|9|세출합계|||0|5000|5,000"};
    // Nothing at all: the two 합계 rows, empty.
    QTest::newRow("empty year") << "2023" << 0
                                << QStringList{"세입|9|세입합계|||||", "세출|9|세출합계|||||"};
}

void TestBudgetVersion::rows()
{
    QFETCH(QString, year);
    QFETCH(int, version);
    QFETCH(QStringList, expected);
    QString asOf;
    for (const VersionReportSql::Choice& c : VersionReportSql::choices(m_mod->dm, scope(), year))
        if (c.number == version)
            asOf = c.asOf;
    QVERIFY(!asOf.isEmpty());
    const SqlStatement st =
        VersionReportSql::statement(scope(), m_mod->dm.dialect(), year, version, asOf);
    bool ok = false;
    QSqlQuery q = m_mod->dm.runQuery(st, &ok);
    QVERIFY2(ok, qPrintable(m_mod->dm.lastError() + u'\n' + st.sql));
    auto amount = [&q](const char* field) {
        const QVariant v = q.value(QLatin1String(field));
        return v.isNull() ? QString() : QString::number(LedgerSql::money(v));
    };
    QStringList got;
    while (q.next())
        got << QStringList{q.value("clss_nm").toString(),
                           q.value("row_kd").toString(),
                           q.value("budg_nm2").toString(),
                           q.value("budg_nm3").toString(),
                           q.value("budg_nm4").toString(),
                           amount("before_mon"),
                           amount("after_mon"),
                           q.value("inc_mon").toString()}
                   .join(u'|');
    QCOMPARE(got, expected);
}

// The three amount columns beside 구분, 관, 항 and 목 still print on a portrait page; the
// 본예산서 has one.
void TestBudgetVersion::columnsFitPortrait()
{
    QCOMPARE(VersionReportSql::columns(0).size(), 5);
    QCOMPARE(VersionReportSql::columns(0).last().title, QStringLiteral("예산액"));
    QCOMPARE(VersionReportSql::columns(1).size(), 7);
    for (int version : {0, 2}) {
        NoRows none;
        const ReportDocument doc = GridReportDocument(VersionReportSql::title(version), QString(),
                                                      VersionReportSql::columns(version), none);
        QVERIFY(!doc.tpl.page.landscape);
        QCOMPARE(doc.tpl.name,
                 version == 0 ? QStringLiteral("본예산서") : QStringLiteral("추경예산서"));
    }
}

QTEST_MAIN(TestBudgetVersion)
#include "tst_budgetversion.moc"
