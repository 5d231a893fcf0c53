// The organisation settings screen and the fiscal-year/business switch: what they show,
// what they store, and that the login context follows only a stored change.
#include "MasterDataFixture.h"
#include "ScriptedUi.h"
#include "TestDb.h"

#include "codes/AccYearChange.h"
#include "codes/MyOffice.h"

#include <QDate>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace fixture;

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // settings screen
    void showsTheStoredRowAndTheContextsBusiness();
    void savesEveryFieldAndSwitchesTheContext();
    void fiscalYearNeedsFourDigits_data();
    void fiscalYearNeedsFourDigits();
    void refusedSaveKeepsTheContext();
    void enterWalksTheEditorsInOrder();
    void cancelClosesWithoutSaving();

    // year switch
    void switchOffersSixYears();
    void switchAsksThenStores_data();
    void switchAsksThenStores();
    void switchAnsweredNoStaysOpen();
    void refusedSwitchStaysOpen();
    void switchCancelled();
    void switchEnterWalksToOk();
    void entryFunction();

private:
    // Reads one column of organisation 000001's settings row. The column name is pasted into the
    // SQL, so only fixed names are passed.
    QString stored(const QString& column) const
    {
        return m_db->scalar(QStringLiteral("select ") + column +
                                QStringLiteral(" from t_my_office where gb_comp_no = ?"),
                            {QStringLiteral("000001")});
    }

    std::unique_ptr<TestDb> m_db;
    std::unique_ptr<TestModule> m_module;
    // The scripted UI collects info messages, questions, warnings and caption refreshes, and it
    // supplies queued answers to questions.
    std::unique_ptr<ScriptedUi> m_ui;
    TFDM* dm() { return &m_module->dm; }
    LoginContext& login() { return m_module->login; }
};

void TestSettings::initTestCase()
{
    if (!TestDb::skipReason().isEmpty())
        QSKIP(qPrintable(TestDb::skipReason()));
}

void TestSettings::init()
{
    m_db = std::make_unique<TestDb>();
    QVERIFY2(m_db->ok(), qPrintable(m_db->error()));
    TestDb& db = *m_db;
    QVERIFY(db.addOrganisation(QStringLiteral("000001"), QStringLiteral("가나복지관"),
                               QStringLiteral("admin01"), QStringLiteral("pw")));
    QVERIFY(db.addOrganisation(QStringLiteral("000002"), QStringLiteral("다라복지관"),
                               QStringLiteral("admin02"), QStringLiteral("pw")));
    // Businesses 11 and 12 are added for 000001. The combo also lists 10, which is not added here.
    QVERIFY(business(db, u"000001", u"11", u"재가복지사업", 2));
    QVERIFY(business(db, u"000001", u"12", u"경로식당", 3));
    // Fills every settings field of 000001. The stored business is "10" and the stored year is
    // 2025, which differs from the context's business set below.
    QVERIFY(db.exec(
        QStringLiteral("update t_my_office set busi_no = ?, ceo_nm = ?, phone_no = ?, fax_no = ?, "
                       "zip_no = ?, addr1 = ?, type_nm = ?, item_nm = ?, acc_year = ?, email = ?, "
                       "user_id = ?, appr_line = ?, remarks = ?, busi_cd = ? where gb_comp_no = ?"),
        {QStringLiteral("1028212345"), QStringLiteral("박대표"), QStringLiteral("02-123-4567"),
         QStringLiteral("02-123-4568"), QStringLiteral("04001"),
         QStringLiteral("서울 마포구 나눔로 12"), QStringLiteral("서비스"),
         QStringLiteral("사회복지"), QStringLiteral("2025"), QStringLiteral("office@example.org"),
         QStringLiteral("admin01"), QStringLiteral("담당,과장,관장"), QStringLiteral("비고"),
         QStringLiteral("10"), QStringLiteral("000001")}));
    m_module = std::make_unique<TestModule>(db);
    // The context works in another business than the one stored: screens follow the context.
    login().gBusi_cd = QStringLiteral("11");
    login().gAcc_year = QStringLiteral("2025");
    m_ui = std::make_unique<ScriptedUi>();
}

