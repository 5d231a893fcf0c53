// Whatever a user pastes into a box: every text of one table is pasted into every text box of
// every writing screen and every search box. A text is stored exactly as the box holds it or
// refused with a message, a box never holds more than its column, a text the box did not take
// whole is announced naming the field, and no server error reaches the user.
#include "../entry/EntryFixture.h"

#include "app/FirstUseDialog.h"
#include "app/LoginDialog.h"
#include "app/PassChange.h"
#include "app/ServerSetting.h"
#include "codes/AccCode.h"
#include "codes/BudgCode.h"
#include "codes/BusiCode.h"
#include "codes/Company.h"
#include "codes/Employee.h"
#include "codes/MyOffice.h"
#include "codes/Pickers.h"
#include "common/CommonUtil.h"
#include "data/BoundText.h"
#include "data/ConnectionText.h"
#include "data/PasswordHash.h"
#include "data/UnitOfWork.h"
#include "entry/AccMstUpdate.h"
#include "entry/BudgA01Calc.h"
#include "entry/Form01.h"
#include "entry/Form02.h"
#include "entry/Form11.h"
#include "entry/Form21.h"
#include "ledgers/CashBook.h"
#include "ledgers/KeyedLedgers.h"
#include "ui/BoxWidth.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

using namespace entry;

