// Resolution entry, its list and its header dialog, driven by widget name against a real
// database.
#include "EntryFixture.h"

#include "common/CommonUtil.h"
#include "entry/AccMstUpdate.h"
#include "entry/Form02.h"
#include "entry/Form21.h"
#include "entry/sql/ResolutionSql.h"
#include "export/WorkbookReader.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace entry;

namespace {

// Document numbers in these tests are kDayText followed by a four-digit serial, such as
// 202603050001.
const QDate kDay(2026, 3, 5);
const QString kDayText = QStringLiteral("20260305");

// A screen whose line number is overtaken: right after it read the next line number,
// another workstation saves a line with that very number.
class RacingForm02 : public TForm02
{
public:
    // Always an expense screen (class "20"), opened on accNo.
    RacingForm02(const QString& accNo, TFDM* dm,
                 std::function<void(const QString&, const QString&)> rival)
        : TForm02(QStringLiteral("20"), accNo, dm), m_rival(std::move(rival))
    {
    }

protected:
    // Runs the rival on the first line-number read only. std::exchange stores nullptr and returns
    // the old function, so any retry reads without interference.
    void lineNumberRead(const QString& accNo, const QString& seq) override
    {
        if (m_rival)
            std::exchange(m_rival, nullptr)(accNo, seq);
    }

private:
    std::function<void(const QString&, const QString&)> m_rival;
};

// A screen whose connection ends between the header and the first line.
class CutForm02 : public TForm02
{
public:
    // An expense screen on a new document.
    CutForm02(TFDM* dm, std::function<void()> cut)
        : TForm02(QStringLiteral("20"), QString(), dm), m_cut(std::move(cut))
    {
    }

protected:
    // Runs after the header is written but before any line, inside the same unit of work. Unlike
    // RacingForm02, it runs on every save.
    void headerWritten(UnitOfWork&) override { m_cut(); }

private:
    std::function<void()> m_cut;
};

} // namespace

class TestResolution : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    // Built on db in init() and reset before it in cleanup().
    std::unique_ptr<TestModule> mod;
    std::unique_ptr<ScriptedUi> script;
    std::unique_ptr<ScriptedPickers> pickers;
    // Lives for the whole test case. initTestCase() points NURISEM_HOME at it.
    QTemporaryDir home;
    // One "class:number" entry for each print request that reached the hook.
    QStringList printed;
    // One "class:number" entry for each header dialog request that reached the hook.
    QStringList headerDialogs;

    TFDM* dm() { return &mod->dm; }
    QString scalar(const QString& sql, const QVariantList& binds = {})
    {
        return db->scalar(sql, binds);
    }
    // A screen that fails to open only logs a warning, so the test fails on its own checks rather
    // than here.
    std::unique_ptr<TForm02> open02(const QString& clss, const QString& accNo = QString())
    {
        auto s = std::make_unique<TForm02>(clss, accNo, dm());
        if (!ui::open(s.get()))
            qWarning("screen not active");
        return s;
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newDocumentNumber_data();
    void newDocumentNumber();
    void firstSaveWritesHeaderAndLine();
    void amountRules_data();
    void amountRules();
    void checksComeInOrder();
    void resultCodes_data();
    void resultCodes();
    void incomeAndExpenseDiffer_data();
    void incomeAndExpenseDiffer();
    void editModeUpdatesTheLine();
    void keysMoveAndClose();
    void hundredthLineIsRefusedBeforeSending();
    void failedSaveLeavesNothingHalfWritten();
    void failedDeleteKeepsTheDocument();
    void connectionEndedBetweenHeaderAndLine();
    void databaseFileGoneRefusesTheSave_data();
    void databaseFileGoneRefusesTheSave();
    void rivalTookTheNewDocumentNumber();
    void rivalTookTheLineNumber();
    void viewOnlyRoleCannotWrite();
    void printAndHeaderButtonsNeedLines();
    void remainingFundsLine();

    void headerDialogShowsAndStoresDates();
    void headerDialogForIncomeLeavesAccountEmpty();
    void headerDialogReportsRefusedUpdate();

    void listOpensOnStoredClass();
    void listFilters_data();
    void listFilters();
    void listPeriodAndTotals();
    void listRepositionsAfterEntry_data();
    void listRepositionsAfterEntry();
};

void TestResolution::initTestCase()
{
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(home.isValid());
    // Set once for every test in the case.
    qputenv("NURISEM_HOME", home.path().toUtf8());
}

void TestResolution::init()
{
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    QVERIFY(db->addOrganisation(kOrg, QStringLiteral("행복복지관"), QStringLiteral("admin01"),
                                QStringLiteral("pw123456"), kBusi));
    QVERIFY(chart(*db));
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    script = std::make_unique<ScriptedUi>();
    pickers = std::make_unique<ScriptedPickers>();
    printed.clear();
    headerDialogs.clear();
    // Replaces printing with a record of the request and reports success.
    entryHooks().printResolution = [this](const QString& clss, const QString& accNo, QWidget*,
                                          TFDM*) {
        printed << clss + u':' + accNo;
        return true;
    };
    // Replaces the header dialog with a record of the request.
    entryHooks().accMstUpdate = [this](const QString& clss, const QString& accNo, TFDM*) {
        headerDialogs << clss + u':' + accNo;
    };
}

void TestResolution::cleanup()
{
    if (script && QTest::currentTestFailed())
        qWarning("shown: %s", qPrintable(script->infos.join(QStringLiteral(" | "))));
    if (script)
        QVERIFY2(script->unexpected.isEmpty(), qPrintable(script->unexpected.join(u'\n')));
    // Puts back the hooks replaced in init() and by listRepositionsAfterEntry, whose lambdas
    // capture this and test locals.
    ResetEntryHooks();
    pickers.reset();
    script.reset();
    mod.reset();
    db.reset();
}

void TestResolution::newDocumentNumber_data()
{
    QTest::addColumn<QStringList>("stored"); // "class:number", class "B" a budget document
    QTest::addColumn<QString>("expected");
    QTest::newRow("first of the date") << QStringList() << "0001";
    // Serials count numerically: after 0009 comes 0010.
    QTest::newRow("after a number ending in 9") << QStringList{"10:202603050009"} << "0010";
    // Income and expense documents share one serial per date, so after 0019 comes 0020 whichever
    // class asks.
    QTest::newRow("shared by both classes")
        << QStringList{"10:202603050003", "20:202603050019"} << "0020";
    // Another date's documents do not count, so the serial restarts at 0001.
    QTest::newRow("other dates do not count") << QStringList{"20:202603060005"} << "0001";
    // Budget documents are numbered apart from resolutions.
    QTest::newRow("budget documents apart") << QStringList{"B:202603050007"} << "0001";
}

void TestResolution::newDocumentNumber()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, expected);
    for (const QString& s : stored) {
        // Each entry is "class:number"; section 0 is the class, section 1 the number.
        const QString clss = s.section(u':', 0, 0), no = s.section(u':', 1);
        QVERIFY(clss == u"B"
                    ? budgetDoc(*db, no, QStringLiteral("010101"))
                    : header(*db, clss, no, QStringLiteral("020101"), QStringLiteral("2001")));
    }
    // Both classes must propose the same next number.
    for (const char* clss : {"10", "20"}) {
        auto s = open02(QString::fromLatin1(clss));
        setDate(s.get(), kDay);
        // The proposed number is the date's eight digits followed by the serial.
        QCOMPARE(label(s.get(), "acc_no"), kDayText + expected);
    }
}

