// The ledger screens driven as a user does on the fixture year: criteria, search, the
// key rules, counts and totals, and each screen's workbook read back.
#include "LedgerFixture.h"
#include "ReportScreenDriver.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "app/MainWindow.h"
#include "codes/Pickers.h"
#include "common/DataGrid.h"
#include "export/WorkbookReader.h"
#include "ledgers/CashBook.h"
#include "ledgers/GeneralLedger.h"
#include "ledgers/KeyedLedgers.h"
#include "report/ReportPreview.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace ledgers;
using namespace reportdriver;

namespace {

// Turns a "yyyyMMdd" literal into a QDate; a string that does not parse gives an invalid QDate.
QDate day(const char* yyyymmdd)
{
    return QDate::fromString(QString::fromLatin1(yyyymmdd), QStringLiteral("yyyyMMdd"));
}

} // namespace

// Drives the four ledger screens through their buttons, keys and pickers on one database filled
// once for the whole run. Each slot gets a fresh scripted UI and fresh picker hooks from init, and
// cleanup fails the slot if a dialog came up that the script did not expect or an error was
// recorded.
class TestLedgerScreens : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void menuOpensTheLedgers();
    void cashBookShowsNothingUntilSearched();
    void cashBookSearch_data();
    void cashBookSearch();
    void cashBookEnterInSummarySearches();
    void cashBookExport();
    void exportBeforeSearchDoesNothing_data();
    void exportBeforeSearchDoesNothing();
    void reversedPeriodIsSaid_data();
    void reversedPeriodIsSaid();

    void keyedLedgerNeedsAKey_data();
    void keyedLedgerNeedsAKey();
    void keyedLedgerPickerSearchesAtOnce();
    void keyedLedgerEnterOpensPicker();
    void dateChangeForgetsTheKey();
    void partnerLedgerBothClasses();
    void keyedLedgerExport_data();
    void keyedLedgerExport();

    void generalLedgerGroupsAndTotal();
    void generalLedgerExport();
    void enterMovesTheFocus();
    void printShowsTheRows();

private:
    // Shows the screen and sets the range as a user picks it.
    template <class Screen> std::unique_ptr<Screen> screen();
    // 1 현금출납부, 2 계정별 원장, 3 총계정 원장, 4 거래처 원장
    std::unique_ptr<ReportScreen> ledgerScreen(int which)
    {
        // The numbers follow the menu order N2_1..N2_4. Any value other than 1, 2 or 3 gives the
        // partner ledger (TFBudg_won04), so 4 and out-of-range values both land there.
        switch (which) {
        case 1:
            return screen<TFBudg_won01>();
        case 2:
            return screen<TFBudg_won02>();
        case 3:
            return screen<TFBudg_won03>();
        default:
            return screen<TFBudg_won04>();
        }
    }

    // Owns the database. m_mod is built over it and is reset first in cleanupTestCase.
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_mod;
    std::unique_ptr<ScriptedUi> m_ui;
    // Temporary directory whose path initTestCase puts in NURISEM_EXPORT_DIR. It is removed when
    // the test object goes.
    QTemporaryDir m_exports;
    // Each entry is "class:search" from the account picker (e.g. "20:운영") or the bare search from
    // the partner picker (e.g. "da").
    QStringList m_picks; // search texts the pickers were opened with
    // What both picker hooks return. Empty stands for a cancelled picker; otherwise it is
    // "key|name|…|" as the slots set it, e.g. "E02|운영비|220-01|".
    QString m_pickAnswer;
};

void TestLedgerScreens::initTestCase()
{
    // A skip here skips every slot of the case, so no slot runs without a database.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    QVERIFY(fillLedgerFixture(*m_db));
    // The module is scoped to 000001/10, so the other business's and the other organisation's
    // documents, with the same numbers and dates, must never show.
    m_mod = std::make_unique<TestModule>(*m_db, kOrg, kBusi);
    // Set for the whole run and unset in cleanupTestCase.
    qputenv("NURISEM_EXPORT_DIR", QFile::encodeName(m_exports.path()));
}

