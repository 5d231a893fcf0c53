/*
 * Tests the export's cell helpers (column letters, cell texts, display widths, numbers) and
 * WorkbookReader, which opens .xlsx and .xls files into sheets whose cells are addressed from row
 * 1 and column 1. Files come from libxlsxwriter, from WritePlainWorkbook, from zips assembled part
 * by part with writeZip, from a stored .xls, and from damaged bytes. FindExcelHeaderCol is checked
 * on each of them, since it searches the opened sheets for a title's column. formReadingIsBounded
 * checks that AllowanceForm::readOptions limits what is read. Every file goes into m_dir, and
 * typed.xlsx is written again by each test that needs it.
 */
#include "XlsxDump.h"
#include "export/GridWorkbook.h"
#include "export/WorkbookReader.h"
#include "payroll/AllowanceSheet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <xlsxwriter.h>

// Column letters, cell texts and widths of the writer, and the workbook reader on files
// written by libxlsxwriter in both of its modes, an old .xls, and broken files.
class TestWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void columnLetters_data();
    void columnLetters();
    void cellTextsAndWidths();
    void numbersOfNumericColumns_data();
    void numbersOfNumericColumns();

    void readsEveryCellKind();
    void readsHandWrittenParts();
    void headerColumnByContainment();
    void headerSearchUsesActiveSheetAndFirst100Columns();
    void readsOldXls();
    void badFiles_data();
    void badFiles();
    void emptySheet();
    void formReadingIsBounded_data();
    void formReadingIsBounded();

private:
    QString writeTypedWorkbook();
    QTemporaryDir m_dir;
};

// Columns are numbered from 1. 27 wraps to "AA" after "Z", 53 = 2×26 + 1 gives "BA", 702 = 26×26 +
// 26 gives "ZZ", and 16384 gives "XFD". 0 and 16385 fall outside that range and give an empty
// string.
void TestWorkbook::columnLetters_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("letters");
    QTest::newRow("1") << 1 << "A";
    QTest::newRow("26") << 26 << "Z";
    QTest::newRow("27") << 27 << "AA";
    QTest::newRow("52") << 52 << "AZ";
    QTest::newRow("53") << 53 << "BA";
    QTest::newRow("702") << 702 << "ZZ";
    QTest::newRow("703") << 703 << "AAA";
    QTest::newRow("16384") << 16384 << "XFD";
    QTest::newRow("0") << 0 << "";
    QTest::newRow("16385") << 16385 << "";
}

// Each letter string must map back to its number in upper and in lower case; the out-of-range rows
// have no letters to map back.
void TestWorkbook::columnLetters()
{
    QFETCH(int, column);
    QFETCH(QString, letters);
    QCOMPARE(getCharE(column), letters);
    if (!letters.isEmpty()) {
        QCOMPARE(ExcelColumnNumber(letters), column);
        QCOMPARE(ExcelColumnNumber(letters.toLower()), column);
    }
}

// Both ends are trimmed and line breaks are dropped without a replacement, so "  첫 줄\r\n둘째 줄 \n"
// keeps its inner space and joins into one line. Leading zeros stay, a null gives "", and a
// qlonglong is written whole.
void TestWorkbook::cellTextsAndWidths()
{
    QCOMPARE(ExportCellText(QVariant("  첫 줄\r\n둘째 줄 \n")), "첫 줄둘째 줄");
    QCOMPARE(ExportCellText(QVariant("\t000123 ")), "000123");
    QCOMPARE(ExportCellText(QVariant()), "");
    QCOMPARE(ExportCellText(QVariant(1234567LL)), "1234567");

    // Widths count one per ASCII character and two per Hangul or full-width character: "A4 용지" is
    // A, 4 and a space (3) plus two syllables (4), which makes 7.
    QCOMPARE(DisplayWidth(u"abc"), 3);
    QCOMPARE(DisplayWidth(u"현금출납부"), 10); // Hangul counts as two
    QCOMPARE(DisplayWidth(u"A4 용지"), 7);
    QCOMPARE(DisplayWidth(u"ㄱ"), 2); // compatibility Jamo
    QCOMPARE(DisplayWidth(u"１"), 2); // full-width digit
}

