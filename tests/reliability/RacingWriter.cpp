/*
 * Drives one simulated workstation in its own process: runWriter opens the log, builds a Writer on
 * a private data module, and calls step until the deadline has passed and at least one full round
 * of kinds() has run. Each step takes the next kind in a fixed cycle, types a unique tag into an
 * entry screen (saveLine) or a code screen (saveCode), and clicks save. It then judges the result
 * from the save flag, the screen state and the messages the scripted UI collected. The outcome
 * becomes a Save, written as one flushed, tab-separated log line that Save::parse reads back in
 * the checking process, while target tells that process where each tag should have landed.
 */
#include "RacingWriter.h"

#include "../entry/EntryFixture.h"

#include "codes/AccCode.h"
#include "codes/BudgCode.h"
#include "codes/BusiCode.h"
#include "codes/Company.h"
#include "codes/Employee.h"
#include "entry/Form01.h"
#include "entry/Form02.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <memory>

namespace racing {

namespace {

// The one day every new document is dated with; it matches kDayText, which is used when looking up
// the day's stored documents.
const QDate kDay(2026, 3, 5);

// Backslashes are doubled first; if this were done after the other replacements, the backslashes
// they insert would be doubled again. Example: a message with a tab between a and b becomes a,
// backslash, t, b, so it can no longer split the tab-separated log line.
QString escaped(QString s)
{
    return s.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

// Reverses escaped. A backslash followed by t, n or r yields that control character, and one
// followed by anything else yields that character, so a doubled backslash gives one. A backslash
// as the very last character is kept as it is.
QString unescaped(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != u'\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        const QChar c = s[++i];
        out += c == u't' ? u'\t' : c == u'n' ? u'\n' : c == u'r' ? u'\r' : c;
    }
    return out;
}

// A notice that the number shown was taken meanwhile and the row went under the next one:
// the save itself succeeded.
bool movedNotice(const QString& text)
{
    return text.contains(QStringLiteral("다른 곳에서 먼저 사용"));
}

// One workstation's state: its login, its data module, its scripted dialogs and pickers, and the
// screens it keeps open between steps. Every screen it creates is given m_dm.
class Writer
{
public:
    // Seeds the generator from the id (writer 1 with 7919, writer 2 with 15838), so each writer
    // draws its own repeatable sequence of choices. m_ok is false when the data module rejects the
    // connection text, and runWriter then exits with 4.
    Writer(int id, const QString& connectionText, QFile& log)
        : m_id(id), m_dm(m_login), m_log(log), m_rng(quint32(id) * 7919u)
    {
        m_login.gComp_no = entry::kOrg;
        m_login.gBusi_cd = entry::kBusi;
        m_login.gAcc_year = QStringLiteral("2026");
        m_login.gAdmin_cd = QStringLiteral("10");
        m_login.gEmp_id = QStringLiteral("admin01");
        m_ok = m_dm.setConnectionText(connectionText);
        TFDM::setInstance(&m_dm);
    }

    bool ok() const { return m_ok; }
    int steps() const { return m_steps; }

    void step()
    {
        // Built once per process. m_steps indexes it modulo its 17 entries, so kinds repeat in the
        // same cycle. The tag uses the count after the increment, padded to five digits: writer
        // 3's first step is tagged w3n00001, which is unique across all writers and steps.
        static const QStringList order = kinds();
        const QString kind = order.at(m_steps++ % order.size());
        const QString tag = QStringLiteral("w%1n%2").arg(m_id).arg(m_steps, 5, 10, QChar(u'0'));
        Save s;
        s.kind = kind;
        s.tag = tag;
        if (s.isLine())
            saveLine(s);
        else
            saveCode(s);
        // Flushed after every line, so the log holds each save already made even if the process
        // ends abruptly.
        m_log.write((s.toLine() + u'\n').toUtf8());
        m_log.flush();
    }

