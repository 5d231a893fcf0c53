// The report engine without a database: reading templates, laying out pages, the grid
// document, the resolution's total and approval texts, and PDF output read back by poppler.
#include "Golden.h"
#include "PdfText.h"
#include "common/CommonUtil.h"
#include "report/GridReport.h"
#include "report/ReportFiles.h"
#include "report/ReportPainter.h"
#include "report/ReportTemplate.h"
#include "report/ResolutionReport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Wraps band markup in a report root whose page element comes first, so each test writes only the
// bands it needs. The "band before the page" case shows the parser refuses bands that come before
// the page. The body is 210 by 297, which is A4 in millimetres.
QByteArray wrap(const QByteArray& bands)
{
    return "<report name=\"t\"><page width=\"210\" height=\"297\"/>" + bands + "</report>";
}

// Title 50, header 10, rows 20, summary 30, footer 10 on A4 with 10 mm margins (277 mm).
const QByteArray kPaging = wrap(
    "<band type=\"title\" height=\"50\"><text name=\"t\" x=\"0\" y=\"0\" w=\"190\" h=\"10\">T "
    "[name]</text></band>"
    "<band type=\"pageHeader\" height=\"10\"><text x=\"0\" y=\"0\" w=\"50\" "
    "h=\"10\">H</text></band>"
    "<band type=\"masterData\" height=\"20\"><text name=\"row\" x=\"0\" y=\"0\" w=\"50\" h=\"20\">"
    "[Line#]:[name]</text><text name=\"mon\" x=\"50\" y=\"0\" w=\"40\" h=\"20\" format=\"#,##0\">"
    "[mon]</text></band>"
    "<band type=\"summary\" height=\"30\"><text x=\"0\" y=\"0\" w=\"50\" h=\"10\">S</text></band>"
    "<band type=\"pageFooter\" height=\"10\"><line x1=\"0\" y1=\"0\" x2=\"190\" y2=\"0\"/>"
    "<text name=\"pg\" x=\"0\" y=\"1\" w=\"50\" h=\"8\">- [Page#] / [TotalPages#] -</text></band>");

// Parses kPaging into doc.tpl and adds rows named "r1" to "rN" with mon set to 1000 times the row
// number. For example, row 3 gets "r3" and 3000.
ReportDocument pagingDoc(int rows)
{
    ReportDocument doc;
    QString error;
    // A parse failure is only logged, and the document is still returned with whatever the parser
    // left in it. The layout checks that follow then fail on their own counts.
    if (!ParseReportTemplate(kPaging, &doc.tpl, &error))
        qWarning("%s", qPrintable(error));
    // The row maps use the field names the kPaging bands refer to: [name] in the row text and
    // [mon] in the formatted amount.
    for (int i = 0; i < rows; ++i)
        doc.rows << QVariantMap{{QStringLiteral("name"), QStringLiteral("r%1").arg(i + 1)},
                                {QStringLiteral("mon"), qint64(1000) * (i + 1)}};
    return doc;
}

// Counts the placed bands of one kind on a single laid page. paging uses it to check which bands
// landed on which page.
int countBands(const LaidPage& page, BandKind kind)
{
    return int(std::count_if(page.bands.cbegin(), page.bands.cend(),
                             [kind](const PlacedBand& b) { return b.kind == kind; }));
}

QString textOf(const LaidPage& page, const QString& name)
{
    for (const LaidItem& it : page.items)
        if (it.name == name)
            return it.text;
    return QStringLiteral("<none>");
}

// Rows held in memory, for the grid document.
class ListRows : public GridRows
{
public:
    explicit ListRows(QList<QVariantList> rows) : m_rows(std::move(rows)) {}
    int count() override { return int(m_rows.size()); }
    // Stores the row even when it is out of range and returns only whether it is valid. value()
    // reads m_rows.at(m_at), so callers read values only after a seek that returned true.
    bool seek(int row) override
    {
        m_at = row;
        return row >= 0 && row < m_rows.size();
    }
    // A column past the end of the row's list gives an invalid QVariant, because QList::value is
    // used rather than at().
    QVariant value(int column) const override { return m_rows.at(m_at).value(column); }

private:
    QList<QVariantList> m_rows;
    // Stays -1 until the first seek.
    int m_at = -1;
};

