// Printing resolutions and lists against a database: the filled form, its pages, the
// print flag, the messages for a missing or broken template, the preview window.
#include "Golden.h"
#include "PdfText.h"
#include "ScriptedUi.h"
#include "SmallDisk.h"
#include "TestDb.h"
#include "report/Printing.h"
#include "report/ReportFiles.h"
#include "report/ReportPainter.h"
#include "report/ReportPreview.h"
#include "report/ResolutionReport.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Tests the printing of resolutions and lists against a test database. initTestCase builds one
// database for the whole run: two organisations, budget codes of both classes, an account, a
// company, an income, an expense and a 25-line expense document. init gives each test a fresh
// module, a scripted UI and the shipped template folder, and it replaces the preview window with a
// hook that records each laid report and title in m_shown and m_titles. Tests print through
// print(), then check named laid items, a golden dump, the prn_yn flag, and the text poppler reads
// from a PDF written from the last recorded report.
const QString kOrg = QStringLiteral("000001");
// Document numbers of the headers inserted by initTestCase; kExpense also exists under
// organisation 000002, which no print may touch.
const QString kIncome = QStringLiteral("202505260001");
const QString kExpense = QStringLiteral("202505260002");
const QString kLong = QStringLiteral("202505270001");

// The shipped resolution template, which brokenTemplate reads and edits a copy of.
QString resourceTemplate()
{
    return QStringLiteral(NURISEM_REPORT_RESOURCES "/") + QLatin1String(kResolutionTemplateFile);
}

// False when the file cannot be opened or the write returns -1; an empty text writes 0 bytes and
// still counts as written.
bool writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) >= 0;
}

QString textOf(const LaidPage& page, const QString& name)
{
    for (const LaidItem& it : page.items)
        if (it.name == name)
            return it.text;
    return QStringLiteral("<none>");
}

// Collects from every page in page order, so a line column split over two pages gives all of its
// texts, e.g. 25 for kLong.
QStringList columnTexts(const LaidReport& laid, const QString& name)
{
    QStringList out;
    for (const LaidPage& page : laid.pages)
        for (const LaidItem& it : page.items)
            if (it.name == name)
                out << it.text;
    return out;
}

} // namespace

class TestPrinting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void incomeResolution();
    void expenseResolution();
    void approvalLine_data();
    void approvalLine();
    void totals_data();
    void totals();
    void longResolutionPages();
    void missingTemplate();
    void brokenTemplate_data();
    void brokenTemplate();
    void documentWithoutLines();
    void printFlagStaysInScope();
    void previewWindow();
    void pdfOntoFullDisk();
    void gridPrinting();
    void defaultPrinter();

private:
    bool addLines(const QString& clss, const QString& accNo, const QList<qint64>& amounts);
    QString prnYn(const QString& accNo, const QString& busi = QStringLiteral("10"),
                  const QString& org = kOrg) const;
    bool print(const QString& clss, const QString& accNo);
    QString pdfOfLast(const QString& name);

    // The fixture database, kept from initTestCase to the end; tests that insert rows leave them
    // there for later tests.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_module;
    std::unique_ptr<ScriptedUi> m_ui;
    // One folder for the whole run; PDFs written under the same name overwrite each other.
    QTemporaryDir m_dir;
    // Every report handed to the preview hook during the current test, in order; init clears it.
    QList<LaidReport> m_shown;
    QStringList m_titles;
};