namespace {

// Fixed document date: the resolution and budget fill steps set it, and searchBoxes formats it as
// yyyyMMdd and appends "0901" to get its seeded document number "202603050901".
const QDate kDay(2026, 3, 5);

// One pasted text, paired with a name that becomes part of every data row tag built from it.
struct Hostile
{
    // Passed to addRow and newRow as a C string, so it stays a plain literal.
    const char* name;
    QString text;
};

// The texts users paste.
QList<Hostile> hostileTexts()
{
    // Twelve texts, and every data table below crosses its boxes with all of them. The emoji and
    // the rare ideograph lie outside the basic plane, so each counts as two UTF-16 units in
    // QString::size(), which is the unit the width checks use. The NUL is appended as QChar(0) so
    // the string really holds one.
    return {
        {"quotes", QStringLiteral("O'Brien \"따옴표\" ''")},
        {"backslashes", QStringLiteral("C:\\temp\\ \\' \\\\")},
        {"percent", QStringLiteral("100% 할인")},
        {"underscore", QStringLiteral("a_b _")},
        {"comment dashes", QStringLiteral("x'; -- drop table t_acc_dtl")},
        {"ten thousand characters", QString(10000, u'가')},
        {"blanks only", QStringLiteral("   ")},
        {"leading and trailing blanks", QStringLiteral("  앞뒤 공백  ")},
        {"outside the basic plane", QStringLiteral("😀 𠜎 🎉")},
        {"right to left", QStringLiteral("שלום مرحبا")},
        {"NUL character", QStringLiteral("앞") + QChar(0) + QStringLiteral("뒤")},
        {"line breaks", QStringLiteral("첫줄\n둘째줄\r\n셋째줄")},
    };
}

// What a server or driver says when a text went to it unchecked.
bool serverError(const QString& message)
{
    // A message counts as a server error when any marker appears anywhere in it, ignoring case. So
    // any message that contains "error" in any case, or the name of a Qt SQL driver, fails the
    // row.
    static const char* markers[] = {"ERROR",        "syntax",       "value too long",
                                    "invalid byte", "네트워크오류", "QPSQL",
                                    "QSQLITE",      "Unable to",    "constraint"};
    for (const char* m : markers)
        if (message.contains(QLatin1String(m), Qt::CaseInsensitive))
            return true;
    return false;
}

// Goes through the clipboard and Ctrl+V so that the box's own paste handling runs, which setText
// would skip. Select-all first makes the paste replace what fill typed into the same box instead
// of adding to it.
void paste(QLineEdit* box, const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// The caption a user reads next to the box.
QString captionOf(const QWidget* screen, const QWidget* box)
{
    // Returns the trimmed text of the first label whose buddy is the box. It returns an empty
    // string when no label points at the box, and callers then only require some message.
    for (const QLabel* l : screen->findChildren<QLabel*>())
        if (l->buddy() == box)
            return l->text().trimmed();
    return QString();
}

// A writing screen: how to open it, fill what else it needs, and save.
struct Screen
{
    // Builds the screen on the given data module. It can return null, as the calculation entry
    // does when its document cannot be set up, so callers verify the pointer.
    std::function<std::unique_ptr<QWidget>(TFDM*)> make;
    // The serial lets a fill make a value that differs between rows. For example, serial 12 gives
    // the employee id "user0012" through arg(serial, 4, 10, '0').
    std::function<void(QWidget*, int serial)> fill; // before the hostile text goes in
    // Performs whatever the screen needs to save, including any scripted answer to a confirmation
    // question.
    std::function<void(QWidget*)> save;
};

// Clicks the button named BitBtnSave, which every screen in the table is expected to have.
void clickSave(QWidget* s)
{
    QTest::mouseClick(ui::find<QPushButton>(s, "BitBtnSave"), Qt::LeftButton);
}

// The budget line whose calculation details the dialog writes.
const QString kCalcDoc = QStringLiteral("202603050701");

// Builds the whole table anew on each call. The lambdas hold script and db by reference, so the
// map must not outlive them. A name missing from the map yields a default Screen whose empty
// functions cannot be called.
QMap<QString, Screen> screens(ScriptedUi& script, const TestDb& db)
{
    QMap<QString, Screen> m;
    // Code screens ask a question on save. One true answer is queued, then the queue is cleared so
    // a leftover answer cannot reply to a question in a later row.
    auto codeSave = [&script](QWidget* s) {
        script.answers = {true};
        clickSave(s);
        script.answers.clear();
    };
    // Types a name so the rest of the record is filled. When edtName is itself the box under test,
    // the later paste replaces this name because paste selects all first.
    m["business"] = {[](TFDM* dm) { return std::make_unique<TFBusi_code>(dm); },
                     [](QWidget* s, int) { ui::type(ui::edit(s, "edtName"), "사업"); }, codeSave};
    m["budget code"] = {[](TFDM* dm) { return std::make_unique<TFBudg_code20>(dm); },
                        [](QWidget* s, int) {
                            // Leaving the code box proposes the next code.
                            QLineEdit* gov = ui::edit(s, "edtGovCd");
                            // The code box must have focus for Return to reach it. Return is sent
                            // before the name is typed, so the proposal is in place when the
                            // hostile text goes into any box.
                            gov->setFocus();
                            QTest::keyClick(gov, Qt::Key_Return);
                            ui::type(ui::edit(s, "edtName"), "관");
                        },
                        codeSave};
    // Only the account name is filled; the hostile text goes into the box named in the row.
    m["account code"] = {[](TFDM* dm) { return std::make_unique<TFAcc_code>(dm); },
                         [](QWidget* s, int) { ui::type(ui::edit(s, "edtAccNm"), "세목"); },
                         codeSave};
    // Only the partner name is filled before the paste.
    m["partner"] = {[](TFDM* dm) { return std::make_unique<TFCompany>(dm); },
                    [](QWidget* s, int) { ui::type(ui::edit(s, "edtCompany"), "거래처"); },
                    codeSave};
    m["employee"] = {[](TFDM* dm) { return std::make_unique<TFEmployee>(dm); },
                     [](QWidget* s, int serial) {
                         // Name, id and password are all filled, so only the box under test
                         // carries the hostile text.
                         ui::type(ui::edit(s, "edtEmp_name"), "홍길동");
                         // The id comes from the serial so that it differs on every writingBoxes
                         // row, even though the rows share one database.
                         ui::type(ui::edit(s, "edtID"),
                                  QStringLiteral("user%1").arg(serial, 4, 10, QChar(u'0')));
                         // A fixed password completes the employee record.
                         ui::type(ui::edit(s, "edtPW"), "pw1234");
                     },
                     codeSave};
    // Fills nothing and saves without a scripted answer. writingBoxes compares this table's stored
    // value before and after, not just its row count.
    m["organisation"] = {[](TFDM* dm) { return std::make_unique<TFMy_office>(dm); },
                         [](QWidget*, int) {}, clickSave};
    // A resolution of kind "20" opened with no document number, so a new document is written.
    m["resolution"] = {
        [](TFDM* dm) { return std::make_unique<TForm02>(QStringLiteral("20"), QString(), dm); },
        [](QWidget* s, int) {
            // The date, one line with a summary and the amount 1000, and a partner name complete
            // the document before the paste.
            setDate(s, kDay);
            enterLine(s, QStringLiteral("적요"), QStringLiteral("1000"));
            ui::type(ui::edit(s, "edtComp"), QStringLiteral("대한문구"));
        },
        clickSave};
    // A budget of kind "10" with no document number. It is dated kDay and given one line.
    m["budget"] = {[](TFDM* dm) { return std::make_unique<TForm01>(QStringLiteral("10"), QString(), dm); },
                   [](QWidget* s, int) {
                       // Same date and line as the resolution, without a partner.
                       setDate(s, kDay);
                       enterLine(s, QStringLiteral("적요"), QStringLiteral("1000"));
                   },
                   clickSave};
    // Creates the budget document and its line "01" only when no t_budg_mst row has acc_no
    // kCalcDoc. The && means budgetLine runs only after budgetDoc succeeds, and a failure of
    // either returns null. Because later rows find the document, it is made at most once per run.
    m["calculation"] = {
        [&db](TFDM* dm) -> std::unique_ptr<QWidget> {
            if (db.count(QStringLiteral("t_budg_mst"), "acc_no = ?", {kCalcDoc}) == 0 &&
                !(budgetDoc(db, kCalcDoc, QStringLiteral("010101")) &&
                  budgetLine(db, kCalcDoc, QStringLiteral("01"), QStringLiteral("적요"), 10, 10)))
                return nullptr;
            // Opens the calculation details of line "01" of that document.
            return std::make_unique<TFBudgA01Calc>(kCalcDoc, QStringLiteral("01"), dm);
        },
        [](QWidget* s, int) {
            // Text, unit 1000 and quantity 2 give the calculation row its required values before
            // the paste replaces one of them.
            ui::type(ui::edit(s, "edtCalc_text"), "인건비 x 12월");
            ui::type(ui::edit(s, "edtUnit"), "1000");
            ui::type(ui::edit(s, "edtQty"), "2");
        },
        clickSave};
    // Returned by value; each test picks one entry and copies it.
    return m;
}

} // namespace

// QtTest runs each X_data slot to build rows and then runs X once per row. The members live for
// the whole run, so data written by earlier rows stays. That is why each test measures counts
// before and after its own action rather than expecting absolute numbers.
class TestHostile : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDb> db;
    // Holds the data module (dm) that every screen and dialog is built on.
    std::unique_ptr<TestModule> mod;
    // Records the messages (infos), questions, errors and unexpected calls of the scripted user,
    // and supplies queued answers.
    std::unique_ptr<ScriptedUi> script;
    // Replaced after each pickerSearches row, whose hooks swap in the real picker windows.
    std::unique_ptr<ScriptedPickers> pickers;
    // Temporary directory given to the program as NURISEM_HOME before the database fixture is
    // made, and removed with the test object.
    QTemporaryDir home;
    // Incremented for every writingBoxes row and never reset, so fill values built from it stay
    // distinct across the run.
    int serial = 0;
    // Counts rows of the paste tests. boxesAreNoWiderThanTheirColumns and nulNeverReachesTheServer
    // do not add to it.
    int tried = 0;
    // Starts as the password given to admin01 in initTestCase. passwordBoxes puts it into all
    // three change boxes and takes the new value after a successful change, so later rows still
    // enter the right current password.
    QString password = QStringLiteral("pw123456"); // admin01's, as the tests change it