// Thousand separators are accepted, so "1,234,567" gives 1234567; blanks, null and a text led by a
// mark are not numbers.
void TestWorkbook::numbersOfNumericColumns_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("number");
    QTest::newRow("integer") << QVariant(1234567LL) << true << 1234567.0;
    QTest::newRow("digit text") << QVariant("-5000") << true << -5000.0;
    QTest::newRow("decimal text") << QVariant("1234.50") << true << 1234.5;
    QTest::newRow("already formatted") << QVariant("1,234,567") << true << 1234567.0;
    QTest::newRow("blank text") << QVariant("  ") << false << 0.0;
    QTest::newRow("null") << QVariant() << false << 0.0;
    QTest::newRow("a comparison mark") << QVariant("▲1,000") << false << 0.0;
}

void TestWorkbook::numbersOfNumericColumns()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isNumber);
    QFETCH(double, number);
    double v = 0;
    QCOMPARE(ExportNumber(value, &v), isNumber);
    // The number is checked only when the value counts as a number.
    if (isNumber)
        QCOMPARE(v, number);
}

// Two sheets in libxlsxwriter's default mode (shared strings, unlike the export's inline
// strings), the second one active, with every kind of cell.
QString TestWorkbook::writeTypedWorkbook()
{
    // libxlsxwriter counts rows and columns from 0 and the reader from 1, so (1, 2) here is
    // text(2, 3) there. 1e20 at (9, 27) makes the first sheet 10 rows by 28 columns.
    const QString path = m_dir.filePath("typed.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* first = workbook_add_worksheet(wb, "법정제수당");
    lxw_worksheet* second = workbook_add_worksheet(wb, "둘째");
    worksheet_write_string(first, 0, 0, "번호", nullptr);
    worksheet_write_string(first, 0, 1, "이름", nullptr);
    worksheet_write_number(first, 1, 0, 17, nullptr);
    worksheet_write_string(first, 1, 1, "홍길동", nullptr);
    worksheet_write_number(first, 1, 2, 1234.5, nullptr);
    worksheet_write_boolean(first, 1, 3, 1, nullptr);
    // The formula cells are written with stored results (34 and a text), which are what the reader
    // is expected to give back.
    worksheet_write_formula_num(first, 1, 4, "=A2*2", nullptr, 34);
    worksheet_write_formula_str(first, 1, 5, "=B2&\"님\"", nullptr, "홍길동님");
    worksheet_write_string(first, 2, 1, "000123", nullptr);
    worksheet_write_number(first, 2, 2, -0.25, nullptr);
    worksheet_write_number(first, 9, 27, 1e20, nullptr); // AB10
    worksheet_write_string(second, 0, 2, "입력", nullptr);
    // Activating the second sheet makes it the active tab (index 1); the writes after this still
    // go to the second sheet.
    worksheet_activate(second);
    worksheet_write_string(second, 0, 0, "사원번호", nullptr);
    // Column 1 of the active sheet holds a title that contains the first sheet's column-1 title,
    // so a search for that title on either sheet gives 1.
    worksheet_write_string(second, 0, 1, " 번호 ", nullptr);
    // An empty path tells the caller the workbook could not be written.
    if (workbook_close(wb) != LXW_NO_ERROR)
        return QString();
    return path;
}

// Rows 0 and 11 lie outside the sheet and read as "". Numbers print without a trailing fraction
// (17, not 17.0), 1e20 prints as "1e+20", and a boolean prints as "TRUE". The unwritten A3 reads
// as Empty.
void TestWorkbook::readsEveryCellKind()
{
    const QString path = writeTypedWorkbook();
    QVERIFY(!path.isEmpty());
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    QCOMPARE(wb.sheetCount(), 2);
    QCOMPARE(wb.firstSheet().name(), "법정제수당");
    QCOMPARE(wb.activeSheetIndex(), 1);
    QCOMPARE(wb.activeSheet().name(), "둘째");

    using T = WorkbookCell::Type;
    const WorkbookSheet& s = wb.firstSheet();
    QCOMPARE(s.rowCount(), 10);
    QCOMPARE(s.columnCount(), 28);
    QCOMPARE(s.text(1, 1), "번호");
    QCOMPARE(s.cell(2, 1).type, T::Number);
    QCOMPARE(s.text(2, 1), "17");
    QCOMPARE(s.text(2, 2), "홍길동");
    QCOMPARE(s.cell(2, 3).number, 1234.5);
    QCOMPARE(s.text(2, 3), "1234.5");
    QCOMPARE(s.cell(2, 4).type, T::Boolean);
    QCOMPARE(s.text(2, 4), "TRUE");
    QCOMPARE(s.cell(2, 5).number, 34.0); // a formula's stored result
    QCOMPARE(s.text(2, 6), "홍길동님");
    QCOMPARE(s.cell(3, 2).type, T::Text);
    QCOMPARE(s.text(3, 2), "000123");
    QCOMPARE(s.text(3, 3), "-0.25");
    QCOMPARE(s.text(10, 28), "1e+20");
    QCOMPARE(s.cell(3, 1).type, T::Empty);
    QCOMPARE(s.text(11, 1), "");
    QCOMPARE(s.text(0, 1), "");
}

// Parts as other programs write them: rich text runs, phonetic guides, cells without a
// position, a workbook part in another folder, and an active tab.
void TestWorkbook::readsHandWrittenParts()
{
    // The package relationships point to book/main.xml rather than xl/, so the reader has to
    // follow the relationship, not a fixed path.
    const QByteArray rels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/></Relationships>)";
    const QByteArray workbook =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<bookViews><workbookView activeTab="1"/></bookViews><sheets>)"
        R"(<sheet name="가" sheetId="1" r:id="rS1"/><sheet name="나" sheetId="2" r:id="rS2"/></sheets></workbook>)";
    // One target is absolute from the package root and one is relative to book/, and both land in
    // sheets/. They are listed in the opposite order to the sheets, so each sheet is matched by
    // r:id. strings.xml resolves to book/strings.xml.
    const QByteArray bookRels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rS2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/sheets/two.xml"/>)"
        R"(<Relationship Id="rS1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="../sheets/one.xml"/>)"
        R"(<Relationship Id="rSS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="strings.xml"/></Relationships>)";
    // The first string keeps its blanks through xml:space; the second is split into two runs and
    // carries a phonetic guide.
    const QByteArray strings =
        R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><t xml:space="preserve"> 사원 </t></si>)"
        R"(<si><r><rPr><b/></rPr><t>번</t></r><r><t>호</t></r><rPh sb="0" eb="1"><t>ばん</t></rPh></si></sst>)";
    // The first row and its cells carry no r, so their positions come from their order: A1, B1 and
    // C1. B3 is an inline string in two runs, and the cell after it has no r, so it becomes C3, an
    // error cell.
    const QByteArray one =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row><c t="s"><v>0</v></c><c t="s"><v>1</v></c><c><v>42</v></c></row>)"
        R"(<row r="3"><c r="B3" t="inlineStr"><is><r><t>입</t></r><r><t>력</t></r></is></c><c t="e"><v>#N/A</v></c></row>)"
        R"(</sheetData></worksheet>)";
    // A1 uses shared string 1; B1 has only a style and no value.
    const QByteArray two =
        R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        R"(<row r="1"><c r="A1" t="s"><v>1</v></c><c r="B1" s="2"/></row></sheetData></worksheet>)";
    const QString path = m_dir.filePath("hand.xlsx");
    QVERIFY(writeZip(path, {{"_rels/.rels", rels},
                            {"book/main.xml", workbook},
                            {"book/_rels/main.xml.rels", bookRels},
                            {"book/strings.xml", strings},
                            {"sheets/one.xml", one},
                            {"sheets/two.xml", two}}));
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    QCOMPARE(wb.sheetCount(), 2);
    const WorkbookSheet& s = wb.firstSheet();
    QCOMPARE(s.name(), "가");
    QCOMPARE(s.text(1, 1), " 사원 ");
    QCOMPARE(s.text(1, 2), "번호"); // runs joined, the phonetic guide left out
    QCOMPARE(s.text(1, 3), "42");
    QCOMPARE(s.text(3, 2), "입력");
    QCOMPARE(s.cell(3, 3).type, WorkbookCell::Type::Error);
    QCOMPARE(s.text(3, 3), "#N/A");
    QCOMPARE(s.rowCount(), 3);
    QCOMPARE(wb.activeSheet().name(), "나");
    QCOMPARE(wb.activeSheet().columnCount(), 1); // a styled empty cell is no content
    // The search runs on the active sheet "나", where A1 holds the title.
    QCOMPARE(FindExcelHeaderCol(wb, "번호"), 1);
}

