// Amounts as typed, pasted or imported, and products of the calculation details: exact,
// bounded by the column, refused with a word instead of wrapped or cut.
#include "data/Money.h"

#include <QVariant>
#include <QtTest>

class TestMoney : public QObject
{
    Q_OBJECT

private slots:
    // Limits follow each column's digits: 12 for in_mon and unit_mon, and 10 for qty, a 12-digit
    // column with two decimals. A non-numeric column such as summary gets no limit below qint64's
    // maximum.
    void bounds();
    void parse_data();
    void parse();
    void product_data();
    void product();
    void fromValue_data();
    void fromValue();
};

void TestMoney::bounds()
{
    QCOMPARE(Money::largestFor("t_acc_dtl", "in_mon"), Q_INT64_C(999999999999));
    QCOMPARE(Money::largestFor("t_budg_calc", "unit_mon"), Q_INT64_C(999999999999));
    // The quantity keeps two decimals: ten digits before the point.
    QCOMPARE(Money::largestFor("t_budg_calc", "qty"), Q_INT64_C(9999999999));
    QCOMPARE(Money::largestFor("t_acc_dtl", "summary"), std::numeric_limits<qint64>::max());
    QCOMPARE(Money::largestOfPrecision(15), Q_INT64_C(999999999999999));
    QCOMPARE(Money::tooLargeMessage("금액", Q_INT64_C(999999999999)),
             QString("금액은(는) 999,999,999,999까지 입력할 수 있습니다."));
}

// Blanks around the number and a sign are allowed and a fraction is cut off, not rounded. Empty
// text is 0. The limit holds in both directions, and anything past it, even past qint64, gets the
// size message rather than wrapping. Any other character, or a second sign or point, gets the
// digits-only message.
void TestMoney::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("error");
    const QString large = "금액은(는) 999,999,999,999까지 입력할 수 있습니다.";
    const QString nan = "금액에는 숫자만 입력할 수 있습니다.";
    QTest::newRow("grouped") << "1,234,567" << true << qint64(1234567) << "";
    QTest::newRow("blanks and sign") << " -3,000 " << true << qint64(-3000) << "";
    QTest::newRow("plus") << "+70" << true << qint64(70) << "";
    QTest::newRow("fraction dropped") << "12.7" << true << qint64(12) << "";
    QTest::newRow("empty is nothing") << "" << true << qint64(0) << "";
    QTest::newRow("leading zeros") << "0005" << true << qint64(5) << "";
    QTest::newRow("largest") << "999,999,999,999" << true << qint64(999999999999) << "";
    QTest::newRow("most negative") << "-999999999999" << true << qint64(-999999999999) << "";
    QTest::newRow("thirteen digits") << "1,000,000,000,000" << false << qint64(0) << large;
    QTest::newRow("nineteen digits") << "9999999999999999999" << false << qint64(0) << large;
    QTest::newRow("past any integer") << "123456789012345678901234" << false << qint64(0) << large;
    QTest::newRow("pasted line break") << "7,000\n8" << false << qint64(0) << nan;
    QTest::newRow("tab inside") << "7\t000" << false << qint64(0) << nan;
    QTest::newRow("letters") << "12원" << false << qint64(0) << nan;
    QTest::newRow("second sign") << "--5" << false << qint64(0) << nan;
    QTest::newRow("second point") << "1.2.3" << false << qint64(0) << nan;
}

void TestMoney::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    QFETCH(QString, error);
    // The same limit as in_mon and unit_mon.
    const Money::Parsed p = Money::parse(text, "금액", Q_INT64_C(999999999999));
    QCOMPARE(p.ok, ok);
    QCOMPARE(p.value, value);
    QCOMPARE(p.error, error);
}

// Halves round away from zero: 333 × 0.5 = 166.5 gives 167, and −333 × 0.5 gives −167; 2 ×
// 1,000.25 = 2,000.5 gives 2,001. Products above the limit, such as 500,000,000,000 × 2, do not
// fit.
void TestMoney::product_data()
{
    QTest::addColumn<qint64>("unit");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("whole") << qint64(12000) << "3" << true << qint64(36000);
    QTest::newRow("decimal") << qint64(1000) << "1.5" << true << qint64(1500);
    QTest::newRow("half rounds away") << qint64(333) << "0.5" << true << qint64(167);
    QTest::newRow("negative half") << qint64(-333) << "0.5" << true << qint64(-167);
    QTest::newRow("grouped quantity") << qint64(2) << "1,000.25" << true << qint64(2001);
    QTest::newRow("empty quantity") << qint64(500) << "" << true << qint64(0);
    QTest::newRow("largest") << qint64(999999999999) << "1" << true << qint64(999999999999);
    QTest::newRow("one past") << qint64(500000000000) << "2" << false << qint64(0);
    // Once stored as −9,223,372,036,854,775,808.
    QTest::newRow("would wrap") << qint64(999999999999) << "9999999999" << false << qint64(0);
    QTest::newRow("no number") << qint64(1) << "abc" << false << qint64(0);
}

void TestMoney::product()
{
    QFETCH(qint64, unit);
    QFETCH(QString, quantity);
    QFETCH(bool, fits);
    QFETCH(qint64, amount);
    // An empty optional means the product does not fit or the quantity is no number.
    const std::optional<qint64> p = Money::product(unit, quantity, Q_INT64_C(999999999999));
    QCOMPARE(p.has_value(), fits);
    if (fits)
        QCOMPARE(*p, amount);
}

// Null, unreadable text and doubles beyond qint64 all give 0. Decimal text loses its fraction, and
// 9007199254740993 (2^53 + 1) must come back exact.
void TestMoney::fromValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("null") << QVariant() << qint64(0);
    QTest::newRow("integer") << QVariant(qint64(123456789012)) << qint64(123456789012);
    QTest::newRow("decimal text") << QVariant("1000.00") << qint64(1000);
    // Past 2^53, where a double would have moved it.
    QTest::newRow("large text") << QVariant("9007199254740993") << qint64(9007199254740993);
    QTest::newRow("negative text") << QVariant("-370000") << qint64(-370000);
    QTest::newRow("whole double") << QVariant(999999999999.0) << qint64(999999999999);
    QTest::newRow("fraction dropped") << QVariant(12.7) << qint64(12);
    QTest::newRow("no number") << QVariant("abc") << qint64(0);
    QTest::newRow("past qint64") << QVariant(1e30) << qint64(0);
}

void TestMoney::fromValue()
{
    QFETCH(QVariant, value);
    QFETCH(qint64, amount);
    QCOMPARE(Money::fromValue(value), amount);
}

// No widgets are needed here.
QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