    // Counts the organisation's rows whose column equals the value. Table and column are formatted
    // into the SQL from the fixed box table, while the value is bound. It returns -1 when the
    // query fails; two equal -1 results send writingBoxes down its refused branch.
    int countWhere(const QString& table, const QString& column, const QString& value)
    {
        QSqlQuery q(db->db());
        q.prepare(QStringLiteral("select count(*) from %1 where gb_comp_no = ? and %2 = ?")
                      .arg(table, column));
        q.addBindValue(kOrg);
        q.addBindValue(value);
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

    // Reads one column of the organisation's t_my_office row as text, for before-and-after
    // comparison.
    QString officeValue(const QString& column)
    {
        return db->scalar(
            QStringLiteral("select %1 from t_my_office where gb_comp_no = ?").arg(column), {kOrg});
    }

private slots:
    // Runs once before all rows; cleanup runs after every row of every test.
    void initTestCase();
    void cleanup();
    void boxesAreNoWiderThanTheirColumns_data();
    void boxesAreNoWiderThanTheirColumns();
    void writingBoxes_data();
    void writingBoxes();
    void searchBoxes_data();
    void searchBoxes();
    void pickerSearches_data();
    void pickerSearches();
    void passwordBoxes_data();
    void passwordBoxes();
    void headerRemarks_data();
    void headerRemarks();
    void nulNeverReachesTheServer_data();
    void nulNeverReachesTheServer();
    void firstUseBoxes_data();
    void firstUseBoxes();
    void serverSettingBoxes_data();
    void serverSettingBoxes();
    void cleanupTestCase();
};

// Skips the whole run when the fixture reports a reason. Otherwise it builds the database, one
// organisation with admin01, the chart, the module and the scripted user and pickers, in that
// order.
void TestHostile::initTestCase()
{
    // A non-empty reason means no database can be used, so every test is skipped rather than
    // failed.
    if (const QString why = TestDb::skipReason(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QVERIFY(home.isValid());
    // Set before TestDb is constructed so that anything resolved from this variable during the run
    // points into the temporary directory.
    qputenv("NURISEM_HOME", home.path().toUtf8());
    db = std::make_unique<TestDb>();
    QVERIFY2(db->ok(), qPrintable(db->error()));
    // The admin password here must match the initial value of the password member.
    QVERIFY(db->addOrganisation(kOrg, QStringLiteral("행복복지관"), QStringLiteral("admin01"),
                                QStringLiteral("pw123456"), kBusi));
    // The chart must be in place before the module is built on this database.
    QVERIFY(chart(*db));
    mod = std::make_unique<TestModule>(*db, kOrg, kBusi);
    script = std::make_unique<ScriptedUi>();
    pickers = std::make_unique<ScriptedPickers>();
}

// Fails the row if the scripted user saw any interaction it had no script for. It then empties the
// lists so the next row starts clean.
void TestHostile::cleanup()
{
    if (script)
        QVERIFY2(script->unexpected.isEmpty(), qPrintable(script->unexpected.join(u'\n')));
    if (script) {
        script->infos.clear();
        script->questions.clear();
        script->unexpected.clear();
    }
}

// Reports how many paste rows ran, then releases the objects in reverse order of creation, the
// module before the database it was built on.
void TestHostile::cleanupTestCase()
{
    qInfo("%d hostile texts tried in text boxes", tried);
    pickers.reset();
    script.reset();
    mod.reset();
    db.reset();
}

// Every writing box with the column its text is stored in.
struct BoxRow
{
    // Key into the map built by screens(), so it must match one of its names exactly.
    const char* screen;
    // Object name of the QLineEdit on that screen.
    const char* box;
    // Table and column that the box's text is saved into. columnWidth and the stored-value checks
    // use them.
    const char* table;
    // Column compared with the box's text after saving.
    const char* column;
};

// 49 boxes across nine screens. Crossed with the twelve texts, they give 588 writingBoxes rows.
static QList<BoxRow> writingBoxList()
{
    return {

        {"business", "edtName", "t_busi_code", "busi_nm"},
        {"business", "edtDesc", "t_busi_code", "remarks"},
        {"budget code", "edtGovCd", "t_budg_code", "gov_cd"},
        {"budget code", "edtName", "t_budg_code", "budg_nm"},
        {"budget code", "edtDesc", "t_budg_code", "remarks"},
        {"account code", "edtAccNm", "t_acc_code", "acc_nm"},
        {"account code", "edtDesc", "t_acc_code", "remarks"},
        {"partner", "edtCompany", "t_company", "comp_nm"},
        {"partner", "edtCeo_nm", "t_company", "ceo_nm"},
        {"partner", "edtPhone", "t_company", "phone_no"},
        {"partner", "edtMp", "t_company", "mp_no"},
        {"partner", "edtFax", "t_company", "fax_no"},
        {"partner", "edtManager", "t_company", "manager"},
        {"partner", "edtTypes", "t_company", "type_nm"},
        {"partner", "edtItems", "t_company", "item_nm"},
        {"partner", "edtEmail", "t_company", "email"},
        {"partner", "edtZip_no", "t_company", "zip_no"},
        {"partner", "edtAddr1", "t_company", "addr1"},
        {"partner", "edtAddr2", "t_company", "addr2"},
        {"partner", "edtDesc", "t_company", "remarks"},
        {"employee", "edtEmp_name", "t_employee", "emp_nm"},
        {"employee", "edtID", "t_employee", "emp_id"},
        {"employee", "edtPhone", "t_employee", "phone_no"},
        {"employee", "edtMp", "t_employee", "mp_no"},
        {"employee", "edtZipNo", "t_employee", "zip_no"},
        {"employee", "edtAddr1", "t_employee", "addr1"},
        {"employee", "edtAddr2", "t_employee", "addr2"},
        {"employee", "edtEmail", "t_employee", "email"},
        {"employee", "edtEnt_date", "t_employee", "ent_date"},
        {"employee", "edtRet_date", "t_employee", "ret_date"},
        {"employee", "edtDesc", "t_employee", "remarks"},
        {"organisation", "BusiNo", "t_my_office", "busi_no"},
        {"organisation", "comp", "t_my_office", "comp_nm"},
        {"organisation", "edtYear", "t_my_office", "acc_year"},
        {"organisation", "ceo", "t_my_office", "ceo_nm"},
        {"organisation", "phone", "t_my_office", "phone_no"},
        {"organisation", "edtFax", "t_my_office", "fax_no"},
        {"organisation", "ZipNo", "t_my_office", "zip_no"},
        {"organisation", "addr1", "t_my_office", "addr1"},
        {"organisation", "types", "t_my_office", "type_nm"},
        {"organisation", "items", "t_my_office", "item_nm"},
        {"organisation", "email", "t_my_office", "email"},
        {"organisation", "edtDesc", "t_my_office", "remarks"},
        {"organisation", "appr_line", "t_my_office", "appr_line"},
        {"resolution", "edtSummary", "t_acc_dtl", "summary"},
        {"resolution", "edtComp", "t_acc_dtl", "comp_nm"},
        {"budget", "edtSummary", "t_budg_dtl", "summary"},
        {"calculation", "edtCalc_text", "t_budg_calc", "calc_text"},
        {"calculation", "edtRemarks", "t_budg_calc", "remarks"},
    };
}

// One row per box, tagged "screen box".
void TestHostile::boxesAreNoWiderThanTheirColumns_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    for (const BoxRow& b : writingBoxList())
        QTest::addRow("%s %s", b.screen, b.box)
            << QString::fromUtf8(b.screen) << QString::fromLatin1(b.box)
            << QString::fromLatin1(b.table) << QString::fromLatin1(b.column);
}

// Every box's maximum length must not exceed the text width of its column.
void TestHostile::boxesAreNoWiderThanTheirColumns()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, table);
    QFETCH(QString, column);
    // A width of 0 or less means columnWidth does not know the column as text.
    const int width = boxwidth::columnWidth(table, column);
    QVERIFY2(width > 0, "the column is not a text column of the schema");
    // The screen is only opened, not filled, since the limit is a property of the box. The map is
    // rebuilt for each row.
    auto s = screens(*script, *db)[screen].make(&mod->dm);
    QVERIFY(ui::open(s.get()));
    QLineEdit* e = ui::edit(s.get(), box.toLatin1().constData());
    QVERIFY(e);
    // A QLineEdit with no limit set keeps Qt's default of 32767, so such a box fails against any
    // narrower column.
    QVERIFY2(
        e->maxLength() <= width,
        qPrintable(QStringLiteral("box takes %1, column holds %2").arg(e->maxLength()).arg(width)));
}