void TestLedgerScreens::init()
{
    // A new ScriptedUi per slot, so the questions, infos and errors of one slot never reach the
    // next.
    m_ui = std::make_unique<ScriptedUi>();
    m_picks.clear();
    m_pickAnswer.clear();
    // Records the class and typed text the account picker was opened with, and returns
    // m_pickAnswer as the choice.
    pickerHooks().chldCd = [this](const QString& clss, const QString& search, TFDM*) {
        m_picks << clss + u':' + search;
        return m_pickAnswer;
    };
    // The partner picker is given no class, so only the typed text is recorded.
    pickerHooks().company = [this](const QString& search, TFDM*) {
        m_picks << search;
        return m_pickAnswer;
    };
}

void TestLedgerScreens::cleanup()
{
    // The hooks are reset before the checks because a failing QVERIFY returns from cleanup, and
    // the lambdas capture this.
    ResetPickerHooks();
    // A dialog the script had no answer for, or an error message, fails the slot that caused it
    // even when its own checks passed.
    QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'\n')));
    QVERIFY2(m_ui->errors.isEmpty(), qPrintable(m_ui->errors.join(u'\n')));
    m_ui.reset();
}

void TestLedgerScreens::cleanupTestCase()
{
    qunsetenv("NURISEM_EXPORT_DIR");
    // The module goes before the database, the reverse of their creation.
    m_mod.reset();
    m_db.reset();
}

template <class Screen> std::unique_ptr<Screen> TestLedgerScreens::screen()
{
    auto s = std::make_unique<Screen>(&m_mod->dm);
    // A screen that fails to show only warns. The slot then fails on its own checks rather than
    // here.
    if (!open(s.get()))
        qWarning("screen not shown");
    return s;
}

void TestLedgerScreens::menuOpensTheLedgers()
{
    // The main window shares the module's data module. autoStart is cleared before show().
    TFAcc_main window(&m_mod->dm);
    window.autoStart = false;
    window.resize(1350, 900);
    window.show();
    const struct
    {
        const char* item;
        const char* form;
        const char* caption;
    } items[] = {{"N2_1", "FBudg_won01", "현금출납부"},
                 {"N2_2", "FBudg_won02", "계정별 원장"},
                 {"N2_3", "FBudg_won03", "총계정 원장"},
                 {"N2_4", "FBudg_won04", "거래처 원장"}};
    // Each item must be enabled, and triggering it must add a subwindow last whose widget has the
    // form's object name and whose title is the caption.
    for (const auto& i : items) {
        QVERIFY(window.action(i.item)->isEnabled());
        window.action(i.item)->trigger();
        QMdiSubWindow* sub = window.mdiArea()->subWindowList().last();
        QCOMPARE(sub->widget()->objectName(), QString(i.form));
        QCOMPARE(sub->windowTitle(), QString(i.caption));
    }
    // The tool button opens another cash book; the 매출원장 button stays disabled.
    QTest::mouseClick(window.findChild<QPushButton*>("btnCashBook"), Qt::LeftButton);
    // Four windows from the menu plus the one from btnCashBook make five. A second cash book opens
    // beside the first rather than reusing it.
    QCOMPARE(window.mdiArea()->subWindowList().size(), 5);
    QCOMPARE(window.mdiArea()->subWindowList().last()->widget()->objectName(),
             QString("FBudg_won01"));
    QVERIFY(!window.findChild<QPushButton*>("btnSalesLedger")->isEnabled());
    // 종료 closes its own window only.
    click(window.mdiArea()->subWindowList().last()->widget(), "BitBtnClose");
    QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 4);
}

// ---------------------------------------------------------------- cash book

void TestLedgerScreens::cashBookShowsNothingUntilSearched()
{
    // Before any search, the period runs from the first of the current month to today and the
    // summary is empty. The grid is empty and all six total labels read "0]".
    auto s = screen<TFBudg_won01>();
    const QDate today = QDate::currentDate();
    QCOMPARE(s->dt1->date(), QDate(today.year(), today.month(), 1));
    QCOMPARE(s->dt2->date(), today);
    QVERIFY(s->edtSumm->text().isEmpty());
    QCOMPARE(s->grid()->rowCount(), 0);
    for (const char* l : {"mon1", "mon2", "mon3", "mt01", "mt02", "mt03"})
        QCOMPARE(labelText(s.get(), l), QStringLiteral("0]"));
}

