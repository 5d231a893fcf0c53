// The three pickers against a real database: what they list, what choosing answers, and
// how the entry functions behave (window or none, Escape, hooks).
#include "MasterDataFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "codes/Pickers.h"
#include "common/CommonUtil.h"
#include "common/DataGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace fixture;

class TestPickers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void chldCdLists_data();
    void chldCdLists();
    void chldCdChoosing_data();
    void chldCdChoosing();
    void accCdLists_data();
    void accCdLists();
    void companyLists_data();
    void companyLists();
    void companyEmptyListAnswersEmptyFields();
    void escapeClosesWithoutChoice();
    void entryFunctionsRunTheModalWindow();
    void codePickersWithoutRowsShowNothing();
    void hooksReplaceThePickers();
    void columnTitlesAreNotClipped();

private:
    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_module;
    TFDM* dm() { return &m_module->dm; }
};

void TestPickers::initTestCase()
{
    // When TestDb reports a non-empty skip reason, every test in the class is skipped with that
    // text instead of failing on a missing database.
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestPickers::init()
{
    // Each test function gets a fresh TestDb, so it sees only the rows seeded below and nothing
    // left behind by an earlier test.
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    TestDb& db = *m_db;
    // Two organisations are seeded so the tests can check that the second one's rows never appear
    // in the first one's lists.
    const QString org = QStringLiteral("000001");
    const QString other = QStringLiteral("000002");
    QVERIFY(db.addOrganisation(org, QStringLiteral("가나복지관"), QStringLiteral("admin01"),
                               QStringLiteral("pw")));
    QVERIFY(db.addOrganisation(other, QStringLiteral("다라복지관"), QStringLiteral("admin02"),
                               QStringLiteral("pw")));
    const QString b = QStringLiteral("10");
    // expenditure: 사무비 > 인건비 > 급여, 제수당, 폐지항목(unused), 100%수당; revenue: 후원금
    QVERIFY(budgCode(db, org, b, "20", "2", "00001", "00000", "01", "사무비"));
    QVERIFY(budgCode(db, org, b, "20", "3", "00002", "00001", "011", "인건비"));
    QVERIFY(budgCode(db, org, b, "20", "4", "00004", "00002", "01102", "제수당"));
    // 급여 is inserted after 제수당 although its gov code is lower. chldCdLists still expects 01101
    // before 01102, so the list is ordered by gov code and not by insertion.
    QVERIFY(budgCode(db, org, b, "20", "4", "00003", "00002", "01101", "급여"));
    QVERIFY(budgCode(db, org, b, "20", "4", "00005", "00002", "01103", "폐지항목", "N"));
    // The percent sign in this name lets the "percent is literal" row match this item alone.
    QVERIFY(budgCode(db, org, b, "20", "4", "00006", "00002", "01104", "100%수당"));
    QVERIFY(budgCode(db, org, b, "10", "2", "00007", "00000", "01", "후원금수입"));
    QVERIFY(budgCode(db, org, b, "10", "3", "00008", "00007", "011", "후원금"));
    QVERIFY(budgCode(db, org, b, "10", "4", "00009", "00008", "01101", "지정후원금"));
    // the same names in another business and in another organisation
    QVERIFY(budgCode(db, org, "11", "20", "4", "00010", "00002", "01101", "급여"));
    QVERIFY(budgCode(db, other, b, "20", "4", "00001", "00000", "01101", "급여"));

    // Each account hangs on a level-4 item: 00003 and 00004 are expenditure items, and 00009 is a
    // revenue item. The underscore name and the "N" row feed the literal-underscore and not-in-use
    // cases.
    QVERIFY(accCode(db, org, b, "20", "00003", "0001", "기본급"));
    QVERIFY(accCode(db, org, b, "20", "00004", "0002", "시간외수당"));
    QVERIFY(accCode(db, org, b, "20", "00004", "0003", "가족_수당"));
    QVERIFY(accCode(db, org, b, "20", "00004", "0004", "중지수당", "N"));
    QVERIFY(accCode(db, org, b, "10", "00009", "0005", "후원수당"));
    QVERIFY(accCode(db, other, b, "20", "00001", "0001", "기본급"));

    QVERIFY(partner(db, org, "000001", "나눔마트", "정나눔", "2208112345"));
    QVERIFY(partner(db, org, "000002", "가람문구", "최가람", "1234567890"));
    // The bracket and the Latin representative name feed the "bracket is literal" and
    // case-insensitive rows of companyLists.
    QVERIFY(partner(db, org, "000004", "하[특가]인쇄", "Oh Purun"));
    QVERIFY(partner(db, other, "000003", "나눔상사", "김다라"));

    // The module is built on the already seeded database and is released before it in cleanup.
    m_module = std::make_unique<TestModule>(*m_db);
}

void TestPickers::cleanup()
{
    m_module.reset();
    m_db.reset();
    // Restores the real pickers in case hooksReplaceThePickers replaced them, so later tests call
    // the real windows.
    ResetPickerHooks();
}

// Reads one field for every grid row, in row order, so a comparison against the expected list also
// checks the order.
static QStringList column(const DataGrid* grid, const QString& field)
{
    QStringList values;
    for (int row = 0; row < grid->rowCount(); ++row)
        values << grid->value(row, field).toString();
    return values;
}

void TestPickers::chldCdLists_data()
{
    QTest::addColumn<QString>("clss");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("govCodes");

    // 01103 never shows because its row is marked "N". The codes of business "11" and of the other
    // organisation are filtered out as well.
    QTest::newRow("everything in use, by code") << "20"
                                                << "" << list({"01101", "01102", "01104"});
    QTest::newRow("by name") << "20"
                             << "급여" << list({"01101"});
    QTest::newRow("by first digits of the code") << "20"
                                                 << "0110" << list({"01101", "01102", "01104"});
    QTest::newRow("unused item never") << "20"
                                       << "폐지" << QStringList{};
    QTest::newRow("other class") << "10"
                                 << "" << list({"01101"});
    // If the search were passed as SQL wildcards, "%" would match every row and "0_1" would match
    // 01101 ("0", any character, "1"). Both must instead match the characters literally.
    QTest::newRow("percent is literal") << "20"
                                        << "%" << list({"01104"});
    QTest::newRow("underscore is literal") << "20"
                                           << "0_1" << QStringList{};
}

void TestPickers::chldCdLists()
{
    QFETCH(QString, clss);
    QFETCH(QString, search);
    QFETCH(QStringList, govCodes);
    TFChld_cd_show window(dm());
    QCOMPARE(window.windowTitle(), QStringLiteral("과목코드 목록"));
    // search() returns the number of listed rows, which must equal the number of expected codes.
    QCOMPARE(window.search(clss, search), int(govCodes.size()));
    QCOMPARE(column(window.grid(), QStringLiteral("gov_cd")), govCodes);
    // The count label shows that same number followed by " 건".
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("LblCount"))->text(),
             QString::number(govCodes.size()) + QStringLiteral(" 건"));
}