// Crosses every box with every text, giving tags such as "partner edtEmail, quotes".
void TestHostile::writingBoxes_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    // The box table crossed with the texts.
    for (const BoxRow& b : writingBoxList())
        for (const Hostile& h : hostileTexts())
            QTest::addRow("%s %s, %s", b.screen, b.box, h.name)
                << QString::fromUtf8(b.screen) << QString::fromLatin1(b.box)
                << QString::fromLatin1(b.table) << QString::fromLatin1(b.column) << h.text;
}

// Paste one text into one box, leave the box, save, then decide from the database whether the text
// was stored exactly once or refused with a message.
void TestHostile::writingBoxes()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, text);
    ++tried;
    // A copy of the entry, so the temporary map can be discarded.
    const Screen how = screens(*script, *db)[screen];
    auto s = how.make(&mod->dm);
    QVERIFY(s);
    QVERIFY(ui::open(s.get()));
    // The fill runs before the paste so the hostile text is the last thing put into the box under
    // test.
    how.fill(s.get(), ++serial);
    QLineEdit* e = ui::edit(s.get(), box.toLatin1().constData());
    QVERIFY(e);
    // Messages added after this index are the ones the paste caused.
    const qsizetype before = script->infos.size();
    paste(e, text);
    const QString pasted = e->text();
    const QStringList atPaste = script->infos.mid(before);

    // Not taken whole: the user was told, naming the field.
    if (pasted != text) {
        const QString caption = captionOf(s.get(), e);
        QVERIFY2(!atPaste.isEmpty(), "the box changed the text without a word");
        // When the box has no buddy label there is no caption to look for, so any message is
        // accepted.
        QVERIFY2(caption.isEmpty() || atPaste.join(u' ').contains(caption),
                 qPrintable(atPaste.join(u' ') + QStringLiteral(" does not name ") + caption));
    }
    // Compared in UTF-16 units, as QString::size() counts them.
    QVERIFY(pasted.size() <= boxwidth::columnWidth(table, column));
    // The user moves on: a code box with no number in it shows its proposal then, in view.
    QTest::keyClick(e, Qt::Key_Tab);
    const QString held = e->text();
    QVERIFY(held.size() <= boxwidth::columnWidth(table, column));

    // A save on t_my_office can overwrite a value without changing the row count, so that column's
    // value is kept for the refused branch.
    const QString officeBefore = table == u"t_my_office" ? officeValue(column) : QString();
    const int rowsBefore = db->count(table);
    // Earlier rows may already have stored the same text in this column. Only the increase made by
    // this save counts.
    const int sameBefore = countWhere(table, column, held);
    const qsizetype beforeSave = script->infos.size();
    // The messages said during the save are collected separately from those of the paste.
    how.save(s.get());
    const QStringList said = script->infos.mid(beforeSave);
    for (const QString& m : said)
        QVERIFY2(!serverError(m), qPrintable(m));

    // The row count and the exact-match count after saving decide which branch applies.
    const int rowsAfter = db->count(table);
    const int sameAfter = countWhere(table, column, held);
    // For example, 2 matches before and 3 after means this save stored the held text. An insert
    // adds one row, and an update of an existing row adds none.
    if (sameAfter > sameBefore) {
        // Stored exactly as the box held it, and only once.
        QCOMPARE(sameAfter, sameBefore + 1);
        QVERIFY(rowsAfter <= rowsBefore + 1);
    } else {
        // Refused: nothing written, and the user was told why.
        QCOMPARE(rowsAfter, rowsBefore);
        QVERIFY2(!said.isEmpty(), "neither stored as typed nor refused with a message");
        // For the organisation table, the refused value must not have replaced the old one either.
        if (table == u"t_my_office")
            QCOMPARE(officeValue(column), officeBefore);
    }
}

// Three list screens by twelve texts, 36 rows.
void TestHostile::searchBoxes_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("text");
    for (const char* screen : {"resolution list", "budget list", "cash book"})
        for (const Hostile& h : hostileTexts())
            QTest::addRow("%s, %s", screen, h.name) << QString::fromLatin1(screen) << h.text;
}