// Searches go left to right across row 1 and stop at the first title that contains the text. So
// "번호" stops at "사원번호" in column 2, "기본" is found in "수당기본", and " 입력 " with its blanks still
// matches "입력". An empty or unmatched text gives 0.
void TestWorkbook::headerColumnByContainment()
{
    // The allowance import's own form: titles in row 1 of a sheet the export wrote.
    GridColumns columns{GridColumn::text("a", "이름", 50), GridColumn::text("b", "사원번호", 50),
                        GridColumn::text("c", "번호", 50), GridColumn::amount("d", "수당기본", 50),
                        GridColumn::amount("e", " 입력 ", 50)};
    // One line holding one PlainCell per column title.
    QList<PlainLine> lines(1);
    for (const GridColumn& c : columns)
        lines[0] << PlainCell{c.title};
    const QString path = m_dir.filePath("form.xlsx");
    QString error;
    QVERIFY2(WritePlainWorkbook(path, lines, 0, &error), qPrintable(error));
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    QCOMPARE(FindExcelHeaderCol(wb, "번호"), 2); // "사원번호" left of "번호" is found first
    QCOMPARE(FindExcelHeaderCol(wb, "수당기본"), 4);
    QCOMPARE(FindExcelHeaderCol(wb, "입력"), 5);
    QCOMPARE(FindExcelHeaderCol(wb, "기본"), 4);
    QCOMPARE(FindExcelHeaderCol(wb, "수당가감"), 0);
    QCOMPARE(FindExcelHeaderCol(wb, ""), 0);
}