// Builds four columns: a masked date, a summary text, an amount and a hidden key. The three
// visible widths add up to 80 + 200 + 90 = 370 px, which gridOrientation widens to force
// landscape.
GridColumns listColumns()
{
    GridColumns c;
    c << GridColumn::text(QStringLiteral("date"), QStringLiteral("일자"), 80);
    // With this mask the raw value "20250502" prints as "2025/05/02", as gridManyRows checks.
    c.last().mask = QStringLiteral("9999/99/99;0;_");
    c << GridColumn::text(QStringLiteral("summary"), QStringLiteral("적요"), 200)
      << GridColumn::amount(QStringLiteral("mon"), QStringLiteral("금액"), 90)
      << GridColumn::text(QStringLiteral("key"), QStringLiteral("숨김"), 50);
    // Hidden, so gridManyRows can check that its title "숨김" never reaches a page.
    c.last().hidden = true;
    return c;
}

// Makes n rows of date, summary, amount and key. The day cycles from 01 to 28 through i % 28 + 1,
// zero-padded. The amount is 0 on every tenth row (i = 0, 10, 20, …) and otherwise 1234567 * (i +
// 1). For example, i = 1 gives "20250502", "항목 [2]" and 2469134, which gridManyRows looks for as
// "2,469,134".
QList<QVariantList> listRows(int n)
{
    QList<QVariantList> rows;
    for (int i = 0; i < n; ++i)
        rows << QVariantList{QStringLiteral("202505%1").arg(i % 28 + 1, 2, 10, QChar(u'0')),
                             QStringLiteral("항목 [%1]").arg(i + 1),
                             i % 10 == 0 ? QVariant(0) : QVariant(qint64(1234567) * (i + 1)),
                             QStringLiteral("k%1").arg(i)};
    return rows;
}

} // namespace

// Exercises the report engine without a database: template parsing and loading limits, the
// template search path, band paging and row growth, field text formatting, the resolution's total
// and approval texts, and PDF output read back page by page. QtTest runs each private slot as a
// test, and each slot named *_data supplies the rows for the slot of the same name.
class TestReportEngine : public QObject
{
    Q_OBJECT
private slots:
    void templateErrors_data();
    void templateErrors();
    void templateFileErrorsNameTheFile();
    void oversizedTemplatesAreRefused();
    void resolutionTemplateReads();
    void templateSearch();
    void paging_data();
    void paging();
    void growingRows();
    void textsAndFields();
    void fontRule();
    void totalText_data();
    void totalText();
    void approvalBoxes_data();
    void approvalBoxes();
    void pdfPagesAndText();
    void gridGolden();
    void gridManyRows();
    void gridOrientation();
};

// Each row pairs a broken template with a fragment that the parser's error message must contain.
// The cases cover XML, structure, attribute, geometry and size errors.
void TestReportEngine::templateErrors_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("not xml") << QByteArray("<report><page") << QStringLiteral("XML 오류");
    QTest::newRow("wrong root") << QByteArray("<form/>") << QStringLiteral("<report>");
    QTest::newRow("no page") << QByteArray("<report/>") << QStringLiteral("<page>");
    QTest::newRow("unknown element")
        << wrap("<picture/>") << QStringLiteral("알 수 없는 요소 <picture>");
    QTest::newRow("unknown band") << wrap("<band type=\"detail\" height=\"5\"/>")
                                  << QStringLiteral("\"detail\"");
    QTest::newRow("band twice") << wrap("<band type=\"title\" height=\"5\"/>"
                                        "<band type=\"title\" height=\"5\"/>")
                                << QStringLiteral("두 번");
    QTest::newRow("band without height")
        << wrap("<band type=\"title\"/>") << QStringLiteral("height 값이 없습니다");
    QTest::newRow("text without width")
        << wrap("<band type=\"title\" height=\"5\"><text x=\"0\" y=\"0\" h=\"5\">a</text></band>")
        << QStringLiteral("w 값이 없습니다");
    QTest::newRow("number not a number")
        << wrap("<band type=\"title\" height=\"5\"><text x=\"a\" y=\"0\" w=\"5\" h=\"5\"/></band>")
        << QStringLiteral("\"a\"");
    // The object's y of 2 plus its h of 5 ends at 7, below the bottom of the 5 mm band.
    QTest::newRow("object below its band")
        << wrap("<band type=\"title\" height=\"5\"><text name=\"fmX\" x=\"0\" y=\"2\" w=\"5\" "
                "h=\"5\"/></band>")
        << QStringLiteral("\"fmX\"");
    // x2 = 200 lies past the 190 mm body width, which is 210 minus a 10 mm margin on each side.
    QTest::newRow("object right of the page body")
        << wrap("<band type=\"title\" height=\"5\"><line name=\"rule\" x1=\"0\" y1=\"1\" "
                "x2=\"200\" y2=\"1\"/></band>")
        << QStringLiteral("\"rule\"");
    QTest::newRow("band before the page")
        << QByteArray("<report><band type=\"title\" height=\"5\"/><page width=\"210\" "
                      "height=\"297\"/></report>")
        << QStringLiteral("<page>");
    // Object names must be unique across the whole template, not only within one band, so the
    // second "fmX" in another band is refused.
    QTest::newRow("name twice")
        << wrap("<band type=\"title\" height=\"9\"><text name=\"fmX\" x=\"0\" y=\"0\" w=\"5\" "
                "h=\"4\"/></band><band type=\"summary\" height=\"9\"><text name=\"fmX\" x=\"0\" "
                "y=\"0\" w=\"5\" h=\"4\"/></band>")
        << QStringLiteral("\"fmX\"이(가) 두 번");
    QTest::newRow("alignment")
        << wrap("<band type=\"title\" height=\"9\"><text x=\"0\" y=\"0\" w=\"5\" h=\"4\" "
                "align=\"middle\"/></band>")
        << QStringLiteral("align");
    QTest::newRow("misspelt attribute")
        << wrap("<band type=\"title\" height=\"9\"><text x=\"0\" y=\"0\" w=\"5\" h=\"4\" "
                "algin=\"center\"/></band>")
        << QStringLiteral("알 수 없는 속성 algin");
    QTest::newRow("misspelt page attribute")
        << QByteArray("<report><page width=\"210\" hieght=\"297\"/></report>")
        << QStringLiteral("hieght");
    QTest::newRow("frame side")
        << wrap("<band type=\"title\" height=\"9\"><text x=\"0\" y=\"0\" w=\"5\" h=\"4\" "
                "frame=\"left up\"/></band>")
        << QStringLiteral("\"up\"");
    // A master data band must have a positive height.
    QTest::newRow("data band of no height")
        << wrap("<band type=\"masterData\" height=\"0\"/>") << QStringLiteral("masterData");
    // 200 + 80 = 280 mm exceeds the 277 mm printable height, so the bands cannot fit on one page.
    QTest::newRow("bands taller than the page")
        << wrap("<band type=\"title\" height=\"200\"/><band type=\"masterData\" height=\"80\"/>")
        << QStringLiteral("인쇄 영역");
    // An element inside a text's content is reported as an XML error, like malformed markup.
    QTest::newRow("text holding an element")
        << wrap("<band type=\"title\" height=\"9\"><text x=\"0\" y=\"0\" w=\"5\" h=\"4\">a<b/>"
                "</text></band>")
        << QStringLiteral("XML 오류");
}

