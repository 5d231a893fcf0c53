// The rows a report reads through the database's own interface (SQLite's, libpq) against the
// same statement read through QtSql: the CSV and the workbook must be the same bytes and
// cells, and every value the same QVariant, whatever the cell holds.
#include "TestDb.h"
#include "XlsxDump.h"
#include "data/FieldRows.h"
#include "export/GridCsv.h"
#include "export/GridWorkbook.h"

#include <QTemporaryDir>
#include <QtTest>

class TestNativeRows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void writesAsQtSqlReads_data();
    void writesAsQtSqlReads();
    void bindsAsQtSqlBinds_data();
    void bindsAsQtSqlBinds();
    void refusalsAreTheServers();

private:
    struct Written
    {
        QByteArray csv;
        QString sheet;
        QList<QVariantList> values;
    };
    // The rows of st written both ways through `rows` (null: through QtSql).
    Written write(const SqlStatement& st, bool native);

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    QTemporaryDir m_dir;
};

namespace {

GridColumns columns()
{
    return {GridColumn::text("txt", "적요", 100), GridColumn::amount("amt", "금액", 80),
            GridColumn::text("no_such_field", "비고", 60)};
}

bool postgres()
{
    return TestDb::testBackend() == Backend::PostgreSQL;
}

} // namespace

void TestNativeRows::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(m_db->addOrganisation("000001", "첫째복지관", "first01", "pw1234"));
    QVERIFY(m_db->exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                       "values ('000001', '20', '재가 \"1\", ?:x', 2, 'Y')"));
    m_mod = std::make_unique<TestModule>(*m_db, "000001", "10");
}

void TestNativeRows::cleanupTestCase()
{
    m_mod.reset();
    m_db.reset();
}

TestNativeRows::Written TestNativeRows::write(const SqlStatement& st, bool native)
{
    Written w;
    TFDM& dm = m_mod->dm;
    std::unique_ptr<FieldRows> rows;
    QSqlQuery query;
    if (native) {
        QString error;
        rows = FieldRows::native(dm.readDatabase(), st, &error);
        if (!rows) {
            qWarning("not read natively: %s", qPrintable(error));
            return w;
        }
    } else {
        bool ok = false;
        query = dm.streamQuery(st, &ok);
        if (!ok) {
            qWarning("QtSql failed: %s", qPrintable(dm.lastError()));
            return w;
        }
        rows = std::make_unique<QueryFieldRows>(query);
    }
    rows->setColumns(columns());
    // The values first, row by row, then the files from a second reading.
    for (int r = 0; rows->seek(r); ++r) {
        QVariantList values;
        for (int c = 0; c < columns().size(); ++c)
            values << rows->value(c);
        w.values << values;
    }
    rows.reset();
    // Ended before the next one starts: QtSql's PostgreSQL driver has one result pending.
    query = QSqlQuery();
    for (const QString suffix : {QStringLiteral("csv"), QStringLiteral("xlsx")}) {
        const QString path = m_dir.filePath(QStringLiteral("rows.") + suffix);
        if (native) {
            QString error;
            rows = FieldRows::native(dm.readDatabase(), st, &error);
        } else {
            query = dm.streamQuery(st);
            rows = std::make_unique<QueryFieldRows>(query);
        }
        if (!rows)
            return w;
        rows->setColumns(columns());
        QString error;
        int count = 0;
        const bool ok =
            suffix == QLatin1String("csv")
                ? WriteGridCsv(
                      path, columns(), *rows, [] { return QStringList{"합계"}; }, &count, &error)
                : WriteGridWorkbook(path, GridSheet{"제목", "부제", columns()}, *rows, {}, &error);
        rows.reset();
        query = QSqlQuery();
        if (!ok) {
            qWarning("not written: %s", qPrintable(error));
            return w;
        }
        if (suffix == QLatin1String("csv")) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                w.csv = f.readAll();
        } else {
            w.sheet = dumpXlsx(path);
        }
    }
    return w;
}

