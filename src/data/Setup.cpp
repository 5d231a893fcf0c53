#include "data/Setup.h"

#include "data/Money.h"

#include "common/CommonUtil.h"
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
        const SqlDialect dialect(db.driverName() == QLatin1String("QSQLITE") ? Backend::SQLite
                                                                             : Backend::None);
        QSqlError error;
        m_open = dialect.beginWrite(db, &error);
        if (!m_open)
            m_error = error.text();
    }
    ~Transaction()
    {
        if (m_open)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun(QString* error) const
    {
        if (!m_open && error)
            *error = QStringLiteral("트랜잭션을 시작하지 못했습니다: ") + m_error;
        return m_open;
    }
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

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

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
    if (mode == OpenMode::ReadOnly && ct.backend() == Backend::SQLite)
        db->setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db->open()) {
        if (error)
            *error = dialect.explain(db->lastError());
        return false;
    }
    return true;
}

bool testConnection(const QString& connectionText, QString* error)
{
    const ConnectionText ct = ConnectionText::parse(connectionText);
    if (ct.backend() == Backend::SQLite && !QFileInfo::exists(ct.sqliteFile())) {
        if (error)
            *error = QStringLiteral("파일이 없습니다: ") + ct.sqliteFile();
        return false;
    }
    const QString name =
        QStringLiteral("nurisem-test-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db;
        if (open(connectionText, name, &db, error, OpenMode::ReadOnly)) {
            QSqlQuery q(db);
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

bool createSqliteDatabase(const QString& file, Organisation* org, QString* error)
{
    if (QFileInfo::exists(file)) {
        if (error)
            *error = QStringLiteral("이미 있는 파일입니다: ") + file;
        return false;
    }
    const QStringList made = missingFolders(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) {
        if (error)
            *error = QStringLiteral("폴더를 만들지 못했습니다: ") + QFileInfo(file).absolutePath();
        for (auto it = made.crbegin(); it != made.crend(); ++it)
            QDir().rmdir(*it);
        return false;
    }
    const QString name =
        QStringLiteral("nurisem-create-") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db;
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

bool nextOrganisationKey(QSqlDatabase& db, QString* key, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select max(gb_comp_no) from t_my_office")) || !q.next()) {
        if (error)
            *error = QStringLiteral("t_my_office: ") + q.lastError().text();
        return false;
    }
    const QString next = IncZeroPad(6, 1, q.value(0).toString());
    if (next.size() > 6) {
        if (error)
            *error = QStringLiteral("더 이상 기관 키를 만들 수 없습니다 (999999까지 사용).");
        return false;
    }
    *key = next;
    return true;
}

namespace {

// The organisation's rows, inside the caller's transaction.
bool insertOrganisation(QSqlDatabase& db, Organisation* org, QString* error)
{
    // Sign-in trims what is typed and takes at most PasswordMaxLength characters, so a
    // password outside that could never be typed there.
    org->adminPw = org->adminPw.trimmed();
    if (org->compNm.trimmed().isEmpty() || org->adminId.trimmed().isEmpty() ||
        org->adminPw.isEmpty()) {
        if (error)
            *error = QStringLiteral("기관명, 관리자 ID와 비밀번호가 필요합니다.");
        return false;
    }
    if (org->adminPw.size() > PasswordMaxLength) {
        if (error)
            *error = QStringLiteral("비밀번호는 %1자까지입니다.").arg(PasswordMaxLength);
        return false;
    }
    if (org->accYear.isEmpty())
        org->accYear = QString::number(QDate::currentDate().year());
    if (org->busiNm.isEmpty())
        org->busiNm = QStringLiteral("일반사업");
    if (org->compNo.isEmpty() && !nextOrganisationKey(db, &org->compNo, error))
        return false;
    return insert(
               db, QStringLiteral("t_my_office"),
               {QStringLiteral("gb_comp_no"), QStringLiteral("comp_nm"), QStringLiteral("acc_year"),
                QStringLiteral("busi_cd"), QStringLiteral("use_yn"), QStringLiteral("reg_date")},
               {org->compNo, org->compNm, org->accYear, org->busiCd, QStringLiteral("Y"), today()},
               error) &&
           insert(
               db, QStringLiteral("t_busi_code"),
               {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"), QStringLiteral("busi_nm"),
                QStringLiteral("sort_no"), QStringLiteral("use_yn"), QStringLiteral("reg_date")},
               {org->compNo, org->busiCd, org->busiNm, 1, QStringLiteral("Y"), today()}, error) &&
           addEmployee(db, org->compNo, QStringLiteral("00001"), org->adminName, org->adminId,
                       org->adminPw, QStringLiteral("10"), org->busiCd, error);
}

} // namespace

bool addOrganisation(QSqlDatabase& db, Organisation* org, QString* error)
{
    const QString givenKey = org->compNo;
    Transaction tx(db);
    if (tx.begun(error) && insertOrganisation(db, org, error) && tx.commit(error))
        return true;
    org->compNo = givenKey; // nothing was stored under the key it proposed
    return false;
}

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

// A year of the demo's business "10" up to today: January's budget documents of the revenue
// items and each month's income and expense resolutions, numbered as the entry screens
// number them (date + running number per date). Every item the demo spends on receives
// income resolutions (its budget in the expenditure statement) before it is spent, and a
// budget line of a revenue item that funds it, settled with what was received so far; a
// few budget lines carry their calculation details.
bool addDemoDocuments(QSqlDatabase& db, const QString& c, int year, QString* error)
{
    const QDate now = QDate::currentDate();
    const int lastMonth = year < now.year() ? 12 : (year == now.year() ? now.month() : 0);
    const QString busi = QStringLiteral("10");
    const QString reg = today();
    // Budget documents and resolutions are numbered apart.
    QHash<QString, int> budgetNumbers, resolutionNumbers;
    auto nextNo = [](QHash<QString, int>& numbers, const QString& date) {
        return date + QString::number(++numbers[date]).rightJustified(4, u'0');
    };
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
            if (r.line >= 0 &&
                (months.isEmpty() || months.split(u',').contains(QString::number(month))) &&
                day(month, r.day) <= now.toString(QStringLiteral("yyyyMMdd")))
                settled[r.line] += r.amount;
        }

    if (lastMonth >= 1) {
        QHash<QString, QString> docOf;
        QHash<QString, int> seqOf;
        for (qsizetype i = 0; i < qsizetype(std::size(budget)); ++i) {
            const BudgetLine& b = budget[i];
            const QString chld = QString::fromUtf8(b.chld);
            if (!docOf.contains(chld)) {
                docOf[chld] = nextNo(budgetNumbers, day(1, 2));
                if (!insert(db, QStringLiteral("t_budg_mst"),
                            {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                             QStringLiteral("chld_cd"), QStringLiteral("acc_no"),
                             QStringLiteral("in_date"), QStringLiteral("emp_no"),
                             QStringLiteral("reg_date")},
                            {c, busi, chld, docOf[chld], day(1, 2), QString(), reg}, error))
                    return false;
            }
            const QString seq = QString::number(++seqOf[chld]).rightJustified(2, u'0');
            if (!insert(db, QStringLiteral("t_budg_dtl"),
                        {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                         QStringLiteral("acc_no"), QStringLiteral("seq_no"),
                         QStringLiteral("summary"), QStringLiteral("pri_mon"),
                         QStringLiteral("in_mon"), QStringLiteral("reg_date")},
                        {c, busi, docOf[chld], seq, QString::fromUtf8(b.summary), b.budget,
                         settled.at(i), reg},
                        error))
                return false;
            int no = 0;
            for (const Calc& k : calcs) {
                if (k.line != i)
                    continue;
                const qint64 amount =
                    Money::product(k.unit, QString::number(k.qty),
                                   Money::largestFor(QStringLiteral("t_budg_calc"),
                                                     QStringLiteral("in_mon")))
                        .value_or(0);
                if (!insert(db, QStringLiteral("t_budg_calc"),
                            {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                             QStringLiteral("acc_no"), QStringLiteral("seq_no"),
                             QStringLiteral("calc_no"), QStringLiteral("calc_text"),
                             QStringLiteral("unit_mon"), QStringLiteral("qty"),
                             QStringLiteral("in_mon"), QStringLiteral("remarks"),
                             QStringLiteral("reg_date")},
                            {c, busi, docOf[chld], seq,
                             QString::number(++no).rightJustified(3, u'0'),
                             QString::fromUtf8(k.text), k.unit, k.qty, amount,
                             QString::fromUtf8(k.remarks), reg},
                            error))
                    return false;
            }
        }
    }

    static const char* const partnerNames[] = {"(주)한빛문구", "나눔식자재마트", "푸른인쇄소"};
    for (int month = 1; month <= lastMonth; ++month) {
        for (const Resolution& r : resolutions) {
            const QString months = QString::fromUtf8(r.months);
            if (!months.isEmpty() && !months.split(u',').contains(QString::number(month)))
                continue;
            const QString date = day(month, r.day);
            if (date > now.toString(QStringLiteral("yyyyMMdd")))
                continue;
            const QString no = nextNo(resolutionNumbers, date);
            const QString clss = QString::fromUtf8(r.clss);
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
    if (!addDemoDocuments(db, c, org.accYear.toInt(), error))
        return false;
    return tx.commit(error);
}

} // namespace Setup