    // Destroys the kept screens, entry forms first and then code screens, while the data module
    // and the scripted UI still exist.
    void finish()
    {
        m_own02.reset();
        m_own01.reset();
        m_codeScreens.clear();
    }

private:
    // What the last click made the screen say, and whether that means it saved.
    bool outcome(qsizetype before, bool saved, Save& s)
    {
        // Only messages added since `before` count. The save is taken as done when the screen's
        // own flag says so and every new message is the taken-number notice. No message at all
        // therefore also means done, and any other message turns the save into a refusal. The
        // messages are kept joined in s.message either way.
        const QStringList said = m_ui.infos.mid(before);
        s.message = said.join(QStringLiteral(" / "));
        bool onlyMoved = true;
        for (const QString& t : said)
            onlyMoved = onlyMoved && movedNotice(t);
        return saved && onlyMoved;
    }

    // A document of the day stored by anyone (the writer's own included).
    QString someDocument(const QString& table, QString* clss)
    {
        // Lists the day's document numbers for this organisation and business, with their class
        // codes for resolutions, and picks one at random. With none stored it returns an empty
        // string and leaves *clss untouched.
        const bool resolution = table == QLatin1String("t_acc_mst");
        QSqlQuery q = m_dm.runQuery(
            QStringLiteral("select acc_no%1 from %2 where gb_comp_no = ? and busi_cd = ? "
                           "and in_date = ? order by acc_no")
                .arg(resolution ? QStringLiteral(", clss_cd") : QString(), table),
            {entry::kOrg, entry::kBusi, kDayText});
        QStringList docs, classes;
        while (q.next()) {
            docs << q.value(0).toString();
            classes << (resolution ? q.value(1).toString() : QString());
        }
        if (docs.isEmpty())
            return QString();
        const int pick = int(m_rng.bounded(quint32(docs.size())));
        if (clss)
            *clss = classes.at(pick);
        return docs.at(pick);
    }

    // Existing kinds open a throw-away screen on a document chosen by someDocument and close it
    // after the save. New kinds type into a kept form that starts a fresh, dated document every
    // few lines.
    void saveLine(Save& s)
    {
        const bool budget = s.kind.startsWith(u"budget");
        const bool existing = s.kind.endsWith(u"existing");
        // The answer the scripted picker gives when the line asks for its item; budget lines and
        // resolution lines get different items.
        m_pickers.chld =
            budget ? QStringLiteral("010101|후원금수입|111|") : QStringLiteral("020101|급여|211|");
        TEntryScreen* screen = nullptr;
        std::unique_ptr<TEntryScreen> once;
        if (existing) {
            QString clss;
            const QString doc = someDocument(
                budget ? QStringLiteral("t_budg_mst") : QStringLiteral("t_acc_mst"), &clss);
            if (budget)
                once = std::make_unique<TForm01>(QStringLiteral("10"), doc, &m_dm);
            else
                once = std::make_unique<TForm02>(clss, doc, &m_dm);
            screen = once.get();
            ui::open(screen);
        } else {
            // Keeps its own screen for a few lines, then starts a new document.
            auto& own = budget ? m_ownLines01 : m_ownLines02;
            // This is a post-decrement. A counter of 0 opens a new screen and is then set to n,
            // between 1 and 4. The next n steps find it above zero, so each kept screen takes n +
            // 1 lines; with n = 2, that is three lines before the next new document.
            if (own-- <= 0) {
                own = int(m_rng.bounded(1, 5));
                if (budget) {
                    m_own01 = std::make_unique<TForm01>(QStringLiteral("10"), QString(), &m_dm);
                    screen = m_own01.get();
                } else {
                    // New resolution screens pick class code 10 or 20 at random.
                    const QString clss =
                        m_rng.bounded(2) ? QStringLiteral("10") : QStringLiteral("20");
                    m_own02 = std::make_unique<TForm02>(clss, QString(), &m_dm);
                    screen = m_own02.get();
                }
                ui::open(screen);
                entry::setDate(screen, kDay);
            }
            // The cast gives both branches of the conditional a common pointer type.
            screen = budget ? static_cast<TEntryScreen*>(m_own01.get()) : m_own02.get();
        }
        // A random amount from 1 to 99999.
        entry::enterLine(screen, s.tag, QString::number(m_rng.bounded(1, 100000)));
        const qsizetype before = m_ui.infos.size();
        // Cleared before the click, so a true left over from the previous save on this kept screen
        // cannot be read as this save's result.
        screen->gSave_ok = false;
        QTest::mouseClick(entry::button(screen, "BitBtnSave"), Qt::LeftButton);
        s.ok = outcome(before, screen->gSave_ok, s);
        // Read after the save, so it is the number the screen shows now. This may be the next
        // number when the first was taken meanwhile. linesLandInTheDocumentShown compares it with
        // where the line was actually stored.
        s.document = screen->documentNumber();
        if (!s.ok && !existing) {
            // A screen that refused keeps its input; start afresh next time.
            (budget ? m_ownLines01 : m_ownLines02) = 0;
        }
        if (once)
            once->close();
    }