void TestResolution::firstSaveWritesHeaderAndLine()
{
    auto s = open02(QStringLiteral("20"));
    setDate(s.get(), kDay);
    enterLine(s.get(), QStringLiteral("사무용품 구입"), QStringLiteral("12345"));
    // The amount box groups digits as they are entered.
    QCOMPARE(ui::edit(s.get(), "in_mon")->text(), QStringLiteral("12,345"));
    // Enter in the partner box searches with its text.
    ui::type(ui::edit(s.get(), "edtComp"), QStringLiteral("대한"));
    QTest::keyClick(ui::edit(s.get(), "edtComp"), Qt::Key_Return);
    // The scripted picker resolves the typed "대한" to the partner's full name.
    QCOMPARE(ui::edit(s.get(), "edtComp")->text(), QStringLiteral("대한문구"));
    click(s.get(), "BitBtnSave");
    // A first save that succeeds says nothing.
    QCOMPARE(script->infos, QStringList());

    // The database is empty, so the first document of kDay gets serial 0001.
    const QString no = kDayText + QStringLiteral("0001");
    QSqlQuery h(db->db());
    QVERIFY(h.exec(QStringLiteral("select clss_cd, chld_cd, acc_cd, in_date, appr_date, cash_date, "
                                  "incm_date from t_acc_mst where acc_no = '%1'")
                       .arg(no)));
    QVERIFY(h.next());
    QCOMPARE(h.value(0).toString(), QStringLiteral("20"));
    QCOMPARE(h.value(1).toString(), QStringLiteral("020101"));
    QCOMPARE(h.value(2).toString(), QStringLiteral("2001"));
    // Columns 3 to 6 are the four dates, each set to the entry date on a first save.
    for (int i = 3; i <= 6; ++i)
        QCOMPARE(h.value(i).toString(), kDayText);
    // Releases the result set before the next query on the same connection.
    h.finish();
    QSqlQuery l(db->db());
    QVERIFY(l.exec(QStringLiteral("select seq_no, summary, in_mon, comp_no, comp_nm from t_acc_dtl "
                                  "where acc_no = '%1'")
                       .arg(no)));
    QVERIFY(l.next());
    // Line numbers are two digits, starting at 01.
    QCOMPARE(l.value(0).toString(), QStringLiteral("01"));
    QCOMPARE(l.value(1).toString(), QStringLiteral("사무용품 구입"));
    QCOMPARE(l.value(2).toLongLong(), 12345);
    // The partner's number comes from the picker's answer, not from the typed text.
    QCOMPARE(l.value(3).toString(), QStringLiteral("000001"));
    QCOMPARE(l.value(4).toString(), QStringLiteral("대한문구"));
    QVERIFY(!l.next());
    l.finish();

    // After the save, the totals count the stored line: one line of 12,345.
    QCOMPARE(label(s.get(), "cnt1"), QStringLiteral("1 건"));
    QCOMPARE(label(s.get(), "mon1"), QStringLiteral("12,345]"));
    QCOMPARE(label(s.get(), "lbSumm"), QStringLiteral("사무용품 구입"));
    QCOMPARE(grid(s.get(), "acc_nm"), QStringList{QStringLiteral("기본급")});
    QCOMPARE(s->statusText(1), QStringLiteral("추가모드"));
    // Once the document has a line, its account box is disabled.
    QVERIFY(!ui::edit(s.get(), "edtAcc_nm")->isEnabled());
    // The summary is cleared for the next line.
    QVERIFY(ui::edit(s.get(), "edtSummary")->text().isEmpty());

    // A second line joins the document with the next line number.
    enterLine(s.get(), QStringLiteral("복사용지"), QStringLiteral("5000"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(grid(s.get(), "summary"),
             (QStringList{QStringLiteral("사무용품 구입"), QStringLiteral("복사용지")}));
    // The second line takes 02.
    QCOMPARE(scalar(QStringLiteral("select max(seq_no) from t_acc_dtl")), QStringLiteral("02"));
    // 12,345 + 5,000 = 17,345.
    QCOMPARE(label(s.get(), "mon1"), QStringLiteral("17,345]"));
    s->close();
    // Closing after saves reports the document number.
    QCOMPARE(s->gAcc_no, no);
}

void TestResolution::amountRules_data()
{
    QTest::addColumn<QString>("typed");
    // A stored value of 0 means the save must be refused.
    QTest::addColumn<qint64>("stored"); // 0: refused
    // Fractions are cut, not rounded: 12.7 is stored as 12.
    QTest::newRow("fraction dropped") << "12.7" << qint64(12);
    // 0.5 is below one and refused.
    QTest::newRow("below one refused") << "0.5" << qint64(0);
    // Negative amounts are kept, separators included.
    QTest::newRow("negative kept") << "-3,000" << qint64(-3000);
    QTest::newRow("separators") << "1234567" << qint64(1234567);
    QTest::newRow("empty refused") << "" << qint64(0);
}

void TestResolution::amountRules()
{
    QFETCH(QString, typed);
    QFETCH(qint64, stored);
    auto s = open02(QStringLiteral("20"));
    enterLine(s.get(), QStringLiteral("금액 규칙"), typed);
    click(s.get(), "BitBtnSave");
    if (stored == 0) {
        QCOMPARE(script->infos, QStringList{QStringLiteral("금액을 입력하세요.")});
        // A refused amount returns focus to the amount box, and neither header nor line is
        // written.
        QCOMPARE(QApplication::focusWidget(), ui::edit(s.get(), "in_mon"));
        QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 0);
        QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 0);
    } else {
        QCOMPARE(script->infos, QStringList());
        QCOMPARE(scalar(QStringLiteral("select in_mon from t_acc_dtl")).toLongLong(), stored);
    }
}

void TestResolution::checksComeInOrder()
{
    auto s = open02(QStringLiteral("20"));
    // A summary and an amount but no account: the account is checked first.
    ui::type(ui::edit(s.get(), "edtSummary"), QStringLiteral("계정 없이"));
    ui::type(ui::edit(s.get(), "in_mon"), QStringLiteral("100"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->lastInfo(), QStringLiteral("계정코드를 선택하세요."));
    QCOMPARE(QApplication::focusWidget(), ui::edit(s.get(), "edtAcc_nm"));

    // The account is now chosen and the summary left empty, so the next check in order is the
    // summary.
    enterLine(s.get(), QString(), QStringLiteral("100"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->lastInfo(), QStringLiteral("적요를 입력하세요."));
    QCOMPARE(QApplication::focusWidget(), ui::edit(s.get(), "edtSummary"));

    // Blanks are a summary.
    ui::type(ui::edit(s.get(), "edtSummary"), QStringLiteral("   "));
    click(s.get(), "BitBtnSave");
    // The third save added no message, so blanks passed as a summary and the line was saved with
    // its header.
    QCOMPARE(script->infos.size(), 2);
    QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 1);
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 1);
}

void TestResolution::resultCodes_data()
{
    QTest::addColumn<QString>("steps");
    // DEL and CNL are literal results; "no" stands for the document number itself.
    QTest::addColumn<QString>("expected"); // "no" = the document number
    QTest::addColumn<bool>("closedItself");
    QTest::newRow("nothing") << ""
                             << "CNL" << false;
    QTest::newRow("picker only") << "pick"
                                 << "CNL" << false;
    QTest::newRow("saved") << "save"
                           << "no" << false;
    QTest::newRow("deleted one of two") << "delete"
                                        << "DEL" << false;
    QTest::newRow("saved after a delete") << "delete save"
                                          << "no" << false;
    // Deleting the only remaining line removes the document and closes the screen by itself.
    QTest::newRow("deleted the only line") << "delete delete"
                                           << "DEL" << true;
}

