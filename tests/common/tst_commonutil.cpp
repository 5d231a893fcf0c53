/*
 * Unit tests for the shared helpers: number cleaning, parsing and formatting, zero-padded
 * counters, token splitting, dates, amounts spelled in Korean, live formatting of an amount edit,
 * combo selection, the yes/no dialog icon, the settings codec and files, the progress gauge, CSV
 * fields, UTF-8 trimming and plain-integer detection. Most tests are data-driven: each _data slot
 * fills a table and its partner slot fetches one row per run. ScriptedUi supplies scripted dialog
 * answers and records what was shown. settingsAndIniFiles points file paths into a temporary
 * folder through NURISEM_HOME and unsets the variable before it returns.
 */
#include "ScriptedUi.h"
#include "common/CommonUtil.h"
#include "common/CsvText.h"
#include "common/MyGauge.h"
#include "common/WidgetUtil.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

class TestCommonUtil : public QObject
{
    Q_OBJECT
private slots:
    void csvTextFields_data();
    void csvTextFields();
    void utf8TextsTrimAsQStringTrims();
    void plainIntegersReadAsQStringReads_data();
    void plainIntegersReadAsQStringReads();
    void numbers_data();
    void numbers();
    void formatting_data();
    void formatting();
    void incZeroPad_data();
    void incZeroPad();
    void getToken_data();
    void getToken();
    void dates_data();
    void dates();
    void amountToKorean_data();
    void amountToKorean();
    void amountEditWhileTyping_data();
    void amountEditWhileTyping();
    void textHelpers();
    void selectComboItem();
    void askYesNoIcon_data();
    void askYesNoIcon();
    void settingsCodec_data();
    void settingsCodec();
    void settingsCodecRejectsGarbage();
    void settingsAndIniFiles();
    void gauge();
};

// Each row gives the input text, the cleaned number string, its int64 and its double.
void TestCommonUtil::numbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");
    QTest::addColumn<qint64>("int64");
    QTest::addColumn<double>("real");
    QTest::newRow("grouped") << "1,234,567"
                             << "1234567" << qint64(1234567) << 1234567.0;
    QTest::newRow("negative") << "-5,000"
                              << "-5000" << qint64(-5000) << -5000.0;
    // 12.99 becomes 12: the integer reading truncates the fraction rather than rounding.
    QTest::newRow("fraction dropped") << "12.99"
                                      << "12.99" << qint64(12) << 12.99;
    // A minus anywhere makes the whole number negative and the digits are joined: "12-34" gives
    // -1234.
    QTest::newRow("minus anywhere") << "12-34"
                                    << "-1234" << qint64(-1234) << -1234.0;
    // Truncation goes toward zero: -1234.5 gives -1234, not -1235.
    QTest::newRow("sign and fraction") << "-1,234.5"
                                       << "-1234.5" << qint64(-1234) << -1234.5;
    QTest::newRow("letters") << "ab"
                             << "0" << qint64(0) << 0.0;
    QTest::newRow("empty") << ""
                           << "0" << qint64(0) << 0.0;
    // 2^53 + 1 does not fit a double exactly, so the int64 must keep every digit; the double
    // literal on the right rounds the same way as the parse.
    QTest::newRow("past double precision")
        << "9,007,199,254,740,993"
        << "9007199254740993" << qint64(9007199254740993LL) << 9007199254740993.0;
}

void TestCommonUtil::numbers()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    QFETCH(qint64, int64);
    QFETCH(double, real);
    QCOMPARE(CleanNumStr(text), clean);
    QCOMPARE(NumStrToInt64(text), int64);
    QCOMPARE(NumStrToFloat(text), real);
    // Ties the string integer part to the int64 reading, e.g. "-1,234.5" gives "-1234".
    QCOMPARE(NumStrIntPart(text), QString::number(int64));
}