// Besides the expected fragment, every parse error must carry the line-position phrase "번째 줄", so
// each message points at a place in the file.
void TestReportEngine::templateErrors()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, fragment);
    ReportTemplate tpl;
    QString error;
    QVERIFY(!ParseReportTemplate(xml, &tpl, &error));
    QVERIFY2(error.contains(fragment), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("번째 줄")), qPrintable(error));
}

// Errors from loading a file start with that file's path. A missing file gives only the path at
// the start. A parse failure gives "path: " followed by the parser's own detail, which here quotes
// the bad height "x".
void TestReportEngine::templateFileErrorsNameTheFile()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.xml"));
    ReportTemplate tpl;
    QString error;
    QVERIFY(!LoadReportTemplate(missing, &tpl, &error));
    QVERIFY2(error.startsWith(missing), qPrintable(error));

    const QString broken = dir.filePath(QStringLiteral("broken.xml"));
    QFile f(broken);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wrap("<band type=\"title\" height=\"x\"/>"));
    f.close();
    QVERIFY(!LoadReportTemplate(broken, &tpl, &error));
    QVERIFY2(error.startsWith(broken + QStringLiteral(": ")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("\"x\"")), qPrintable(error));
}

// An 89 MB template of two million objects took more than a gigabyte to read.
void TestReportEngine::oversizedTemplatesAreRefused()
{
    // Builds a title band of n identical lines, each inside the 9 mm band and the 190 mm body, so
    // the object count is the only limit being tested.
    const auto lines = [](int n) {
        QByteArray band = "<band type=\"title\" height=\"9\">";
        for (int i = 0; i < n; ++i)
            band += "<line x1=\"0\" y1=\"1\" x2=\"5\" y2=\"1\"/>";
        return wrap(band + "</band>");
    };
    ReportTemplate tpl;
    QString error;
    // Exactly kMaxReportObjects parses and one more fails, which pins the boundary. The message
    // quotes the limit as 5,000.
    QVERIFY2(ParseReportTemplate(lines(int(kMaxReportObjects)), &tpl, &error), qPrintable(error));
    QVERIFY(!ParseReportTemplate(lines(int(kMaxReportObjects) + 1), &tpl, &error));
    QVERIFY2(error.contains(QStringLiteral("개체가 너무 많습니다 (5,000개까지)")),
             qPrintable(error));

    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.xml"));
    QFile f(big);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The padding sits inside an XML comment, so the file stays valid XML. The refusal must
    // therefore come from the byte limit of kMaxReportTemplateBytes, which the message gives as
    // 1,024 KB, and not from the parser.
    f.write(wrap("<!--" + QByteArray(kMaxReportTemplateBytes, 'x') + "-->"));
    f.close();
    QVERIFY(!LoadReportTemplate(big, &tpl, &error));
    QVERIFY2(error.startsWith(big + QStringLiteral(": 서식 파일이 너무 큽니다 (1,024 KB까지)")),
             qPrintable(error));
}

