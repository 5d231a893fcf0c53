// The program's own dialogs as the user meets them: Qt's buttons and file dialog in Korean,
// and No as the answer to a stray Enter on a delete or irreversible question.
#include "common/CommonUtil.h"
#include "common/DialogHooks.h"
#include "common/QtKorean.h"
#include "common/UiHooks.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// True when any character lies in the Unicode Hangul Syllables block, U+AC00 to U+D7A3. It tells a
// translated button or label from Qt's English default.
bool hasHangul(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3)
            return true;
    return false;
}

// What the open message box offered as its default, after pressing Enter on it.
struct EnterOnBox
{
    // Stays empty when the box has no default button.
    QString defaultText;
    bool seen = false;
    // Queues a zero-delay timer that fires inside the question's modal event loop, records the
    // default button's text and presses Return on the box. It must be armed before the blocking
    // question; if no QMessageBox is modal when the timer fires, seen stays false.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen = true;
            if (box->defaultButton())
                defaultText = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
    }
};

} // namespace

class TestDialogHooks : public QObject
{
    Q_OBJECT

private slots:
    void missingTranslationIsQuiet();
    void koreanButtonsAndFileDialog();
    void enterAnswers_data();
    void enterAnswers();
    // Resets the UI hooks after every test so installed dialog hooks do not carry into the next
    // one.
    void cleanup() { ResetUiHooks(); }
};

void TestDialogHooks::missingTranslationIsQuiet()
{
    QTemporaryDir empty;
    // From here on, any warning at all, from a missing translation or otherwise, fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(!InstallQtKorean(empty.path()));
    QMessageBox box(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    // Without a translation Qt keeps its English text with the mnemonic.
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
}

void TestDialogHooks::koreanButtonsAndFileDialog()
{
    // qt6-translations-l10n is installed by the project's install script.
    QVERIFY(InstallQtKorean());
    QMessageBox box(QMessageBox::Question, QStringLiteral("확인"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No);
    for (const auto which : {QMessageBox::Yes, QMessageBox::No})
        QVERIFY2(hasHangul(box.button(which)->text()), qPrintable(box.button(which)->text()));

    // Qt's own file dialog (the one the hooks show where no desktop dialog exists).
    QFileDialog dialog(nullptr, QStringLiteral("PDF로 저장"));
    // Forces Qt's widget dialog, whose labels and buttons exist as child widgets that can be
    // inspected.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        labels << label->text();
    QStringList buttons;
    for (const QPushButton* b : dialog.findChildren<QPushButton*>())
        buttons << b->text();
    QVERIFY2(std::any_of(labels.cbegin(), labels.cend(), hasHangul), qPrintable(labels.join('|')));
    // One Hangul label is enough, but every button that has text must carry Hangul.
    QVERIFY2(std::all_of(buttons.cbegin(), buttons.cend(),
                         [](const QString& t) { return t.isEmpty() || hasHangul(t); }),
             qPrintable(buttons.join('|')));
}

void TestDialogHooks::enterAnswers_data()
{
    QTest::addColumn<QString>("question");
    QTest::addColumn<bool>("irreversible");
    // The answer Enter must give: No for the deletes and the irreversible close, Yes for the rest.
    QTest::addColumn<bool>("enterMeans");
    QTest::newRow("delete a code") << "\"식비\" 자료를 삭제하시겠습니까?" << false << false;
    QTest::newRow("delete an employee")
        << "\"김사원\" 의 사원을 삭제 하시겠습니까?" << false << false;
    QTest::newRow("close a month") << "2026년 1월을 마감하시겠습니까?" << true << false;
    QTest::newRow("save") << "저장하시겠습니까?" << false << true;
    QTest::newRow("export") << "엑셀로 자료를 보내시겠습니까?" << false << true;
}

void TestDialogHooks::enterAnswers()
{
    QFETCH(QString, question);
    QFETCH(bool, irreversible);
    QFETCH(bool, enterMeans);
    InstallQtKorean();
    InstallDialogHooks();
    EnterOnBox enter;
    enter.arm();
    const bool answer = irreversible ? AskYesNoIrreversible(question) : AskYesNo(question);
    QVERIFY(enter.seen);
    QCOMPARE(answer, enterMeans);
    // The expected default text comes from a fresh box's button, so it matches whatever
    // translation InstallQtKorean loaded.
    QMessageBox reference(QMessageBox::Question, QString(), QString(),
                          QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(enter.defaultText,
             reference.button(enterMeans ? QMessageBox::Yes : QMessageBox::No)->text());
}

QTEST_MAIN(TestDialogHooks)
#include "tst_dialoghooks.moc"