// Skips the whole class when TestDb gives a reason. Everything built here is shared, and init only
// resets prn_yn and appr_line between tests.
void TestPrinting::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    TestDb& db = *m_db;
    QVERIFY(db.addOrganisation(kOrg, QStringLiteral("행복나눔복지관"), QStringLiteral("admin"),
                               QStringLiteral("pw")));
    QVERIFY(db.addOrganisation(QStringLiteral("000002"), QStringLiteral("다른기관"),
                               QStringLiteral("admin2"), QStringLiteral("pw")));
    // The income test expects "2025년도(일반) 회계" on the form.
    QVERIFY(db.exec(QStringLiteral("update t_my_office set acc_year = '2025' where gb_comp_no = ?"),
                    {kOrg}));
    // 관/항/목 of both classes and an expense account.
    const QList<QVariantList> codes{
        {QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("10001"), QString(),
         QStringLiteral("01"), QStringLiteral("보조금수입")},
        {QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("10002"),
         QStringLiteral("10001"), QStringLiteral("0101"), QStringLiteral("국고보조금")},
        {QStringLiteral("10"), QStringLiteral("4"), QStringLiteral("10003"),
         QStringLiteral("10002"), QStringLiteral("010101"), QStringLiteral("경상보조금")},
        {QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("20001"), QString(),
         QStringLiteral("02"), QStringLiteral("사무비")},
        {QStringLiteral("20"), QStringLiteral("3"), QStringLiteral("20002"),
         QStringLiteral("20001"), QStringLiteral("0201"), QStringLiteral("운영비")},
        {QStringLiteral("20"), QStringLiteral("4"), QStringLiteral("20003"),
         QStringLiteral("20002"), QStringLiteral("020101"), QStringLiteral("수용비및수수료")}};
    // Each row gives clss_cd, lvl_cd, chld_cd, prts_cd, gov_cd and budg_nm. Levels 2 to 4 chain
    // through prts_cd, e.g. 10003 → 10002 → 10001, and the level-4 codes 10003 and 20003 are the
    // chld_cd the headers use.
    for (const QVariantList& c : codes)
        QVERIFY(db.exec(QStringLiteral("insert into t_budg_code (gb_comp_no, busi_cd, clss_cd, "
                                       "lvl_cd, chld_cd, prts_cd, gov_cd, budg_nm, use_yn) "
                                       "values (?, '10', ?, ?, ?, ?, ?, ?, 'Y')"),
                        QVariantList{kOrg} + c));
    // Account 001 under 20003; the expense test expects its gov_cd 020101 and its name in fmAcc_cd
    // and fmAcc_nm.
    QVERIFY(db.exec(QStringLiteral("insert into t_acc_code (gb_comp_no, busi_cd, clss_cd, chld_cd, "
                                   "gov_cd, acc_cd, acc_nm, use_yn) values (?, '10', '20', "
                                   "'20003', '020101', '001', '사무용품구입', 'Y')"),
                    {kOrg}));
    // Expense lines carry comp_no 000001 with an empty comp_nm, and the expense PDF is expected to
    // show this company's name.
    QVERIFY(db.exec(QStringLiteral("insert into t_company (gb_comp_no, comp_no, comp_nm) "
                                   "values (?, '000001', '(주)문구나라')"),
                    {kOrg}));
    // Column order for the header inserts below; emp_no is fixed at 00001.
    const QString mst = QStringLiteral(
        "insert into t_acc_mst (gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, acc_cd, in_date, "
        "appr_date, cash_date, incm_date, emp_no, remarks) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "'00001', ?)");
    // incm_date is written with dashes while the other dates are yyyymmdd; the PDF is expected to
    // show "발 의 2025-05-26" and "등 기 2025-05-29".
    QVERIFY(db.exec(mst, {kOrg, QStringLiteral("10"), QStringLiteral("10"), kIncome,
                          QStringLiteral("10003"), QString(), QStringLiteral("20250526"),
                          QStringLiteral("20250527"), QStringLiteral("20250528"),
                          QStringLiteral("2025-05-29"), QStringLiteral("5월분 [보조금] 입금")}));
    // No incm_date here, so the expense form's fmIncm_date is expected empty.
    QVERIFY(db.exec(mst, {kOrg, QStringLiteral("10"), QStringLiteral("20"), kExpense,
                          QStringLiteral("20003"), QStringLiteral("001"),
                          QStringLiteral("20250526"), QStringLiteral("20250526"),
                          QStringLiteral("20250526"), QString(), QStringLiteral("사무용품")}));
    QVERIFY(db.exec(mst, {kOrg, QStringLiteral("10"), QStringLiteral("20"), kLong,
                          QStringLiteral("20003"), QStringLiteral("001"),
                          QStringLiteral("20250527"), QStringLiteral("20250527"),
                          QStringLiteral("20250527"), QStringLiteral("20250527"), QString()}));
    // The same number in another organisation, never to be touched.
    QVERIFY(db.exec(mst, {QStringLiteral("000002"), QStringLiteral("10"), QStringLiteral("20"),
                          kExpense, QStringLiteral("20003"), QStringLiteral("001"),
                          QStringLiteral("20250526"), QStringLiteral("20250526"),
                          QStringLiteral("20250526"), QString(), QString()}));
    // Income lines sum to 10000 + 2345 = 12345, printed as "금12,345원"; expense lines to 30000 +
    // 4500 = 34500.
    QVERIFY(addLines(QStringLiteral("10"), kIncome, {10000, 2345}));
    QVERIFY(addLines(QStringLiteral("20"), kExpense, {30000, 4500}));
    // 1000, 2000, … 25000 sum to 325000, the total expected on the long document's second page.
    QList<qint64> many;
    for (int i = 1; i <= 25; ++i)
        many << i * 1000;
    QVERIFY(addLines(QStringLiteral("20"), kLong, many));
}