// Loads the resolution template from the resource directory. It checks that every name from
// ResolutionObjectNames is a text object, that the page is A4 portrait with 10 mm margins, and
// that each band has its exact height.
void TestReportEngine::resolutionTemplateReads()
{
    ReportTemplate tpl;
    QString error;
    const QString path =
        QStringLiteral(NURISEM_REPORT_RESOURCES "/") + QLatin1String(kResolutionTemplateFile);
    QVERIFY2(LoadReportTemplate(path, &tpl, &error), qPrintable(error));
    for (const QString& name : ResolutionObjectNames()) {
        const ReportObject* o = tpl.findObject(name);
        QVERIFY2(o && o->kind == ReportObject::Kind::Text, qPrintable(name));
    }
    QCOMPARE(tpl.page.size, QSizeF(210, 297));
    QVERIFY(!tpl.page.landscape);
    // The body is the sheet less 10 mm on each side: 210 − 20 = 190 wide and 297 − 20 = 277 high,
    // starting at (10, 10).
    QCOMPARE(tpl.page.body(), QRectF(10, 10, 190, 277));
    const QList<QPair<BandKind, double>> heights{{BandKind::Title, 94.3},
                                                 {BandKind::PageHeader, 8.7},
                                                 {BandKind::MasterData, 10},
                                                 {BandKind::Summary, 68},
                                                 {BandKind::PageFooter, 6}};
    for (const auto& [kind, height] : heights) {
        QVERIFY(tpl.band(kind));
        QCOMPARE(tpl.band(kind)->height, height);
    }
    QVERIFY(tpl.band(BandKind::MasterData)->grow); // a long summary is never cut
    // The approval box is 59 by 19 mm at the right edge of the band.
    const QRectF box = tpl.findObject(QStringLiteral("fmApprLine1"))
                           ->rect.united(tpl.findObject(QStringLiteral("fmApprLine3"))->rect);
    QCOMPARE(box.width(), 59.0);
    QCOMPARE(box.right(), 190.0);
}

void TestReportEngine::templateSearch()
{
    // The build puts the form beside the program.
    QVERIFY(QFile::exists(QStringLiteral(NURISEM_BUILD_ROOT "/") +
                          QLatin1String(kResolutionTemplateFile)));
    // An empty list restores the default search order, with the program's directory first and the
    // installed template directory last.
    SetReportSearchDirs({});
    const QStringList dirs = ReportSearchDirs();
    // ProgramDir is compared with forward slashes, since the list holds paths in that form.
    QCOMPARE(dirs.first(), QDir::fromNativeSeparators(ProgramDir()));
    QCOMPARE(dirs.last(), QStringLiteral(NURISEM_INSTALLED_TEMPLATES));

    // The first directory that holds the file wins; none gives the empty text.
    QTemporaryDir first, second;
    // The file exists only in the second directory at first, so the search falls through to it.
    QFile a(second.filePath(QStringLiteral("x.xml")));
    QVERIFY(a.open(QIODevice::WriteOnly));
    a.close();
    SetReportSearchDirs({first.path(), second.path()});
    QCOMPARE(FindReportTemplate(QStringLiteral("x.xml")),
             QFileInfo(second.filePath(QStringLiteral("x.xml"))).absoluteFilePath());
    // Once the same name also exists in the first directory, the first directory wins. The result
    // is an absolute path.
    QFile b(first.filePath(QStringLiteral("x.xml")));
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    QCOMPARE(FindReportTemplate(QStringLiteral("x.xml")),
             QFileInfo(first.filePath(QStringLiteral("x.xml"))).absoluteFilePath());
    // A name found in no directory gives a null QString.
    QCOMPARE(FindReportTemplate(QStringLiteral("y.xml")), QString());
    // Restores the defaults so that later tests do not inherit the temporary directories.
    SetReportSearchDirs({});
}

