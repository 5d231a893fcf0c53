/*
 * Opens and tests database connections described by a connection text, creates a new SQLite file
 * with its schema and first organisation, adds organisations, and fills a demo organisation with
 * codes, partners, budgets and a year of resolutions. Every row goes through insert, which builds
 * a parameterised insert from parallel column and value lists. Work of several rows runs inside a
 * Transaction that rolls back when it leaves scope unless commit succeeded. addDemo calls
 * insertOrganisation itself rather than addOrganisation, so the organisation and all demo rows
 * share one transaction. addDemoDocuments and addDemoBudgetYear share one counter of
 * budget-document numbers, so their numbers on the same date continue one another.
 */
#include "data/Setup.h"

#include "data/Money.h"

#include "common/CommonUtil.h"
#include "data/NumberAllocator.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/SqlDialect.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

namespace Setup {

namespace {

// One transaction on a connection of the caller's: rolled back unless commit() succeeded.
// A commit the server refuses (a deferred check, say) is an error like any other.
class Transaction
{
public:
    // Begun as the program begins its units of work: on SQLite with the write lock taken
    // at once (waiting for it as long as the program does), so that another writer makes it
    // wait instead of failing it halfway with "database is locked".
    explicit Transaction(QSqlDatabase& db) : m_db(db)
    {
        // The dialect here only chooses how the transaction begins: QSQLITE maps to
        // Backend::SQLite and every other driver is passed as Backend::None.
        const SqlDialect dialect(db.driverName() == QLatin1String("QSQLITE") ? Backend::SQLite
                                                                             : Backend::None);
        QSqlError error;
        // m_open tells the destructor and commit whether a transaction exists; the driver's error
        // text is kept so that begun can report it later.
        m_open = dialect.beginWrite(db, &error);
        if (!m_open)
            m_error = error.text();
    }
    // Rolls back whenever the transaction is still open, meaning it was never committed or its
    // commit was refused, so an early return in the caller undoes every row written through the
    // connection since it began.
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    // A copy would share the connection and m_open, so two objects would each try to end the same
    // transaction.
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Callers test this before their first write; on failure the stored driver text is appended to
    // a fixed Korean prefix.
    bool begun(QString* error) const
    {
        if (!m_open && error)
            *error = QStringLiteral("트랜잭션을 시작하지 못했습니다: ") + m_error;
        return m_open;
    }
    // Only a successful commit clears m_open; a refused one leaves it set so that the destructor's
    // rollback still runs.
    bool commit(QString* error)
    {
        if (!m_db.commit()) {
            // SQLite keeps the transaction open after a refused commit; the destructor
            // rolls it back.
            if (error)
                *error = QStringLiteral("저장(commit)하지 못했습니다: ") + m_db.lastError().text();
            return false;
        }
        m_open = false;
        return true;
    }

private:
    QSqlDatabase& m_db;
    bool m_open = false;
    QString m_error;
};

// The reg_date format, yyyy-MM-dd; document, entry and budget dates elsewhere use yyyyMMdd
// instead.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Builds "insert into T (a, b, c) values (?, ?, ?)" with one placeholder per column and binds the
// values by position. columns and values must therefore be the same length and in the same order.
// Table and column names go into the statement text as given; only the values are bound. On
// failure the error text begins with the table name.
bool insert(QSqlDatabase& db, const QString& table, const QStringList& columns,
            const QVariantList& values, QString* error)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
              columns.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
              marks.join(QStringLiteral(", ")) + QStringLiteral(")"));
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = table + QStringLiteral(": ") + q.lastError().text();
        return false;
    }
    return true;
}

// Hashes the password before anything is written; an empty hash counts as failure, and no row is
// inserted.
bool addEmployee(QSqlDatabase& db, const QString& org, const QString& seq, const QString& name,
                 const QString& id, const QString& pw, const QString& role, const QString& busi,
                 QString* error)
{
    const QString hash = HashPassword(pw);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("비밀번호를 암호화하지 못했습니다.");
        return false;
    }
    // The entry date is also the stem of emp_no: the date in yyyyMMdd followed by the last two
    // characters of seq, so seq "00001" gives that date plus "01". ent_date keeps yyyyMMdd, while
    // reg_date uses today's yyyy-MM-dd form.
    const QString entry = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    return insert(db, QStringLiteral("t_employee"),
                  {QStringLiteral("gb_comp_no"), QStringLiteral("seq_no"), QStringLiteral("emp_no"),
                   QStringLiteral("emp_nm"), QStringLiteral("emp_id"), QStringLiteral("emp_pw"),
                   QStringLiteral("admin_cd"), QStringLiteral("busi_cd"), QStringLiteral("use_yn"),
                   QStringLiteral("ent_date"), QStringLiteral("reg_date")},
                  {org, seq, entry + seq.right(2), name, id, hash, role, busi, QStringLiteral("Y"),
                   entry, today()},
                  error);
}

} // namespace