void TestResolution::resultCodes()
{
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    QFETCH(bool, closedItself);
    // An existing two-line document, serial 0004.
    const QString no = kDayText + QStringLiteral("0004");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), no, QStringLiteral("01"), QStringLiteral("첫째"), 100));
    QVERIFY(line(*db, QStringLiteral("20"), no, QStringLiteral("02"), QStringLiteral("둘째"), 200));
    auto s = open02(QStringLiteral("20"), no);
    QCOMPARE(label(s.get(), "cnt1"), QStringLiteral("2 건"));
    // Opened on a stored document, the date box shows that document's date.
    QCOMPARE(w<QDateEdit>(s.get(), "dtDate")->date(), kDay);
    // Adding another document is not offered while a stored document is open.
    QVERIFY(!button(s.get(), "BitBtnAdd")->isVisible());

    for (const QString& step : steps.split(u' ', Qt::SkipEmptyParts)) {
        if (step == u"pick") {
            // Picking a partner alone writes nothing, so the result stays CNL.
            ui::edit(s.get(), "edtComp")->setText(QStringLiteral("대한"));
            QTest::keyClick(ui::edit(s.get(), "edtComp"), Qt::Key_Return);
        } else if (step == u"save") {
            enterLine(s.get(), QStringLiteral("셋째"), QStringLiteral("300"));
            click(s.get(), "BitBtnSave");
        } else if (step == u"delete") {
            script->answers << true;
            // moveLast selects the last row, so the confirmation question names its summary.
            auto* g = w<DataGrid>(s.get(), "DBGrid1");
            g->moveLast();
            const QString summary = g->currentValue(QStringLiteral("summary")).toString();
            click(s.get(), "BitBtnDelete");
            QCOMPARE(script->questions.last(),
                     u'"' + summary + QStringLiteral("\"\r 자료를 삭제하시겠습니까?"));
            // The question was also recorded as a warning.
            QCOMPARE(script->warnings.last(), true);
        }
    }
    QCOMPARE(!s->isVisible(), closedItself);
    s->close();
    // A save after a delete reports the number, not DEL.
    QCOMPARE(s->gAcc_no, expected == u"no" ? no : expected);
    // The header remains unless its last line was deleted.
    if (closedItself)
        QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 0);
    else
        QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 1);
}

void TestResolution::incomeAndExpenseDiffer_data()
{
    QTest::addColumn<QString>("clss");
    QTest::newRow("income") << "10";
    QTest::newRow("expense") << "20";
}

void TestResolution::incomeAndExpenseDiffer()
{
    QFETCH(QString, clss);
    const bool income = clss == u"10";
    auto s = open02(clss);
    QCOMPARE(s->windowTitle(), income ? QStringLiteral("수입 입력") : QStringLiteral("지출 입력"));
    QCOMPARE(label(s.get(), "clss_nm"), income ? QStringLiteral("수입") : QStringLiteral("지출"));
    // The partner box, its button and the funds label are shown only for expenses.
    QCOMPARE(ui::edit(s.get(), "edtComp")->isVisible(), !income);
    QCOMPARE(button(s.get(), "btnComp")->isVisible(), !income);
    QCOMPARE(w<QLabel>(s.get(), "lblFunds")->isVisible(), !income);
    // Income and expense use different panel colours.
    QVERIFY(w<QFrame>(s.get(), "Panel1")->styleSheet().contains(income ? u"FDDDE6" : u"E2FCFE"));
    auto* g = w<DataGrid>(s.get(), "DBGrid1");
    QCOMPARE(g->isColumnHidden(2), income); // 계정코드
    QCOMPARE(g->isColumnHidden(3), income); // 계정명

    enterLine(s.get(), QStringLiteral("구분별 저장"), QStringLiteral("1000"));
    // Only the expense line gets a partner, found by Enter in its box.
    if (!income) {
        ui::type(ui::edit(s.get(), "edtComp"), QStringLiteral("한빛"));
        QTest::keyClick(ui::edit(s.get(), "edtComp"), Qt::Key_Return);
    }
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->infos, QStringList());
    // The income screen asks the item picker with class "20"; the expense screen does not use that
    // picker.
    QCOMPARE(pickers->chldClasses, income ? QStringList{QStringLiteral("20")} : QStringList());
    QSqlQuery q(db->db());
    QVERIFY(q.exec(QStringLiteral("select B.chld_cd, B.acc_cd, A.comp_no, A.comp_nm, A.clss_cd "
                                  "from t_acc_dtl A join t_acc_mst B on B.acc_no = A.acc_no")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("020101"));
    // An income header stores the item code as its account as well. An expense stores the chosen
    // account 2001.
    QCOMPARE(q.value(1).toString(), income ? QStringLiteral("020101") : QStringLiteral("2001"));
    // Income lines carry no partner.
    QCOMPARE(q.value(2).toString(), income ? QString() : QStringLiteral("000001"));
    QCOMPARE(q.value(3).toString(), income ? QString() : QStringLiteral("대한문구"));
    QCOMPARE(q.value(4).toString(), clss);
    q.finish();
    // The grid shows the item's name for the line.
    QCOMPARE(grid(s.get(), "budg_nm04"), QStringList{QStringLiteral("급여")});
}

void TestResolution::editModeUpdatesTheLine()
{
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), no, QStringLiteral("01"), QStringLiteral("첫째"), 100,
                 QStringLiteral("000002")));
    QVERIFY(line(*db, QStringLiteral("20"), no, QStringLiteral("02"), QStringLiteral("둘째"), 200));
    auto s = open02(QStringLiteral("20"), no);
    // A double-click on row 0 enters edit mode: cancel becomes possible, delete does not.
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 0);
    QCOMPARE(s->statusText(1), QStringLiteral("수정모드"));
    QVERIFY(button(s.get(), "BitBtnCancel")->isEnabled());
    QVERIFY(!button(s.get(), "BitBtnDelete")->isEnabled());
    QCOMPARE(ui::edit(s.get(), "edtSummary")->text(), QStringLiteral("첫째"));
    QCOMPARE(ui::edit(s.get(), "in_mon")->text(), QStringLiteral("100"));
    // The partner's stored name, not the typed text.
    QCOMPARE(ui::edit(s.get(), "edtComp")->text(), QStringLiteral("한빛상사"));

    ui::type(ui::edit(s.get(), "edtSummary"), QStringLiteral("첫째 고침"));
    ui::type(ui::edit(s.get(), "in_mon"), QStringLiteral("150"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->infos, QStringList());
    QCOMPARE(scalar(QStringLiteral("select summary from t_acc_dtl where seq_no = '01'")),
             QStringLiteral("첫째 고침"));
    QCOMPARE(
        scalar(QStringLiteral("select in_mon from t_acc_dtl where seq_no = '01'")).toLongLong(),
        150);
    QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 2);
    // After the update the screen returns to add mode. The total is 150 + 200 = 350.
    QCOMPARE(s->statusText(1), QStringLiteral("추가모드"));
    QCOMPARE(label(s.get(), "mon1"), QStringLiteral("350]"));

    // 취소 leaves edit mode without writing.
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 1);
    ui::type(ui::edit(s.get(), "edtSummary"), QStringLiteral("버림"));
    click(s.get(), "BitBtnCancel");
    QCOMPARE(s->statusText(1), QStringLiteral("추가모드"));
    QVERIFY(ui::edit(s.get(), "edtSummary")->text().isEmpty());
    QCOMPARE(scalar(QStringLiteral("select summary from t_acc_dtl where seq_no = '02'")),
             QStringLiteral("둘째"));
}