// The active sheet of typed.xlsx is searched, and the first sheet is not. The reader is then
// reused on a wide sheet: a title in column 100 is found, but one in column 101 is not.
void TestWorkbook::headerSearchUsesActiveSheetAndFirst100Columns()
{
    WorkbookReader wb;
    QVERIFY2(wb.open(writeTypedWorkbook()), qPrintable(wb.errorString()));
    QCOMPARE(FindExcelHeaderCol(wb, "입력"), 3); // only on the active sheet
    QCOMPARE(FindExcelHeaderCol(wb, "이름"), 0); // only on the first one
    QCOMPARE(FindExcelHeaderCol(wb, "번호"), 1);

    const QString path = m_dir.filePath("wide.xlsx");
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    // A null name leaves the sheet's name to libxlsxwriter.
    lxw_worksheet* ws = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(ws, 0, 99, "입력", nullptr);  // column 100
    worksheet_write_string(ws, 0, 100, "번호", nullptr); // column 101
    QCOMPARE(workbook_close(book), LXW_NO_ERROR);
    QVERIFY(wb.open(path));
    QCOMPARE(FindExcelHeaderCol(wb, "입력"), 100);
    QCOMPARE(FindExcelHeaderCol(wb, "번호"), 0);
}

void TestWorkbook::readsOldXls()
{
    // Saved by a spreadsheet program as Excel 97-2003: the allowance form with a second
    // sheet, Hangul texts, whole numbers, a fraction and an empty input cell.
    WorkbookReader wb;
    // NURISEM_EXPORT_TEST_DIR is a macro that places the stored file.
    QVERIFY2(wb.open(QStringLiteral(NURISEM_EXPORT_TEST_DIR "/data/allowance.xls")),
             qPrintable(wb.errorString()));
    QCOMPARE(wb.sheetCount(), 2);
    const WorkbookSheet& s = wb.firstSheet();
    QCOMPARE(s.name(), "법정제수당");
    QCOMPARE(s.rowCount(), 3);
    QCOMPARE(s.text(1, 3), "번호");
    QCOMPARE(s.text(1, 4), "이름");
    // Whole numbers print without a fraction, as they do in .xlsx; 150000 and 120000 are read the
    // same way.
    QCOMPARE(s.text(2, 3), "17");
    QCOMPARE(s.cell(2, 3).type, WorkbookCell::Type::Number);
    QCOMPARE(s.text(2, 4), "홍길동");
    QCOMPARE(s.cell(2, 7).number, 150000.0);
    QCOMPARE(s.text(2, 9), "120000");
    QCOMPARE(s.text(3, 9), "");
    // Stored as text, so the leading zeros stay.
    QCOMPARE(s.text(3, 5), "000123");
    QCOMPARE(s.cell(3, 6).number, 2500000.5);
    QCOMPARE(FindExcelHeaderCol(wb, "입력"), 9);
    // sheet() counts from 0, so sheet(1) is the second sheet.
    QCOMPARE(wb.sheet(1).text(1, 1), "둘째");
}