// One t_acc_dtl row per amount, with seq_no zero-padded to two digits (i = 0 gives "01") and
// summary "적요 1", "적요 2", …. Only class 20 lines get a company code. It stops at the first failed
// insert, leaving the earlier lines in place.
bool TestPrinting::addLines(const QString& clss, const QString& accNo, const QList<qint64>& amounts)
{
    for (int i = 0; i < amounts.size(); ++i)
        if (!m_db->exec(
                QStringLiteral("insert into t_acc_dtl (gb_comp_no, busi_cd, clss_cd, acc_no, "
                               "seq_no, summary, in_mon, comp_no, comp_nm) values (?, '10', "
                               "?, ?, ?, ?, ?, ?, ?)"),
                {kOrg, clss, accNo, QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0')),
                 QStringLiteral("적요 %1").arg(i + 1), amounts.at(i),
                 clss == QLatin1String("20") ? QStringLiteral("000001") : QString(), QString()}))
            return false;
    return true;
}

// Each test gets its own module for kOrg and its own scripted UI, so answers queued and messages
// logged never carry over.
void TestPrinting::init()
{
    m_module = std::make_unique<TestModule>(*m_db, kOrg);
    // The organisation name the printed forms are checked for.
    m_module->login.gComp_nm = QStringLiteral("행복나눔복지관");
    m_ui = std::make_unique<ScriptedUi>();
    m_shown.clear();
    m_titles.clear();
    // Reset each time because missingTemplate and brokenTemplate point the search elsewhere.
    SetReportSearchDirs({QStringLiteral(NURISEM_REPORT_RESOURCES)});
    // Stands in for the preview window: the report is recorded and the call returns at once, so
    // print_resolution goes on as if the preview had been closed.
    reportPreviewHook() = [this](const LaidReport& report, const QString& title, QWidget*) {
        m_shown << report;
        m_titles << title;
    };
    // Clears every print flag so each test sees only its own prints, and restores the three-name
    // approval line that approvalLine changes.
    QVERIFY(m_db->exec(QStringLiteral("update t_acc_mst set prn_yn = null")));
    QVERIFY(m_db->exec(QStringLiteral("update t_my_office set appr_line = ? where gb_comp_no = ?"),
                       {QStringLiteral("담당,과장,센터장"), kOrg}));
}

void TestPrinting::cleanup()
{
    // Fails the finished test if the scripted UI was asked something no test queued an answer for;
    // m_ui is checked because it may not exist.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'|')));
    m_ui.reset();
    m_module.reset();
    SetReportSearchDirs({});
}

// Defaults to business 10 of kOrg. Tests compare an unprinted flag with an empty string.
QString TestPrinting::prnYn(const QString& accNo, const QString& busi, const QString& org) const
{
    return m_db->scalar(QStringLiteral("select prn_yn from t_acc_mst where acc_no = ? and "
                                       "busi_cd = ? and gb_comp_no = ?"),
                        {accNo, busi, org});
}

bool TestPrinting::print(const QString& clss, const QString& accNo)
{
    // No parent widget; the query runs through the module's data module.
    return print_resolution(clss, accNo, nullptr, &m_module->dm);
}

QString TestPrinting::pdfOfLast(const QString& name)
{
    // Writes the last recorded report. An empty path comes back when nothing was previewed or the
    // write fails, and the later page and text checks then fail on it.
    const QString path = m_dir.filePath(name + QStringLiteral(".pdf"));
    QString error;
    if (m_shown.isEmpty() || !WriteReportPdf(m_shown.last(), path, name, &error))
        return QString();
    return path;
}