void TestResolution::keysMoveAndClose()
{
    auto s = open02(QStringLiteral("20"));
    // Enter walks summary → amount → partner (its search) → 저장.
    enterLine(s.get(), QStringLiteral("키"), QString());
    // Presses Enter three times from the summary box and records where focus lands each time.
    QStringList chain = ui::enterChain(ui::edit(s.get(), "edtSummary"), 3);
    QCOMPARE(chain, (QStringList{"in_mon", "edtComp", "BitBtnSave"}));
    // From the date box Enter goes to the account box, not to the date's next section.
    QCOMPARE(ui::enterChain(w<QDateEdit>(s.get(), "dtDate"), 1), QStringList{"edtAcc_nm"});
    // Up goes back; from the summary to the account box only while it is enabled.
    QTest::keyClick(ui::edit(s.get(), "edtComp"), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("in_mon"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtSummary"));
    // The account box is enabled here because the document has no line yet.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtAcc_nm"));
    // F5 in the summary box empties the partner and goes to it.
    ui::type(ui::edit(s.get(), "edtComp"), QStringLiteral("대한"));
    QTest::keyClick(ui::edit(s.get(), "edtComp"), Qt::Key_Return);
    // The picked partner's number is shown in the comp_no label.
    QCOMPARE(label(s.get(), "comp_no"), QStringLiteral("000001"));
    ui::edit(s.get(), "edtSummary")->setFocus();
    QTest::keyClick(ui::edit(s.get(), "edtSummary"), Qt::Key_F5);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("edtComp"));
    // F5 clears both the partner's name and its number.
    QVERIFY(ui::edit(s.get(), "edtComp")->text().isEmpty());
    QVERIFY(label(s.get(), "comp_no").isEmpty());
    // Enter on 저장 saves.
    ui::type(ui::edit(s.get(), "edtSummary"), QStringLiteral("엔터로 저장"));
    ui::type(ui::edit(s.get(), "in_mon"), QStringLiteral("10"));
    button(s.get(), "BitBtnSave")->setFocus();
    QTest::keyClick(button(s.get(), "BitBtnSave"), Qt::Key_Return);
    // Enter on the focused save button saves one line.
    QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 1);
    // The account is kept after the save.
    QVERIFY(ui::edit(s.get(), "edtAcc_nm")->text().size() > 0);
    // F2 starts another document; Esc closes (the saved line's number is the result).
    const QString saved = label(s.get(), "acc_no");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    // Same date prefix and a higher serial. Both labels have the same length, so the string
    // comparison orders them numerically.
    QCOMPARE(label(s.get(), "acc_no").left(8), saved.left(8));
    QVERIFY(label(s.get(), "acc_no") > saved);
    QVERIFY(ui::edit(s.get(), "edtAcc_nm")->text().isEmpty());
    // A new document re-enables the account box and starts with no lines.
    QVERIFY(ui::edit(s.get(), "edtAcc_nm")->isEnabled());
    QCOMPARE(label(s.get(), "cnt1"), QStringLiteral("0 건"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!s->isVisible());
    // Esc closes the screen, which reports the saved document, not the empty one F2 started.
    QCOMPARE(s->gAcc_no, saved);
}

void TestResolution::hundredthLineIsRefusedBeforeSending()
{
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    for (int i = 1; i <= 99; ++i)
        QVERIFY(line(*db, QStringLiteral("20"), no, QString::number(i).rightJustified(2, u'0'),
                     QStringLiteral("줄 %1").arg(i), i));
    auto s = open02(QStringLiteral("20"), no);
    enterLine(s.get(), QStringLiteral("백째 줄"), QStringLiteral("100"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->infos.size(), 1);
    // The refusal names the 99-line limit and is said before anything is sent, so there is no
    // network error.
    QVERIFY2(script->lastInfo().contains(u"99줄"), qPrintable(script->lastInfo()));
    QVERIFY(!script->lastInfo().contains(u"네트워크오류"));
    QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 99);
    // The refused line's summary stays in the box.
    QCOMPARE(ui::edit(s.get(), "edtSummary")->text(), QStringLiteral("백째 줄"));
}

void TestResolution::failedSaveLeavesNothingHalfWritten()
{
    // The server refuses line inserts, so the save fails after the header would have been written.
    QVERIFY(fixture::refuse(*db, u"t_acc_dtl", u"INSERT"));
    auto s = open02(QStringLiteral("20"));
    enterLine(s.get(), QStringLiteral("실패할 줄"), QStringLiteral("700"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->infos.size(), 1);
    QVERIFY(script->lastInfo().startsWith(QStringLiteral("네트워크오류!!")));
    QVERIFY2(script->lastInfo().contains(u"refused by the server"), qPrintable(script->lastInfo()));
    // The header is not kept either: header and line are written together or not at all.
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 0);
    QCOMPARE(ui::edit(s.get(), "edtSummary")->text(), QStringLiteral("실패할 줄"));
    // gSave_ok stays false after the failed save.
    QVERIFY(!s->gSave_ok);

    // Once the server accepts lines again the same input saves header and line together.
    QVERIFY(fixture::allow(*db, u"t_acc_dtl", u"INSERT"));
    // The same input, saved again unchanged.
    click(s.get(), "BitBtnSave");
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 1);
    QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 1);
}

void TestResolution::failedDeleteKeepsTheDocument()
{
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(
        line(*db, QStringLiteral("20"), no, QStringLiteral("01"), QStringLiteral("하나뿐"), 100));
    // Deleting the only line also deletes the header, and the server refuses that header delete.
    QVERIFY(fixture::refuse(*db, u"t_acc_mst", u"DELETE"));
    auto s = open02(QStringLiteral("20"), no);
    script->answers << true;
    click(s.get(), "BitBtnDelete");
    QVERIFY(script->lastInfo().startsWith(QStringLiteral("네트워크오류!!")));
    // Both rows remain, so the line's delete did not stand alone.
    QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 1);
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 1);
    QVERIFY(s->isVisible());
    s->close();
    // Nothing changed, so the screen reports CNL.
    QCOMPARE(s->gAcc_no, QStringLiteral("CNL"));
}

void TestResolution::connectionEndedBetweenHeaderAndLine()
{
    // Ending another session needs server functions that only PostgreSQL has here.
    if (db->backend() != Backend::PostgreSQL)
        QSKIP("ends a server session: PostgreSQL only");
    // Runs after the header is written: it ends every other session of this database that is idle
    // in a transaction, which includes the screen's own connection mid-save, while
    // pg_backend_pid() spares the test's connection.
    CutForm02 s(dm(), [this] {
        QSqlQuery q(db->db());
        q.exec(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity "
                              "where datname = current_database() and pid <> pg_backend_pid() "
                              "and state like 'idle in transaction%'"));
    });
    QVERIFY(ui::open(&s));
    enterLine(&s, QStringLiteral("끊긴 저장"), QStringLiteral("500"));
    click(&s, "BitBtnSave");
    QCOMPARE(script->infos.size(), 1);
    QVERIFY(script->lastInfo().startsWith(QStringLiteral("네트워크오류!!")));
    // The header was written in the transaction that ended, so it is not stored.
    QCOMPARE(db->count(QStringLiteral("t_acc_mst")), 0);
    QCOMPARE(db->count(QStringLiteral("t_acc_dtl")), 0);
}