void TestNativeRows::writesAsQtSqlReads_data()
{
    // One row each: the text column's and the amount column's expression, on SQLite and on
    // PostgreSQL.
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgresql");
    const auto row = [](const char* name, const QString& lite, const QString& pg) {
        QTest::newRow(name) << "select " + lite << "select " + pg;
    };
    const QString same = "'%1' as txt, %2 as amt";
    row("quote and comma", same.arg("가 \"나\", 다", "1"), same.arg("가 \"나\", 다", "1"));
    row("line breaks", same.arg("  첫 줄\r\n둘째 줄\n", "2"),
        same.arg("  첫 줄\r\n둘째 줄\n", "2"));
    row("formula =", same.arg("=1+2", "3"), same.arg("=1+2", "3"));
    row("formula -", same.arg("-5", "-5"), same.arg("-5", "-5"));
    row("formula @ +", same.arg("@합계+1", "0"), same.arg("@합계+1", "0"));
    row("blanks", same.arg(" \t　전각 공백　 ", "4"), same.arg(" \t　전각 공백　 ", "4"));
    row("only blanks", same.arg("   ", "5"), same.arg("   ", "5"));
    row("four-byte text", same.arg("😀 가", "6"), same.arg("😀 가", "6"));
    row("nulls", "null as txt, null as amt",
        "cast(null as varchar(10)) as txt, cast(null as numeric(12,0)) as amt");
    row("real amounts", "cast(1234.5 as real) as txt, cast(-0.0 as real) as amt",
        "cast(1234.5 as float8) as txt, cast(-0.0 as float8) as amt");
    row("whole real", "cast(7 as real) as txt, cast(1e20 as real) as amt",
        "cast(7 as float8) as txt, cast(1e20 as float8) as amt");
    row("decimal amount", "'x' as txt, '1234.50' as amt",
        "'x' as txt, cast(1234.50 as numeric(12,2)) as amt");
    row("amounts as texts", "'1,234' as txt, '1,234' as amt", "'1,234' as txt, '1,234' as amt");
    row("leading zero", "'007' as txt, '007' as amt", "'007' as txt, '007' as amt");
    row("minus zero", "'-0' as txt, '-0' as amt", "'-0' as txt, '-0' as amt");
    row("blank amount", "'' as txt, ' 8 ' as amt", "'' as txt, ' 8 ' as amt");
    row("large amount", "123456789012345678 as txt, 123456789012345678 as amt",
        "cast(123456789012345678 as bigint) as txt, cast(123456789012345678 as bigint) as amt");
    row("integer text", "42 as txt, -1 as amt", "42 as txt, cast(-1 as numeric(12,0)) as amt");
    row("fixed width", "cast('ab' as char(5)) as txt, 9 as amt",
        "cast('ab' as char(5)) as txt, cast(9 as smallint) as amt");
    row("bool and date", "1 as txt, 0 as amt", "true as txt, cast(0 as int) as amt");
    row("date text", "'2025-03-01' as txt, 1 as amt", "date '2025-03-01' as txt, 1 as amt");
}

void TestNativeRows::writesAsQtSqlReads()
{
    QFETCH(QString, sqlite);
    QFETCH(QString, postgresql);
    const SqlStatement st(postgres() ? postgresql : sqlite);
    const Written qt = write(st, false);
    const Written raw = write(st, true);
    QVERIFY(!qt.csv.isEmpty());
    QVERIFY(!qt.sheet.isEmpty());
    QCOMPARE(qt.values.size(), 1);
    QCOMPARE(raw.csv, qt.csv);
    QCOMPARE(raw.sheet, qt.sheet);
    for (int c = 0; c < qt.values.first().size(); ++c) {
        const QVariant a = raw.values.value(0).value(c), b = qt.values.first().at(c);
        QCOMPARE(a.metaType(), b.metaType());
        QCOMPARE(a.isNull(), b.isNull());
        QCOMPARE(a, b);
    }
}

void TestNativeRows::bindsAsQtSqlBinds_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariantList>("binds");
    QTest::addColumn<QVariantMap>("named");
    const QString cols = "select busi_nm as txt, sort_no as amt, '?:no' as no_such_field "
                         "from t_busi_code ";
    QTest::newRow("in order") << cols + "where gb_comp_no = ? and busi_cd <> ? order by busi_cd"
                              << QVariantList{"000001", "30"} << QVariantMap{};
    QTest::newRow("a name used twice")
        << cols + "where gb_comp_no = :org and busi_cd >= :busi and busi_cd <= :busi"
        << QVariantList{} << QVariantMap{{":org", "000001"}, {":busi", "20"}};
    QTest::newRow("a name given without its colon, one more not used")
        << cols + "where gb_comp_no = :org order by busi_cd desc" << QVariantList{}
        << QVariantMap{{"org", "000001"}, {":busi", "20"}};
    QTest::newRow("a number and an empty text")
        << cols + "where sort_no >= ? and busi_nm <> ? order by busi_cd"
        << QVariantList{1, QString()} << QVariantMap{};
}

void TestNativeRows::bindsAsQtSqlBinds()
{
    QFETCH(QString, sql);
    QFETCH(QVariantList, binds);
    QFETCH(QVariantMap, named);
    SqlStatement st(sql, binds);
    st.named = named;
    const Written qt = write(st, false);
    const Written raw = write(st, true);
    QVERIFY(!qt.values.isEmpty());
    QCOMPARE(raw.values, qt.values);
    QCOMPARE(raw.csv, qt.csv);
    QCOMPARE(raw.sheet, qt.sheet);
}

void TestNativeRows::refusalsAreTheServers()
{
    // A statement the server refuses is not read any other way: the reason comes back.
    QString error;
    const auto rows = FieldRows::native(
        m_mod->dm.readDatabase(), SqlStatement("select no_such_column from t_busi_code"), &error);
    QVERIFY(!rows);
    QVERIFY2(error.contains("no_such_column"), qPrintable(error));
    // The connection is QtSql's again afterwards.
    QCOMPARE(m_mod->dm.lookup(SqlStatement("select count(*) from t_busi_code")), "2");
}

QTEST_MAIN(TestNativeRows)
#include "tst_native_rows.moc"