void TestPickers::chldCdChoosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("button") << "button";
    QTest::newRow("enter") << "enter";
    QTest::newRow("double click") << "double";
}

void TestPickers::chldCdChoosing()
{
    QFETCH(QString, how);
    TFChld_cd_show window(dm());
    // The window is shown so the mouse and key events below reach its widgets.
    window.show();
    QCOMPARE(window.search(QStringLiteral("20"), QString()), 3);
    DataGrid* grid = window.findChild<DataGrid*>(QStringLiteral("DBGrid1"));
    QVERIFY(grid);
    // the 관 and 항 names come with the item
    QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("사무비"));
    QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("인건비"));
    // Row 1 is 제수당 (01102). Its answer is item code, name and gov code, each followed by "|".
    grid->setCurrentRow(1);
    if (how == QLatin1String("button")) {
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("BitBtnSelect")),
                          Qt::LeftButton);
    } else if (how == QLatin1String("enter")) {
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
    } else {
        // The double click lands on the centre of row 1's cell in column 3.
        const QRect cell = grid->visualRect(grid->model()->index(1, 3));
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QCOMPARE(window.gText, QStringLiteral("00004|제수당|01102|"));
    // Every way of choosing must also accept the dialog, not only set gText.
    QCOMPARE(window.result(), int(QDialog::Accepted));
}