void TestSettings::cleanup()
{
    // Any prompt the scripted UI did not expect fails the test at cleanup, before the UI is
    // released.
    if (m_ui)
        QVERIFY2(m_ui->unexpected.isEmpty(), qPrintable(m_ui->unexpected.join(u'/')));
    m_ui.reset();
    m_module.reset();
    m_db.reset();
    // Restores the real year switch, which entryFunction replaces through the hook.
    ResetAccYearChangeHook();
}

// ------------------------------------------------------------------ settings screen

void TestSettings::showsTheStoredRowAndTheContextsBusiness()
{
    TFMy_office screen(dm());
    QVERIFY(ui::open(&screen));
    QCOMPARE(screen.windowTitle(), QStringLiteral("환 경 설 정"));
    QCOMPARE(ui::edit(&screen, "BusiNo")->text(), QStringLiteral("1028212345"));
    QCOMPARE(ui::edit(&screen, "comp")->text(), QStringLiteral("가나복지관"));
    QCOMPARE(ui::edit(&screen, "ZipNo")->text(), QStringLiteral("04001"));
    // The remaining editors show the stored row's values as they are.
    QCOMPARE(ui::edit(&screen, "edtYear")->text(), QStringLiteral("2025"));
    QCOMPARE(ui::edit(&screen, "appr_line")->text(), QStringLiteral("담당,과장,관장"));
    QCOMPARE(ui::edit(&screen, "edtID")->text(), QStringLiteral("admin01"));
    // The user id is shown but cannot be edited, so a save keeps it as stored.
    QVERIFY(ui::edit(&screen, "edtID")->isReadOnly());
    QComboBox* busi = ui::combo(&screen, "cb_busi_cd");
    QCOMPARE(ui::items(busi), list({"10) 일반사업", "11) 재가복지사업", "12) 경로식당"}));
    // The combo selects the context's business 11, not the stored 10.
    QCOMPARE(busi->currentText(), QStringLiteral("11) 재가복지사업"));
}

void TestSettings::savesEveryFieldAndSwitchesTheContext()
{
    // The screen is heap-allocated because saving closes it. The QPointer becomes null if the
    // screen deletes itself, and the final delete then does nothing.
    auto* screen = new TFMy_office(dm());
    QPointer<TFMy_office> guard(screen);
    QVERIFY(ui::open(screen));
    // The apostrophe checks that the name is stored exactly as typed.
    ui::type(ui::edit(screen, "comp"), QStringLiteral("가나'복지관"));
    ui::type(ui::edit(screen, "edtFax"), QStringLiteral("02-999-0000"));
    ui::type(ui::edit(screen, "ZipNo"), QStringLiteral("12345"));
    ui::type(ui::edit(screen, "edtYear"), QStringLiteral("2027"));
    ui::type(ui::edit(screen, "appr_line"), QStringLiteral("담당, 팀장, 관장"));
    ui::type(ui::edit(screen, "edtDesc"), QStringLiteral("새 비고"));
    // Index 2 is "12) 경로식당", following the item order checked above.
    ui::combo(screen, "cb_busi_cd")->setCurrentIndex(2);
    QTest::mouseClick(ui::find<QPushButton>(screen, "BitBtnSave"), Qt::LeftButton);

    QCOMPARE(m_ui->infos, list({"저장하였습니다."}));
    // A plain save asks no question; it only reports success.
    QVERIFY(m_ui->questions.isEmpty());
    QCOMPARE(stored(QStringLiteral("comp_nm")), QStringLiteral("가나'복지관"));
    QCOMPARE(stored(QStringLiteral("fax_no")), QStringLiteral("02-999-0000"));
    QCOMPARE(stored(QStringLiteral("zip_no")), QStringLiteral("12345"));
    QCOMPARE(stored(QStringLiteral("acc_year")), QStringLiteral("2027"));
    QCOMPARE(stored(QStringLiteral("appr_line")), QStringLiteral("담당, 팀장, 관장"));
    QCOMPARE(stored(QStringLiteral("remarks")), QStringLiteral("새 비고"));
    QCOMPARE(stored(QStringLiteral("busi_cd")), QStringLiteral("12"));
    // The read-only id and the untouched business number keep their stored values.
    QCOMPARE(stored(QStringLiteral("user_id")), QStringLiteral("admin01"));
    QCOMPARE(stored(QStringLiteral("busi_no")), QStringLiteral("1028212345"));
    // Only after a stored save does the context take the new year and business, and the caption
    // refreshes exactly once.
    QCOMPARE(login().gAcc_year, QStringLiteral("2027"));
    QCOMPARE(login().gBusi_cd, QStringLiteral("12"));
    QCOMPARE(m_ui->captionRefreshes, 1);
    QVERIFY(!screen->isVisible());
    // the other organisation's row is untouched
    QCOMPARE(m_db->scalar(QStringLiteral("select comp_nm from t_my_office where gb_comp_no = ?"),
                          {QStringLiteral("000002")}),
             QStringLiteral("다라복지관"));
    delete guard.data();
}