// Each row gives a file name, its bytes, and a fragment the error text must contain.
void TestWorkbook::badFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");

    // A real workbook to cut short.
    const QString good = m_dir.filePath("good.xlsx");
    QList<PlainLine> lines{{PlainCell{"번호"}, PlainCell{"입력"}}, {PlainCell{"17", true}}};
    // 200 more rows make the file large enough that cutting it in half leaves a zip without its
    // end.
    for (int r = 0; r < 200; ++r)
        lines << PlainLine{PlainCell{QString::number(r)}, PlainCell{"가나다라마바사"}};
    QString error;
    QVERIFY2(WritePlainWorkbook(good, lines, 0, &error), qPrintable(error));
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    QTest::newRow("truncated zip")
        << "cut.xlsx" << bytes.left(bytes.size() / 2) << "손상된 엑셀 파일입니다";
    QTest::newRow("text renamed .xlsx")
        << "notes.xlsx" << QByteArray("번호,입력\n17,1000\n") << "엑셀 파일이 아닙니다";
    QTest::newRow("empty file") << "empty.xlsx" << QByteArray() << "엑셀 파일이 아닙니다";
    // The cfb header bytes, padded to 512 bytes, followed by filler that holds no workbook.
    QByteArray cfb("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    cfb.append(QByteArray(504, '\0'));
    QTest::newRow("compound file that is no workbook")
        << "broken.xls" << cfb + QByteArray(1024, '\x55') << "손상된 엑셀 파일입니다";
    QByteArray encrypted = cfb;
    // The name is appended one character at a time, each followed by a zero byte; the range covers
    // the 16 characters and no terminator.
    for (char c : QByteArray("EncryptedPackage"))
        encrypted.append(c).append('\0');
    QTest::newRow("encrypted workbook")
        << "secret.xlsx" << encrypted + QByteArray(512, '\0') << "암호가 걸린 엑셀 파일";

    // Zips that are not workbooks, or whose parts are broken.
    const QString other = m_dir.filePath("other.zip");
    QVERIFY(writeZip(other, {{"readme.txt", "hello"}}));
    QFile o(other);
    QVERIFY(o.open(QIODevice::ReadOnly));
    QTest::newRow("zip of something else") << "other.xlsx" << o.readAll() << "엑셀 파일이 아닙니다";

    // The good workbook's content types, package and workbook parts and their relationships, but
    // not its sheet. badxml.xlsx adds a sheet1.xml that stops inside a cell, and nosheet.xlsx
    // leaves it out. Both errors must name sheet1.xml.
    QList<QPair<QString, QByteArray>> parts;
    for (const QString& name :
         {QStringLiteral("[Content_Types].xml"), QStringLiteral("_rels/.rels"),
          QStringLiteral("xl/workbook.xml"), QStringLiteral("xl/_rels/workbook.xml.rels")})
        parts << qMakePair(name, zipEntry(good, name));
    const QString badXml = m_dir.filePath("badxml.xlsx");
    QVERIFY(writeZip(badXml, parts + QList<QPair<QString, QByteArray>>{
                                         {"xl/worksheets/sheet1.xml",
                                          "<worksheet><sheetData><row r=\"1\"><c r=\"A1\">"}}));
    QFile b(badXml);
    QVERIFY(b.open(QIODevice::ReadOnly));
    QTest::newRow("sheet XML cut short") << "badxml.xlsx" << b.readAll() << "sheet1.xml";
    const QString noSheet = m_dir.filePath("nosheet.xlsx");
    QVERIFY(writeZip(noSheet, parts));
    QFile n(noSheet);
    QVERIFY(n.open(QIODevice::ReadOnly));
    QTest::newRow("sheet part missing") << "nosheet.xlsx" << n.readAll() << "sheet1.xml";
}