void TestCommonUtil::formatting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("thousands") << "1234567" << 0 << "1,234,567";
    QTest::newRow("negative") << "-1234" << 0 << "-1,234";
    QTest::newRow("zero") << "" << 0 << "0";
    QTest::newRow("small") << "999" << 0 << "999";
    QTest::newRow("two decimals") << "1234.5" << 2 << "1,234.50";
    // 0.26 to one decimal gives 0.3, so the value is rounded, not cut.
    QTest::newRow("one decimal rounds") << "0.26" << 1 << "0.3";
    // An integer beyond 2^53 must keep its last digit, 3, when grouped.
    QTest::newRow("exact beyond 2^53") << "9007199254740993" << 0 << "9,007,199,254,740,993";
}

void TestCommonUtil::formatting()
{
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(FormatNumStr(text, decimals), expected);
}

void TestCommonUtil::incZeroPad_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("increment");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The increment is added to the digits and the result is zero-padded to the width: 00099 + 1
    // gives 00100; empty text counts as zero.
    QTest::newRow("carry") << 5 << qint64(1) << "00099"
                           << "00100";
    QTest::newRow("empty") << 5 << qint64(1) << ""
                           << "00001";
    // The width is a minimum: 99 + 1 gives 100 even with width 2.
    QTest::newRow("grows past width") << 2 << qint64(1) << "99"
                                      << "100";
    QTest::newRow("pad only") << 4 << qint64(0) << "7"
                              << "0007";
    // Non-digits are dropped first: 2025-03-01 0009 gives 202503010009, plus 1 is 202503010010.
    QTest::newRow("digits of a mixed text") << 12 << qint64(1) << "2025-03-01 0009"
                                            << "202503010010";
    QTest::newRow("six digits") << 5 << qint64(1) << "99999"
                                << "100000";
}

void TestCommonUtil::incZeroPad()
{
    QFETCH(int, width);
    QFETCH(qint64, increment);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(IncZeroPad(width, increment, text), expected);
}

void TestCommonUtil::getToken_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Fields are counted from 1 and trimmed, so " 사업명" after the ")" becomes "사업명".
    QTest::newRow("second field trimmed") << 2 << "03) 사업명"
                                          << "사업명";
    QTest::newRow("first field") << 1 << "03) 사업명"
                                 << "03";
    QTest::newRow("past the fields") << 3 << "03) 사업명"
                                     << "";
    // With no delimiter, field 1 is the whole text left untrimmed and any later field is empty.
    QTest::newRow("no delimiter, field 1 untrimmed") << 1 << " 전체 "
                                                     << " 전체 ";
    QTest::newRow("no delimiter, field 2") << 2 << "전체"
                                           << "";
    QTest::newRow("picker result") << 2 << "00010|급여|01101|"
                                   << "급여";
    // The trailing bar leaves an empty fourth field.
    QTest::newRow("trailing empty") << 4 << "00010|급여|01101|"
                                    << "";
}

void TestCommonUtil::getToken()
{
    QFETCH(int, n);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // Each row picks its own delimiter: '|' when the text holds one, otherwise ')'.
    const QChar delimiter = text.contains(u'|') ? u'|' : u')';
    QCOMPARE(GetToken(n, delimiter, text), expected);
}

void TestCommonUtil::dates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dashed");
    // Six digits give a year and month; eight digits or a dotted date give a full dashed date;
    // blank text gives an empty string.
    QTest::newRow("month") << "202503"
                           << "2025-03";
    QTest::newRow("dotted") << "2025.03.01"
                            << "2025-03-01";
    QTest::newRow("digits") << "20250301"
                            << "2025-03-01";
    QTest::newRow("blank") << "   "
                           << "";
}

void TestCommonUtil::dates()
{
    QFETCH(QString, text);
    QFETCH(QString, dashed);
    QCOMPARE(DigitsToDashedDate(text), dashed);
    // DigitsToDate is compared only for full dates of ten characters.
    if (dashed.size() == 10)
        QCOMPARE(DigitsToDate(text), QDate::fromString(dashed, Qt::ISODate));
}