void TestPrinting::incomeResolution()
{
    QVERIFY(print(QStringLiteral("10"), kIncome));
    QVERIFY2(m_ui->infos.isEmpty(), qPrintable(m_ui->infos.join(u'|')));
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_titles.first(), QStringLiteral("수입결의서 ") + kIncome);
    const QString dump = m_shown.first().dump();
    // The whole laid report against the golden file; with NURISEM_UPDATE_GOLDEN set,
    // Golden::expect stores the dump first and the comparison passes.
    QCOMPARE(dump,
             Golden::expect(QStringLiteral(NURISEM_REPORT_TEST_DIR "/golden/resolution_income.txt"),
                            dump));
    // The header is marked printed once the preview has closed.
    QCOMPARE(prnYn(kIncome), QStringLiteral("P"));

    const QString pdf = pdfOfLast(QStringLiteral("income"));
    QCOMPARE(PdfText::pages(pdf), 1);
    // Folded because -layout spreads columns with runs of blanks and spaces inside printed texts
    // read back as U+0001.
    const QString text = PdfText::folded(PdfText::text(pdf));
    // Each expected text is looked for in the folded PDF text; the amount in words, 금일만이천삼백사십오, is
    // 12345.
    for (const QString& expected :
         {QStringLiteral("수입결의서"), QStringLiteral("2025년도(일반) 회계"),
          QStringLiteral("결의번호 : 202505260001"), QStringLiteral("담당 과장 센터장"),
          QStringLiteral("관 보조금수입"), QStringLiteral("발 의 2025-05-26"),
          QStringLiteral("등 기 2025-05-29"), QStringLiteral("1 경상보조금 적요 1 10,000"),
          QStringLiteral("금12,345원(금일만이천삼백사십오)"), QStringLiteral("5월분 [보조금] 입금"),
          QStringLiteral("행복나눔복지관")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
}

void TestPrinting::expenseResolution()
{
    QVERIFY(print(QStringLiteral("20"), kExpense));
    QCOMPARE(m_shown.size(), 1);
    const LaidReport& laid = m_shown.first();
    const LaidPage& page = laid.pages.first();
    QCOMPARE(textOf(page, QStringLiteral("fmTitle")), QStringLiteral("지출결의서"));
    QCOMPARE(textOf(page, QStringLiteral("fmClssHead")), QStringLiteral("세출과목"));
    QCOMPARE(textOf(page, QStringLiteral("fmAcc_cd")), QStringLiteral("020101"));
    QCOMPARE(textOf(page, QStringLiteral("fmAcc_nm")), QStringLiteral("사무용품구입"));
    QCOMPARE(textOf(page, QStringLiteral("fmIncm_date")), QString());
    // The line's account column shows the account name on an expense resolution.
    QCOMPARE(columnTexts(laid, QStringLiteral("fmLineAcc_nm")),
             (QStringList{QStringLiteral("사무용품구입"), QStringLiteral("사무용품구입")}));
    QCOMPARE(prnYn(kExpense), QStringLiteral("P"));

    const QString text = PdfText::folded(PdfText::text(pdfOfLast(QStringLiteral("expense"))));
    for (const QString& expected :
         {QStringLiteral("지출결의서"), QStringLiteral("세목 사무용품구입"),
          QStringLiteral("출 납 2025-05-26"), QStringLiteral("(주)문구나라"),
          QStringLiteral("금34,500원(금삼만사천오백)")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral("\n") + text));
}

// Three boxes are printed. A shorter line leaves the rest blank; a longer one keeps the first
// three, trimmed, so " 팀장 " prints as "팀장" and 관장 is dropped.
void TestPrinting::approvalLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("three") << QStringLiteral("담당,사무국장,관장")
                           << QStringList{QStringLiteral("담당"), QStringLiteral("사무국장"),
                                          QStringLiteral("관장")};
    QTest::newRow("one") << QStringLiteral("담당")
                         << QStringList{QStringLiteral("담당"), QString(), QString()};
    QTest::newRow("four") << QStringLiteral("담당, 팀장 ,부장,관장")
                          << QStringList{QStringLiteral("담당"), QStringLiteral("팀장"),
                                         QStringLiteral("부장")};
}