// mon1..3 are the range's 수입액/지출액/잔액, the 소계 line of the export. mt01..03 are the fiscal year's,
// the 누계 line.
void TestLedgerScreens::cashBookSearch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("dates");    // 입력일 as shown
    QTest::addColumn<QStringList>("balances"); // 잔액 as shown
    QTest::addColumn<QStringList>("totals");   // mon1..3, mt01..3

    // 누계 over 2025: revenue is 1,000,000 + 200,000 + 5,000 + 1,000 = 1,206,000, because the
    // class-20 line under a class-10 header counts as revenue. Expenditure is 300,000 + 50,000 +
    // 20,000 + 1,200,000 + 30,000 = 1,600,000, and the balance is -394,000. Every row expects
    // these whatever its range.
    const QStringList year = {"1,206,000]", "1,600,000]", "-394,000]"};
    // The first row is the carried-forward row dated 1 January, 1,000,000 − 300,000 = 700,000. The
    // 소계 leaves it out: 200,000 in and 50,000 + 20,000 + 1,200,000 = 1,270,000 out.
    QTest::newRow("carried forward")
        << "20250102"
        << "20250228"
        << "" << QStringList{"2025/01/01", "2025/01/02", "2025/01/02", "2025/02/03", "2025/02/03"}
        << QStringList{"700,000", "650,000", "630,000", "830,000", "-370,000"}
        << QStringList{"200,000]", "1,270,000]", "-1,070,000]"} + year;
    // With a summary there is no carried-forward row and the balance starts at 0. 1월 급여 falls
    // before the range, so only 2월 급여 remains.
    QTest::newRow("filtered") << "20250102"
                              << "20251231"
                              << "급여" << QStringList{"2025/02/03"} << QStringList{"-1,200,000"}
                              << QStringList{"0]", "1,200,000]", "-1,200,000]"} + year;
    // April has no line, so only the carried-forward row shows. It is dated the day before the
    // start and carries the whole first quarter's balance.
    QTest::newRow("carried-forward row alone; zero shown empty")
        << "20250401"
        << "20250430"
        << "" << QStringList{"2025/03/31"} << QStringList{"-394,000"}
        << QStringList{"0]", "0]", "0]"} + year;
    // In 2026 the carried-forward row is dated 2025/12/31 at -394,000, and the 999 of 2026 brings
    // it to -393,001. 누계 still shows 2025.
    QTest::newRow("another year: 누계 stays the fiscal year")
        << "20260101"
        << "20261231"
        << "" << QStringList{"2025/12/31", "2026/01/05"} << QStringList{"-394,000", "-393,001"}
        << QStringList{"999]", "0]", "999]"} + year;
}

void TestLedgerScreens::cashBookSearch()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, summary);
    QFETCH(QStringList, dates);
    QFETCH(QStringList, balances);
    QFETCH(QStringList, totals);

    auto s = screen<TFBudg_won01>();
    s->dt1->setDate(QDate::fromString(from, "yyyyMMdd"));
    s->dt2->setDate(QDate::fromString(to, "yyyyMMdd"));
    // Focus goes into the summary box as a click would, before the text is set.
    s->edtSumm->setFocus(Qt::MouseFocusReason);
    s->edtSumm->setText(summary);
    click(s.get(), "BitBtnSearch");

    QCOMPARE(shown(s->grid(), "acc_date"), dates);
    QCOMPARE(shown(s->grid(), "blnc_mon"), balances);
    QStringList labels;
    for (const char* l : {"mon1", "mon2", "mon3", "mt01", "mt02", "mt03"})
        labels << labelText(s.get(), l);
    QCOMPARE(labels, totals);
    // A search hands focus to the grid.
    QCOMPARE(QApplication::focusWidget(), s->grid());
}

void TestLedgerScreens::cashBookEnterInSummarySearches()
{
    auto s = screen<TFBudg_won01>();
    s->dt1->setDate(day("20250101"));
    s->dt2->setDate(day("20251231"));
    s->edtSumm->setFocus(Qt::MouseFocusReason);
    // The % is matched as itself, so only 사무용품 100% is found, and its 50,000 is the whole 지출액.
    QTest::keyClicks(s->edtSumm, "100%");
    // Return in the summary box runs the search without the search button.
    QTest::keyClick(s->edtSumm, Qt::Key_Return);
    QCOMPARE(shown(s->grid(), "acc_summary"), QStringList{"사무용품 100%"});
    QCOMPARE(labelText(s.get(), "mon2"), QStringLiteral("50,000]"));
}