void TestCommonUtil::amountToKorean_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("words");
    // Digits are spelled with 십, 백 and 천 inside each group of four, and the groups are marked 만, 억
    // and 조.
    QTest::newRow("1") << qint64(1) << "일";
    QTest::newRow("10") << qint64(10) << "일십";
    QTest::newRow("105") << qint64(105) << "일백오";
    QTest::newRow("10000") << qint64(10000) << "일만";
    QTest::newRow("12000000") << qint64(12000000) << "일천이백만";
    QTest::newRow("100000001") << qint64(100000001) << "일억일";
    // An all-zero group is left out: 100000000 is 일억 with no 만 part.
    QTest::newRow("group skipped") << qint64(100000000) << "일억";
    QTest::newRow("mixed") << qint64(3450000) << "삼백사십오만";
    // Zero gives an empty string; a negative value is prefixed with 마이너스.
    QTest::newRow("zero") << qint64(0) << "";
    QTest::newRow("negative") << qint64(-25000) << "마이너스이만오천";
    // 1000200000000 splits into 1 조, 0002 억 and two zero groups, giving 일조이억.
    QTest::newRow("trillions") << qint64(1000200000000) << "일조이억";
}

void TestCommonUtil::amountToKorean()
{
    QFETCH(qint64, value);
    QFETCH(QString, words);
    QCOMPARE(AmountToKorean(value), words);
}

void TestCommonUtil::amountEditWhileTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("shown");
    // Each list entry is the text expected after the matching key press.
    QTest::newRow("grouping") << "1234" << QStringList{"1", "12", "123", "1,234"};
    QTest::newRow("negative") << "-1234" << QStringList{"-", "-1", "-12", "-123", "-1,234"};
    QTest::newRow("leading zero") << "05" << QStringList{"0", "5"};
    QTest::newRow("a zero stays") << "0" << QStringList{"0"};
    // Leading zeros fold into one, which the first non-zero digit then replaces: 0, 0, 7.
    QTest::newRow("zeros fold") << "007" << QStringList{"0", "0", "7"};
    // A leading point gets a zero before it.
    QTest::newRow("fraction") << ".5" << QStringList{"0.", "0.5"};
    // The second point is dropped, so the text stays 1.2 until the 3 arrives.
    QTest::newRow("second point ignored")
        << "1.2.3" << QStringList{"1", "1.", "1.2", "1.2", "1.23"};
    QTest::newRow("regroup") << "123456"
                             << QStringList{"1", "12", "123", "1,234", "12,345", "123,456"};
}

void TestCommonUtil::amountEditWhileTyping()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, shown);
    QLineEdit edit;
    // The test itself connects the formatter, so it runs after every change of the text.
    QObject::connect(&edit, &QLineEdit::textChanged, &edit, [&edit] { FormatAmountEdit(&edit); });
    for (int i = 0; i < keys.size(); ++i) {
        QTest::keyClick(&edit, keys.at(i).toLatin1());
        QCOMPARE(edit.text(), shown.at(i));
        // After reformatting, the cursor must stay at the end of the text.
        QCOMPARE(edit.cursorPosition(), int(edit.text().size()));
    }
    // The edit must end up right-aligned.
    QVERIFY(edit.alignment() & Qt::AlignRight);
}

void TestCommonUtil::textHelpers()
{
    // Every character that is not a digit is removed, the Korean ones included.
    QCOMPARE(DigitsOnly(QStringLiteral("02-123-4567 (내선)")), QStringLiteral("021234567"));
    QCOMPARE(CountChar(u'|', QStringLiteral("a|b|c|")), 3);
    // The line break is replaced by nothing and the result is trimmed: "  두\n줄  " gives "두줄".
    QCOMPARE(ReplaceTrim(QStringLiteral("\n"), QString(), QStringLiteral("  두\n줄  ")),
             QStringLiteral("두줄"));
}