void TestPrinting::approvalLine()
{
    QFETCH(QString, line);
    QFETCH(QStringList, boxes);
    QVERIFY(m_db->exec(QStringLiteral("update t_my_office set appr_line = ? where gb_comp_no = ?"),
                       {line, kOrg}));
    QVERIFY(print(QStringLiteral("20"), kExpense));
    const LaidPage& page = m_shown.first().pages.first();
    const QStringList printed{textOf(page, QStringLiteral("fmApprLine1")),
                              textOf(page, QStringLiteral("fmApprLine2")),
                              textOf(page, QStringLiteral("fmApprLine3"))};
    QCOMPARE(printed, boxes);
    const QString text = PdfText::folded(PdfText::text(pdfOfLast(QStringLiteral("appr"))));
    // Trimmed so the "one" row, "담당" followed by two empty boxes, is looked for as "담당".
    QVERIFY2(text.contains(boxes.join(u' ').trimmed()), qPrintable(text));
    // 관장 appears in the PDF exactly when it is in a box, so the "four" row checks that the dropped
    // name is printed nowhere.
    QCOMPARE(text.contains(QStringLiteral("관장")), boxes.contains(QStringLiteral("관장")));
}

// Each row gets its own document number. 5000 − 5000 = 0 leaves the words empty, "금0원(금)"; 1000 −
// 3000 = −2000 reads "마이너스이천"; 100000000 + 10000 = 100,010,000 reads "일억일만".
void TestPrinting::totals_data()
{
    QTest::addColumn<QString>("accNo");
    QTest::addColumn<QList<qint64>>("amounts");
    QTest::addColumn<QString>("total");
    QTest::newRow("zero") << QStringLiteral("202506010001") << QList<qint64>{5000, -5000}
                          << QStringLiteral("금0원(금)");
    QTest::newRow("negative") << QStringLiteral("202506010002") << QList<qint64>{1000, -3000}
                              << QStringLiteral("금-2,000원(금마이너스이천)");
    QTest::newRow("large") << QStringLiteral("202506010003") << QList<qint64>{100000000, 10000}
                           << QStringLiteral("금100,010,000원(금일억일만)");
}

void TestPrinting::totals()
{
    QFETCH(QString, accNo);
    QFETCH(QList<qint64>, amounts);
    QFETCH(QString, total);
    // A fresh income header for this row only, so the total covers only these lines.
    QVERIFY(
        m_db->exec(QStringLiteral("insert into t_acc_mst (gb_comp_no, busi_cd, clss_cd, acc_no, "
                                  "chld_cd, in_date) values (?, '10', '10', ?, '10003', "
                                  "'20250601')"),
                   {kOrg, accNo}));
    QVERIFY(addLines(QStringLiteral("10"), accNo, amounts));
    QVERIFY(print(QStringLiteral("10"), accNo));
    // The total is read from the last page, where a multi-page form prints it.
    QCOMPARE(textOf(m_shown.first().pages.last(), QStringLiteral("fmTot_mon")), total);
    QVERIFY(PdfText::folded(PdfText::text(pdfOfLast(QStringLiteral("total")))).contains(total));
}

void TestPrinting::longResolutionPages()
{
    QVERIFY(print(QStringLiteral("20"), kLong));
    const LaidReport& laid = m_shown.first();
    // 25 lines do not fit one page: two laid pages and two PDF pages.
    QCOMPARE(laid.pageCount(), 2);
    QCOMPARE(columnTexts(laid, QStringLiteral("fmLineAcc_nm")).size(), 25);
    const QString pdf = pdfOfLast(QStringLiteral("long"));
    QCOMPARE(PdfText::pages(pdf), 2);
    QStringList lines;
    for (int p = 1; p <= 2; ++p) {
        const QString text = PdfText::folded(PdfText::text(pdf, p));
        // Column header and footer on every page; title block on the first, total on the last.
        QVERIFY2(text.contains(QStringLiteral("No 계정과목(세목) 적 요 금 액 거래처 자금원천")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("행복나눔복지관")));
        QCOMPARE(text.contains(QStringLiteral("결의번호")), p == 1);
        QCOMPARE(text.contains(QStringLiteral("지출결의서")), p == 1);
        QCOMPARE(text.contains(QStringLiteral("금325,000원(금삼십이만오천)")), p == 2);
        QCOMPARE(text.contains(QStringLiteral("비 고")), p == 2);
        static const QRegularExpression line(QStringLiteral("^ *(\\d+) 사무용품구입 적요 \\1 "),
                                             QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(text); it.hasNext();)
            lines << it.next().captured(1);
    }
    QStringList expected;
    for (int i = 1; i <= 25; ++i)
        expected << QString::number(i);
    QCOMPARE(lines, expected);
}