// The expected counts follow from the kPaging heights. On page 1 the rows start at 10 + 50 + 10 =
// 70 and the footer starts at 277, which leaves 207 mm for ten 20 mm rows. The summary's 30 mm
// fits after 8 rows (230 + 30 = 260) but not after 9 (250 + 30 = 280). Later pages start their
// rows at 20, which leaves 257 mm for twelve rows.
void TestReportEngine::paging_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    // Page 1 holds 10 rows under the title, later pages 12; the summary needs 30 mm.
    QTest::newRow("no rows") << 0 << QList<int>{0};
    QTest::newRow("summary fits") << 8 << QList<int>{8};
    QTest::newRow("page full, summary on the next") << 10 << QList<int>{10, 0};
    QTest::newRow("three pages") << 25 << QList<int>{10, 12, 3};
    // Twelve rows fill page 2 completely, so the summary alone moves to a third page.
    QTest::newRow("second page full") << 22 << QList<int>{10, 12, 0};
}

void TestReportEngine::paging()
{
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    const LaidReport laid = LayOutReport(pagingDoc(rows));
    QCOMPARE(laid.pageCount(), rowsPerPage.size());
    int line = 0;
    for (int p = 0; p < laid.pageCount(); ++p) {
        const LaidPage& page = laid.pages.at(p);
        QCOMPARE(countBands(page, BandKind::MasterData), rowsPerPage.at(p));
        QCOMPARE(countBands(page, BandKind::Title), p == 0 ? 1 : 0);
        QCOMPARE(countBands(page, BandKind::PageHeader), 1);
        QCOMPARE(countBands(page, BandKind::PageFooter), 1);
        QCOMPARE(countBands(page, BandKind::Summary), p + 1 == laid.pageCount() ? 1 : 0);
        // The header follows the title on the first page and opens the others.
        QCOMPARE(page.bands.at(p == 0 ? 1 : 0).kind, BandKind::PageHeader);
        // On page 1 the header starts at 60, which is the 10 mm margin plus the 50 mm title. On
        // later pages it starts at the top margin of 10.
        QCOMPARE(page.bands.at(p == 0 ? 1 : 0).top, p == 0 ? 60.0 : 10.0);
        // The footer sits at the bottom margin whatever is above it.
        QCOMPARE(page.bands.last().kind, BandKind::PageFooter);
        // 277 is the body bottom of 287 less the footer's 10 mm height.
        QCOMPARE(page.bands.last().top, 277.0);
        QCOMPARE(textOf(page, QStringLiteral("pg")),
                 QStringLiteral("- %1 / %2 -").arg(p + 1).arg(laid.pageCount()));
        // Takes the top of the last band before the footer, so nothing placed above the footer
        // starts below the footer's top.
        double bottom = 0;
        for (const PlacedBand& b : page.bands)
            if (b.kind != BandKind::PageFooter)
                bottom = b.top;
        QVERIFY(bottom <= 277.0);
        // [Line#] keeps counting across pages, so the fifth row on page 2 reads "15:r15" rather
        // than restarting at 1.
        for (const LaidItem& it : page.items)
            if (it.name == QLatin1String("row")) {
                ++line;
                QCOMPARE(it.text, QStringLiteral("%1:r%1").arg(line));
            }
    }
    QCOMPARE(line, rows);
}