void TestLedgerScreens::cashBookExport()
{
    auto s = screen<TFBudg_won01>();
    s->dt1->setDate(day("20250102"));
    s->dt2->setDate(day("20250228"));
    click(s.get(), "BitBtnSearch");
    // The rows on the screen are those of this period even after the dates change.
    s->dt1->setDate(day("20250301"));

    const QString path = exportedFile(*m_ui, s.get());
    QVERIFY(!path.isEmpty());
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    const WorkbookSheet& sh = wb.sheet(0);
    QCOMPARE(sh.text(1, 1), QStringLiteral("현금출납부"));
    QCOMPARE(sh.text(2, 1), QStringLiteral("년도: 2025, 기간: 2025-01-02~2025-02-28, 출력일: ") +
                                QDate::currentDate().toString("yyyy-MM-dd"));
    // 번호 is the document number without its first four digits (202501020001 gives 01020001), 코드 is
    // the account code, and amounts are whole numbers. The carried-forward row gets zeros for
    // number and code, and the two total lines fill only the first of the ten columns.
    QCOMPARE(sheetRows(sh, 3),
             (QStringList{"입력일|번호|코드|구분|순번|적요|거래처|수입액|지출액|잔액",
                          "20250101|00000000|000000|이월|00|이월금||1000000|300000|700000",
                          "20250102|01020001|A02|지출|01|사무용품 100%|다라마트|0|50000|650000",
                          "20250102|01020001|A02|지출|02|복사_용지|다라마트|0|20000|630000",
                          "20250203|02030001|R1|수입|01|후원금 '특별'|가나상사|200000|0|830000",
                          "20250203|02030002|A01|지출|01|2월 급여|가나상사|0|1200000|-370000",
                          // The totals the screen shows beside the grid, under the rows.
                          "소계  수입액 200,000  지출액 1,270,000  잔액 -1,070,000|||||||||",
                          "누계  수입액 1,206,000  지출액 1,600,000  잔액 -394,000|||||||||"}));
}

void TestLedgerScreens::exportBeforeSearchDoesNothing_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("현금출납부") << 1;
    QTest::newRow("계정별 원장") << 2;
    QTest::newRow("총계정 원장") << 3;
    QTest::newRow("거래처 원장") << 4;
}

// On all four screens, exporting with nothing searched asks no question, opens no file and shows
// no info.
void TestLedgerScreens::exportBeforeSearchDoesNothing()
{
    QFETCH(int, which);
    std::unique_ptr<ReportScreen> s = ledgerScreen(which);
    click(s.get(), "SpeedButtonExcel");
    QVERIFY(m_ui->questions.isEmpty());
    QVERIFY(m_ui->opened.isEmpty());
    QVERIFY(m_ui->infos.isEmpty());
}

void TestLedgerScreens::reversedPeriodIsSaid_data()
{
    // The same four screens, by number.
    exportBeforeSearchDoesNothing_data();
}

void TestLedgerScreens::reversedPeriodIsSaid()
{
    // The cash book showed the carried-forward row alone and said nothing.
    QFETCH(int, which);
    std::unique_ptr<ReportScreen> s = ledgerScreen(which);
    // Each screen has exactly two date edits, the start first.
    const QList<QDateEdit*> dates = s->findChildren<QDateEdit*>();
    QCOMPARE(dates.size(), 2);
    // A start later than the end is refused with a message naming both dates, and the grid stays
    // empty.
    dates.at(0)->setDate(day("20251213"));
    dates.at(1)->setDate(day("20251201"));
    click(s.get(), "BitBtnSearch");
    QCOMPARE(m_ui->lastInfo(),
             QStringLiteral("조회 기간의 시작일(2025-12-13)이 종료일(2025-12-01)보다 늦습니다. "
                            "기간을 고쳐 조회하세요."));
    QCOMPARE(s->findChild<DataGrid*>("DBGrid1")->rowCount(), 0);

    // The cash book keeps to one fiscal year, as the command line does.
    if (which == 1) {
        // Now the start is before the end, but 2025-12-13~2026-01-31 spans two fiscal years. Only
        // the cash book is checked for this refusal.
        dates.at(1)->setDate(day("20260131"));
        click(s.get(), "BitBtnSearch");
        QCOMPARE(m_ui->lastInfo(), QStringLiteral("현금출납부의 기간은 한 회계연도 안이어야 "
                                                  "합니다 (2025-12-13~2026-01-31). 연도별로 "
                                                  "나누어 조회하세요."));
        QCOMPARE(s->findChild<DataGrid*>("DBGrid1")->rowCount(), 0);
    }
}