void TestSettings::fiscalYearNeedsFourDigits_data()
{
    QTest::addColumn<QString>("year");
    // An empty year, a two-digit year and a year containing a letter must each be refused before
    // anything is written.
    QTest::newRow("empty") << "";
    QTest::newRow("two digits") << "27";
    QTest::newRow("letters") << "20a7";
}

void TestSettings::fiscalYearNeedsFourDigits()
{
    QFETCH(QString, year);
    TFMy_office screen(dm());
    QVERIFY(ui::open(&screen));
    ui::type(ui::edit(&screen, "comp"), QStringLiteral("바뀐이름"));
    ui::type(ui::edit(&screen, "edtYear"), year);
    QTest::mouseClick(ui::find<QPushButton>(&screen, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->infos, list({"결산년도를 4자리로 입력하세요."}));
    // The refusal puts focus back on the year editor. The changed name is not stored either,
    // because the save stops as a whole.
    QCOMPARE(QApplication::focusWidget(), ui::edit(&screen, "edtYear"));
    QCOMPARE(stored(QStringLiteral("comp_nm")), QStringLiteral("가나복지관"));
    QCOMPARE(login().gAcc_year, QStringLiteral("2025"));
    QCOMPARE(m_ui->captionRefreshes, 0);
    QVERIFY(screen.isVisible());
}

void TestSettings::refusedSaveKeepsTheContext()
{
    // The server is made to refuse UPDATE on the settings table. The one info message carries the
    // server's refusal text.
    QVERIFY(refuse(*m_db, u"t_my_office", u"UPDATE"));
    TFMy_office screen(dm());
    QVERIFY(ui::open(&screen));
    ui::type(ui::edit(&screen, "edtYear"), QStringLiteral("2030"));
    ui::combo(&screen, "cb_busi_cd")->setCurrentIndex(0);
    QTest::mouseClick(ui::find<QPushButton>(&screen, "BitBtnSave"), Qt::LeftButton);

    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY2(m_ui->infos.first().contains(QStringLiteral("refused by the server")),
             qPrintable(m_ui->infos.first()));
    QCOMPARE(login().gAcc_year, QStringLiteral("2025"));
    QCOMPARE(login().gBusi_cd, QStringLiteral("11"));
    QCOMPARE(m_ui->captionRefreshes, 0);
    QVERIFY(screen.isVisible());
    // The typed year stays in the editor, so the same input can be saved again once the server
    // accepts.
    QCOMPARE(ui::edit(&screen, "edtYear")->text(), QStringLiteral("2030"));
    QCOMPARE(stored(QStringLiteral("acc_year")), QStringLiteral("2025"));

    // once the server accepts, the same input saves
    QVERIFY(allow(*m_db, u"t_my_office", u"UPDATE"));
    QTest::mouseClick(ui::find<QPushButton>(&screen, "BitBtnSave"), Qt::LeftButton);
    QCOMPARE(m_ui->lastInfo(), QStringLiteral("저장하였습니다."));
    QCOMPARE(stored(QStringLiteral("acc_year")), QStringLiteral("2030"));
    // Index 0 chosen earlier is business "10", which the context now takes.
    QCOMPARE(login().gBusi_cd, QStringLiteral("10"));
}

void TestSettings::enterWalksTheEditorsInOrder()
{
    TFMy_office screen(dm());
    QVERIFY(ui::open(&screen));
    // Starting at BusiNo, fourteen Enter presses move focus through these editors in this order
    // and end on the business combo. No message appears, so Enter never saves.
    QCOMPARE(ui::enterChain(ui::edit(&screen, "BusiNo"), 14),
             list({"comp", "ceo", "phone", "edtFax", "ZipNo", "addr1", "types", "items", "edtYear",
                   "email", "edtID", "edtDesc", "appr_line", "cb_busi_cd"}));
    QVERIFY(m_ui->infos.isEmpty());
}

void TestSettings::cancelClosesWithoutSaving()
{
    TFMy_office screen(dm());
    QVERIFY(ui::open(&screen));
    ui::type(ui::edit(&screen, "comp"), QStringLiteral("저장안됨"));
    QTest::mouseClick(ui::find<QPushButton>(&screen, "BitBtnCancel"), Qt::LeftButton);
    QVERIFY(!screen.isVisible());
    QCOMPARE(stored(QStringLiteral("comp_nm")), QStringLiteral("가나복지관"));
    QCOMPARE(m_ui->captionRefreshes, 0);
}

// ------------------------------------------------------------------ year switch

void TestSettings::switchOffersSixYears()
{
    // The stored year is not among the offered ones: the list counts from the calendar.
    TFAcc_year_change dialog(QStringLiteral("2019"), dm());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("결산년도 변경"));
    QLineEdit* current = ui::edit(&dialog, "edtYear");
    // The passed year is shown read-only. The offered list does not have to contain it.
    QCOMPARE(current->text(), QStringLiteral("2019"));
    QVERIFY(current->isReadOnly());
    // The list runs from next year down to four years back, six entries in all, and the current
    // year is selected.
    const int y = QDate::currentDate().year();
    QStringList years;
    for (int i = y + 1; i >= y - 4; --i)
        years << QString::number(i);
    QComboBox* cbYear = ui::combo(&dialog, "cb_year");
    QCOMPARE(ui::items(cbYear), years);
    QCOMPARE(cbYear->currentText(), QString::number(y));
    // The business combo starts on the context's business, and gSaveOk stays false until a change
    // is stored.
    QCOMPARE(ui::combo(&dialog, "cb_busi_cd")->currentText(), QStringLiteral("11) 재가복지사업"));
    QVERIFY(!dialog.gSaveOk);
}