void TestPrinting::missingTemplate()
{
    QTemporaryDir empty;
    // An empty folder as the only place to look, so the template is not found.
    SetReportSearchDirs({empty.path()});
    QVERIFY(!print(QStringLiteral("10"), kIncome));
    QCOMPARE(m_ui->infos, QStringList{QStringLiteral("\"거래명세표\" 파일이 없습니다.")});
    // Nothing is previewed and the flag stays unset.
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(prnYn(kIncome), QString());
}

// Each row replaces every occurrence of "from" in the shipped template with "to", and the message
// is expected to name "what".
void TestPrinting::brokenTemplate_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("what");
    QTest::newRow("malformed") << QStringLiteral("</report>") << QString()
                               << QStringLiteral("XML 오류");
    QTest::newRow("object missing")
        << QStringLiteral("name=\"fmMemo\"") << QString() << QStringLiteral("\"fmMemo\"");
    QTest::newRow("line object out of the data band")
        << QStringLiteral("name=\"fmLineAcc_nm\"") << QString()
        << QStringLiteral("\"fmLineAcc_nm\"");
    QTest::newRow("unknown field") << QStringLiteral("[comp_nm]") << QStringLiteral("[partner]")
                                   << QStringLiteral("[partner]");
    QTest::newRow("bad number") << QStringLiteral("height=\"68\"")
                                << QStringLiteral("height=\"68mm\"") << QStringLiteral("\"68mm\"");
}

void TestPrinting::brokenTemplate()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, what);
    QTemporaryDir dir;
    QString xml = Golden::read(resourceTemplate());
    // Verified first so that a change to the shipped template cannot make a row pass without
    // breaking anything.
    QVERIFY(xml.contains(from));
    xml.replace(from, to);
    // Saved under the name the printer searches for, in a folder that becomes the only search
    // place.
    const QString path = dir.filePath(QLatin1String(kResolutionTemplateFile));
    QVERIFY(writeFile(path, xml));
    SetReportSearchDirs({dir.path()});
    QVERIFY(!print(QStringLiteral("10"), kIncome));
    QCOMPARE(m_ui->infos.size(), 1);
    // The message is expected to give the broken file's absolute path as well as the fault.
    QVERIFY2(m_ui->infos.first().contains(QFileInfo(path).absoluteFilePath()),
             qPrintable(m_ui->infos.first()));
    QVERIFY2(m_ui->infos.first().contains(what), qPrintable(m_ui->infos.first()));
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(prnYn(kIncome), QString());
}

void TestPrinting::documentWithoutLines()
{
    // A document deleted since the screen read it, and a number of the other class.
    QVERIFY(!print(QStringLiteral("10"), QStringLiteral("202512310001")));
    QVERIFY(!print(QStringLiteral("20"), kIncome));
    QCOMPARE(m_ui->infos.size(), 2);
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("결의서 내역이 없습니다")));
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(prnYn(kIncome), QString());
}

// Only the row with the same number, business and organisation is flagged: the copy in 000002 and
// the income document stay unset.
void TestPrinting::printFlagStaysInScope()
{
    QVERIFY(print(QStringLiteral("20"), kExpense));
    QCOMPARE(prnYn(kExpense), QStringLiteral("P"));
    QCOMPARE(prnYn(kExpense, QStringLiteral("10"), QStringLiteral("000002")), QString());
    QCOMPARE(prnYn(kIncome), QString());
}