void TestCommonUtil::selectComboItem()
{
    QComboBox combo;
    combo.addItems(
        {QStringLiteral("10) 복지관운영"), QStringLiteral("11) 재가복지"), QStringLiteral("Y")});
    // An exact text selects index 2, the partial "11)" selects the item holding it, and unmatched
    // or empty text leaves no selection, -1.
    SelectComboItem(&combo, QStringLiteral("Y"));
    QCOMPARE(combo.currentIndex(), 2);
    SelectComboItem(&combo, QStringLiteral("11)"));
    QCOMPARE(combo.currentIndex(), 1);
    SelectComboItem(&combo, QStringLiteral("없는"));
    QCOMPARE(combo.currentIndex(), -1);
    SelectComboItem(&combo, QString());
    QCOMPARE(combo.currentIndex(), -1);
}

void TestCommonUtil::askYesNoIcon_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("warning");
    QTest::newRow("delete") << "삭제 하시겠습니까?" << true;
    QTest::newRow("save") << "저장하시겠습니까?" << false;
    QTest::newRow("english any case") << "Delete all?" << true;
}

void TestCommonUtil::askYesNoIcon()
{
    QFETCH(QString, question);
    QFETCH(bool, warning);
    ScriptedUi ui;
    // The answers are used in order, so the first question gets yes and the second no.
    ui.answers = {true, false};
    QVERIFY(AskYesNo(question));
    QVERIFY(!AskYesNo(question));
    // One icon flag is recorded per question: warning for questions with 삭제 or Delete in any case.
    QCOMPARE(ui.warnings, (QList<bool>{warning, warning}));
}

void TestCommonUtil::settingsCodec_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("sql login") << "Provider=SQLOLEDB.1;Password=pw;Persist Security Info=True;"
                                  "User ID=sa;Initial Catalog=acc;Data Source=SERVER-0001";
    QTest::newRow("integrated") << "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security "
                                   "Info=False;Initial Catalog=acc;Data Source=MYCOMPUTER1;";
    QTest::newRow("korean folder") << "Provider=SQLite;Data Source=/home/사용자/회계/nuri.db";
    QTest::newRow("one char") << "A";
}

void TestCommonUtil::settingsCodec()
{
    QFETCH(QString, text);
    const QString encoded = EncodeSettings(text);
    // Two encoded characters per UTF-8 byte, the same output on every call, and only printable
    // ASCII with no space.
    QCOMPARE(encoded.size(), text.toUtf8().size() * 2);
    QCOMPARE(EncodeSettings(text), encoded);
    QVERIFY(!encoded.contains(u' '));
    for (QChar c : encoded)
        QVERIFY(c.unicode() > 32 && c.unicode() < 127);
    // For texts longer than one character, the output must not hold the plain uppercase hex of the
    // text.
    if (text.size() > 1)
        QVERIFY(!encoded.contains(QString::fromLatin1(text.toLatin1().toHex().toUpper())));
    bool ok = false;
    QCOMPARE(DecodeSettings(encoded, &ok), text);
    QVERIFY(ok);
    // Decoding ignores surrounding spaces and a trailing line end.
    QCOMPARE(DecodeSettings(QStringLiteral("  ") + encoded + QStringLiteral("\r\n")), text);
}

void TestCommonUtil::settingsCodecRejectsGarbage()
{
    bool ok = true;
    // Text that is no setting decodes to empty with ok false; empty input decodes to empty with ok
    // true.
    QCOMPARE(DecodeSettings(QStringLiteral("this is no setting"), &ok), QString());
    QVERIFY(!ok);
    QCOMPARE(DecodeSettings(QString(), &ok), QString());
    QVERIFY(ok);
}