void TestResolution::databaseFileGoneRefusesTheSave_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("deleted with its -wal and -shm") << "delete";
    QTest::newRow("renamed away") << "rename";
    QTest::newRow("replaced by a copy") << "replace";
}

void TestResolution::databaseFileGoneRefusesTheSave()
{
    if (db->backend() != Backend::SQLite)
        QSKIP("only a SQLite database is a file that can go away under the program");
    QFETCH(QString, how);
    auto s = open02(QStringLiteral("20"));
    setDate(s.get(), kDay);
    enterLine(s.get(), QStringLiteral("첫 줄"), QStringLiteral("1000"));
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->infos, QStringList());

    // From outside, while the screen is open.
    const QString file = ConnectionText::parse(db->connectionText()).sqliteFile();
    for (const QString suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString path = file + suffix;
        // Each of the three files must exist to be removed or renamed.
        if (how == u"delete")
            QVERIFY(QFile::remove(path));
        else if (how == u"rename")
            QVERIFY(QFile::rename(path, path + QStringLiteral(".moved")));
    }
    // Copy, remove, rename: the same content appears as a different file at the same path.
    if (how == u"replace") {
        QVERIFY(QFile::copy(file, file + QStringLiteral(".copy")));
        QVERIFY(QFile::remove(file));
        QVERIFY(QFile::rename(file + QStringLiteral(".copy"), file));
    }

    // Two attempts, to show a refused save can be repeated and is refused each time with one new
    // message.
    for (int attempt = 0; attempt < 2; ++attempt) {
        enterLine(s.get(), QStringLiteral("둘째 줄"), QStringLiteral("2000"));
        click(s.get(), "BitBtnSave");
        // Exactly one more message per attempt.
        QCOMPARE(script->infos.size(), attempt + 1);
        QVERIFY2(script->lastInfo().startsWith(
                     QStringLiteral("데이터베이스 파일이 지워졌거나 다른 파일로 바뀌었습니다.")),
                 qPrintable(script->lastInfo()));
        // The message includes the file's path.
        QVERIFY(script->lastInfo().contains(file));
        // Nothing is shown as saved, and the input stays for another try.
        QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("첫 줄")});
        QCOMPARE(ui::edit(s.get(), "edtSummary")->text(), QStringLiteral("둘째 줄"));
    }
    // Nothing reached the file the program still holds either.
    QCOMPARE(dm()->lookup(QStringLiteral("select count(*) from t_acc_dtl")), QStringLiteral("1"));
}

void TestResolution::rivalTookTheNewDocumentNumber()
{
    // A second module on the same database stands in for another workstation.
    TestModule other(*db, kOrg, kBusi);
    // Mine is opened first, so it proposes 0001 before theirs saves.
    auto mine = open02(QStringLiteral("20"));
    setDate(mine.get(), kDay);
    // Theirs is an income screen on the same date, which also proposes 0001.
    TForm02 theirs(QStringLiteral("10"), QString(), &other.dm);
    QVERIFY(ui::open(&theirs));
    setDate(&theirs, kDay);
    const QString first = kDayText + QStringLiteral("0001");
    QCOMPARE(label(&theirs, "acc_no"), first);
    // Scripts the picker answer for the income line.
    pickers->chld = QStringLiteral("020102|운영비|212|");
    enterLine(&theirs, QStringLiteral("그쪽 수입"), QStringLiteral("900"));
    click(&theirs, "BitBtnSave");
    QCOMPARE(script->infos, QStringList());

    QVERIFY(ui::open(mine.get()));
    enterLine(mine.get(), QStringLiteral("이쪽 지출"), QStringLiteral("100"));
    // Mine still holds 0001, which theirs has taken, so its save moves to 0002 with one message
    // naming both numbers.
    click(mine.get(), "BitBtnSave");
    const QString second = kDayText + QStringLiteral("0002");
    QCOMPARE(script->infos.size(), 1);
    QVERIFY(script->lastInfo().contains(first) && script->lastInfo().contains(second));
    // The screen's number label follows the move.
    QCOMPARE(label(mine.get(), "acc_no"), second);
    // Theirs keeps 0001 with only its own line; mine's header and line are stored under 0002.
    QCOMPARE(scalar(QStringLiteral("select count(*) from t_acc_dtl where acc_no = ?"), {first}),
             QStringLiteral("1"));
    QCOMPARE(scalar(QStringLiteral("select summary from t_acc_dtl where acc_no = ?"), {second}),
             QStringLiteral("이쪽 지출"));
    QCOMPARE(scalar(QStringLiteral("select chld_cd from t_acc_mst where acc_no = ?"), {first}),
             QStringLiteral("020102"));
    QCOMPARE(scalar(QStringLiteral("select acc_cd from t_acc_mst where acc_no = ?"), {second}),
             QStringLiteral("2001"));
    // The next line goes into the document it was moved to, without a word.
    enterLine(mine.get(), QStringLiteral("이쪽 둘째"), QStringLiteral("50"));
    click(mine.get(), "BitBtnSave");
    // The next save adds no message.
    QCOMPARE(script->infos.size(), 1);
    QCOMPARE(scalar(QStringLiteral("select count(*) from t_acc_dtl where acc_no = ?"), {second}),
             QStringLiteral("2"));
    mine->close();
    // Closing reports the number the document moved to.
    QCOMPARE(mine->gAcc_no, second);
}

void TestResolution::rivalTookTheLineNumber()
{
    TestModule other(*db, kOrg, kBusi);
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), no, QStringLiteral("01"), QStringLiteral("첫째"), 100));
    QString rivalSeq;
    // The rival inserts a line with the very number mine just read, through the other module's
    // connection.
    RacingForm02 s(no, dm(), [&](const QString& accNo, const QString& seq) {
        rivalSeq = seq;
        ResolutionSql::Line l;
        l.summary = QStringLiteral("그쪽 줄");
        l.amount = 10;
        // Built for the other login, class "20", the same document and number.
        QVERIFY(other.dm.ExecSQL_Query(ResolutionSql::insertLine(LoginScope::of(other.login),
                                                                 QStringLiteral("20"), accNo, seq,
                                                                 l, QStringLiteral("2026-03-05"))));
    });
    QVERIFY(ui::open(&s));
    enterLine(&s, QStringLiteral("이쪽 줄"), QStringLiteral("20"));
    click(&s, "BitBtnSave");
    // A taken line number is retried without any message.
    QCOMPARE(script->infos, QStringList());
    QCOMPARE(rivalSeq, QStringLiteral("02"));
    // Mine's line lands on 03.
    QCOMPARE(scalar(QStringLiteral("select seq_no from t_acc_dtl where summary = ?"),
                    {QStringLiteral("이쪽 줄")}),
             QStringLiteral("03"));
    // The grid shows all three lines, including the rival's.
    QCOMPARE(grid(&s, "seq_no"), (QStringList{"01", "02", "03"}));
}