void TestPrinting::previewWindow()
{
    QVERIFY(print(QStringLiteral("20"), kLong));
    // A real preview window built from the recorded report; its widgets are found by object name.
    TFReportPreview preview(m_shown.first(), QStringLiteral("지출결의서 ") + kLong);
    preview.show();
    auto* label = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
    auto* next = preview.findChild<QPushButton*>(QStringLiteral("btnNext"));
    auto* prior = preview.findChild<QPushButton*>(QStringLiteral("btnPrior"));
    auto* view = preview.findChild<QLabel*>(QStringLiteral("pageView"));
    auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    QVERIFY(label && next && prior && view && zoom);
    QCOMPARE(label->text(), QStringLiteral("1 / 2"));
    QVERIFY(!prior->isEnabled());
    QTest::mouseClick(next, Qt::LeftButton);
    QCOMPARE(label->text(), QStringLiteral("2 / 2"));
    // currentPage counts from 0 while the label counts from 1.
    QCOMPARE(preview.currentPage(), 1);
    QVERIFY(!next->isEnabled());
    QTest::keyClick(&preview, Qt::Key_PageUp);
    QCOMPARE(preview.currentPage(), 0);

    // It opens within the screen's free area, at page width: the whole width of the page
    // is seen without scrolling.
    QApplication::processEvents();
    QCOMPARE(zoom->currentText(), QStringLiteral("폭 맞춤"));
    const QRect area = preview.screen()->availableGeometry();
    QVERIFY(area.contains(preview.geometry()));
    // It takes more than nine tenths of the screen's free width.
    QVERIFY(preview.width() > area.width() * 9 / 10);
    auto* scroll = preview.findChild<QScrollArea*>(QStringLiteral("scrollPage"));
    QVERIFY(scroll);
    // At page width the page image fits the viewport and is at most 40 pixels narrower.
    QVERIFY(view->pixmap().width() <= scroll->viewport()->width());
    QVERIFY(view->pixmap().width() >= scroll->viewport()->width() - 40);

    zoom->setCurrentIndex(zoom->findText(QStringLiteral("100%")));
    const int width100 = view->pixmap().width();
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200%")));
    // 200% is twice the 100% width, allowing 2 pixels for rounding.
    QVERIFY(qAbs(view->pixmap().width() - 2 * width100) <= 2);
    // Fit to width follows the window.
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("폭 맞춤")));
    preview.resize(600, 700);
    QApplication::processEvents();
    const int narrow = view->pixmap().width();
    preview.resize(1200, 700);
    QApplication::processEvents();
    // Fit to width must widen the page image by more than 400 pixels when the window goes from 600
    // to 1200 wide.
    QVERIFY2(view->pixmap().width() > narrow + 400,
             qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(view->pixmap().width())));

    const QString pdf = m_dir.filePath(QStringLiteral("saved"));
    // The scripted file dialog answers with this name; the file is checked under the name with
    // ".pdf" added.
    m_ui->files << pdf;
    QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("btnPdf")), Qt::LeftButton);
    QCOMPARE(PdfText::pages(pdf + QStringLiteral(".pdf")), 2);
    QVERIFY(PdfText::text(pdf + QStringLiteral(".pdf"), 1).contains(QStringLiteral("지출결의서")));
    // Cancelling the file dialog writes nothing and says nothing.
    QTest::mouseClick(preview.findChild<QPushButton*>(QStringLiteral("btnPdf")), Qt::LeftButton);
    QVERIFY(m_ui->infos.isEmpty());
}

// "PDF로 저장" onto a disk with no room left for the whole file: the PDF writer reports no
// failed write, so the user was told nothing and kept a PDF no reader opens.
void TestPrinting::pdfOntoFullDisk()
{
    // Skips when no small filesystem can be set up here.
    SmallDisk disk;
    if (!disk.skipReason().isEmpty())
        QSKIP(qPrintable(disk.skipReason()));
    QVERIFY(print(QStringLiteral("20"), kLong));
    TFReportPreview preview(m_shown.first(), QStringLiteral("지출결의서 ") + kLong);
    auto* save = preview.findChild<QPushButton*>(QStringLiteral("btnPdf"));
    QVERIFY(save);
    const QString pdf = disk.filePath(QStringLiteral("결의서.pdf"));
    // Nothing fits: no file at all, under its name or a hidden one.
    QVERIFY(disk.fill(0));
    m_ui->files << pdf;
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains(QStringLiteral("디스크 공간이 부족합니다")),
             qPrintable(m_ui->infos.first()));
    m_ui->infos.clear();
    QCOMPARE(disk.files(), QStringList());
    disk.unfill();

    // An earlier good PDF of the same name.
    m_ui->files << pdf;
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY2(m_ui->infos.isEmpty(), qPrintable(m_ui->infos.join(u'|')));
    QCOMPARE(PdfText::pages(pdf), 2);
    QFile earlier(pdf);
    QVERIFY(earlier.open(QIODevice::ReadOnly));
    const QByteArray good = earlier.readAll();
    earlier.close();

    // With no room and with 12 KiB, too little for the two-page PDF, each save must report the
    // full disk and leave only the earlier file, byte for byte.
    for (const qint64 room : {qint64(0), qint64(12 * 1024)}) {
        QVERIFY(disk.fill(room));
        m_ui->files << pdf;
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(m_ui->infos.size(), 1);
        QVERIFY2(m_ui->infos.first().contains(QStringLiteral("디스크 공간이 부족합니다")),
                 qPrintable(m_ui->infos.first()));
        m_ui->infos.clear();
        QCOMPARE(disk.files(), QStringList{QStringLiteral("결의서.pdf")});
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QVERIFY(earlier.readAll() == good);
        earlier.close();
        disk.unfill();
    }
}

