// The audit trail in words: every audited table and column has a Korean name, and a trail
// row's JSON texts and row key read as "항목: 이전 → 이후" with amounts and dates written as
// the screens write them.
#include "data/AuditQuery.h"
#include "data/AuditTrail.h"
#include "data/SchemaCaptions.h"
#include "data/SchemaModel.h"

#include <QtTest>

namespace {

// Counts only the precomposed Hangul syllables U+AC00 to U+D7A3, so a caption made only of Latin
// letters, digits or loose jamo counts as unnamed.
bool hasHangul(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            return true;
    return false;
}

} // namespace

class TestAuditText : public QObject
{
    Q_OBJECT
private slots:
    void everyAuditedColumnHasAKoreanName();
    void changeTexts_data();
    void changeTexts();
    void rowTexts_data();
    void rowTexts();
};

void TestAuditText::everyAuditedColumnHasAKoreanName()
{
    QStringList unnamed;
    // Collects every table and column without a Korean caption before asserting, so one failure
    // lists all the gaps and not only the first one.
    for (const QString& table : AuditTrail::auditedTables()) {
        const SchemaModel::Table* t = SchemaModel::table(table);
        QVERIFY2(t, qPrintable(table));
        if (!hasHangul(SchemaCaptions::table(table)))
            unnamed << table;
        // A column needs both a caption entry and Hangul in that caption to count as named.
        for (const SchemaModel::Column& c : t->columns)
            if (!SchemaCaptions::hasColumnCaption(table, c.name) ||
                !hasHangul(SchemaCaptions::column(table, c.name)))
                unnamed << table + u'.' + c.name;
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u' ')));
}

// Before and after are JSON objects, and an empty side stands for an insert or a delete; values
// may be JSON strings or numbers, and null reads as (없음).
void TestAuditText::changeTexts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("text");
    QTest::newRow("amount changed") << "t_acc_dtl"
                                    << R"({"in_mon":"12000"})"
                                    << R"({"in_mon":15000})"
                                    << "금액: 12,000 → 15,000";
    // The same in_mon column is captioned 결산액 here and 금액 in t_acc_dtl, so captions are looked up
    // per table; negative amounts are grouped too.
    QTest::newRow("a budget line's settled amount") << "t_budg_dtl"
                                                    << R"({"in_mon":"1000000"})"
                                                    << R"({"in_mon":"-2500"})"
                                                    << "결산액: 1,000,000 → -2,500";
    // The keys are given out of order, yet the text follows the table's column order and leaves
    // the organisation column out.
    QTest::newRow("header inserted, in the table's order, without the organisation")
        << "t_acc_mst"
        << ""
        << R"({"reg_date":"2026-03-15","in_date":"20260315","acc_no":"202603150001",)"
           R"("gb_comp_no":"000001","clss_cd":"20","busi_cd":"10","prn_yn":"P"})"
        << "사업: 10, 구분: 지출, 결의번호: 202603150001, 결의일자: 2026-03-15, 인쇄: 인쇄함, "
           "등록일: 2026-03-15";
    QTest::newRow("line deleted")
        << "t_acc_dtl"
        << R"({"summary":"복사용지","in_mon":"12000","comp_nm":"(주)한빛문구"})"
        << ""
        << "적요: 복사용지, 금액: 12,000, 거래처명: (주)한빛문구";
    QTest::newRow("remarks emptied") << "t_acc_mst"
                                     << R"({"remarks":"메모"})"
                                     << R"({"remarks":null})"
                                     << "비고: 메모 → (없음)";
    QTest::newRow("calculation detail")
        << "t_budg_calc"
        << ""
        << R"({"calc_text":"4명 x 12개월","unit_mon":"2000000","qty":"48.00"})"
        << "산식: 4명 x 12개월, 단가: 2,000,000, 수량: 48";
    // Trailing decimal zeros are dropped: "1.50" reads 1.5 and "48.00" reads 48.
    QTest::newRow("a quantity with decimals") << "t_budg_calc"
                                              << R"({"qty":"1.50"})"
                                              << R"({"qty":"2"})"
                                              << "수량: 1.5 → 2";
    QTest::newRow("password") << "t_employee"
                              << R"j({"emp_pw":"(비공개)"})j"
                              << R"j({"emp_pw":"(비공개)","admin_cd":"30"})j"
                              << "비밀번호: (비공개) → (비공개), 권한: 조회자";
    QTest::newRow("month closed") << "t_month_close"
                                  << ""
                                  << R"({"close_ym":"202601","close_yn":"Y"})"
                                  << "마감월: 2026-01, 마감: 예";
}

// changeText and changeItems joined by ", " must give the same text, so the one-line grid text and
// the per-line detail stay in step.
void TestAuditText::changeTexts()
{
    QFETCH(QString, table);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, text);
    QCOMPARE(AuditQuery::changeText(table, before, after), text);
    QCOMPARE(AuditQuery::changeItems(table, before, after).join(QStringLiteral(", ")), text);
}

// A key is "column=value" pairs joined by ", "; busi_cd and gb_comp_no are left out unless nothing
// else names the row, and text that is not in this form comes back unchanged.
void TestAuditText::rowTexts_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("resolution line") << "t_acc_dtl"
                                     << "busi_cd=10, clss_cd=20, acc_no=202603150001, seq_no=01"
                                     << "구분: 지출, 결의번호: 202603150001, 순번: 01";
    QTest::newRow("budget line") << "t_budg_dtl"
                                 << "busi_cd=10, acc_no=202601020001, seq_no=02"
                                 << "예산번호: 202601020001, 순번: 02";
    QTest::newRow("month") << "t_month_close"
                           << "busi_cd=10, close_ym=202601"
                           << "마감월: 2026-01";
    // The business is said only where it alone names the row.
    QTest::newRow("business") << "t_busi_code"
                              << "busi_cd=11"
                              << "사업: 11";
    QTest::newRow("partner") << "t_company"
                             << "comp_no=000009"
                             << "거래처코드: 000009";
    QTest::newRow("organisation only") << "t_my_office"
                                       << "gb_comp_no=000001"
                                       << "";
    QTest::newRow("not a key text") << "t_company"
                                    << "something else"
                                    << "something else";
}

void TestAuditText::rowTexts()
{
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(AuditQuery::rowText(table, key), text);
}

QTEST_MAIN(TestAuditText)
#include "tst_audittext.moc"