void TestCommonUtil::settingsAndIniFiles()
{
    QTemporaryDir dir;
    // The variable moves the settings and ini files into the temporary folder.
    qputenv("NURISEM_HOME", dir.path().toUtf8());
    const QString path = SettingsFilePath();
    QVERIFY(path.startsWith(dir.path()));
    QVERIFY(!QFile::exists(path));
    // Reading a missing file gives an empty text and creates the file.
    QCOMPARE(ReadSettingsFile(path), QString());
    QVERIFY2(QFile::exists(path), "a missing settings file is created empty");
    QVERIFY(WriteSettingsFile(QStringLiteral("ABC"), path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The writer adds a line end, which the reader drops again.
    QCOMPARE(f.readAll(), QByteArray("ABC\n"));
    QCOMPARE(ReadSettingsFile(path), QStringLiteral("ABC"));

    QCOMPARE(IniRead(QStringLiteral("login"), QStringLiteral("user")), QString());
    // The value written with spaces around it comes back trimmed.
    IniWrite(QStringLiteral("login"), QStringLiteral("user"), QStringLiteral(" 관리자01 "));
    QCOMPARE(IniRead(QStringLiteral("login"), QStringLiteral("user")), QStringLiteral("관리자01"));
    QVERIFY(IniFilePath().endsWith(QStringLiteral(".ini")));
    qunsetenv("NURISEM_HOME");
}

void TestCommonUtil::gauge()
{
    TFMyGauge gauge;
    // show takes a position, a total and a caption: (0, 0) leaves a hidden gauge hidden, a total
    // shows it, position equal to total hides it, and Escape hides it.
    gauge.show(0, 0, QString());
    QVERIFY2(!gauge.isVisible(), "(0, 0) on a hidden window does nothing");
    gauge.show(0, 5, QStringLiteral("처리"));
    QVERIFY(gauge.isVisible());
    QCOMPARE(gauge.Numb2->text(), QStringLiteral("/ 5"));
    QCOMPARE(gauge.Numb1->text(), QStringLiteral("0"));
    gauge.show(3, 5, QStringLiteral("3번째"));
    QCOMPARE(gauge.PBar1->value(), 3);
    QCOMPARE(gauge.Numb1->text(), QStringLiteral("3"));
    QCOMPARE(gauge.LblName->text(), QStringLiteral("3번째"));
    gauge.show(5, 5, QString());
    QVERIFY(!gauge.isVisible());
    gauge.show(0, 2, QString());
    QTest::keyClick(&gauge, Qt::Key_Escape);
    QVERIFY(!gauge.isVisible());
}

void TestCommonUtil::csvTextFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    QTest::newRow("plain") << "사무용품 구입"
                           << "사무용품 구입";
    // Comma, quote and carriage return force quoting, and inner quotes are doubled.
    QTest::newRow("comma") << "A4, 복사용지"
                           << "\"A4, 복사용지\"";
    QTest::newRow("quote") << "후원금 \"특별\""
                           << "\"후원금 \"\"특별\"\"\"";
    QTest::newRow("carriage return") << "두\r줄"
                                     << "\"두\r줄\"";
    // A spreadsheet would run these: written so that they stay text.
    QTest::newRow("formula") << "=1+2 재료 반품"
                             << "'=1+2 재료 반품";
    QTest::newRow("plus") << "+82 10"
                          << "'+82 10";
    QTest::newRow("minus") << "-반품"
                           << "'-반품";
    QTest::newRow("at") << "@SUM(A1)"
                        << "'@SUM(A1)";
    // The apostrophe is added first and the field quoted after, so it ends up inside the quotes.
    QTest::newRow("formula with comma") << "=HYPERLINK(\"x\",1)"
                                        << "\"'=HYPERLINK(\"\"x\"\",1)\"";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("quotes at both ends") << "\"예\""
                                         << "\"\"\"예\"\"\"";
    // A character that needs a surrogate pair, with a comma to force quoting as well.
    QTest::newRow("beyond the basic plane") << "꽃 \U0001F338, 봄"
                                            << "\"꽃 \U0001F338, 봄\"";
    // Two-byte letters with nothing special stay as they are.
    QTest::newRow("two-byte letters") << "café ß"
                                      << "café ß";
}

void TestCommonUtil::csvTextFields()
{
    QFETCH(QString, text);
    QFETCH(QString, field);
    QCOMPARE(CsvTextField(text), field);
    // The byte writer the report uses: the same field, after what the line already holds.
    QByteArray line("a,");
    AppendCsvTextField(line, text);
    QCOMPARE(line, "a," + field.toUtf8());
    // And from bytes that are UTF-8 already (a database's own text).
    QByteArray bytes("a,");
    const QByteArray utf8 = text.toUtf8();
    AppendCsvUtf8Field(bytes, utf8.constData(), utf8.size());
    QCOMPARE(bytes, "a," + field.toUtf8());
}

void TestCommonUtil::utf8TextsTrimAsQStringTrims()
{
    // Every code point at both ends of a text, against QString's trimming; one that is not
    // valid UTF-8 or holds a line break is refused (the writer then goes through QString).
    int spaces = 0;
    // Runs over every code point except the surrogates, which cannot stand alone in UTF-8.
    for (char32_t u = 0; u <= 0x10FFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString edge = QString::fromUcs4(&u, 1);
        // The edge is put twice at the front and once at the end of "가 a", so several edge
        // characters are trimmed and the inner space must stay.
        const QByteArray bytes = (edge + edge + QStringLiteral("가 a") + edge).toUtf8();
        const char* start = nullptr;
        qsizetype length = -1;
        const bool taken = TrimmedUtf8(bytes.constData(), bytes.size(), &start, &length);
        // Line breaks are refused rather than trimmed.
        if (u == u'\n' || u == u'\r') {
            QVERIFY(!taken);
            continue;
        }
        QVERIFY2(taken, qPrintable(QString::number(uint(u), 16)));
        // QString's own trimming is the reference.
        const QByteArray expected = QString::fromUtf8(bytes).trimmed().toUtf8();
        if (QByteArray(start, length) != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(u), 4, 16, QLatin1Char('0'))));
        spaces += QChar::isSpace(u) ? 1 : 0;
    }
    // Shows that the loop met a good number of whitespace code points, not only a few ASCII ones.
    QVERIFY(spaces > 20);
    const char* start = nullptr;
    qsizetype length = 0;
    // Each of these byte strings must be refused; a failure prints the string in hex.
    for (const QByteArray& bad :
         {QByteArray("\xC0\x80"), QByteArray("a\xED\xA0\x80"), QByteArray("\xF4\x90\x80\x80"),
          QByteArray("\xE1\x80"), QByteArray("\x80 "), QByteArray("\xFF"),
          QByteArray("\xE0\x9F\xBF"), QByteArray("두\r\n줄")})
        QVERIFY2(!TrimmedUtf8(bad.constData(), bad.size(), &start, &length),
                 bad.toHex().constData());
    // Text of spaces only is taken, with length 0.
    QVERIFY(TrimmedUtf8("   ", 3, &start, &length));
    QCOMPARE(length, 0);
}