// Paste a text into a list's summary search and check that the rows shown are exactly those whose
// summary contains the text.
void TestHostile::searchBoxes()
{
    QFETCH(QString, screen);
    QFETCH(QString, text);
    ++tried;
    // The cash book reads the resolution data too, so only the budget list uses the budget tables.
    const bool resolution = screen != u"budget list";
    // Lines whose summaries are the hostile texts themselves and near misses of them.
    const QString doc = kDay.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0901");
    // Seeds a document only the first time a row for that kind of data finds none, so later rows
    // reuse its lines.
    if (resolution ? db->count(QStringLiteral("t_acc_mst"), "acc_no = ?", {doc}) == 0
                   : db->count(QStringLiteral("t_budg_mst"), "acc_no = ?", {doc}) == 0) {
        QVERIFY(resolution ? header(*db, QStringLiteral("20"), doc, QStringLiteral("020101"),
                                    QStringLiteral("2001"))
                           : budgetDoc(*db, doc, QStringLiteral("010101")));
        int seq = 0;
        // Near misses that differ from a hostile text by one dropped part. For example, "100 할인"
        // is the percent text without its "%".
        QStringList summaries{QStringLiteral("100 할인"), QStringLiteral("axb"),
                              QStringLiteral("앞뒤"), QStringLiteral("앞")};
        // The NUL text and the 10000-character text are never seeded. That leaves 4 near misses
        // plus 10 texts, numbered "01" to "14".
        for (const Hostile& h : hostileTexts())
            if (!h.text.contains(QChar(0)) && h.text.size() <= 100)
                summaries << h.text;
        for (const QString& summary : summaries) {
            // Line numbers are two digits with a leading zero, for example 3 gives "03".
            const QString no = QStringLiteral("%1").arg(++seq, 2, 10, QChar(u'0'));
            QVERIFY(resolution ? line(*db, QStringLiteral("20"), doc, no, summary, 10)
                               : budgetLine(*db, doc, no, summary, 10, 10));
        }
    }
    // The cash book and both lists are opened on the same module.
    std::unique_ptr<QWidget> s;
    if (screen == u"cash book")
        s = std::make_unique<TFBudg_won01>(&mod->dm);
    else if (resolution)
        s = std::make_unique<TForm21>(&mod->dm);
    else
        s = std::make_unique<TForm11>(&mod->dm);
    QVERIFY(ui::open(s.get()));
    const bool cashBook = screen == u"cash book";
    // The range covers all of 2026, so the seeded date kDay falls inside. The cash book names its
    // date boxes differently.
    w<QDateEdit>(s.get(), cashBook ? "dt1" : "dtDate1")->setDate(QDate(2026, 1, 1));
    w<QDateEdit>(s.get(), cashBook ? "dt2" : "dtDate2")->setDate(QDate(2026, 12, 31));
    // Clicks the button named for kind "20", the kind the resolution header was seeded with.
    if (screen == u"resolution list")
        QTest::mouseClick(w<QRadioButton>(s.get(), "rb_cd20"), Qt::LeftButton);
    QLineEdit* e = ui::edit(s.get(), "edtSumm");
    const qsizetype before = script->infos.size();
    paste(e, text);
    const QString held = e->text();
    // A change made by the search box itself must be announced.
    if (held != text)
        QVERIFY2(script->infos.size() > before, "the search box changed the text without a word");
    // Return in the search box runs the search.
    QTest::keyClick(e, Qt::Key_Return);
    for (const QString& m : script->infos.mid(before))
        QVERIFY2(!serverError(m), qPrintable(m));
    // Errors are checked on their own, besides every info message said since the paste.
    QVERIFY(script->errors.isEmpty());
    QVERIFY2(!held.contains(QChar(0)), "the box took a NUL");
    QStringList shown;
    const DataGrid* grid = w<DataGrid>(s.get(), "DBGrid1");
    // Also matches an empty number, so rows without a number are left out as well.
    static const QRegularExpression carried(QStringLiteral("^0*$"));
    const QString numberField = cashBook ? QStringLiteral("gpm_no") : QStringLiteral("acc_no");
    const QString summaryField =
        cashBook ? QStringLiteral("acc_summary") : QStringLiteral("summary");
    // Collects the summaries of the shown rows, reading the field names used by each screen's
    // grid.
    for (int r = 0; r < grid->rowCount(); ++r)
        // The cash book's carried-forward row (number all zeros) is no line of its own.
        if (!carried.match(grid->value(r, numberField).toString()).hasMatch())
            shown << grid->value(r, summaryField).toString();
    // A text that is empty or only blanks checks no rows, since every summary would contain it.
    if (!held.trimmed().isEmpty()) {
        // Only lines containing the text: "%" and "_" are no wildcards here.
        for (const QString& summary : shown)
            QVERIFY2(summary.contains(held, Qt::CaseInsensitive),
                     qPrintable(summary + QStringLiteral(" does not contain ") + held));
        // Only unchanged texts of at most 100 characters were seeded, so only those must find
        // their own line.
        if (held == text && text.size() <= 100)
            QVERIFY2(shown.contains(held), "the line with exactly this text is not found");
    }
}

// A picker's search box: the box on the calling screen whose text the picker searches for.
struct PickerRow
{
    // Screen name chosen in pickerSearches; "partner ledger" is the final else.
    const char* screen;
    // Box whose text is handed to the picker when Return is pressed in it.
    const char* box;
    const char* picker;        // chld10, chld20, acc or company
    // The first field is compared for an exact match, and every field of a row is searched for the
    // text.
    const char* nameFields;    // the grid fields the picker searches, blank-separated
    // Defaults to true; only the resolution partner box clears blanks without opening its picker.
    bool blankSearches = true; // false: a box of blanks is cleared, nothing searched
};

// Five picker boxes by twelve texts, 60 rows.
static QList<PickerRow> pickerBoxList()
{
    return {
        {"budget", "edtAcc_nm", "chld10", "budg_nm04 gov_cd"},
        {"resolution", "edtAcc_nm", "acc", "acc_nm"},
        {"account ledger", "edtChld_nm", "chld20", "budg_nm04 gov_cd"},
        {"partner ledger", "edtComp_nm", "company", "comp_nm ceo_nm"},
        {"resolution", "edtComp", "company", "comp_nm ceo_nm", false},
    };
}

// The blank flag travels with each row so the test knows which outcome to expect for a text of
// only blanks.
void TestHostile::pickerSearches_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QString>("nameFields");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("blankSearches");
    for (const PickerRow& b : pickerBoxList())
        for (const Hostile& h : hostileTexts())
            QTest::addRow("%s %s, %s", b.screen, b.box, h.name)
                << QString::fromUtf8(b.screen) << QString::fromLatin1(b.box)
                << QString::fromLatin1(b.picker) << QString::fromLatin1(b.nameFields) << h.text
                << b.blankSearches;
}