void TestPrinting::gridPrinting()
{
    // 200 companies coded 000501 to 000700 under 000002, enough for at least four pages.
    for (int i = 0; i < 200; ++i)
        QVERIFY(m_db->exec(QStringLiteral("insert into t_company (gb_comp_no, comp_no, comp_nm, "
                                          "ceo_nm) values ('000002', ?, ?, ?)"),
                           {QStringLiteral("%1").arg(i + 501, 6, 10, QChar(u'0')),
                            QStringLiteral("거래처 %1").arg(i + 1), QStringLiteral("대표")}));
    const GridColumns columns{
        GridColumn::text(QStringLiteral("comp_no"), QStringLiteral("코드"), 60),
        GridColumn::text(QStringLiteral("comp_nm"), QStringLiteral("거래처명"), 200),
        GridColumn::amount(QStringLiteral("mon"), QStringLiteral("금액"), 100)};
    bool ok = false;
    // Every row has the same amount, so counting "1,234,567" across all pages counts the rows
    // printed: 200.
    QSqlQuery rows = m_module->dm.runQuery(
        QStringLiteral("select comp_no, comp_nm, 1234567 as mon from t_company where gb_comp_no = "
                       "'000002' order by comp_no"),
        {}, &ok);
    QVERIFY(ok);
    QVERIFY(PrintGrid(QStringLiteral("거래처 목록"), QStringLiteral("전체"), rows, columns));
    QCOMPARE(m_shown.size(), 1);
    const LaidReport& laid = m_shown.first();
    const QString pdf = pdfOfLast(QStringLiteral("grid"));
    QCOMPARE(PdfText::pages(pdf), laid.pageCount());
    QVERIFY(laid.pageCount() >= 4);
    int listed = 0;
    for (int p = 1; p <= laid.pageCount(); ++p) {
        const QString text = PdfText::folded(PdfText::text(pdf, p));
        QVERIFY2(text.contains(QStringLiteral("코드 거래처명 금액")), qPrintable(text));
        QCOMPARE(text.contains(QStringLiteral("거래처 목록")), p == 1);
        // Each page shows its number out of the total and today's date; the title appears on the
        // first page only.
        QVERIFY(text.contains(QStringLiteral("- %1 / %2 -").arg(p).arg(laid.pageCount())));
        QVERIFY(text.contains(QStringLiteral("출력일 : ") +
                              QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        listed += int(text.count(QStringLiteral("1,234,567")));
    }
    QCOMPARE(listed, 200);

    QSqlQuery none = m_module->dm.runQuery(
        QStringLiteral("select comp_no, comp_nm from t_company where gb_comp_no = 'none'"), {},
        &ok);
    // An empty result prints nothing and returns false, so m_shown keeps its single report.
    QVERIFY(!PrintGrid(QStringLiteral("빈 목록"), QString(), none, columns));
    QCOMPARE(m_shown.size(), 1);
}

void TestPrinting::defaultPrinter()
{
    // The text is "없음" when the system has no default printer.
    const QString name = QPrinterInfo::defaultPrinterName();
    QCOMPARE(DefaultPrinterText(), name.isEmpty() ? QStringLiteral("없음") : name);
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