// ---------------------------------------------------------------- keyed ledgers

void TestLedgerScreens::keyedLedgerNeedsAKey_data()
{
    QTest::addColumn<bool>("partner");
    QTest::addColumn<QString>("message");
    QTest::newRow("account") << false << "계정코드를 선택하세요.";
    QTest::newRow("partner") << true << "거래처를 선택하세요.";
}

void TestLedgerScreens::keyedLedgerNeedsAKey()
{
    QFETCH(bool, partner);
    QFETCH(QString, message);
    std::unique_ptr<KeyedLedgerScreen> s;
    if (partner)
        s = screen<TFBudg_won04>();
    else
        s = screen<TFBudg_won02>();
    // The keyed screens open with the start on 2025-01-01 and focus in the name box.
    QCOMPARE(s->dtDate1->date(), day("20250101"));
    QCOMPARE(QApplication::focusWidget(), s->nameBox());
    // A typed name is no key: only the picker sets one.
    s->nameBox()->setText(partner ? QStringLiteral("가나상사") : QStringLiteral("운영비"));
    // Searching with only a typed name gives exactly one info, puts focus back in the name box and
    // opens no picker.
    click(s.get(), "BitBtnSearch");
    QCOMPARE(m_ui->infos, QStringList{message});
    QCOMPARE(QApplication::focusWidget(), s->nameBox());
    QCOMPARE(s->grid()->rowCount(), 0);
    // "0  건" has two spaces. After a search with a key and no rows the label reads "0   건" with
    // three, so the spacing tells a cleared screen from an empty result.
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("0  건"));
    QVERIFY(m_picks.isEmpty());
}

void TestLedgerScreens::keyedLedgerPickerSearchesAtOnce()
{
    auto s = screen<TFBudg_won02>();
    s->dtDate2->setDate(day("20251231"));
    // Cancelled: nothing changes.
    s->edtChld_nm->setText(QStringLiteral("운영"));
    // The first click gets the empty m_pickAnswer, a cancel. The picker was asked with class 20
    // and the typed "운영", and no key, rows or search follow.
    click(s.get(), "SpeedButtonChldCd");
    QCOMPARE(m_picks, QStringList{"20:운영"});
    QVERIFY(s->key().isEmpty());
    QCOMPARE(s->grid()->rowCount(), 0);

    m_pickAnswer = QStringLiteral("E02|운영비|220-01|");
    // A chosen account sets key, name and gGov_cd and searches at once. E02's 50,000, 20,000 and
    // 30,000 run the balance to -50,000, -70,000 and -100,000, the last also shown in m01. The
    // line with the unknown partner ZZZZZZ is still in, since the key is the account.
    click(s.get(), "SpeedButtonChldCd");
    QCOMPARE(s->key(), QStringLiteral("E02"));
    QCOMPARE(s->edtChld_nm->text(), QStringLiteral("운영비"));
    QCOMPARE(s->gGov_cd, QStringLiteral("220-01"));
    QCOMPARE(shown(s->grid(), "blnc_mon"), (QStringList{"-50,000", "-70,000", "-100,000"}));
    // 수입액 shows its zero ("#,##0"), the date its slashes.
    QCOMPARE(shown(s->grid(), "in_mon"), (QStringList{"0", "0", "0"}));
    QCOMPARE(shown(s->grid(), "in_date").first(), QStringLiteral("2025/01/02"));
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("3   건"));
    QCOMPARE(labelText(s.get(), "m01"), QStringLiteral("-100,000]"));
    QCOMPARE(QApplication::focusWidget(), s->grid());
    // Column 2 (순번) is hidden on screen, though the export still carries it.
    QVERIFY(s->grid()->isColumnHidden(2)); // 순번
}