void TestSettings::switchAsksThenStores_data()
{
    QTest::addColumn<int>("yearIndex");
    QTest::addColumn<int>("busiIndex");
    QTest::addColumn<QString>("busiCd");
    QTest::addColumn<QString>("busiNm");
    // Year index 2 is last year and index 1 is this year. Business index 0 is "10" and index 2 is
    // "12".
    QTest::newRow("previous year, first business") << 2 << 0 << "10"
                                                   << "일반사업";
    QTest::newRow("same year, other business") << 1 << 2 << "12"
                                               << "경로식당";
}

void TestSettings::switchAsksThenStores()
{
    QFETCH(int, yearIndex);
    QFETCH(int, busiIndex);
    QFETCH(QString, busiCd);
    QFETCH(QString, busiNm);
    TFAcc_year_change dialog(QStringLiteral("2025"), dm());
    dialog.show();
    QComboBox* cbYear = ui::combo(&dialog, "cb_year");
    cbYear->setCurrentIndex(yearIndex);
    ui::combo(&dialog, "cb_busi_cd")->setCurrentIndex(busiIndex);
    const QString year = cbYear->currentText();
    // One queued yes answers the single confirmation question.
    m_ui->answers = {true};
    QTest::mouseClick(ui::find<QPushButton>(&dialog, "BitBtnOk"), Qt::LeftButton);

    // The question names the old year, the chosen year and the chosen business name.
    QCOMPARE(m_ui->questions,
             QStringList{QStringLiteral("\"2025년 > ") + year + QStringLiteral("년\"\n사엽명: ") +
                         busiNm + QStringLiteral("\n회계년도/사업명을 변경하시겠습니까?")});
    QCOMPARE(m_ui->warnings, QList<bool>{false});
    QCOMPARE(stored(QStringLiteral("acc_year")), year);
    QCOMPARE(stored(QStringLiteral("busi_cd")), busiCd);
    QCOMPARE(login().gAcc_year, year);
    QCOMPARE(login().gBusi_cd, busiCd);
    QVERIFY(dialog.gSaveOk);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_ui->captionRefreshes, 1);
}