void TestResolution::viewOnlyRoleCannotWrite()
{
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(
        line(*db, QStringLiteral("20"), no, QStringLiteral("01"), QStringLiteral("읽기만"), 100));
    // Set before the screen opens. With this code the screen opens read-only.
    mod->login.gAdmin_cd = QStringLiteral("30");
    auto s = open02(QStringLiteral("20"), no);
    QCOMPARE(s->statusText(0), QStringLiteral("조회전용"));
    QVERIFY(!button(s.get(), "BitBtnSave")->isEnabled());
    QVERIFY(!button(s.get(), "BitBtnDelete")->isEnabled());
    // Neither edit mode nor cancelling it enables saving.
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 0);
    QVERIFY(!button(s.get(), "BitBtnSave")->isEnabled());
    click(s.get(), "BitBtnCancel");
    QVERIFY(!button(s.get(), "BitBtnSave")->isEnabled());
    QCOMPARE(s->statusText(0), QStringLiteral("조회전용"));
    QCOMPARE(grid(s.get(), "summary"), QStringList{QStringLiteral("읽기만")});

    // The header dialog and the list deny writes from construction, without being opened.
    TFAcc_mst_update dialog(QStringLiteral("20"), no, dm());
    QVERIFY(!button(&dialog, "BitBtnSave")->isEnabled());
    TForm21 list(dm());
    QVERIFY(!button(&list, "BitBtnAdd")->isEnabled());
}

void TestResolution::printAndHeaderButtonsNeedLines()
{
    auto s = open02(QStringLiteral("20"));
    // With no lines yet, print, header dialog and double-click do nothing, and neither hook is
    // called.
    click(s.get(), "BitBtnPrint");
    click(s.get(), "BitBtnAccMst");
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 0);
    QCOMPARE(s->statusText(1), QStringLiteral("추가모드"));
    QCOMPARE(printed, QStringList());
    QCOMPARE(headerDialogs, QStringList());
    enterLine(s.get(), QStringLiteral("인쇄할 줄"), QStringLiteral("100"));
    click(s.get(), "BitBtnSave");
    click(s.get(), "BitBtnPrint");
    click(s.get(), "BitBtnAccMst");
    // After a save, each button calls its hook once with "class:number".
    const QString no = label(s.get(), "acc_no");
    QCOMPARE(printed, QStringList{QStringLiteral("20:") + no});
    QCOMPARE(headerDialogs, QStringList{QStringLiteral("20:") + no});
    // Status section 2 names the printer.
    QVERIFY(s->statusText(2).startsWith(QStringLiteral("프린터 : ")));
}

void TestResolution::remainingFundsLine()
{
    // Funds of 급여 (020101) this year: two income resolutions; spent: one expense.
    // Last year's and another item's amounts do not count.
    QVERIFY(header(*db, QStringLiteral("10"), QStringLiteral("202601100001"),
                   QStringLiteral("020101"), QStringLiteral("020101")));
    QVERIFY(line(*db, QStringLiteral("10"), QStringLiteral("202601100001"), QStringLiteral("01"),
                 QStringLiteral("보조금"), 600000));
    QVERIFY(header(*db, QStringLiteral("10"), QStringLiteral("202602100001"),
                   QStringLiteral("020101"), QStringLiteral("020101")));
    QVERIFY(line(*db, QStringLiteral("10"), QStringLiteral("202602100001"), QStringLiteral("01"),
                 QStringLiteral("보조금"), 400000));
    QVERIFY(header(*db, QStringLiteral("20"), QStringLiteral("202602150001"),
                   QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), QStringLiteral("202602150001"), QStringLiteral("01"),
                 QStringLiteral("1월 급여"), 300000));
    QVERIFY(header(*db, QStringLiteral("20"), QStringLiteral("202512150001"),
                   QStringLiteral("020101"), QStringLiteral("2001")));
    QVERIFY(line(*db, QStringLiteral("20"), QStringLiteral("202512150001"), QStringLiteral("01"),
                 QStringLiteral("작년"), 50000));
    QVERIFY(header(*db, QStringLiteral("10"), QStringLiteral("202602200001"),
                   QStringLiteral("020102"), QStringLiteral("020102")));
    QVERIFY(line(*db, QStringLiteral("10"), QStringLiteral("202602200001"), QStringLiteral("01"),
                 QStringLiteral("다른 목"), 999));

    auto s = open02(QStringLiteral("20"));
    auto* funds = w<QLabel>(s.get(), "lblFunds");
    // The funds label is empty until a line is being entered.
    QVERIFY(funds->text().isEmpty());
    enterLine(s.get(), QStringLiteral("2월 급여"), QStringLiteral("600000"));
    // 1,000,000 − 300,000 − 600,000 typed = 100,000 remaining.
    QCOMPARE(funds->text(), QStringLiteral("예산 1,000,000 / 지출 300,000 / 잔액 100,000"));
    QVERIFY(!funds->styleSheet().contains(u"red"));
    ui::type(ui::edit(s.get(), "in_mon"), QStringLiteral("800000"));
    // 800,000 typed leaves −100,000, shown in red.
    QCOMPARE(funds->text(), QStringLiteral("예산 1,000,000 / 지출 300,000 / 잔액 -100,000"));
    QVERIFY(funds->styleSheet().contains(u"red"));
    // It only informs: the save goes through.
    click(s.get(), "BitBtnSave");
    QCOMPARE(script->infos, QStringList());
    // After the save the 800,000 is counted as spent, and no amount is pending.
    QCOMPARE(funds->text(), QStringLiteral("예산 1,000,000 / 지출 1,100,000 / 잔액 -100,000"));
    // Editing a line counts its new amount in place of the stored one.
    ui::doubleClickRow(w<DataGrid>(s.get(), "DBGrid1"), 0);
    // In edit mode the line's stored 800,000 leaves the spent total and counts as pending again.
    QCOMPARE(funds->text(), QStringLiteral("예산 1,000,000 / 지출 300,000 / 잔액 -100,000"));
    ui::type(ui::edit(s.get(), "in_mon"), QStringLiteral("700000"));
    // 1,000,000 − 300,000 − 700,000 = 0; zero is not shown in red.
    QCOMPARE(funds->text(), QStringLiteral("예산 1,000,000 / 지출 300,000 / 잔액 0"));
    QVERIFY(!funds->styleSheet().contains(u"red"));
}