void TestLedgerScreens::keyedLedgerEnterOpensPicker()
{
    auto s = screen<TFBudg_won04>();
    s->dtDate2->setDate(day("20251231"));
    m_pickAnswer = QStringLiteral("000002|다라마트|홍길동|");
    s->edtComp_nm->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(s->edtComp_nm, "da");
    // Return in the partner box opens the partner picker with the typed "da" instead of searching
    // on the text.
    QTest::keyClick(s->edtComp_nm, Qt::Key_Return);
    QCOMPARE(m_picks, QStringList{"da"});
    QCOMPARE(s->key(), QStringLiteral("000002"));
    QCOMPARE(s->edtComp_nm->text(), QStringLiteral("다라마트"));
    // Partner 000002 has the two lines of 202501020001, and 50,000 + 20,000 gives -70,000.
    QCOMPARE(s->grid()->rowCount(), 2);
    QCOMPARE(labelText(s.get(), "m01"), QStringLiteral("-70,000]"));
}

void TestLedgerScreens::dateChangeForgetsTheKey()
{
    auto s = screen<TFBudg_won02>();
    s->dtDate2->setDate(day("20251231"));
    m_pickAnswer = QStringLiteral("E01|인건비|210-01|");
    click(s.get(), "SpeedButtonChldCd");
    // E01 in 2025 has 1월 급여 and 2월 급여. 전년도 급여 of 2024-12-31 falls before the start.
    QCOMPARE(s->grid()->rowCount(), 2);

    // Changing a date drops the key and name and clears the grid and labels, so a search
    // afterwards asks for a key again.
    s->dtDate1->setDate(day("20250201"));
    QVERIFY(s->key().isEmpty());
    QVERIFY(s->edtChld_nm->text().isEmpty());
    QCOMPARE(s->grid()->rowCount(), 0);
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("0  건"));
    QCOMPARE(labelText(s.get(), "m01"), QStringLiteral("0]"));
    click(s.get(), "BitBtnSearch");
    QCOMPARE(m_ui->infos, QStringList{"계정코드를 선택하세요."});
    QCOMPARE(s->grid()->rowCount(), 0);

    // A key whose lines all lie outside the range.
    s->dtDate1->setDate(day("20250401"));
    // The picker still answers E01, but with the start in April no E01 line is left. The result is
    // no rows, "0   건" with three spaces, and 0].
    click(s.get(), "SpeedButtonChldCd");
    QCOMPARE(s->key(), QStringLiteral("E01"));
    QCOMPARE(s->grid()->rowCount(), 0);
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("0   건"));
    QCOMPARE(labelText(s.get(), "m01"), QStringLiteral("0]"));
}

void TestLedgerScreens::partnerLedgerBothClasses()
{
    auto s = screen<TFBudg_won04>();
    s->dtDate2->setDate(day("20251231"));
    m_pickAnswer = QStringLiteral("000001|가나상사|대표|");
    click(s.get(), "SpeedButtonChldCd");
    // Partner 000001 gets lines of both classes: the two 급여 lines with 목 인건비 and the revenue 후원금
    // with an empty 목. The same partner's lines in business 20 and organisation 000002 stay out.
    // m01 is 200,000 − 300,000 − 1,200,000 = −1,300,000.
    QCOMPARE(shown(s->grid(), "budg_nm"), (QStringList{"인건비", "", "인건비"}));
    QCOMPARE(shown(s->grid(), "in_mon"), (QStringList{"0", "200,000", "0"}));
    QCOMPARE(shown(s->grid(), "out_mon"), (QStringList{"300,000", "0", "1,200,000"}));
    QCOMPARE(labelText(s.get(), "m01"), QStringLiteral("-1,300,000]"));
}

void TestLedgerScreens::keyedLedgerExport_data()
{
    QTest::addColumn<bool>("partner");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("account")
        << false << "E02|운영비|220-01|"
        << "계정별 원장"
        << "걔정명: 220-01)운영비,  기간: 2025-01-01~2025-12-31"
        << QStringList{"입력일|번호|순번|목|계정명|적요|수입액|지출액|잔액|비고",
                       "20250102|202501020001|01|운영비|사무용품|사무용품 100%|0|50000|-50000|",
                       "20250102|202501020001|02|운영비|사무용품|복사_용지|0|20000|-70000|",
                       "20250310|202503100001|01|운영비|사무용품|사무용품 추가|0|30000|-100000|"};
    // The partner answer has only key and name before the trailing separator.
    QTest::newRow("partner")
        << true << "000002|다라마트|"
        << "거래처 원장"
        << "거래처명: 다라마트,  기간: 2025-01-01~2025-12-31"
        << QStringList{"입력일|번호|순번|목|계정명|적요|수입액|지출액|잔액|비고",
                       "20250102|202501020001|01|운영비|사무용품|사무용품 100%|0|50000|-50000|",
                       "20250102|202501020001|02|운영비|사무용품|복사_용지|0|20000|-70000|"};
}