// Enter in the box opens the picker with the box's text: the real picker's search runs, and
// shows only names containing that text, the name that is exactly it among them.
void TestHostile::pickerSearches()
{
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, picker);
    QFETCH(QString, nameFields);
    QFETCH(QString, text);
    QFETCH(bool, blankSearches);
    ++tried;
    // Names that are the hostile texts themselves and near misses of them.
    if (db->count(QStringLiteral("t_company"), "comp_no = 'H00001'") == 0) {
        QStringList names{QStringLiteral("100 할인"), QStringLiteral("axb"), QStringLiteral("앞뒤"),
                          QStringLiteral("앞")};
        for (const Hostile& h : hostileTexts())
            if (!h.text.contains(QChar(0)) && h.text.size() <= 50)
                names << h.text;
        for (int i = 0; i < names.size(); ++i) {
            // For i = 0 the suffix is "01", giving the codes "H1001" and "H2001", the account
            // "H01" and the company "H00001".
            const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QChar(u'0'));
            const QString c10 = QStringLiteral("H10") + n, c20 = QStringLiteral("H20") + n;
            // Each name becomes a class-10 budget code, a class-20 budget code, an account code
            // under the class-20 code and a company, so every picker kind can find it.
            QVERIFY(fixture::budgCode(*db, kOrg, kBusi, u"10", u"4", c10, u"0101",
                                      QStringLiteral("H1") + n, names[i]));
            QVERIFY(fixture::budgCode(*db, kOrg, kBusi, u"20", u"4", c20, u"0201",
                                      QStringLiteral("H2") + n, names[i]));
            QVERIFY(
                fixture::accCode(*db, kOrg, kBusi, u"20", c20, QStringLiteral("H") + n, names[i]));
            QVERIFY(db->exec(QStringLiteral("insert into t_company(gb_comp_no, comp_no, comp_nm) "
                                            "values(?, ?, ?)"),
                             {kOrg, QStringLiteral("H000") + n, names[i]}));
        }
    }

    // Shared with the hooks by reference and filled while the Return key is handled.
    QStringList searched;
    QString ran;
    QStringList shown;
    int found = 0;
    // Each grid row's named fields are joined by "\n", so the first line of an entry is the name
    // used for the exact match. Returning an empty string chooses nothing.
    auto record = [&](TFPickerWindow& window, const QString& search, int n) {
        searched << search;
        found = n;
        for (int r = 0; r < window.grid()->rowCount(); ++r) {
            QStringList names;
            for (const QString& field : nameFields.split(u' '))
                names << window.grid()->value(r, field).toString();
            shown << names.join(u'\n');
        }
        return QString(); // nothing chosen
    };
    // Runs the real picker window's search without showing it, and records which picker ran. For
    // example, clss "10" gives "chld10".
    pickerHooks().chldCd = [&](const QString& clss, const QString& search, TFDM* dm) {
        TFChld_cd_show window(dm);
        ran = QStringLiteral("chld") + clss;
        return record(window, search, window.search(clss, search));
    };
    pickerHooks().accCd = [&](const QString& search, TFDM* dm) {
        TFAcc_cd_show window(dm);
        ran = QStringLiteral("acc");
        return record(window, search, window.search(search));
    };
    pickerHooks().company = [&](const QString& search, TFDM* dm) {
        TFComp_show window(dm);
        ran = QStringLiteral("company");
        return record(window, search, window.search(search));
    };
    // The scripted pickers come back whatever happens below.
    const auto restore = qScopeGuard([this] {
        pickers.reset();
        pickers = std::make_unique<ScriptedPickers>();
    });

    // Screen choice mirrors the names in pickerBoxList.
    std::unique_ptr<QWidget> s;
    if (screen == u"budget")
        s = std::make_unique<TForm01>(QStringLiteral("10"), QString(), &mod->dm);
    else if (screen == u"resolution")
        s = std::make_unique<TForm02>(QStringLiteral("20"), QString(), &mod->dm);
    else if (screen == u"account ledger")
        s = std::make_unique<TFBudg_won02>(&mod->dm);
    else
        s = std::make_unique<TFBudg_won04>(&mod->dm);
    QVERIFY(ui::open(s.get()));
    QLineEdit* e = ui::edit(s.get(), box.toLatin1().constData());
    QVERIFY(e);
    const qsizetype before = script->infos.size();
    paste(e, text);
    // The text the box holds after pasting is what the picker must receive.
    const QString held = e->text();
    if (held != text)
        QVERIFY2(script->infos.size() > before, "the search box changed the text without a word");
    QVERIFY2(!held.contains(QChar(0)), "the box took a NUL");
    // Focus is set again before Return so the key reaches this box.
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Return);
    for (const QString& m : script->infos.mid(before))
        QVERIFY2(!serverError(m), qPrintable(m));
    QVERIFY(script->errors.isEmpty());

    // The resolution partner box must clear a text of only blanks and open no picker.
    if (!blankSearches && held.trimmed().isEmpty()) {
        QVERIFY2(ran.isEmpty(), "blanks opened a search");
        QVERIFY(e->text().isEmpty());
        return;
    }
    // The expected picker ran, exactly once, with the box's text unchanged.
    QCOMPARE(ran, picker);
    QCOMPARE(searched, QStringList{held});
    // A negative count from the window's search marks a failed query.
    QVERIFY2(found >= 0, "the picker's search failed");
    if (!held.trimmed().isEmpty()) {
        for (const QString& names : shown)
            QVERIFY2(names.contains(held, Qt::CaseInsensitive),
                     qPrintable(names + QStringLiteral(" does not contain ") + held));
        // An exact match compares only the first field, the name.
        const bool exact = std::any_of(shown.begin(), shown.end(), [&](const QString& names) {
            return names.split(u'\n').first() == held;
        });
        // Only unchanged texts of at most 50 characters were seeded as names.
        if (held == text && text.size() <= 50)
            QVERIFY2(exact, "the name that is exactly this text is not found");
    }
}

// Two sign-in boxes and two password change boxes by twelve texts, 48 rows.
void TestHostile::passwordBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    for (const char* box : {"edtID", "edtPass", "p1", "p2"})
        for (const Hostile& h : hostileTexts())
            QTest::addRow("%s, %s", box, h.name) << QString::fromLatin1(box) << h.text;
}