// The reader must refuse the file with a message naming both the fault kind and the path. It is
// then left empty: no sheets, no header column, and "" from firstSheet() even though there is no
// sheet.
void TestWorkbook::badFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath("bad-" + name);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    f.close();

    WorkbookReader wb;
    QVERIFY(!wb.open(path));
    QVERIFY2(wb.errorString().contains(message), qPrintable(wb.errorString()));
    QVERIFY2(wb.errorString().contains(path), qPrintable(wb.errorString()));
    QCOMPARE(wb.sheetCount(), 0);
    QCOMPARE(FindExcelHeaderCol(wb, "번호"), 0);
    QCOMPARE(wb.firstSheet().text(1, 1), "");

    // A path that does not exist gets its own message at the start of the error text.
    QVERIFY(!wb.open(m_dir.filePath("no-such-file.xlsx")));
    QVERIFY(wb.errorString().startsWith("파일이 없습니다"));
}

// WritePlainWorkbook with no lines still writes one sheet; that sheet has no rows or columns, and
// the header search gives 0.
void TestWorkbook::emptySheet()
{
    const QString path = m_dir.filePath("blank.xlsx");
    QString error;
    QVERIFY2(WritePlainWorkbook(path, {}, 0, &error), qPrintable(error));
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    QCOMPARE(wb.sheetCount(), 1);
    QCOMPARE(wb.firstSheet().rowCount(), 0);
    QCOMPARE(wb.firstSheet().columnCount(), 0);
    QCOMPARE(wb.firstSheet().text(1, 1), "");
    QCOMPARE(FindExcelHeaderCol(wb, "번호"), 0);
}

namespace {

// kSheetHead and kSheetTail wrap the sheetData content that writeSheets receives.
const QByteArray kSheetHead =
    R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const QByteArray kSheetTail = "</sheetData></worksheet>";

// Rows first to last of `columns` number cells each.
QByteArray numberRows(int first, int last, int columns)
{
    QByteArray out;
    // Each cell holds its column number and has no r, so positions follow order. numberRows(2, 3,
    // 9) gives rows 2 and 3 with values 1 to 9, 18 cells in all: (last − first + 1) × columns.
    for (int r = first; r <= last; ++r) {
        out += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 1; c <= columns; ++c)
            out += "<c><v>" + QByteArray::number(c) + "</v></c>";
        out += "</row>";
    }
    return out;
}

// A workbook of the given sheets (their sheetData content), the `active` one selected, and
// shared strings.
bool writeSheets(const QString& path, const QList<QByteArray>& sheets, int active,
                 const QByteArray& sharedStrings = QByteArray())
{
    // activeTab takes `active` as it is, an index counted from 0.
    QByteArray workbook =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
        R"(<bookViews><workbookView activeTab=")" +
        QByteArray::number(active) + R"("/></bookViews><sheets>)";
    QByteArray rels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
        R"(<Relationship Id="rSS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
    QList<QPair<QString, QByteArray>> entries;
    // Sheet i is named S(i + 1), is related through r(i + 1), and is stored as
    // xl/worksheets/sheet(i + 1).xml.
    for (int i = 0; i < sheets.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        workbook += R"(<sheet name="S)" + n + R"(" sheetId=")" + n + R"(" r:id="r)" + n + R"("/>)";
        rels +=
            R"(<Relationship Id="r)" + n +
            R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
            n + R"(.xml"/>)";
        entries << qMakePair("xl/worksheets/sheet" + QString::number(i + 1) + ".xml",
                             kSheetHead + sheets.at(i) + kSheetTail);
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    entries << qMakePair(QString("xl/workbook.xml"), workbook)
            << qMakePair(QString("xl/_rels/workbook.xml.rels"), rels);
    // The shared-strings part is added only when content is given, though its relationship is
    // listed either way.
    if (!sharedStrings.isEmpty())
        entries << qMakePair(
            QString("xl/sharedStrings.xml"),
            R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" +
                sharedStrings + "</sst>");
    return writeZip(path, entries);
}

} // namespace