void TestLedgerScreens::keyedLedgerExport()
{
    QFETCH(bool, partner);
    QFETCH(QString, answer);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    QFETCH(QStringList, rows);
    std::unique_ptr<KeyedLedgerScreen> s;
    if (partner)
        s = screen<TFBudg_won04>();
    else
        s = screen<TFBudg_won02>();
    s->dtDate2->setDate(day("20251231"));
    m_pickAnswer = answer;
    // Picking the key runs the search, so the export works on the picked ledger.
    click(s.get(), "SpeedButtonChldCd");

    const QString path = exportedFile(*m_ui, s.get());
    QVERIFY(!path.isEmpty());
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    const WorkbookSheet& sh = wb.sheet(0);
    QCOMPARE(sh.text(1, 1), title);
    QCOMPARE(sh.text(2, 1),
             subtitle + QStringLiteral(", 출력일: ") + QDate::currentDate().toString("yyyy-MM-dd"));
    // The hidden 순번 column is exported; 비고 is blank.
    QStringList got = sheetRows(sh, 3);
    // Every "|" followed by five spaces loses those spaces before the comparison.
    for (QString& r : got)
        r.replace(QStringLiteral("|     "), QStringLiteral("|"));
    // Under the rows, the [합계] the screen shows beside them.
    QString total = labelText(s.get(), "m01");
    // Drops the label's closing "]", so "-100,000]" becomes "-100,000" in the "[합계 -100,000]" row.
    total.chop(1);
    // The total row has as many separators as the header, nine, so its other nine cells are empty.
    QCOMPARE(got, rows + QStringList{QStringLiteral("[합계 %1]").arg(total) +
                                     QString(rows.first().count(u'|'), u'|')});
}

// ---------------------------------------------------------------- general ledger

void TestLedgerScreens::generalLedgerGroupsAndTotal()
{
    auto s = screen<TFBudg_won03>();
    QCOMPARE(s->dtDate1->date(), day("20250101"));
    s->dtDate2->setDate(day("20251231"));
    click(s.get(), "BitBtnSearch");
    // The groups are revenue (1 January, 3 February, 15 March), then 210-01, then 220-01, each
    // closed by 소계, with 합계 last. That is 8 line rows + 3 소계 + 1 합계 = 12 in t_cnt.
    QCOMPARE(
        shown(s->grid(), "in_date"),
        (QStringList{"2025/01/01", "2025/02/03", "2025/03/15", "소계", "2025/01/01", "2025/02/03",
                     "소계", "2025/01/02", "2025/01/02", "2025/03/10", "소계", "합계"}));
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("12   건"));
    // Line rows only: revenue minus expenditure, the negative of the 합계 row's 잔액.
    QCOMPARE(labelText(s.get(), "m01"), QStringLiteral("-395,000]"));
    QCOMPARE(shown(s->grid(), "blnc_mon").last(), QStringLiteral("395,000"));
    // Row 3, the revenue 소계, shows its 1,205,000 with the opposite sign. 합계's 잔액 is 1,600,000 −
    // 1,205,000 = 395,000.
    QCOMPARE(shown(s->grid(), "blnc_mon").at(3), QStringLiteral("-1,205,000"));

    // An empty range: one 합계 row without amounts.
    s->dtDate1->setDate(day("20250501"));
    s->dtDate2->setDate(day("20250502"));
    // Changing the dates clears the grid before any search.
    QCOMPARE(s->grid()->rowCount(), 0);
    click(s.get(), "BitBtnSearch");
    // Searching an empty range still gives the 합계 row, with empty amounts, and counts it: "1   건".
    QCOMPARE(shown(s->grid(), "in_date"), QStringList{"합계"});
    QCOMPARE(shown(s->grid(), "in_mon"), QStringList{""});
    QCOMPARE(labelText(s.get(), "t_cnt"), QStringLiteral("1   건"));
    QCOMPARE(labelText(s.get(), "m01"), QStringLiteral("0]"));
}