    // Each code kind gets one screen, created and opened on first use and kept in m_codeScreens
    // for later steps. Any kind not named earlier falls to TFEmployee.
    CodeListScreen* codeScreen(const QString& kind)
    {
        auto it = m_codeScreens.find(kind);
        if (it != m_codeScreens.end())
            return it->second.get();
        std::unique_ptr<CodeListScreen> s;
        if (kind == u"business")
            s = std::make_unique<TFBusi_code>(&m_dm);
        else if (kind == u"budget-code-2")
            s = std::make_unique<TFBudg_code20>(&m_dm);
        else if (kind == u"budget-code-3")
            s = std::make_unique<TFBudg_code30>(&m_dm);
        else if (kind == u"budget-code-4")
            s = std::make_unique<TFBudg_code40>(&m_dm);
        else if (kind == u"account-code")
            s = std::make_unique<TFAcc_code>(&m_dm);
        else if (kind == u"partner")
            s = std::make_unique<TFCompany>(&m_dm);
        else
            s = std::make_unique<TFEmployee>(&m_dm);
        ui::open(s.get());
        CodeListScreen* raw = s.get();
        m_codeScreens.emplace(kind, std::move(s));
        return raw;
    }

    void saveCode(Save& s)
    {
        CodeListScreen* screen = codeScreen(s.kind);
        const Target t = target(s.kind);
        if (s.kind == u"business") {
            ui::type(ui::edit(screen, "edtName"), s.tag);
        } else if (s.kind.startsWith(u"budget-code")) {
            // Leaving the code box proposes the next classification code.
            QLineEdit* gov = ui::edit(screen, "edtGovCd");
            gov->setFocus();
            QTest::keyClick(gov, Qt::Key_Return);
            ui::type(ui::edit(screen, "edtName"), s.tag);
        } else if (s.kind == u"account-code") {
            ui::type(ui::edit(screen, "edtAccNm"), s.tag);
        } else if (s.kind == u"partner") {
            ui::type(ui::edit(screen, "edtCompany"), s.tag);
        } else {
            ui::type(ui::edit(screen, "edtEmp_name"), s.tag);
            // The login id is also built from the tag, so it is unique per save; duplicate user
            // ids are caught by noNumberUsedTwice.
            ui::type(ui::edit(screen, "edtID"), QStringLiteral("id") + s.tag);
            ui::type(ui::edit(screen, "edtPW"), QStringLiteral("pw1234"));
        }
        Q_UNUSED(t);
        const qsizetype before = m_ui.infos.size();
        // Queues one yes for any confirmation the save asks.
        m_ui.answers = {true};
        QTest::mouseClick(ui::find<QPushButton>(screen, "BitBtnSave"), Qt::LeftButton);
        // A code screen that saved goes back to an empty new entry.
        const bool cleared =
            !screen->isEditMode() && ui::edit(screen, nameBox(s.kind))->text().isEmpty();
        s.ok = outcome(before, cleared, s);
        // After a refusal the screen is cancelled, so the next save of this kind does not start
        // from leftover input.
        if (!s.ok)
            screen->BitBtnCancelClick();
    }

    // Names the box that holds the tag on each code screen, so success is read from the same box
    // the tag was typed into.
    static const char* nameBox(const QString& kind)
    {
        if (kind == u"account-code")
            return "edtAccNm";
        if (kind == u"partner")
            return "edtCompany";
        if (kind == u"employee")
            return "edtEmp_name";
        return "edtName";
    }