void TestSettings::switchAnsweredNoStaysOpen()
{
    TFAcc_year_change dialog(QStringLiteral("2025"), dm());
    dialog.show();
    ui::combo(&dialog, "cb_busi_cd")->setCurrentIndex(0);
    // Answering no keeps the dialog open and stores nothing. The context keeps business 11.
    m_ui->answers = {false};
    QTest::mouseClick(ui::find<QPushButton>(&dialog, "BitBtnOk"), Qt::LeftButton);
    QCOMPARE(m_ui->questions.size(), 1);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.gSaveOk);
    QCOMPARE(stored(QStringLiteral("busi_cd")), QStringLiteral("10"));
    QCOMPARE(login().gBusi_cd, QStringLiteral("11"));
    QCOMPARE(m_ui->captionRefreshes, 0);
}

void TestSettings::refusedSwitchStaysOpen()
{
    QVERIFY(refuse(*m_db, u"t_my_office", u"UPDATE"));
    TFAcc_year_change dialog(QStringLiteral("2025"), dm());
    dialog.show();
    // Index 0 is next year. The refusal is reported only after the question is answered yes.
    ui::combo(&dialog, "cb_year")->setCurrentIndex(0);
    m_ui->answers = {true};
    QTest::mouseClick(ui::find<QPushButton>(&dialog, "BitBtnOk"), Qt::LeftButton);
    QCOMPARE(m_ui->infos.size(), 1);
    QVERIFY(m_ui->infos.first().contains(QStringLiteral("refused by the server")));
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.gSaveOk);
    QCOMPARE(login().gAcc_year, QStringLiteral("2025"));
    QCOMPARE(login().gBusi_cd, QStringLiteral("11"));
    QCOMPARE(m_ui->captionRefreshes, 0);
}

void TestSettings::switchCancelled()
{
    TFAcc_year_change dialog(QStringLiteral("2025"), dm());
    dialog.show();
    ui::combo(&dialog, "cb_year")->setCurrentIndex(0);
    // Cancel rejects without asking, so nothing is stored and no caption refreshes.
    QTest::mouseClick(ui::find<QPushButton>(&dialog, "BitBtnCancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.gSaveOk);
    QVERIFY(m_ui->questions.isEmpty());
    QCOMPARE(stored(QStringLiteral("acc_year")), QStringLiteral("2025"));
    QCOMPARE(m_ui->captionRefreshes, 0);
}

void TestSettings::switchEnterWalksToOk()
{
    TFAcc_year_change dialog(QStringLiteral("2025"), dm());
    QVERIFY(ui::open(&dialog));
    // Enter only moves on: nothing is asked or stored.
    QCOMPARE(ui::enterChain(ui::combo(&dialog, "cb_year"), 2), list({"cb_busi_cd", "BitBtnOk"}));
    QVERIFY(dialog.isVisible());
    QVERIFY(m_ui->questions.isEmpty());
    QCOMPARE(stored(QStringLiteral("acc_year")), QStringLiteral("2025"));
}

void TestSettings::entryFunction()
{
    // The real modal dialog: the user picks a year and confirms.
    const QString previous = QString::number(QDate::currentDate().year() - 1);
    QString shownYear;
    QTimer::singleShot(0, this, [&] {
        auto* d = qobject_cast<TFAcc_year_change*>(QApplication::activeModalWidget());
        QVERIFY(d);
        shownYear = ui::edit(d, "edtYear")->text();
        ui::combo(d, "cb_year")->setCurrentIndex(2);
        ui::find<QPushButton>(d, "BitBtnOk")->click();
    });
    m_ui->answers = {true};
    // The entry function runs the modal dialog on the data module's year and returns true once a
    // change is stored.
    QVERIFY(ExecuteAccYearChange(dm()->get_year(), dm()));
    QCOMPARE(shownYear, QStringLiteral("2025"));
    QCOMPARE(stored(QStringLiteral("acc_year")), previous);

    // Closed without a change: false.
    QTimer::singleShot(0, this, [&] {
        // Closing the dialog without storing anything makes the entry function return false.
        if (auto* d = QApplication::activeModalWidget())
            d->close();
    });
    QVERIFY(!ExecuteAccYearChange(dm()->get_year(), dm()));

    // Callers' tests script the answer through the hook.
    QString passed;
    // With the hook set, the entry function passes the year to the hook and returns its answer
    // without opening any dialog.
    accYearChangeHook() = [&](const QString& year, TFDM*) {
        passed = year;
        return true;
    };
    QVERIFY(ExecuteAccYearChange(QStringLiteral("2031"), dm()));
    QCOMPARE(passed, QStringLiteral("2031"));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