// Lays out three rows: a short memo, a long memo and another short one. The long memo's wrapped
// height decides its band's height. The framed number cell follows it, while the 4 mm note keeps
// its size.
void TestReportEngine::growingRows()
{
    // Two ruled cells: the wrapped one decides the height, the other follows it.
    const QByteArray xml =
        wrap("<band type=\"pageHeader\" height=\"10\"/>"
             "<band type=\"masterData\" height=\"8\" grow=\"true\">"
             "<text name=\"no\" x=\"0\" y=\"0\" w=\"10\" h=\"8\" frame=\"all\">[Line#]</text>"
             "<text name=\"memo\" x=\"10\" y=\"0\" w=\"40\" h=\"8\" wrap=\"true\" "
             "frame=\"all\">[memo]</text>"
             "<text name=\"note\" x=\"50\" y=\"0\" w=\"20\" h=\"4\" wrap=\"true\">[memo]</text>"
             "</band>");
    ReportDocument doc;
    QString error;
    QVERIFY2(ParseReportTemplate(xml, &doc.tpl, &error), qPrintable(error));
    const QString longText = QStringLiteral("복사용지와 토너, 사무용 책상과 의자, 회의실 탁자를 "
                                            "한꺼번에 구입하고 남은 금액은 다음 달로 넘김");
    for (const QString& memo : {QStringLiteral("짧음"), longText, QStringLiteral("짧음")})
        doc.rows << QVariantMap{{QStringLiteral("memo"), memo}};
    LaidReport laid = LayOutReport(doc);
    const LaidPage& page = laid.pages.first();
    QList<double> tops;
    QList<QRectF> numbers, memos, notes;
    for (const PlacedBand& b : page.bands)
        if (b.kind == BandKind::MasterData)
            tops << b.top;
    for (const LaidItem& it : page.items) {
        if (it.name == QLatin1String("no"))
            numbers << it.rect;
        if (it.name == QLatin1String("memo"))
            memos << it.rect;
        if (it.name == QLatin1String("note"))
            notes << it.rect;
    }
    QCOMPARE(tops.size(), 3);
    // The short first row keeps the band's 8 mm height.
    QCOMPARE(tops.at(1) - tops.at(0), 8.0);       // a short text keeps the band's height
    const double grown = tops.at(2) - tops.at(1); // the long one needs several lines
    QVERIFY2(grown > 12, qPrintable(QString::number(grown)));
    QCOMPARE(memos.at(1).height(), grown);
    // The number cell reaches the band's bottom at 8 mm, so it stretches to the grown height.
    QCOMPARE(numbers.at(1).height(), grown); // the ruled neighbour follows
    // The note ends at 4 mm, above the band's bottom, so it is left at its own height.
    QCOMPARE(notes.at(1).height(), 4.0);     // an object above the bottom keeps its size
    QCOMPARE(memos.at(2).height(), 8.0);

    // Without grow the band keeps its height and the text is cut at the frame.
    doc.tpl.bands[1].grow = false;
    laid = LayOutReport(doc);
    // The laid bands on this page are the header at index 0 and the three rows at 1 to 3. Index 3
    // minus index 2 is the height of the long row, which stays at 8 mm once grow is off.
    QCOMPARE(laid.pages.first().bands.at(3).top - laid.pages.first().bands.at(2).top, 8.0);
}

void TestReportEngine::textsAndFields()
{
    ReportDocument doc = pagingDoc(2);
    // The amount arrives as a string and is still formatted as a number, giving "-1,234,567".
    doc.rows[1][QStringLiteral("mon")] = QStringLiteral("-1234567");
    // Brackets inside a field's value are not expanded again, so "[mon]" prints as written.
    doc.rows[0][QStringLiteral("name")] = QStringLiteral("[mon] 그대로");
    // setText replaces the template text as a whole. "[name]" in the new text is printed
    // literally, not substituted.
    QVERIFY(doc.setText(QStringLiteral("t"), QStringLiteral("제목 [name]")));
    // An object name that is not in the template makes setText return false.
    QVERIFY(!doc.setText(QStringLiteral("nothing"), QStringLiteral("x")));
    const LaidReport laid = LayOutReport(doc);
    const LaidPage& page = laid.pages.first();
    // A text set by the program and a field's value are printed as they are.
    QCOMPARE(textOf(page, QStringLiteral("t")), QStringLiteral("제목 [name]"));
    QStringList rows, amounts;
    for (const LaidItem& it : page.items) {
        if (it.name == QLatin1String("row"))
            rows << it.text;
        if (it.name == QLatin1String("mon"))
            amounts << it.text;
    }
    QCOMPARE(rows, (QStringList{QStringLiteral("1:[mon] 그대로"), QStringLiteral("2:r2")}));
    QCOMPARE(amounts, (QStringList{QStringLiteral("1,000"), QStringLiteral("-1,234,567")}));

    // With the format "#,#0;", zero prints as an empty string, while "#,##0" prints it as "0".
    QCOMPARE(ReportFieldText(QVariant(0), QStringLiteral("#,#0;")), QString());
    QCOMPARE(ReportFieldText(QVariant(0), QStringLiteral("#,##0")), QStringLiteral("0"));
    // Text that is not a number passes through the format unchanged, and a null value gives an
    // empty string.
    QCOMPARE(ReportFieldText(QStringLiteral("abc"), QStringLiteral("#,##0")),
             QStringLiteral("abc"));
    QCOMPARE(ReportFieldText(QVariant(), QStringLiteral("#,##0")), QString());

    // Binding an existing object to a field succeeds even when the field is unknown. unknownFields
    // then reports it against the list of field names given.
    QVERIFY(doc.bindField(QStringLiteral("t"), QStringLiteral("missing")));
    QCOMPARE(doc.unknownFields({QStringLiteral("name"), QStringLiteral("mon")}),
             QStringList{QStringLiteral("missing")});
}

// Pins three cases: the Korean family name and an empty name both map to NanumGothic, while
// NanumMyeongjo is kept as it is.
void TestReportEngine::fontRule()
{
    QCOMPARE(ReportFontFamily(QStringLiteral("맑은 고딕")), QStringLiteral("NanumGothic"));
    QCOMPARE(ReportFontFamily(QString()), QStringLiteral("NanumGothic"));
    QCOMPARE(ReportFontFamily(QStringLiteral("NanumMyeongjo")), QStringLiteral("NanumMyeongjo"));
}