    int m_id;
    // Declared before m_dm because m_dm is constructed from it, and members are built in
    // declaration order.
    LoginContext m_login;
    TFDM m_dm;
    QFile& m_log;
    QRandomGenerator m_rng;
    // Records every message shown (infos) and holds queued answers (answers); outcome compares
    // infos before and after a click.
    ScriptedUi m_ui;
    entry::ScriptedPickers m_pickers;
    bool m_ok = false;
    int m_steps = 0;
    // Steps left before m_own01 (budget) or m_own02 (resolution) is replaced by a new document;
    // zero forces a new screen at the next line of that kind.
    int m_ownLines01 = 0;
    int m_ownLines02 = 0;
    std::unique_ptr<TForm01> m_own01;
    std::unique_ptr<TForm02> m_own02;
    std::map<QString, std::unique_ptr<CodeListScreen>> m_codeScreens;
};

} // namespace

// Five tab-separated fields: kind, tag, ok or refused, document, and the escaped message. Only the
// message is escaped; tags have the form w3n00001 and hold no tab.
QString Save::toLine() const
{
    return QStringList{kind, tag, ok ? QStringLiteral("ok") : QStringLiteral("refused"), document,
                       escaped(message)}
        .join(u'\t');
}

// Returns nullopt for a line that does not split into exactly five fields or whose status is
// neither ok nor refused; writersRace fails on such a line.
std::optional<Save> Save::parse(const QString& line)
{
    const QStringList f = line.split(u'\t');
    if (f.size() != 5 || (f[2] != u"ok" && f[2] != u"refused"))
        return std::nullopt;
    Save s;
    s.kind = f[0];
    s.tag = f[1];
    s.ok = f[2] == u"ok";
    s.document = f[3];
    s.message = unescaped(f[4]);
    return s;
}

// Seventeen entries over eleven distinct kinds, ten of them lines. runWriter takes at least this
// many steps, so each writer tries every kind at least once.
QStringList kinds()
{
    // Lines come more often than codes, as at a real workstation.
    return {QStringLiteral("resolution-new"),  QStringLiteral("resolution-existing"),
            QStringLiteral("budget-new"),      QStringLiteral("business"),
            QStringLiteral("resolution-new"),  QStringLiteral("budget-existing"),
            QStringLiteral("budget-code-2"),   QStringLiteral("resolution-existing"),
            QStringLiteral("budget-new"),      QStringLiteral("budget-code-3"),
            QStringLiteral("resolution-new"),  QStringLiteral("budget-code-4"),
            QStringLiteral("budget-existing"), QStringLiteral("account-code"),
            QStringLiteral("resolution-new"),  QStringLiteral("partner"),
            QStringLiteral("employee")};
}

// budget-code is tested before budget- because budget-code-2 also starts with budget-. Both
// resolution kinds share one target, as do both budget line kinds; any kind not matched earlier
// maps to t_employee.
Target target(const QString& kind)
{
    if (kind.startsWith(u"resolution"))
        return {QStringLiteral("t_acc_dtl"), QStringLiteral("summary")};
    if (kind.startsWith(u"budget-code"))
        return {QStringLiteral("t_budg_code"), QStringLiteral("budg_nm")};
    if (kind.startsWith(u"budget-"))
        return {QStringLiteral("t_budg_dtl"), QStringLiteral("summary")};
    if (kind == u"business")
        return {QStringLiteral("t_busi_code"), QStringLiteral("busi_nm")};
    if (kind == u"account-code")
        return {QStringLiteral("t_acc_code"), QStringLiteral("acc_nm")};
    if (kind == u"partner")
        return {QStringLiteral("t_company"), QStringLiteral("comp_nm")};
    return {QStringLiteral("t_employee"), QStringLiteral("emp_nm")};
}

// Exit codes: 3 when the log cannot be opened, 4 when the data module refuses the connection, and
// 0 after the run; main returns 2 for a wrong argument count.
int runWriter(int id, const QString& connectionText, int seconds, const QString& logFile)
{
    QFile log(logFile);
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 3;
    Writer w(id, connectionText, log);
    if (!w.ok())
        return 4;
    // Seconds are widened to qint64 before being multiplied into milliseconds.
    const QDeadlineTimer deadline(qint64(seconds) * 1000);
    // Every kind at least once, however slow the machine; then as many as the time allows.
    while (!deadline.hasExpired() || w.steps() < kinds().size())
        w.step();
    w.finish();
    return 0;
}

} // namespace racing