void TestPickers::accCdLists_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("accCodes");
    QTest::addColumn<QString>("firstAnswer");

    // An account answer is the parent item's code, the account code and the account name, each
    // followed by "|".
    QTest::newRow("all expenditure in use")
        << "" << list({"0001", "0002", "0003"}) << "00003|0001|기본급|";
    QTest::newRow("by name") << "시간" << list({"0002"}) << "00004|0002|시간외수당|";
    // "후원" matches only the revenue account. Expenditure is the only class listed here, so the
    // list stays empty and no answer is checked.
    QTest::newRow("revenue never") << "후원" << QStringList{} << "";
    QTest::newRow("underscore is literal") << "_" << list({"0003"}) << "00004|0003|가족_수당|";
}

void TestPickers::accCdLists()
{
    QFETCH(QString, search);
    QFETCH(QStringList, accCodes);
    QFETCH(QString, firstAnswer);
    TFAcc_cd_show window(dm());
    QCOMPARE(window.windowTitle(), QStringLiteral("계정코드 목록"));
    QCOMPARE(window.search(search), int(accCodes.size()));
    QCOMPARE(column(window.grid(), QStringLiteral("acc_cd")), accCodes);
    if (!accCodes.isEmpty()) {
        // the 목's code and name are shown beside the account
        QCOMPARE(window.grid()->value(0, QStringLiteral("gov_cd")).toString().left(4),
                 QStringLiteral("0110"));
        // Choosing without moving the selection answers the first row.
        window.BitBtnSelectClick();
        QCOMPARE(window.gText, firstAnswer);
    }
}

void TestPickers::companyLists_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("codes");

    // The order 000002, 000001, 000004 follows the names, not the codes. 나눔상사 belongs to the other
    // organisation and never appears.
    QTest::newRow("all of the organisation, by name") << "" << list({"000002", "000001", "000004"});
    QTest::newRow("by name") << "나눔" << list({"000001"});
    QTest::newRow("by representative") << "최가" << list({"000002"});
    QTest::newRow("bracket is literal") << "[특" << list({"000004"});
    QTest::newRow("percent is literal") << "%" << QStringList{};
    // Latin letters match in either case on every backend (PostgreSQL's like alone does not).
    QTest::newRow("case of Latin letters") << "oH pU" << list({"000004"});
}

void TestPickers::companyLists()
{
    QFETCH(QString, search);
    QFETCH(QStringList, codes);
    TFComp_show window(dm());
    QCOMPARE(window.windowTitle(), QStringLiteral("거래처 목록"));
    QCOMPARE(window.search(search), int(codes.size()));
    QCOMPARE(column(window.grid(), QStringLiteral("comp_no")), codes);
    // With exactly one row, choosing answers ten fields, nine separators in all, and the first
    // field is the partner code.
    if (codes.size() == 1) {
        window.BitBtnSelectClick();
        const QString t = window.gText;
        QCOMPARE(t.count(u'|'), 9);
        QCOMPARE(GetToken(1, u'|', t), codes.first());
    }
}

void TestPickers::companyEmptyListAnswersEmptyFields()
{
    TFComp_show window(dm());
    QCOMPARE(window.search(QStringLiteral("없는거래처")), 0);
    window.BitBtnSelectClick();
    // Choosing on an empty list still answers all nine separators with empty fields, not an empty
    // string.
    QCOMPARE(window.gText, QStringLiteral("|||||||||"));
}

void TestPickers::escapeClosesWithoutChoice()
{
    TFAcc_cd_show window(dm());
    window.show();
    // The list is non-empty, so the Rejected result below comes from Escape alone.
    QVERIFY(window.search(QString()) > 0);
    window.grid()->setFocus();
    QTest::keyClick(window.grid(), Qt::Key_Escape);
    QCOMPARE(window.result(), int(QDialog::Rejected));
    QVERIFY(window.gText.isEmpty());
    QVERIFY(!window.isVisible());
}