// The sign-in boxes and the password change: a hostile text signs nobody in and changes no
// password unless it is one, and is never cut without a word.
void TestHostile::passwordBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    ++tried;
    // Rows for edtID and edtPass use the sign-in dialog; p1 and p2 use the password change dialog.
    const bool signIn = box.startsWith(u"edt");
    std::unique_ptr<QDialog> dialog;
    if (signIn)
        dialog = std::make_unique<TFIdLogIn>(&mod->dm);
    else
        dialog = std::make_unique<TFPassChan>(&mod->dm);
    QVERIFY(ui::open(dialog.get()));
    // Reads admin01's stored password hash; comparing it before and after shows whether a password
    // changed.
    auto storedHash = [this] {
        return db->scalar(QStringLiteral("select emp_pw from t_employee where emp_id = ?"),
                          {QStringLiteral("admin01")});
    };
    const QString hashBefore = storedHash();
    // Whoever is signed in before the click must still be signed in after a failed sign-in.
    const QString signedInBefore = mod->dm.login().gEmp_id;
    if (signIn) {
        // With "wrong" as the password, the hostile id cannot sign in. When the password box is
        // the one under test, its text replaces "wrong", and no hostile text equals admin01's
        // password.
        ui::edit(dialog.get(), "edtID")->setText(QStringLiteral("admin01"));
        ui::edit(dialog.get(), "edtPass")->setText(QStringLiteral("wrong"));
    } else {
        // All three boxes start with the current password, and the paste replaces one of them.
        for (const char* name : {"p1", "p2", "p3"})
            ui::edit(dialog.get(), name)->setText(password);
    }
    QLineEdit* e = ui::edit(dialog.get(), box.toLatin1().constData());
    // The id is limited by its column, and both password boxes by PasswordMaxLength.
    const int width = box == u"edtID" ? boxwidth::columnWidth(QStringLiteral("t_employee"),
                                                              QStringLiteral("emp_id"))
                                      : PasswordMaxLength;
    const qsizetype before = script->infos.size();
    paste(e, text);
    QString held = e->text();
    if (held != text)
        QVERIFY2(script->infos.size() > before, "the box changed the text without a word");
    QVERIFY(held.size() <= width);
    // The new password must also be repeated in p3, so the text is pasted there and must come out
    // the same.
    if (box == u"p2") {
        // The new password typed twice alike.
        QLineEdit* again = ui::edit(dialog.get(), "p3");
        paste(again, text);
        QCOMPARE(again->text(), held);
    }

    const qsizetype beforeSave = script->infos.size();
    // One true answer confirms the action if the dialog asks.
    script->answers = {true};
    QTest::mouseClick(ui::find<QPushButton>(dialog.get(), signIn ? "BitBtnOK" : "BitBtnSave"),
                      Qt::LeftButton);
    script->answers.clear();
    const QStringList said = script->infos.mid(beforeSave);
    for (const QString& m : said)
        QVERIFY2(!serverError(m), qPrintable(m));
    // Every outcome, success or refusal, must be told.
    QVERIFY2(!said.isEmpty(), "no word on the outcome");
    if (signIn) {
        // Neither an unknown id nor a wrong password signs anyone in.
        QCOMPARE(mod->dm.login().gEmp_id, signedInBefore);
        QCOMPARE(storedHash(), hashBefore);
        return;
    }
    const QString hashAfter = storedHash();
    // Only a p2 row that reports the success message may change the hash.
    if (box == u"p2" && said.contains(QStringLiteral("변경하였습니다."))) {
        // Changed to what the box held, as sign-in will compare it.
        QVERIFY(!held.trimmed().isEmpty());
        // The trimmed text must check against the new hash and becomes the current password for
        // later rows.
        QVERIFY(VerifyPassword(hashAfter, held.trimmed()));
        password = held.trimmed();
    } else {
        // A hostile text in p1 is no current password, so the hash must stay the same.
        QCOMPARE(hashAfter, hashBefore);
    }
}

// One row per text.
void TestHostile::headerRemarks_data()
{
    QTest::addColumn<QString>("text");
    for (const Hostile& h : hostileTexts())
        QTest::newRow(h.name) << h.text;
}

// The header dialog's remarks: a memo, so line breaks belong there.
void TestHostile::headerRemarks()
{
    QFETCH(QString, text);
    ++tried;
    // The header is seeded once, and every row then edits its remarks.
    const QString doc = QStringLiteral("202603050801");
    if (db->count(QStringLiteral("t_acc_mst"), "acc_no = ?", {doc}) == 0)
        QVERIFY(header(*db, QStringLiteral("20"), doc, QStringLiteral("020101"),
                       QStringLiteral("2001")));
    TFAcc_mst_update dialog(QStringLiteral("20"), doc, &mod->dm);
    QVERIFY(ui::open(&dialog));
    // A QPlainTextEdit, so the paste is done here rather than through paste(), which takes a
    // QLineEdit.
    auto* memo = w<QPlainTextEdit>(&dialog, "Memo1");
    QGuiApplication::clipboard()->setText(text);
    memo->setFocus(Qt::MouseFocusReason);
    memo->selectAll();
    const qsizetype before = script->infos.size();
    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
    const QString held = memo->toPlainText();
    // The memo is limited by the width of t_acc_mst.remarks.
    const int width = boxwidth::columnWidth(QStringLiteral("t_acc_mst"), QStringLiteral("remarks"));
    QVERIFY(held.size() <= width);
    // A memo keeps its lines with "\n" whatever the clipboard used.
    QString typed = text;
    // For example, "첫줄\n둘째줄\r\n셋째줄" is expected back as three lines joined by "\n".
    typed.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A memo that holds something else must say so, naming the field caption given here.
    if (held != typed)
        QVERIFY2(script->infos.mid(before).join(u' ').contains(QStringLiteral("비고")),
                 "the memo cut the text without a word");
    // Read before saving, so a refused save can be checked against it.
    const QString stored =
        db->scalar(QStringLiteral("select remarks from t_acc_mst where acc_no = ?"), {doc});
    const qsizetype beforeSave = script->infos.size();
    QTest::mouseClick(w<QPushButton>(&dialog, "BitBtnSave"), Qt::LeftButton);
    const QStringList said = script->infos.mid(beforeSave);
    for (const QString& m : said)
        QVERIFY2(!serverError(m), qPrintable(m));
    const QString after =
        db->scalar(QStringLiteral("select remarks from t_acc_mst where acc_no = ?"), {doc});
    // A save said nothing, so the memo's text was stored exactly. If it said anything, the stored
    // remarks must be as they were.
    if (said.isEmpty()) {
        QCOMPARE(after, held);
    } else {
        QCOMPARE(after, stored);
    }
}

// Three paths through the data module: a single write, a write inside a unit of work, and a read.
void TestHostile::nulNeverReachesTheServer_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("a write of its own") << "write";
    QTest::newRow("a write inside a unit of work") << "unit";
    QTest::newRow("a read") << "read";
}