// The total reads as the grouped figure followed by its Korean numeral reading in parentheses.
// Zero leaves the reading empty. Groups that are zero are skipped, so 100,010,000 reads as 일억일만. A
// negative total puts the minus word before the reading.
void TestReportEngine::totalText_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("12,345") << qint64(12345) << QStringLiteral("금12,345원(금일만이천삼백사십오)");
    QTest::newRow("zero") << qint64(0) << QStringLiteral("금0원(금)");
    QTest::newRow("10") << qint64(10) << QStringLiteral("금10원(금일십)");
    QTest::newRow("10,000") << qint64(10000) << QStringLiteral("금10,000원(금일만)");
    QTest::newRow("100,010,000") << qint64(100010000)
                                 << QStringLiteral("금100,010,000원(금일억일만)");
    QTest::newRow("negative") << qint64(-2000) << QStringLiteral("금-2,000원(금마이너스이천)");
}

void TestReportEngine::totalText()
{
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(ResolutionTotalText(total), text);
}

// The result always has three boxes. Names are trimmed, names beyond the third are dropped, and
// missing places are filled with empty strings. An empty line gives three empty boxes.
void TestReportEngine::approvalBoxes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("three") << QStringLiteral("담당,과장,센터장")
                           << QStringList{QStringLiteral("담당"), QStringLiteral("과장"),
                                          QStringLiteral("센터장")};
    QTest::newRow("one, no comma") << QStringLiteral(" 담당자 ")
                                   << QStringList{QStringLiteral("담당자"), QString(), QString()};
    QTest::newRow("four, blanks") << QStringLiteral("담당 , 팀장,국장 ,관장")
                                  << QStringList{QStringLiteral("담당"), QStringLiteral("팀장"),
                                                 QStringLiteral("국장")};
    QTest::newRow("none") << QString() << QStringList{QString(), QString(), QString()};
}

void TestReportEngine::approvalBoxes()
{
    QFETCH(QString, line);
    QFETCH(QStringList, boxes);
    QCOMPARE(ApprovalLineBoxes(line), boxes);
}

// 25 rows make three pages, as in paging. 595x842 is A4 in points (210 mm × 72 / 25.4 ≈ 595). The
// title appears on page 1 only, and page 3 holds row 25, its amount of 25 × 1000 and the footer "-
// 3 / 3 -".
void TestReportEngine::pdfPagesAndText()
{
    QTemporaryDir dir;
    ReportDocument doc = pagingDoc(25);
    QVERIFY(doc.setText(QStringLiteral("t"), QStringLiteral("월간 보고")));
    const LaidReport laid = LayOutReport(doc);
    const QString pdf = dir.filePath(QStringLiteral("paging.pdf"));
    QString error;
    QVERIFY2(WriteReportPdf(laid, pdf, QStringLiteral("월간 보고"), &error), qPrintable(error));
    QCOMPARE(PdfText::pages(pdf), 3);
    QCOMPARE(PdfText::pageSize(pdf), QStringLiteral("595x842"));
    QVERIFY(PdfText::folded(PdfText::text(pdf, 1)).contains(QStringLiteral("월간 보고")));
    QVERIFY(!PdfText::folded(PdfText::text(pdf, 2)).contains(QStringLiteral("월간 보고")));
    const QString last = PdfText::folded(PdfText::text(pdf, 3));
    QVERIFY2(last.contains(QStringLiteral("25:r25")), qPrintable(last));
    QVERIFY(last.contains(QStringLiteral("25,000")));
    QVERIFY(last.contains(QStringLiteral("- 3 / 3 -")));
}

// The dump of the laid report must equal the stored text in golden/grid.txt. The fixed print date
// and period keep the dump the same from run to run.
void TestReportEngine::gridGolden()
{
    ListRows rows(listRows(3));
    const ReportDocument doc =
        GridReportDocument(QStringLiteral("거래처 목록"), QStringLiteral("2025-05-01 ~ 2025-05-31"),
                           listColumns(), rows, QDate(2025, 6, 2));
    const QString dump = LayOutReport(doc).dump();
    QCOMPARE(dump,
             Golden::expect(QStringLiteral(NURISEM_REPORT_TEST_DIR "/golden/grid.txt"), dump));
}