void TestPickers::entryFunctionsRunTheModalWindow()
{
    // Once the modal loop runs, act on the window as the user would.
    QString title;
    // A zero-delay timer fires once the modal loop inside SelectCompany is running, so the lambda
    // acts on the open window. A failing QVERIFY there only returns from the lambda.
    QTimer::singleShot(0, this, [&] {
        auto* w = qobject_cast<TFComp_show*>(QApplication::activeModalWidget());
        QVERIFY(w);
        title = w->windowTitle();
        QCOMPARE(w->grid()->rowCount(), 1);
        w->grid()->setFocus();
        QTest::keyClick(w->grid(), Qt::Key_Enter);
    });
    // The search text is passed straight to the picker, where it narrows the list to the single 가람
    // partner.
    const QString answer = SelectCompany(QStringLiteral("가람"), dm());
    QCOMPARE(title, QStringLiteral("거래처 목록"));
    // The answer starts with the code, name, representative and number seeded in init.
    QCOMPARE(answer, QStringLiteral("000002|가람문구|최가람|1234567890||F000002||||"));

    QTimer::singleShot(0, this, [&] {
        auto* w = qobject_cast<TFChld_cd_show*>(QApplication::activeModalWidget());
        QVERIFY(w);
        QTest::keyClick(w->grid(), Qt::Key_Escape);
    });
    // Escape in the code picker makes the entry function answer an empty string.
    QCOMPARE(SelectChldCd(QStringLiteral("20"), QStringLiteral("급여"), dm()), QString());

    // The partner picker opens also on an empty list; choosing answers nine empty fields.
    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        auto* w = qobject_cast<TFComp_show*>(QApplication::activeModalWidget());
        shown = w != nullptr;
        if (w)
            w->findChild<QPushButton*>(QStringLiteral("BitBtnSelect"))->click();
    });
    // Unlike the code pickers, the partner picker opens even when nothing matches.
    QCOMPARE(SelectCompany(QStringLiteral("없는거래처"), dm()), QStringLiteral("|||||||||"));
    QVERIFY(shown);
}

void TestPickers::codePickersWithoutRowsShowNothing()
{
    // Were a window shown, this would close it and note it.
    bool shown = false;
    // If either code picker opened a modal window, the guard would close it so the test cannot
    // hang, and it would record that it did.
    auto guard = [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            shown = true;
            w->close();
        }
    };
    QTimer::singleShot(0, this, guard);
    QCOMPARE(SelectChldCd(QStringLiteral("20"), QStringLiteral("없는과목"), dm()), QString());
    QCOMPARE(SelectAccCd(QStringLiteral("후원"), dm()), QString());
    // The pending timer runs here, after both calls returned without a modal window, so shown
    // stays false.
    QCoreApplication::processEvents();
    QVERIFY(!shown);
}

void TestPickers::hooksReplaceThePickers()
{
    QStringList calls;
    // The hook records the class, the search text and whether it was handed this test's data
    // module, then returns a fixed answer.
    pickerHooks().chldCd = [&](const QString& clss, const QString& s, TFDM* d) {
        calls << clss + u'/' + s + (d == dm() ? QStringLiteral("/dm") : QString());
        return QStringLiteral("00003|급여|01101|");
    };
    pickerHooks().company = [&](const QString& s, TFDM*) {
        calls << s;
        return QString();
    };
    QCOMPARE(SelectChldCd(QStringLiteral("20"), QStringLiteral("급"), dm()),
             QStringLiteral("00003|급여|01101|"));
    QCOMPARE(SelectCompany(QStringLiteral("나눔"), dm()), QString());
    // Both entry functions route to their hooks with the arguments unchanged, in call order, and
    // return whatever the hooks return.
    QCOMPARE(calls, (QStringList{QStringLiteral("20/급/dm"), QStringLiteral("나눔")}));
}

void TestPickers::columnTitlesAreNotClipped()
{
    // The declared widths were laid out for another font: a title wider than its width
    // ("코드", "과목코드", "계정코드" here) widens its column.
    TFChld_cd_show chld(dm());
    TFAcc_cd_show accounts(dm());
    TFComp_show partners(dm());
    // All three pickers share the TFPickerWindow base, so one loop checks every grid.
    for (TFPickerWindow* w : std::initializer_list<TFPickerWindow*>{&chld, &accounts, &partners}) {
        DataGrid* g = w->grid();
        const QFontMetrics fm = g->horizontalHeader()->fontMetrics();
        for (int c = 0; c < g->columns().size(); ++c) {
            const QString title = g->columns().at(c).title;
            // Each column must be strictly wider than its title text, and it may never shrink
            // below its declared width.
            QVERIFY2(g->columnWidth(c) > fm.horizontalAdvance(title),
                     qPrintable(w->objectName() + u' ' + title));
            QVERIFY(g->columnWidth(c) >= g->columns().at(c).width);
        }
    }
}

QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