void TestLedgerScreens::generalLedgerExport()
{
    auto s = screen<TFBudg_won03>();
    s->dtDate1->setDate(day("20250102"));
    s->dtDate2->setDate(day("20250203"));
    click(s.get(), "BitBtnSearch");
    const QString path = exportedFile(*m_ui, s.get());
    QVERIFY(!path.isEmpty());
    WorkbookReader wb;
    QVERIFY2(wb.open(path), qPrintable(wb.errorString()));
    const WorkbookSheet& sh = wb.sheet(0);
    QCOMPARE(sh.text(1, 1), QStringLiteral("총계정 원장"));
    QCOMPARE(sh.text(2, 1), QStringLiteral("기간: 2025-01-02~2025-02-03, 출력일: ") +
                                QDate::currentDate().toString("yyyy-MM-dd"));
    // Line rows export 잔액 0. Each 소계 carries 지출 − 수입 (200,000 of revenue gives −200,000), and 합계
    // is 1,270,000 − 200,000 = 1,070,000. The last row is the m01 label, 200,000 − 1,270,000.
    QCOMPARE(sheetRows(sh, 3),
             (QStringList{"입력일|번호|순번|목|계정명|적요|수입액|지출액|잔액|비고",
                          "20250203|202502030001|01||보조금|후원금 '특별'|200000|0|0|",
                          "소계||||||200000|0|-200000|",
                          "20250203|202502030002|01|인건비|급여|2월 급여|0|1200000|0|",
                          "소계||||||0|1200000|1200000|",
                          "20250102|202501020001|01|운영비|사무용품|사무용품 100%|0|50000|0|",
                          "20250102|202501020001|02|운영비|사무용품|복사_용지|0|20000|0|",
                          "소계||||||0|70000|70000|", "합계||||||200000|1270000|1070000|",
                          "[합계 -1,070,000]|||||||||"}));
}

void TestLedgerScreens::enterMovesTheFocus()
{
    auto s = screen<TFBudg_won03>();
    s->dtDate1->setFocus(Qt::MouseFocusReason);
    // Return in the start date moves focus to the end date.
    QTest::keyClick(s->dtDate1, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), s->dtDate2);
    // Enter moved on without searching.
    QCOMPARE(s->grid()->rowCount(), 0);
}

void TestLedgerScreens::printShowsTheRows()
{
    QStringList titles;
    QStringList texts;
    // The preview hook is replaced to collect each preview's title and every page's texts. It is
    // put back before the checks, because a failing check returns early and the lambda captures
    // this slot's locals.
    const ReportPreviewHook saved = reportPreviewHook();
    reportPreviewHook() = [&](const LaidReport& report, const QString& title, QWidget*) {
        titles << title;
        for (const LaidPage& p : report.pages)
            texts += p.texts();
    };
    auto s = screen<TFBudg_won01>();
    // With nothing searched, print opens no preview.
    click(s.get(), "SpeedButtonPrint"); // nothing to print yet
    QVERIFY(titles.isEmpty());
    s->dt1->setDate(day("20250102"));
    s->dt2->setDate(day("20250228"));
    click(s.get(), "BitBtnSearch");
    click(s.get(), "SpeedButtonPrint");
    reportPreviewHook() = saved;
    // One print gives one preview. Its pages hold the title, the carried-forward row's 이월금, the
    // last balance -370,000 and both total lines as the screen shows them.
    QCOMPARE(titles.size(), 1);
    QVERIFY2(texts.contains(QStringLiteral("현금출납부")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("이월금")), qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("-370,000")), qPrintable(texts.join(u'|')));
    // A cash-book page carries its totals, as the screen does.
    QVERIFY2(texts.contains(QStringLiteral("소계  수입액 200,000  지출액 1,270,000  잔액 -1,070,000")),
             qPrintable(texts.join(u'|')));
    QVERIFY2(texts.contains(QStringLiteral("누계  수입액 1,206,000  지출액 1,600,000  잔액 -394,000")),
             qPrintable(texts.join(u'|')));
}

// QTEST_MAIN gives the widgets an application object, and the slots run in declaration order.
QTEST_MAIN(TestLedgerScreens)
#include "tst_ledgerscreens.moc"