// Texts that come from elsewhere than a box (an imported workbook, the command line) meet
// the data module itself: a NUL is refused there with our message, never the server's.
void TestHostile::nulNeverReachesTheServer()
{
    QFETCH(QString, path);
    // The same NUL text as in hostileTexts, built the same way.
    const QString text = QStringLiteral("앞") + QChar(0) + QStringLiteral("뒤");
    TFDM& dm = mod->dm;
    const int before = db->count(QStringLiteral("t_busi_code"));
    // One insert is reused by all paths. For the unit path it is resent with the NUL removed.
    const SqlStatement insert(
        QStringLiteral("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm) "
                       "values(?, ?, ?)"),
        {kOrg, QStringLiteral("990"), text});
    QString error;
    if (path == u"write") {
        // The write must fail and leave the module's own message.
        QVERIFY(!dm.ExecSQL_Query(insert));
        error = dm.lastError();
    } else if (path == u"unit") {
        // The unit of work must reject the NUL insert, still accept the same SQL with the cleaned
        // value afterwards, and commit it as one new row.
        UnitOfWork work(dm);
        QVERIFY(work.isOpen());
        QVERIFY(!work.exec(insert));
        error = work.lastError();
        // The unit stays usable for the corrected value.
        QVERIFY(work.exec(
            SqlStatement(insert.sql, {kOrg, QStringLiteral("990"), QStringLiteral("앞뒤")})));
        QVERIFY(work.commit());
        QCOMPARE(db->count(QStringLiteral("t_busi_code")), before + 1);
    } else {
        bool ok = true;
        // A read with the NUL as a bound value must report failure through ok.
        dm.runQuery(
            SqlStatement(QStringLiteral("select busi_nm from t_busi_code where busi_nm = ?"),
                         {text}),
            &ok);
        QVERIFY(!ok);
        error = dm.lastError();
    }
    // Every path reports the data module's NUL message.
    QCOMPARE(error, boundtext::nulMessage());
    // Only the unit path adds a row, the cleaned one.
    if (path != u"unit")
        QCOMPARE(db->count(QStringLiteral("t_busi_code")), before);
}

// Four boxes by twelve texts, 48 rows. Each box names the table and column its text ends up in.
void TestHostile::firstUseBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    const struct
    {
        const char* box;
        const char* table;
        const char* column;
    } boxes[] = {{"edtOrgName", "t_my_office", "comp_nm"},
                 {"edtBusiNm", "t_busi_code", "busi_nm"},
                 {"edtAdminName", "t_employee", "emp_nm"},
                 {"edtAdminId", "t_employee", "emp_id"}};
    for (const auto& b : boxes)
        for (const Hostile& h : hostileTexts())
            QTest::addRow("%s, %s", b.box, h.name)
                << QString::fromLatin1(b.box) << QString::fromLatin1(b.table)
                << QString::fromLatin1(b.column) << h.text;
}

// The first-use dialog makes a new database from what its boxes hold: each text is stored
// exactly as the box shows it, or refused with a word.
void TestHostile::firstUseBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, text);
    ++tried;
    // A new directory per row, so each row makes its own database file.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("first.db"));
    TFFirstUse dialog(file);
    // Valid values fill every box first, and the paste then replaces the one under test.
    dialog.edtOrgName->setText(QStringLiteral("센터"));
    dialog.edtAdminId->setText(QStringLiteral("boss001"));
    dialog.edtAdminPw->setText(QStringLiteral("pw1"));
    dialog.edtAdminPw2->setText(QStringLiteral("pw1"));
    // The dialog is shown and exposed so that focus and paste work on its boxes.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* e = dialog.findChild<QLineEdit*>(box);
    QVERIFY(e);

    qsizetype before = script->infos.size();
    paste(e, text);
    const QString held = e->text();
    if (held != text)
        QVERIFY2(script->infos.size() > before, "the box changed the text without a word");
    QVERIFY2(held.size() <= boxwidth::columnWidth(table, column), "the box outgrew its column");

    before = script->infos.size();
    // Clicking OK either accepts the dialog or refuses with a message.
    QTest::mouseClick(dialog.BitBtnOK, Qt::LeftButton);
    if (dialog.result() != QDialog::Accepted) {
        QVERIFY2(script->infos.size() > before, "the dialog refused without a word");
        return;
    }
    // On failure, the last message said is printed as the reason.
    QVERIFY2(TFFirstUse::createDatabase(file, dialog.organisation()),
             qPrintable(script->infos.value(script->infos.size() - 1)));
    QString stored;
    {
        // Opened inside a block so that the connection and query objects are gone before
        // removeDatabase, which Qt expects.
        QSqlDatabase made =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("first-use"));
        made.setDatabaseName(file);
        QVERIFY(made.open());
        QSqlQuery q(made);
        // Reads the first row of the column.
        QVERIFY(q.exec(QStringLiteral("select %1 from %2").arg(column, table)) && q.next());
        stored = q.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("first-use"));
    // What the new database holds must equal what the box showed.
    QCOMPARE(stored, held);
}

// Four boxes by twelve texts, 48 rows. Each box is paired with the connection text key its value
// is kept under.
void TestHostile::serverSettingBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    const struct
    {
        const char* box;
        const char* key;
    } boxes[] = {{"edtServerName", "Data Source"},
                 {"edtLogIn", "User ID"},
                 {"edtPass", "Password"},
                 {"edtDB", "Initial Catalog"}};
    for (const auto& b : boxes)
        for (const Hostile& h : hostileTexts())
            QTest::addRow("%s, %s", b.box, h.name)
                << QString::fromLatin1(b.box) << QString::fromLatin1(b.key) << h.text;
}

// What the server settings dialog keeps (the connection text, encoded in the settings file)
// gives back each box's text exactly, or the dialog refuses it with a word.
void TestHostile::serverSettingBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QString, text);
    ++tried;
    // PostgreSQL is chosen and all boxes are filled with valid values before the paste replaces
    // one.
    TFSetMssqlServer dialog;
    dialog.cbProvider->setCurrentIndex(TFSetMssqlServer::PostgreSQL);
    dialog.edtServerName->setText(QStringLiteral("db1"));
    dialog.edtPort->setText(QStringLiteral("5432"));
    dialog.edtLogIn->setText(QStringLiteral("acc"));
    dialog.edtPass->setText(QStringLiteral("pw"));
    dialog.edtDB->setText(QStringLiteral("nuri"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* e = dialog.findChild<QLineEdit*>(box);
    QVERIFY(e);
    qsizetype before = script->infos.size();
    paste(e, text);
    const QString held = e->text();
    if (held != text)
        QVERIFY2(script->infos.size() > before, "the box changed the text without a word");

    before = script->infos.size();
    // A refused text must be announced.
    if (!dialog.validate()) {
        QVERIFY2(script->infos.size() > before, "the dialog refused without a word");
        return;
    }
    bool decoded = false;
    // Makes the same round trip as the settings file: build the connection text, encode it, then
    // decode it. Parsing must give the box's text back under its key.
    const QString kept = DecodeSettings(EncodeSettings(dialog.buildConnectionText()), &decoded);
    QVERIFY(decoded);
    QCOMPARE(ConnectionText::parse(kept).value(key), held);
}

// QTEST_MAIN creates the application object that the clipboard and the widgets need.
QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