// Refuses an unknown backend and any TLS problem before a connection is registered.
bool open(const QString& connectionText, const QString& connName, QSqlDatabase* db, QString* error,
          OpenMode mode)
{
    const ConnectionText ct = ConnectionText::parse(connectionText);
    const SqlDialect dialect(ct.backend());
    if (ct.backend() == Backend::None) {
        if (error)
            *error = QStringLiteral("알 수 없는 연결 방식입니다.");
        return false;
    }
    if (const QString problem = ct.tlsProblem(); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    *db = QSqlDatabase::addDatabase(dialect.driver(), connName);
    ct.configure(*db);
    // mode matters only for SQLite, which is then opened read-only with a 5000 ms busy timeout;
    // other backends open the same way in either mode.
    if (mode == OpenMode::ReadOnly && ct.backend() == Backend::SQLite)
        db->setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    // The driver's error goes through the dialect's explain before it reaches the caller.
    if (!db->open()) {
        if (error)
            *error = dialect.explain(db->lastError());
        return false;
    }
    return true;
}

// A missing SQLite file is reported by its path before any connection is attempted.
bool testConnection(const QString& connectionText, QString* error)
{
    const ConnectionText ct = ConnectionText::parse(connectionText);
    if (ct.backend() == Backend::SQLite && !QFileInfo::exists(ct.sqliteFile())) {
        if (error)
            *error = QStringLiteral("파일이 없습니다: ") + ct.sqliteFile();
        return false;
    }
    // A fresh UUID-based name keeps this probe apart from any connection the program already
    // holds.
    const QString name =
        QStringLiteral("nurisem-test-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db;
        if (open(connectionText, name, &db, error, OpenMode::ReadOnly)) {
            QSqlQuery q(db);
            // A plain select of the current time shows that the server answers queries. SQL Server
            // is asked for GETDATE() and every other backend for CURRENT_TIMESTAMP.
            ok = q.exec(ct.backend() == Backend::SqlServer
                            ? QStringLiteral(" select GETDATE() ")
                            : QStringLiteral(" select CURRENT_TIMESTAMP "));
            if (!ok && error)
                *error = q.lastError().text();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

namespace {

// The folders that making the file's folder would create, outermost first.
QStringList missingFolders(const QString& file)
{
    // Walks up from the file's folder while that folder does not exist, prepending each one, so
    // the list runs outermost first. For /a/b/c/x.db where only /a exists, the result is [/a/b,
    // /a/b/c]. The walk stops at the root, where the parent path equals the path.
    QStringList missing;
    QString dir = QFileInfo(file).absolutePath();
    while (!QFileInfo::exists(dir)) {
        missing.prepend(dir);
        const QString parent = QFileInfo(dir).absolutePath();
        if (parent == dir)
            break;
        dir = parent;
    }
    return missing;
}

} // namespace

// Refuses a file that already exists, so an existing database is never opened and altered here.
bool createSqliteDatabase(const QString& file, Organisation* org, QString* error)
{
    if (QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("이미 있는 파일입니다: ") + file;
        return false;
    }
    // Must be taken before mkpath, because after it nothing is missing and a later cleanup would
    // not know which folders this call made.
    const QStringList made = missingFolders(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        if (error)
            *error = QStringLiteral("폴더를 만들지 못했습니다: ") + QFileInfo(file).absolutePath();
        // Removes innermost first, because QDir::rmdir only removes empty folders.
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
        return false;
    }
    const QString name =
        QStringLiteral("nurisem-create-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db;
        // Opens in the default mode, since the schema is written. Each step runs only if the one
        // before it succeeded; addOrganisation commits in its own transaction.
        ok = open(ConnectionText::sqlite(file), name, &db, error) &&
             Schema::create(db, Backend::SQLite, error) && addOrganisation(db, org, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (!ok) {
        // Nothing of a failed attempt stays: the file, its journals, the folders made for it.
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suffix));
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
    }
    return ok;
}

namespace {

// Organisation keys are numbered as every other number: six digits after the greatest of
// that shape. A key of another shape (generate --org 99) neither stops nor misleads it.
NumberSpec organisationKeys()
{
    return {QStringLiteral("t_my_office"), QStringLiteral("gb_comp_no"), {}, QString(), 6, 1,
            QStringLiteral("기관 키")};
}

// Maps the driver name to a backend. Anything that is neither QSQLITE nor QPSQL is taken as SQL
// Server, unlike Transaction, which passes every non-SQLite driver as Backend::None.
SqlDialect dialectOf(const QSqlDatabase& db)
{
    const QString driver = db.driverName();
    return SqlDialect(driver == QLatin1String("QSQLITE") ? Backend::SQLite
                      : driver == QLatin1String("QPSQL") ? Backend::PostgreSQL
                                                         : Backend::SqlServer);
}

} // namespace

// Only reports the key the allocator proposes; on failure the allocator's error text is prefixed
// with the table name.
bool nextOrganisationKey(QSqlDatabase& db, QString* key, QString* error)
{
    NumberAllocator numbers(db, dialectOf(db));
    const auto next = numbers.propose(organisationKeys());
    if (!next) {
        if (error)
            *error = QStringLiteral("t_my_office: ") + numbers.error();
        return false;
    }
    *key = *next;
    return true;
}

namespace {

// The organisation's rows, inside the caller's transaction.
bool insertOrganisation(QSqlDatabase& db, Organisation* org, QString* error)
{
    // Sign-in trims what is typed and takes at most PasswordMaxLength characters, so a
    // password outside that could never be typed there.
    org->adminPw = org->adminPw.trimmed();
    // compNm and adminId are only checked here, trimmed, and are stored as given; the password is
    // the one value that is stored trimmed.
    if (org->compNm.trimmed().isEmpty() || org->adminId.trimmed().isEmpty() ||
        org->adminPw.isEmpty()) {
        if (error)
            *error = QStringLiteral("기관명, 관리자 ID와 비밀번호가 필요합니다.");
        return false;
    }
    // The limit counts QString units, after trimming.
    if (org->adminPw.size() > PasswordMaxLength) {
        if (error)
            *error = QStringLiteral("비밀번호는 %1자까지입니다.").arg(PasswordMaxLength);
        return false;
    }
    // Defaults are written back into *org, so the caller sees the year and business name that were
    // stored; addDemo later reads accYear from here.
    if (org->accYear.isEmpty())
        org->accYear = QString::number(QDate::currentDate().year());
    if (org->busiNm.isEmpty())
        org->busiNm = QStringLiteral("일반사업");
    // With no key given, the allocator draws one. With a key given, a plain insert is done, and a
    // key that is already taken fails the whole call.
    if (org->compNo.isEmpty()) {
        // Another program may add an organisation meanwhile: a clash moves on to the next key.
        NumberAllocator numbers(db, dialectOf(db));
        const NumberAllocator::Result key =
            numbers.insert(organisationKeys(), [org](const QString& compNo) {
                return SqlStatement(
                    QStringLiteral("insert into t_my_office (gb_comp_no, comp_nm, acc_year, "
                                   "busi_cd, use_yn, reg_date) values (?, ?, ?, ?, ?, ?)"),
                    {compNo, org->compNm, org->accYear, org->busiCd, QStringLiteral("Y"), today()});
            });
        if (!key.ok) {
            if (error)
                *error = QStringLiteral("t_my_office: ") + key.error;
            return false;
        }
        // Written back so that the business-code and employee rows below, and the caller, use the
        // drawn key.
        org->compNo = key.number;
    } else if (!insert(db, QStringLiteral("t_my_office"),
                       {QStringLiteral("gb_comp_no"), QStringLiteral("comp_nm"),
                        QStringLiteral("acc_year"), QStringLiteral("busi_cd"),
                        QStringLiteral("use_yn"), QStringLiteral("reg_date")},
                       {org->compNo, org->compNm, org->accYear, org->busiCd, QStringLiteral("Y"),
                        today()},
                       error)) {
        return false;
    }
    // Next come the business code, with sort_no 1, and the administrator as employee "00001" with
    // admin_cd "10". Both are stored under org->busiCd as the caller gave it.
    return insert(
               db, QStringLiteral("t_busi_code"),
               {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"), QStringLiteral("busi_nm"),
                QStringLiteral("sort_no"), QStringLiteral("use_yn"), QStringLiteral("reg_date")},
               {org->compNo, org->busiCd, org->busiNm, 1, QStringLiteral("Y"), today()}, error) &&
           addEmployee(db, org->compNo, QStringLiteral("00001"), org->adminName, org->adminId,
                       org->adminPw, QStringLiteral("10"), org->busiCd, error);
}

} // namespace

// Remembers the caller's key first, because insertOrganisation may replace it with a drawn one
// that the rollback then discards. The trimmed password, year and business name it filled in are
// not restored.
bool addOrganisation(QSqlDatabase& db, Organisation* org, QString* error)
{
    const QString givenKey = org->compNo;
    Transaction tx(db);
    if (tx.begun(error) && insertOrganisation(db, org, error) && tx.commit(error))
        return true;
    org->compNo = givenKey; // nothing was stored under the key it proposed
    return false;
}

// Fixed sign-in IDs and passwords for the three demo accounts, plus the demo organisation's name;
// addDemo creates its accounts from these values.
DemoSignIn demoSignIn()
{
    return {QStringLiteral("admin01"),
            QStringLiteral("demo1234"),
            QStringLiteral("oper01"),
            QStringLiteral("demo1234"),
            QStringLiteral("view01"),
            QStringLiteral("demo1234"),
            QStringLiteral("행복나눔종합사회복지관")};
}

namespace {

// The demo's budget rows, written as the entry screens write them.
struct DemoScope
{
    // Organisation key, business code and registration date, shared by every row one helper call
    // writes.
    QString org, busi, reg;
};

// A budget document's header. emp_no is left empty, and ver_no is the budget version: 0 for the
// main budget and 1 for the supplementary one in addDemoBudgetYear.
bool insertBudgetHeader(QSqlDatabase& db, const DemoScope& d, const QString& chld,
                        const QString& accNo, const QString& date, int version, QString* error)
{
    return insert(db, QStringLiteral("t_budg_mst"),
                  {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                   QStringLiteral("chld_cd"), QStringLiteral("acc_no"), QStringLiteral("in_date"),
                   QStringLiteral("emp_no"), QStringLiteral("reg_date"), QStringLiteral("ver_no")},
                  {d.org, d.busi, chld, accNo, date, QString(), d.reg, version}, error);
}

// One line of a budget document: pri_mon receives the budget amount and in_mon the amount settled
// so far.
bool insertBudgetLine(QSqlDatabase& db, const DemoScope& d, const QString& accNo,
                      const QString& seq, const QString& summary, qint64 budget, qint64 settled,
                      QString* error)
{
    return insert(db, QStringLiteral("t_budg_dtl"),
                  {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                   QStringLiteral("acc_no"), QStringLiteral("seq_no"), QStringLiteral("summary"),
                   QStringLiteral("pri_mon"), QStringLiteral("in_mon"), QStringLiteral("reg_date")},
                  {d.org, d.busi, accNo, seq, summary, budget, settled, d.reg}, error);
}

// calc_no is zero-padded to three digits, so 1 becomes "001". qty is a QVariant so that the
// integer and double quantities of both callers can be bound.
bool insertCalc(QSqlDatabase& db, const DemoScope& d, const QString& accNo, const QString& seq,
                int no, const QString& text, qint64 unit, const QVariant& qty, qint64 amount,
                const QString& remarks, QString* error)
{
    return insert(db, QStringLiteral("t_budg_calc"),
                  {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                   QStringLiteral("acc_no"), QStringLiteral("seq_no"), QStringLiteral("calc_no"),
                   QStringLiteral("calc_text"), QStringLiteral("unit_mon"), QStringLiteral("qty"),
                   QStringLiteral("in_mon"), QStringLiteral("remarks"),
                   QStringLiteral("reg_date")},
                  {d.org, d.busi, accNo, seq, QString::number(no).rightJustified(3, u'0'), text,
                   unit, qty, amount, remarks, d.reg},
                  error);
}

// The budget year beside the revenue budget: the expenditure 본예산 (adopted in December
// before the year), a 1차 추경 confirmed in June that raises two items and lowers one, and two
// transfers (전용): one within a 항 on the head's approval, one between the 항 of a 관 with the
// board's decision date. 프로그램운영비 is budgeted below what the year spends on it, so
// the execution report has an item over its budget.
bool addDemoBudgetYear(QSqlDatabase& db, const QString& c, int year, int lastMonth,
                       QHash<QString, int>& numbers, QString* error)
{
    const QString busi = QStringLiteral("10");
    const QString reg = today();
    const QString y = QString::number(year);
    const QString before = QString::number(year - 1);
    // Uses the caller's counter, so these documents continue the numbers addDemoDocuments gave out
    // on the same date. The revenue budget takes yyyy01020001 and yyyy01020002 (items 00003 and
    // 00006). The four main-budget expenditure items then get yyyy01020003 through yyyy01020006.
    auto nextNo = [&](const QString& date) {
        return date + QString::number(++numbers[date]).rightJustified(4, u'0');
    };
    const QStringList versionColumns{
        QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),     QStringLiteral("budg_year"),
        QStringLiteral("ver_no"),     QStringLiteral("ver_nm"),      QStringLiteral("open_date"),
        QStringLiteral("decide_date"), QStringLiteral("state_cd"),   QStringLiteral("open_emp_id"),
        QStringLiteral("open_emp_nm"), QStringLiteral("open_time"), QStringLiteral("close_emp_id"),
        QStringLiteral("close_emp_nm"), QStringLiteral("close_time")};
    // The supplementary version and its lines exist only once the demo reaches June; for a current
    // year before June only version 0 is written.
    const bool supplementary = lastMonth >= 6;
    struct Version
    {
        int number;
        const char* name;
        QString open, decided;
    };
    const QList<Version> versions{
        {0, "본예산", before + QStringLiteral("1201"), before + QStringLiteral("1220")},
        {1, "1차 추경", y + QStringLiteral("0601"), y + QStringLiteral("0625")}};
    // Versions are written in order, so break skips just the supplementary one.
    for (const Version& v : versions) {
        if (v.number == 1 && !supplementary)
            break;
        // The open and close times are the decision date at 18:00, turning yyyyMMdd into
        // "yyyy-MM-dd 18:00:00". The main budget's dates fall in the year before.
        const QString at = QDate::fromString(v.decided, QStringLiteral("yyyyMMdd"))
                               .toString(QStringLiteral("yyyy-MM-dd 18:00:00"));
        if (!insert(db, QStringLiteral("t_budg_ver"), versionColumns,
                    {c, busi, y, v.number, QString::fromUtf8(v.name), v.open, v.decided,
                     QStringLiteral("C"), QStringLiteral("admin01"), QStringLiteral("김관리"), at,
                     QStringLiteral("admin01"), QStringLiteral("김관리"), at},
                    error))
            return false;
    }

    // {version, item, summary, budget (a 추경's change), calculation details}
    struct Line
    {
        int version;
        const char* chld;
        const char* summary;
        qint64 budget;
    };
    // Version-1 amounts are changes to the main budget, so the negative amount lowers item 00013
    // by 300,000.
    static const Line lines[] = {
        {0, "00010", "직원 급여", 120000000},
        {0, "00011", "시간외수당·명절휴가비", 11400000},
        {0, "00013", "운영위원회 회의비", 1500000},
        {0, "00016", "프로그램 재료·소식지", 3000000},
        {1, "00006", "지정후원금 증액", 1200000},
        {1, "00011", "명절휴가비 인상분", 600000},
        {1, "00013", "회의비 절감", -300000},
    };
    QHash<QString, QString> docOf;
    QHash<QString, int> seqOf;
    for (const Line& l : lines) {
        if (l.version == 1 && !supplementary)
            continue;
        // Main-budget documents are dated January 2 and supplementary ones June 10 of the year.
        const QString date =
            l.version == 0 ? y + QStringLiteral("0102") : y + QStringLiteral("0610");
        // The key joins the version digit and the item code, for example "100011" for the
        // supplementary document of 00011. The same item thus gets one header per version, and
        // lines of one key share that header.
        const QString key = QString::number(l.version) + QString::fromUtf8(l.chld);
        if (!docOf.contains(key)) {
            docOf[key] = nextNo(date);
            if (!insertBudgetHeader(db, {c, busi, reg}, QString::fromUtf8(l.chld), docOf[key],
                                    date, l.version, error))
                return false;
        }
        // Lines are numbered per header: "01", "02", and so on.
        const QString seq = QString::number(++seqOf[key]).rightJustified(2, u'0');
        if (!insertBudgetLine(db, {c, busi, reg}, docOf[key], seq, QString::fromUtf8(l.summary),
                              l.budget, 0, error))
            return false;
        // Only the main budget's salary line gets calculation details: 2,000,000 × 48 = 96,000,000
        // plus 2,000,000 × 12 = 24,000,000 makes its 120,000,000.
        if (QLatin1String(l.chld) == QLatin1String("00010") && l.version == 0) {
            // How the salaries were reckoned.
            static const struct
            {
                const char* text;
                qint64 unit, qty;
            } calcs[] = {{"사회복지사 4명 x 12개월", 2000000, 48},
                         {"관리직 1명 x 12개월", 2000000, 12}};
            int no = 0;
            for (const auto& k : calcs)
                if (!insertCalc(db, {c, busi, reg}, docOf[key], seq, ++no,
                                QString::fromUtf8(k.text), k.unit, k.qty, k.unit * k.qty,
                                QString(), error))
                    return false;
        }
    }

    // {date (MMdd), from, to, amount, reason, approved by (within a 항), board date (between 항)}
    struct Transfer
    {
        const char* day;
        const char* from;
        const char* to;
        qint64 amount;
        const char* reason;
        const char* approvedBy;
        const char* board;
    };
    static const Transfer transfers[] = {
        {"0715", "00010", "00013", 200000, "운영위원회 추가 개최", "", "0710"},
        {"0901", "00010", "00011", 500000, "명절휴가비 부족분", "박대표", ""},
    };
    // Transfers dated after today are skipped; comparing the two strings works because both are
    // yyyyMMdd.
    const QString now = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    for (const Transfer& t : transfers) {
        const QString date = y + QString::fromUtf8(t.day);
        if (date > now)
            continue;
        // A transfer with a name in approvedBy is stored with appr_date set to its own date and no
        // board date. Any other transfer is stored with no approval and a board date of the year
        // plus its board day. appr_emp_id is left empty in both cases.
        const bool approved = *t.approvedBy != 0;
        if (!insert(db, QStringLiteral("t_budg_trans"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                     QStringLiteral("acc_no"), QStringLiteral("in_date"),
                     QStringLiteral("from_chld_cd"), QStringLiteral("to_chld_cd"),
                     QStringLiteral("trans_mon"), QStringLiteral("reason"),
                     QStringLiteral("appr_emp_id"), QStringLiteral("appr_emp_nm"),
                     QStringLiteral("appr_date"), QStringLiteral("board_date"),
                     QStringLiteral("emp_no"), QStringLiteral("reg_date")},
                    {c, busi, nextNo(date), date, QString::fromUtf8(t.from),
                     QString::fromUtf8(t.to), t.amount, QString::fromUtf8(t.reason), QString(),
                     QString::fromUtf8(t.approvedBy), approved ? date : QString(),
                     approved ? QString() : y + QString::fromUtf8(t.board), QString(), reg},
                    error))
            return false;
    }
    return true;
}

// A year of the demo's business "10" up to today: January's budget documents of the revenue
// items and each month's income and expense resolutions, numbered as the entry screens
// number them (date + running number per date). Every item the demo spends on receives
// income resolutions (its budget in the expenditure statement) before it is spent, and a
// budget line of a revenue item that funds it, settled with what was received so far; a
// few budget lines carry their calculation details.
bool addDemoDocuments(QSqlDatabase& db, const QString& c, int year, QString* error)
{
    const QDate now = QDate::currentDate();
    // A past year runs through all twelve months and the current year through the current month. A
    // future year gives 0, so no budget or resolution is written.
    const int lastMonth = year < now.year() ? 12 : (year == now.year() ? now.month() : 0);
    const QString busi = QStringLiteral("10");
    const QString reg = today();
    // Budget documents and resolutions are numbered apart.
    QHash<QString, int> budgetNumbers, resolutionNumbers;
    auto nextNo = [](QHash<QString, int>& numbers, const QString& date) {
        return date + QString::number(++numbers[date]).rightJustified(4, u'0');
    };
    // Clamps the day to the length of the month, so a day of 30 in February becomes 28 or 29.
    auto day = [&](int month, int d) {
        return QDate(year, month, std::min(d, QDate(year, month, 1).daysInMonth()))
            .toString(QStringLiteral("yyyyMMdd"));
    };

    // Budget lines: {revenue item, summary, budget}; the settled amount is what the income
    // resolutions of the line brought in up to today.
    struct BudgetLine
    {
        const char* chld;
        const char* summary;
        qint64 budget;
    };
    // A line's index in this array is the number that Calc::line and Resolution::line refer to.
    static const BudgetLine budget[] = {
        {"00003", "급여 인건비 경상보조금", 120000000},
        {"00003", "제수당 경상보조금", 11400000},
        {"00003", "기관운영비 경상보조금", 1200000},
        {"00006", "프로그램 지정후원금", 3600000},
    };
    // How a line's budget was reckoned: {budget line, text, unit price, quantity, remarks}.
    struct Calc
    {
        int line;
        const char* text;
        qint64 unit;
        double qty;
        const char* remarks;
    };
    static const Calc calcs[] = {
        {0, "사회복지사 4명 x 12개월", 2000000, 48, "호봉 기준"},
        {0, "관리직 1명 x 12개월", 2000000, 12, ""},
        {1, "시간외수당 월 45만원 x 12개월", 450000, 12, ""},
        {1, "명절휴가비 5명 x 2회", 600000, 10, "설, 추석"},
        {3, "프로그램 재료 6회", 400000, 6, "격월"},
        {3, "소식지 인쇄 2회", 600000, 2, ""},
    };

    // Resolutions: {class, item, account, day of month, months ("" every month), summary
    // ("%1" = month), amount, partner, budget line an income resolution settles (-1: none)}.
    // Income is booked against the expenditure item it pays for.
    struct Resolution
    {
        const char* clss;
        const char* chld;
        const char* acc;
        int day;
        const char* months;
        const char* summary;
        qint64 amount;
        const char* partner;
        int line;
    };
    // Only the class "10" rows name a budget line; the class "20" rows settle none. Class "10"
    // rows use the item code as acc, and class "20" rows use the account codes addDemo writes to
    // t_acc_code.
    static const Resolution resolutions[] = {
        {"10", "00010", "00010", 5, "", "%1월 인건비 보조금 입금", 10000000, "", 0},
        {"10", "00011", "00011", 5, "", "%1월 시간외수당 보조금 입금", 450000, "", 1},
        {"10", "00011", "00011", 15, "2,9", "%1월 명절휴가비 보조금 입금", 3000000, "", 1},
        {"10", "00013", "00013", 5, "", "%1월 운영비 보조금 입금", 100000, "", 2},
        {"10", "00016", "00016", 8, "1,4,7,10", "%1월 프로그램 후원금 입금", 900000, "", 3},
        {"20", "00010", "0001", 25, "", "%1월 직원 급여", 9850000, "", -1},
        {"20", "00011", "0002", 25, "", "%1월 시간외수당", 420000, "", -1},
        {"20", "00011", "0003", 20, "2,9", "%1월 명절휴가비", 3000000, "", -1},
        {"20", "00013", "0004", 15, "", "%1월 운영위원회 다과", 86000, "000002", -1},
        {"20", "00016", "0005", 12, "1,3,5,7,9,11", "%1월 프로그램 재료 구입", 345000, "000001",
         -1},
        {"20", "00016", "0005", 18, "4,10", "%1월 소식지 인쇄", 520000, "000003", -1},
    };
    QList<qint64> settled(std::size(budget), 0);
    for (int month = 1; month <= lastMonth; ++month)
        for (const Resolution& r : resolutions) {
            const QString months = QString::fromUtf8(r.months);
            // split and contains match whole elements, so month 12 does not match "1,4,7,10" even
            // though "1" appears in it.
            if (r.line >= 0 &&
                (months.isEmpty() || months.split(u',').contains(QString::number(month))) &&
                day(month, r.day) <= now.toString(QStringLiteral("yyyyMMdd")))
                settled[r.line] += r.amount;
        }

    // One header per revenue item, all dated January 2, with the lines of each item numbered from
    // "01".
    if (lastMonth >= 1) {
        QHash<QString, QString> docOf;
        QHash<QString, int> seqOf;
        for (qsizetype i = 0; i < qsizetype(std::size(budget)); ++i) {
            const BudgetLine& b = budget[i];
            const QString chld = QString::fromUtf8(b.chld);
            if (!docOf.contains(chld)) {
                docOf[chld] = nextNo(budgetNumbers, day(1, 2));
                if (!insertBudgetHeader(db, {c, busi, reg}, chld, docOf[chld], day(1, 2), 0,
                                        error))
                    return false;
            }
            const QString seq = QString::number(++seqOf[chld]).rightJustified(2, u'0');
            if (!insertBudgetLine(db, {c, busi, reg}, docOf[chld], seq,
                                  QString::fromUtf8(b.summary), b.budget, settled.at(i), error))
                return false;
            int no = 0;
            for (const Calc& k : calcs) {
                if (k.line != i)
                    continue;
                // The quantity is passed as text (48 becomes "48"), with the largest value in_mon
                // can hold as the limit; an empty result is stored as 0.
                const qint64 amount =
                    Money::product(k.unit, QString::number(k.qty),
                                   Money::largestFor(QStringLiteral("t_budg_calc"),
                                                     QStringLiteral("in_mon")))
                        .value_or(0);
                if (!insertCalc(db, {c, busi, reg}, docOf[chld], seq, ++no,
                                QString::fromUtf8(k.text), k.unit, k.qty, amount,
                                QString::fromUtf8(k.remarks), error))
                    return false;
            }
        }
    }

    // Runs after the revenue documents so that the expenditure documents continue their numbers on
    // January 2.
    if (lastMonth >= 1 && !addDemoBudgetYear(db, c, year, lastMonth, budgetNumbers, error))
        return false;

    // The partner number is a 1-based index into this array, so "000002" selects the second name.
    // The order must match the partners that addDemo writes to t_company.
    static const char* const partnerNames[] = {"(주)한빛문구", "나눔식자재마트", "푸른인쇄소"};
    for (int month = 1; month <= lastMonth; ++month) {
        for (const Resolution& r : resolutions) {
            const QString months = QString::fromUtf8(r.months);
            if (!months.isEmpty() && !months.split(u',').contains(QString::number(month)))
                continue;
            const QString date = day(month, r.day);
            if (date > now.toString(QStringLiteral("yyyyMMdd")))
                continue;
            // Resolutions of both classes share one counter per date. The three rows on day 5 of a
            // month get numbers 0001 to 0003.
            const QString no = nextNo(resolutionNumbers, date);
            const QString clss = QString::fromUtf8(r.clss);
            // The entry, approval, cash and income dates are all the resolution's date. prn_yn is
            // "P" for months before the last one, and the last month's resolutions are left blank.
            if (!insert(db, QStringLiteral("t_acc_mst"),
                        {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                         QStringLiteral("clss_cd"), QStringLiteral("acc_no"),
                         QStringLiteral("chld_cd"), QStringLiteral("acc_cd"),
                         QStringLiteral("in_date"), QStringLiteral("appr_date"),
                         QStringLiteral("cash_date"), QStringLiteral("incm_date"),
                         QStringLiteral("emp_no"), QStringLiteral("prn_yn"),
                         QStringLiteral("remarks"), QStringLiteral("reg_date")},
                        {c, busi, clss, no, QString::fromUtf8(r.chld), QString::fromUtf8(r.acc),
                         date, date, date, date, QString(),
                         month < lastMonth ? QStringLiteral("P") : QString(), QString(), reg},
                        error))
                return false;
            const QString partner = QString::fromUtf8(r.partner);
            const QString partnerName = partner.isEmpty()
                                            ? QString()
                                            : QString::fromUtf8(partnerNames[partner.toInt() - 1]);
            // Each resolution gets a single detail line, "01"; the month number fills %1 in the
            // summary, so month 3 gives "3월 …".
            if (!insert(
                    db, QStringLiteral("t_acc_dtl"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                     QStringLiteral("clss_cd"), QStringLiteral("acc_no"), QStringLiteral("seq_no"),
                     QStringLiteral("summary"), QStringLiteral("in_mon"), QStringLiteral("comp_no"),
                     QStringLiteral("comp_nm"), QStringLiteral("reg_date")},
                    {c, busi, clss, no, QStringLiteral("01"),
                     QString::fromUtf8(r.summary).arg(month), r.amount, partner, partnerName, reg},
                    error))
                return false;
        }
    }
    return true;
}

} // namespace

// Uses the fixed key "000001", so insertOrganisation takes its plain-insert path, not the
// allocator. Every early return leaves the rollback to the Transaction's destructor.
bool addDemo(QSqlDatabase& db, QString* error)
{
    const DemoSignIn demo = demoSignIn();
    Organisation org;
    org.compNo = QStringLiteral("000001");
    org.compNm = demo.orgName;
    org.busiNm = QStringLiteral("복지관운영");
    org.adminId = demo.adminId;
    org.adminPw = demo.adminPw;
    org.adminName = QStringLiteral("김관리");
    // All of the demo or nothing of it.
    Transaction tx(db);
    if (!tx.begun(error) || !insertOrganisation(db, &org, error))
        return false;
    const QString c = org.compNo;
    // Fills office details that insertOrganisation does not set. The bound values follow the
    // placeholders in order, with the key last for the where clause.
    QSqlQuery q(db);
    q.prepare(QStringLiteral("update t_my_office set busi_no = ?, ceo_nm = ?, phone_no = ?, "
                             "addr1 = ?, appr_line = ?, user_id = ? where gb_comp_no = ?"));
    for (const QVariant& v :
         QVariantList{QStringLiteral("1028212345"), QStringLiteral("박대표"),
                      QStringLiteral("02-123-4567"), QStringLiteral("서울특별시 마포구 나눔로 12"),
                      QStringLiteral("담당,과장,관장"), demo.adminId, c})
        q.addBindValue(v);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    // A second business "11" with sort_no 2, then the operator as employee "00002" with admin_cd
    // "20" and the viewer as "00003" with "30". Both are assigned to business "10".
    if (!insert(db, QStringLiteral("t_busi_code"),
                {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"), QStringLiteral("busi_nm"),
                 QStringLiteral("sort_no"), QStringLiteral("use_yn"), QStringLiteral("reg_date")},
                {c, QStringLiteral("11"), QStringLiteral("재가복지사업"), 2, QStringLiteral("Y"),
                 today()},
                error) ||
        !addEmployee(db, c, QStringLiteral("00002"), QStringLiteral("이운영"), demo.operatorId,
                     demo.operatorPw, QStringLiteral("20"), QStringLiteral("10"), error) ||
        // Neither administrator nor operator: sees everything, writes nothing (조회전용).
        !addEmployee(db, c, QStringLiteral("00003"), QStringLiteral("최조회"), demo.viewerId,
                     demo.viewerPw, QStringLiteral("30"), QStringLiteral("10"), error))
        return false;

    // 관/항/목 trees of business "10": {class, level, chld, parent, gov, name}
    struct Code
    {
        const char* clss;
        const char* lvl;
        const char* chld;
        const char* prts;
        const char* gov;
        const char* name;
    };
    // Each row's prts is its parent's chld, and level-2 rows hang under "00000". gov extends the
    // parent's gov, as in "01", "011", "01101". sort_no follows this order from 1.
    static const Code codes[] = {
        {"10", "2", "00001", "00000", "01", "보조금수입"},
        {"10", "3", "00002", "00001", "011", "국고보조금"},
        {"10", "4", "00003", "00002", "01101", "경상보조금"},
        {"10", "2", "00004", "00000", "02", "후원금수입"},
        {"10", "3", "00005", "00004", "021", "후원금"},
        {"10", "4", "00006", "00005", "02101", "지정후원금"},
        {"10", "4", "00007", "00005", "02102", "비지정후원금"},
        {"20", "2", "00008", "00000", "01", "사무비"},
        {"20", "3", "00009", "00008", "011", "인건비"},
        {"20", "4", "00010", "00009", "01101", "급여"},
        {"20", "4", "00011", "00009", "01102", "제수당"},
        {"20", "3", "00012", "00008", "012", "업무추진비"},
        {"20", "4", "00013", "00012", "01201", "기관운영비"},
        {"20", "2", "00014", "00000", "02", "사업비"},
        {"20", "3", "00015", "00014", "021", "운영비"},
        {"20", "4", "00016", "00015", "02101", "프로그램운영비"},
    };
    int sort = 0;
    for (const Code& code : codes) {
        ++sort;
        if (!insert(db, QStringLiteral("t_budg_code"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                     QStringLiteral("clss_cd"), QStringLiteral("lvl_cd"), QStringLiteral("chld_cd"),
                     QStringLiteral("prts_cd"), QStringLiteral("gov_cd"), QStringLiteral("budg_nm"),
                     QStringLiteral("sort_no"), QStringLiteral("use_yn"),
                     QStringLiteral("reg_date")},
                    {c, QStringLiteral("10"), QString::fromUtf8(code.clss),
                     QString::fromUtf8(code.lvl), QString::fromUtf8(code.chld),
                     QString::fromUtf8(code.prts), QString::fromUtf8(code.gov),
                     QString::fromUtf8(code.name), sort, QStringLiteral("Y"), today()},
                    error))
            return false;
    }
    struct Account
    {
        const char* chld;
        const char* gov;
        const char* acc;
        const char* name;
    };
    // Every account is written as class "20", and its gov_cd is the item's gov followed by the
    // account code, so "01101" and "0001" give "011010001".
    static const Account accounts[] = {
        {"00010", "01101", "0001", "기본급"},         {"00011", "01102", "0002", "시간외수당"},
        {"00011", "01102", "0003", "명절휴가비"},     {"00013", "01201", "0004", "회의비"},
        {"00016", "02101", "0005", "프로그램재료비"},
    };
    sort = 0;
    for (const Account& a : accounts) {
        ++sort;
        const QString acc = QString::fromUtf8(a.acc);
        if (!insert(db, QStringLiteral("t_acc_code"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                     QStringLiteral("clss_cd"), QStringLiteral("chld_cd"), QStringLiteral("gov_cd"),
                     QStringLiteral("acc_cd"), QStringLiteral("acc_nm"), QStringLiteral("sort_no"),
                     QStringLiteral("use_yn"), QStringLiteral("reg_date")},
                    {c, QStringLiteral("10"), QStringLiteral("20"), QString::fromUtf8(a.chld),
                     QString::fromUtf8(a.gov) + acc, acc, QString::fromUtf8(a.name), sort,
                     QStringLiteral("Y"), today()},
                    error))
            return false;
    }
    struct Partner
    {
        const char* no;
        const char* name;
        const char* ceo;
        const char* busiNo;
        const char* phone;
    };
    // These numbers are the partner values in the resolutions, and the names match partnerNames in
    // addDemoDocuments by position.
    static const Partner partners[] = {
        {"000001", "(주)한빛문구", "최한빛", "1234567890", "02-555-0101"},
        {"000002", "나눔식자재마트", "정나눔", "2208112345", "02-555-0202"},
        {"000003", "푸른인쇄소", "오푸른", "1078654321", "031-777-0303"},
    };
    for (const Partner& p : partners) {
        if (!insert(db, QStringLiteral("t_company"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("comp_no"),
                     QStringLiteral("comp_nm"), QStringLiteral("ceo_nm"), QStringLiteral("busi_no"),
                     QStringLiteral("phone_no"), QStringLiteral("reg_date")},
                    {c, QString::fromUtf8(p.no), QString::fromUtf8(p.name),
                     QString::fromUtf8(p.ceo), QString::fromUtf8(p.busiNo),
                     QString::fromUtf8(p.phone), today()},
                    error))
            return false;
    }
    // The demo year is org.accYear, which insertOrganisation set to the current year when it was
    // empty.
    if (!addDemoDocuments(db, c, org.accYear.toInt(), error))
        return false;
    // Nothing of the demo is kept unless this commit succeeds; a refused commit leaves the
    // rollback to the destructor.
    return tx.commit(error);
}

} // namespace Setup