void TestResolution::headerDialogShowsAndStoresDates()
{
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    TFAcc_mst_update d(QStringLiteral("20"), no, dm());
    QVERIFY(ui::open(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("과목 상세"));
    QCOMPARE(label(&d, "lblAcc_no"), no);
    QCOMPARE(label(&d, "chld_nm02"), QStringLiteral("사무비"));
    QCOMPARE(label(&d, "chld_nm03"), QStringLiteral("인건비"));
    QCOMPARE(label(&d, "chld_nm04"), QStringLiteral("급여"));
    QCOMPARE(label(&d, "acc_nm"), QStringLiteral("기본급"));
    // The entry date is shown but cannot be changed.
    QVERIFY(!w<QDateEdit>(&d, "dtIn_date")->isEnabled());
    for (const char* name : {"dtIn_date", "dtAppr_date", "dtCash_date", "dtIncm_date"})
        QCOMPARE(w<QDateEdit>(&d, name)->date(), kDay);
    w<QDateEdit>(&d, "dtAppr_date")->setDate(kDay.addDays(1));
    w<QDateEdit>(&d, "dtCash_date")->setDate(kDay.addDays(2));
    // March 5 + 30 days = April 4, since March has 31 days.
    w<QDateEdit>(&d, "dtIncm_date")->setDate(kDay.addDays(30));
    // A line break and single quotes must be stored verbatim.
    w<QPlainTextEdit>(&d, "Memo1")->setPlainText(QStringLiteral("첫 줄\n둘째 줄 'quoted'"));
    click(&d, "BitBtnSave");
    QCOMPARE(script->infos, QStringList());
    // A successful save says nothing and closes the dialog.
    QVERIFY(!d.isVisible());
    QSqlQuery q(db->db());
    QVERIFY(q.exec(
        QStringLiteral("select in_date, appr_date, cash_date, incm_date, remarks from t_acc_mst")));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), kDayText);
    QCOMPARE(q.value(1).toString(), QStringLiteral("20260306"));
    QCOMPARE(q.value(2).toString(), QStringLiteral("20260307"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("20260404"));
    QCOMPARE(q.value(4).toString(), QStringLiteral("첫 줄\n둘째 줄 'quoted'"));
    q.finish();

    // Reopened, it shows what was stored; 취소 writes nothing.
    TFAcc_mst_update again(QStringLiteral("20"), no, dm());
    QCOMPARE(w<QDateEdit>(&again, "dtIncm_date")->date(), QDate(2026, 4, 4));
    QCOMPARE(w<QPlainTextEdit>(&again, "Memo1")->toPlainText(),
             QStringLiteral("첫 줄\n둘째 줄 'quoted'"));
    w<QPlainTextEdit>(&again, "Memo1")->setPlainText(QStringLiteral("버릴 글"));
    // Cancel writes nothing, so the earlier remarks stay.
    click(&again, "BitBtnCancel");
    QCOMPARE(scalar(QStringLiteral("select remarks from t_acc_mst")),
             QStringLiteral("첫 줄\n둘째 줄 'quoted'"));
}

void TestResolution::headerDialogForIncomeLeavesAccountEmpty()
{
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("10"), no, QStringLiteral("020101"), QStringLiteral("020101")));
    TFAcc_mst_update d(QStringLiteral("10"), no, dm());
    QCOMPARE(label(&d, "chld_nm04"), QStringLiteral("급여"));
    QCOMPARE(label(&d, "chld_nm02"), QStringLiteral("사무비"));
    // An income header's account is its item code, so no account name is shown.
    QCOMPARE(label(&d, "acc_nm"), QString());
}

void TestResolution::headerDialogReportsRefusedUpdate()
{
    const QString no = kDayText + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    // The server refuses updates of the header.
    QVERIFY(fixture::refuse(*db, u"t_acc_mst", u"UPDATE"));
    TFAcc_mst_update d(QStringLiteral("20"), no, dm());
    QVERIFY(ui::open(&d));
    w<QPlainTextEdit>(&d, "Memo1")->setPlainText(QStringLiteral("남아야 할 비고"));
    click(&d, "BitBtnSave");
    QCOMPARE(script->infos.size(), 1);
    QVERIFY(script->lastInfo().contains(u"refused by the server"));
    // The refused save keeps the dialog open and the typed remarks in place.
    QVERIFY(d.isVisible());
    QCOMPARE(w<QPlainTextEdit>(&d, "Memo1")->toPlainText(), QStringLiteral("남아야 할 비고"));
}

void TestResolution::listOpensOnStoredClass()
{
    // With the ini file gone, the list opens on expenses (rb_cd20).
    QFile::remove(IniFilePath());
    {
        TForm21 list(dm());
        QVERIFY(ui::open(&list));
        QVERIFY(w<QRadioButton>(&list, "rb_cd20")->isChecked());
        QVERIFY(!w<DataGrid>(&list, "DBGrid1")->isColumnHidden(7));
        QVERIFY(w<QFrame>(&list, "Panel2")->styleSheet().contains(u"E2FCFE"));
        QTest::mouseClick(w<QRadioButton>(&list, "rb_cd10"), Qt::LeftButton);
        // Income hides grid columns 7 and 8.
        QVERIFY(w<DataGrid>(&list, "DBGrid1")->isColumnHidden(7));
        QVERIFY(w<DataGrid>(&list, "DBGrid1")->isColumnHidden(8));
    }
    // By the time the list is destroyed, the chosen class is stored in the ini file.
    QCOMPARE(IniRead(QStringLiteral("ClassCode"), QStringLiteral("ClssCd")), QStringLiteral("10"));
    {
        TForm21 list(dm());
        QVERIFY(ui::open(&list));
        QVERIFY(w<QRadioButton>(&list, "rb_cd10")->isChecked());
        QVERIFY(w<DataGrid>(&list, "DBGrid1")->isColumnHidden(7));
        QVERIFY(w<QFrame>(&list, "Panel2")->styleSheet().contains(u"FDDDE6"));
        QTest::mouseClick(w<QRadioButton>(&list, "rb_cd20"), Qt::LeftButton);
        list.close();
    }
    // The class chosen last before closing is stored.
    QCOMPARE(IniRead(QStringLiteral("ClassCode"), QStringLiteral("ClssCd")), QStringLiteral("20"));
}

void TestResolution::listFilters_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("found");
    const QStringList all = {"50% 할인 구입", "A_B 물품", "AxB 물품", "일반 구입"};
    // % and _ in the filter match only themselves, so "AxB 물품" is not found by "_".
    QTest::newRow("percent literal") << "%" << QStringList{"50% 할인 구입"};
    QTest::newRow("underscore literal") << "_" << QStringList{"A_B 물품"};
    // A filter of blanks returns every line.
    QTest::newRow("blanks are no filter") << "   " << all;
    QTest::newRow("anywhere in the text") << "구입" << QStringList{"50% 할인 구입", "일반 구입"};
    // A quote finds nothing and raises no error.
    QTest::newRow("quote is a character") << "'" << QStringList();
}

void TestResolution::listFilters()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, found);
    // Two days ago, inside the default 31-day period.
    const QString day = QDate::currentDate().addDays(-2).toString(QStringLiteral("yyyyMMdd"));
    const QString no = day + QStringLiteral("0001");
    QVERIFY(
        header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001")));
    const QStringList summaries = {"50% 할인 구입", "A_B 물품", "AxB 물품", "일반 구입"};
    for (int i = 0; i < summaries.size(); ++i)
        QVERIFY(line(*db, QStringLiteral("20"), no, QStringLiteral("0%1").arg(i + 1), summaries[i],
                     100 * (i + 1)));
    QFile::remove(IniFilePath());
    TForm21 list(dm());
    QVERIFY(ui::open(&list));
    ui::type(ui::edit(&list, "edtSumm"), filter);
    QTest::keyClick(ui::edit(&list, "edtSumm"), Qt::Key_Return);
    QCOMPARE(ui::column(w<DataGrid>(&list, "DBGrid1"), QStringLiteral("summary")), found);
    // The count label puts three spaces before its unit.
    QCOMPARE(label(&list, "t_cnt"), QString::number(found.size()) + QStringLiteral("   건"));
    QCOMPARE(script->errors, QStringList());
}