void TestCommonUtil::plainIntegersReadAsQStringReads_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("plain");
    // Plain means an optional minus and up to fifteen digits with no leading zero; -0, +, blanks,
    // grouping and decimals are refused, as are sixteen digits.
    QTest::newRow("zero") << QByteArray("0") << true;
    QTest::newRow("negative") << QByteArray("-1200000") << true;
    QTest::newRow("fifteen digits") << QByteArray("999999999999999") << true;
    QTest::newRow("sixteen digits") << QByteArray("1000000000000000") << false;
    QTest::newRow("leading zero") << QByteArray("007") << false;
    QTest::newRow("minus zero") << QByteArray("-0") << false;
    QTest::newRow("plus") << QByteArray("+5") << false;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("minus alone") << QByteArray("-") << false;
    QTest::newRow("grouped") << QByteArray("1,234") << false;
    QTest::newRow("blank") << QByteArray(" 12") << false;
    QTest::newRow("decimal") << QByteArray("12.0") << false;
}

void TestCommonUtil::plainIntegersReadAsQStringReads()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, plain);
    qint64 value = 0;
    QCOMPARE(PlainInteger(text.constData(), text.size(), &value), plain);
    if (plain) {
        bool ok = false;
        QCOMPARE(double(value), QString::fromLatin1(text).toDouble(&ok));
        QVERIFY(ok);
    }
}

QTEST_MAIN(TestCommonUtil)
#include "tst_commonutil.moc"