// With the limits named in tooBig, row 10001 is refused while row 10000 is read. 10000 rows × 31
// cells = 310,000 is over 300,000, and 300,001 shared strings are over the cell limit too. 32 <<
// 20 is 32 MiB of blanks, above the 4 MB per item.
void TestWorkbook::formReadingIsBounded_data()
{
    QTest::addColumn<QList<QByteArray>>("sheets");
    QTest::addColumn<int>("active");
    QTest::addColumn<QByteArray>("shared");
    QTest::addColumn<QString>("refusal"); // empty: read
    const QByteArray titles = R"(<row r="1"><c t="inlineStr"><is><t>번호</t></is></c></row>)";
    const QString tooBig = "(10,000행, 셀 300,000개까지 읽습니다)";
    // Before, every cell of every sheet was kept: a million rows took gigabytes.
    QTest::newRow("a row below the form's last")
        << QList<QByteArray>{titles + numberRows(2, 3, 9) + numberRows(10001, 10001, 1)} << 0
        << QByteArray() << tooBig;
    QTest::newRow("the form's last row") << QList<QByteArray>{titles + numberRows(10000, 10000, 9)}
                                         << 0 << QByteArray() << QString();
    QTest::newRow("more cells than the form has")
        << QList<QByteArray>{numberRows(1, 10000, 31)} << 0 << QByteArray() << tooBig;
    QTest::newRow("more shared strings than cells")
        << QList<QByteArray>{titles} << 0 << QByteArray("<si><t>x</t></si>").repeated(300001)
        << tooBig;
    // A part of blanks that inflates to far more than the file: refused at a few megabytes.
    QTest::newRow("blanks between two tags")
        << QList<QByteArray>{titles + QByteArray(32 << 20, ' ')} << 0 << QByteArray()
        << "한 항목이 4 MB를 넘습니다";
    QTest::newRow("blanks inside a cell text")
        << QList<QByteArray>{"<row r=\"1\"><c t=\"inlineStr\"><is><t>" + QByteArray(32 << 20, ' ') +
                             "</t></is></c></row>"}
        << 0 << QByteArray() << "한 항목이 4 MB를 넘습니다";
    // Only the sheet that is used is inflated: other sheets may be anything.
    QTest::newRow("huge and broken sheets after the first")
        << QList<QByteArray>{titles + numberRows(2, 5, 9), numberRows(1, 20000, 30),
                             QByteArray(32 << 20, ' ') + "<broken"}
        << 0 << QByteArray() << QString();
    // The titles are looked for on the active sheet: its first row only is read.
    QTest::newRow("active sheet's first row")
        << QList<QByteArray>{numberRows(2, 5, 9), titles + numberRows(2, 20000, 30)} << 1
        << QByteArray() << QString();
}

// Sheets are opened with the allowance form's options. A refusal must give no sheets and a message
// naming the limit and the path. Otherwise every sheet is listed, but only the first and the
// active one hold rows: the active sheet has just its row 1, and the first sheet, whose
// numberRows(2, 5, 9) gives rows 2 to 5, reports 5 rows.
void TestWorkbook::formReadingIsBounded()
{
    QFETCH(QList<QByteArray>, sheets);
    QFETCH(int, active);
    QFETCH(QByteArray, shared);
    QFETCH(QString, refusal);
    const QString path = m_dir.filePath("bounded.xlsx");
    QVERIFY(writeSheets(path, sheets, active, shared));
    WorkbookReader wb;
    const bool read = wb.open(path, AllowanceForm::readOptions({}));
    if (!refusal.isEmpty()) {
        QVERIFY(!read);
        QVERIFY2(wb.errorString().contains(refusal), qPrintable(wb.errorString()));
        QVERIFY2(wb.errorString().contains(path), qPrintable(wb.errorString()));
        QCOMPARE(wb.sheetCount(), 0);
        return;
    }
    QVERIFY2(read, qPrintable(wb.errorString()));
    QCOMPARE(wb.sheetCount(), sheets.size());
    QCOMPARE(wb.activeSheetIndex(), active);
    QCOMPARE(FindExcelHeaderCol(wb, "번호"), 1);
    if (active != 0) {
        QCOMPARE(wb.activeSheet().rowCount(), 1);
        QCOMPARE(wb.firstSheet().rowCount(), 5);
    }
    for (int i = 1; i < sheets.size(); ++i)
        if (i != active)
            QCOMPARE(wb.sheet(i).rowCount(), 0);
    // Read in full, every sheet counts.
    WorkbookReader all;
    const bool whole = all.open(path);
    if (sheets.size() > 2)
        QVERIFY(!whole);
}

QTEST_MAIN(TestWorkbook)
#include "tst_workbook.moc"