// 200 grid rows span more than three pages in portrait. Every page repeats the visible column
// titles, the page number and the print date, while the report title stays on page 1. Each row's
// summary is printed exactly once.
void TestReportEngine::gridManyRows()
{
    ListRows rows(listRows(200));
    const ReportDocument doc =
        GridReportDocument(QStringLiteral("거래처 목록"), QStringLiteral("전체"), listColumns(),
                           rows, QDate(2025, 6, 2));
    const LaidReport laid = LayOutReport(doc);
    QVERIFY(laid.pageCount() > 3);
    QVERIFY(!laid.page.landscape);
    int printed = 0;
    for (int p = 0; p < laid.pageCount(); ++p) {
        const QStringList texts = laid.pages.at(p).texts();
        for (const QString& title :
             {QStringLiteral("일자"), QStringLiteral("적요"), QStringLiteral("금액")})
            QVERIFY2(texts.contains(title), qPrintable(title));
        QVERIFY(!texts.contains(QStringLiteral("숨김")));
        // The report title appears only on the first page, while the column titles sit in the page
        // header of every page.
        QCOMPARE(texts.contains(QStringLiteral("거래처 목록")), p == 0);
        QVERIFY(texts.contains(QStringLiteral("- %1 / %2 -").arg(p + 1).arg(laid.pageCount())));
        QVERIFY(texts.contains(QStringLiteral("출력일 : 2025-06-02")));
        for (const LaidItem& it : laid.pages.at(p).items) {
            if (it.band != BandKind::MasterData)
                continue;
            if (it.text.startsWith(QStringLiteral("항목")))
                ++printed;
            // Every cell stays inside the printable width.
            QVERIFY(it.rect.right() <= 200.001);
        }
    }
    QCOMPARE(printed, 200);
    // Amounts are right-aligned and in the display format; "#,#0;" leaves 0 empty.
    const LaidPage& first = laid.pages.first();
    // "2,469,134" is 1234567 × 2 from row i = 1, formatted with grouping.
    const auto amount =
        std::find_if(first.items.cbegin(), first.items.cend(),
                     [](const LaidItem& it) { return it.text == QLatin1String("2,469,134"); });
    QVERIFY(amount != first.items.cend());
    QVERIFY(amount->alignment & Qt::AlignRight);
    QVERIFY(first.texts().contains(QStringLiteral("2025/05/02")));
    // Rows 0, 10, 20 and so on hold 0, and the amount format leaves those cells empty rather than
    // printing "0".
    QVERIFY(!first.texts().contains(QStringLiteral("0")));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("grid.pdf"));
    QVERIFY(WriteReportPdf(laid, pdf, QStringLiteral("거래처 목록"), nullptr));
    QCOMPARE(PdfText::pages(pdf), laid.pageCount());
    const QString lastPage = PdfText::folded(PdfText::text(pdf, laid.pageCount()));
    // The folded text of the last page joins the repeated column titles with single spaces.
    QVERIFY2(lastPage.contains(QStringLiteral("일자 적요 금액")), qPrintable(lastPage));
    QVERIFY2(lastPage.contains(QStringLiteral("항목 [200]")), qPrintable(lastPage));
    QVERIFY(lastPage.contains(QStringLiteral("- %1 / %1 -").arg(laid.pageCount())));
}

// Widening the summary column changes the page orientation. Both cases must stretch the header to
// exactly the body width and produce a PDF page of the matching size.
void TestReportEngine::gridOrientation()
{
    // 490 px (130 mm) fits portrait; 1200 px (318 mm) turns the page and is scaled down.
    for (int wide : {320, 1030}) {
        GridColumns columns = listColumns();
        // Column 1 is the summary column. Its width of 320 or 1030 px gives 490 or 1200 px in
        // total with the other visible columns.
        columns[1].width = wide;
        ListRows rows(listRows(2));
        const ReportDocument doc =
            GridReportDocument(QStringLiteral("목록"), QString(), columns, rows, QDate(2025, 6, 2));
        const LaidReport laid = LayOutReport(doc);
        // The test separates the two cases by wide > 500.
        QCOMPARE(laid.page.landscape, wide > 500);
        double right = 0;
        for (const LaidItem& it : laid.pages.first().items)
            if (it.band == BandKind::PageHeader)
                right = qMax(right, it.rect.right());
        // Scaled to the page width, margin to margin.
        QCOMPARE(qRound(right * 10), qRound((laid.page.sheet().width() - 10) * 10));

        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("o.pdf"));
        QVERIFY(WriteReportPdf(laid, pdf, QStringLiteral("목록"), nullptr));
        // A landscape page comes out as 842x595 points, the portrait A4 size turned on its side.
        QCOMPARE(PdfText::pageSize(pdf),
                 wide > 500 ? QStringLiteral("842x595") : QStringLiteral("595x842"));
    }
}

// Generates main() to run every private slot. The moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_MAIN(TestReportEngine)
#include "tst_reportengine.moc"