void TestResolution::listPeriodAndTotals()
{
    const QDate today = QDate::currentDate();
    // Writes a header with two lines of amount and 2 × amount, so each document totals 3 × amount.
    auto doc = [&](const QString& clss, const QDate& d, qint64 amount) {
        const QString no = d.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0001");
        return header(*db, clss, no, QStringLiteral("020101"),
                      clss == u"10" ? QStringLiteral("020101") : QStringLiteral("2001")) &&
               line(*db, clss, no, QStringLiteral("01"), QStringLiteral("줄"), amount) &&
               line(*db, clss, no, QStringLiteral("02"), QStringLiteral("줄"), amount * 2);
    };
    QVERIFY(doc(QStringLiteral("20"), today.addDays(-3), 1000));
    // Forty days ago, outside the default period that starts 31 days back.
    QVERIFY(doc(QStringLiteral("20"), today.addDays(-40), 50000)); // before the period
    QVERIFY(doc(QStringLiteral("10"), today.addDays(-4), 7000));   // other class
    QFile::remove(IniFilePath());
    TForm21 list(dm());
    QVERIFY(ui::open(&list));
    QCOMPARE(w<QDateEdit>(&list, "dtDate1")->date(), today.addDays(-31));
    QCOMPARE(w<QDateEdit>(&list, "dtDate2")->date(), today);
    // The two lines of the document three days ago: 1,000 + 2,000 = 3,000.
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("2   건"));
    QCOMPARE(label(&list, "m01"), QStringLiteral("3,000]"));
    // The ord_no column shows each line's document serial.
    QCOMPARE(ui::column(w<DataGrid>(&list, "DBGrid1"), QStringLiteral("ord_no")),
             (QStringList{"0001", "0001"}));
    // 엑셀: asked first; the workbook carries the year's title and the period.
    QTemporaryDir exports;
    // Sends the workbook to a temporary directory; unset again right after.
    qputenv("NURISEM_EXPORT_DIR", exports.path().toUtf8());
    // The first question is answered no and opens nothing; the second is answered yes.
    script->answers << false << true;
    click(&list, "BitBtnExcel");
    QVERIFY(script->opened.isEmpty());
    click(&list, "BitBtnExcel");
    qunsetenv("NURISEM_EXPORT_DIR");
    QCOMPARE(script->questions, QStringList(2, QStringLiteral("엑셀로 자료를 보내시겠습니까?")));
    QCOMPARE(script->opened.size(), 1);
    WorkbookReader book;
    QVERIFY2(book.open(script->opened.first()), qPrintable(book.errorString()));
    // The organisation was added for this year.
    QCOMPARE(book.activeSheet().text(1, 1),
             QString::number(today.year()) + QStringLiteral("년도 지출결의서"));
    // Row 2 holds the period and the print date.
    QCOMPARE(book.activeSheet().text(2, 1),
             QStringLiteral("기간: ") + today.addDays(-31).toString(QStringLiteral("yyyy-MM-dd")) +
                 u'~' + today.toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral(", 출력일: ") + today.toString(QStringLiteral("yyyy-MM-dd")));
    // A date change empties the list until the next search.
    w<QDateEdit>(&list, "dtDate1")->setDate(today.addDays(-60));
    // An emptied list's count label has two spaces before its unit, unlike the three after a
    // search.
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("0  건"));
    QCOMPARE(label(&list, "m01"), QStringLiteral("0]"));
    click(&list, "BitBtnSearch");
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("4   건"));
    // 60 days back now also covers the forty-day document: 1,000 + 2,000 + 50,000 + 100,000 =
    // 153,000 over 4 lines.
    QCOMPARE(label(&list, "m01"), QStringLiteral("153,000]"));
    QTest::mouseClick(w<QRadioButton>(&list, "rb_cd10"), Qt::LeftButton);
    // Switching class searches again: 7,000 + 14,000 = 21,000.
    QCOMPARE(label(&list, "m01"), QStringLiteral("21,000]"));
    w<QDateEdit>(&list, "dtDate1")->setDate(today.addDays(-1));
    click(&list, "BitBtnSearch");
    // From yesterday on, none of the documents (3, 4 and 40 days old) is in range.
    QCOMPARE(label(&list, "t_cnt"), QStringLiteral("0   건"));
    QCOMPARE(label(&list, "m01"), QStringLiteral("0]"));
}

void TestResolution::listRepositionsAfterEntry_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("clickedRow");
    QTest::addColumn<QString>("standsOn"); // acc_no of the current row afterwards
    QTest::addColumn<int>("rows");
    // CNL keeps the list as it was: still 3 rows, on the clicked document.
    QTest::newRow("CNL leaves the list") << "CNL" << 2 << "0003" << 3;
    // DEL on the third row stands on the row above it.
    QTest::newRow("DEL stands on the row above") << "DEL" << 2 << "0002" << 2;
    // DEL on the first row stands on the row that takes its place.
    QTest::newRow("DEL on the first row") << "DEL" << 0 << "0002" << 2;
    // A returned number re-reads the list (its new line makes 4 rows) and stands on that document.
    QTest::newRow("number stands on its document") << "0002" << 0 << "0002" << 4;
    // An add that returns new document 0004 makes 4 rows and stands on it.
    QTest::newRow("new document from 추가(+)") << "add" << -1 << "0004" << 4;
}

void TestResolution::listRepositionsAfterEntry()
{
    QFETCH(QString, result);
    QFETCH(int, clickedRow);
    QFETCH(QString, standsOn);
    QFETCH(int, rows);
    // Yesterday, inside the list's default period.
    const QString day = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
    for (int i = 1; i <= 3; ++i) {
        const QString no = day + QStringLiteral("000%1").arg(i);
        QVERIFY(header(*db, QStringLiteral("20"), no, QStringLiteral("020101"),
                       QStringLiteral("2001")));
        QVERIFY(line(*db, QStringLiteral("20"), no, QStringLiteral("01"),
                     QStringLiteral("문서 %1").arg(i), i));
    }
    QStringList calls;
    // Replaces opening the entry screen; it writes what the screen would have written and returns
    // its result code.
    entryHooks().form02 = [&](const QString& clss, const QString& accNo, TFDM*) -> QString {
        calls << clss + u':' + accNo;
        // What the entry screen would have written.
        if (result == u"DEL") {
            db->exec(QStringLiteral("delete from t_acc_dtl where acc_no = ?"), {accNo});
            db->exec(QStringLiteral("delete from t_acc_mst where acc_no = ?"), {accNo});
            return result;
        }
        if (result == u"CNL") {
            // CNL still adds a line, so a list that searched again would show 4 rows; staying at 3
            // shows it did not.
            line(*db, QStringLiteral("20"), accNo, QStringLiteral("09"),
                 QStringLiteral("다음 조회에"), 1);
            return result;
        }
        // "add" makes serial 0004; any other result is a serial of an existing document.
        const QString no = day + (result == u"add" ? QStringLiteral("0004") : result);
        if (result == u"add")
            header(*db, QStringLiteral("20"), no, QStringLiteral("020101"), QStringLiteral("2001"));
        line(*db, QStringLiteral("20"), no, QStringLiteral("05"), QStringLiteral("새 줄"), 5);
        return no;
    };
    QFile::remove(IniFilePath());
    TForm21 list(dm());
    QVERIFY(ui::open(&list));
    auto* g = w<DataGrid>(&list, "DBGrid1");
    QCOMPARE(g->rowCount(), 3);
    if (clickedRow < 0) {
        click(&list, "BitBtnAdd");
        // A new document is opened with an empty number.
        QCOMPARE(calls, QStringList{QStringLiteral("20:")});
    } else {
        ui::doubleClickRow(g, clickedRow);
        // The rows are in serial order, so row r opens serial r + 1.
        QCOMPARE(calls, QStringList{QStringLiteral("20:") + day +
                                    QStringLiteral("000%1").arg(clickedRow + 1)});
    }
    QCOMPARE(g->rowCount(), rows);
    QCOMPARE(g->currentValue(QStringLiteral("acc_no")).toString(), day + standsOn);
}

QTEST_MAIN(TestResolution)
#include "tst_resolution.moc"
