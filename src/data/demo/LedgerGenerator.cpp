/*
 * Fills an organisation with a generated demo ledger inside one transaction. generationRefusal
 * reports whether the organisation already holds data, and generateLedgerData validates the
 * volume, opens the transaction, runs a Generator, then commits or rolls back. Generator writes in
 * a fixed order: office and businesses, partners, the revenue and expenditure code trees per
 * business, budget versions and documents, then the daily resolutions, whose rows use the codes
 * and partner numbers made earlier. Every generated table goes through a BatchInsert that buffers
 * rows into multi-row inserts, so each buffer must be flushed before the run ends. All random
 * choices come from one xorshift generator seeded from the volume, so the same seed and volume
 * repeat them.
 */
#include "data/demo/LedgerGenerator.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

namespace demo {

namespace {

const int kPartners = 300;
// Each full insert binds kBatch × column count values, e.g. 2400 for the twelve columns of
// t_acc_mst.
const int kBatch = 200; // rows per insert statement

// xorshift32: small, fast and the same on every platform.
class Random
{
public:
    // Xorshift never leaves a zero state, so a zero seed is replaced by 1.
    explicit Random(quint32 seed) : m_state(seed ? seed : 1) {}
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // The result is next() modulo n, in 0..n-1; n must be positive.
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint32 m_state;
};

// Rows of one table written in multi-row inserts with bound values.
class BatchInsert
{
public:
    BatchInsert(QSqlDatabase db, const QString& table, const QStringList& columns)
        : m_db(std::move(db)), m_table(table), m_columns(columns)
    {
    }
    // Rows go into one flat value list in column order; the kBatch-th row triggers a flush, so no
    // full batch remains buffered after add returns.
    bool add(const QVariantList& row, QString* error)
    {
        m_values += row;
        if (++m_rows == kBatch)
            return flush(error);
        return true;
    }
    bool flush(QString* error)
    {
        // An empty buffer succeeds without a statement; a full batch reuses the prepared
        // statement, and a smaller remainder gets a one-off statement sized to exactly m_rows
        // rows.
        if (m_rows == 0)
            return true;
        QSqlQuery partial(m_db);
        QSqlQuery& q = m_rows == kBatch ? full() : partial;
        if (m_rows != kBatch)
            q.prepare(text(m_rows));
        for (const QVariant& v : std::as_const(m_values))
            q.addBindValue(v);
        const bool ok = q.exec();
        if (!ok && error)
            *error = m_table + QStringLiteral(": ") + q.lastError().text();
        // The buffer is cleared even when exec fails, and the caller stops on the returned false.
        m_values.clear();
        m_rows = 0;
        return ok;
    }

private:
    QString text(int rows) const
    {
        // For columns a,b and rows 2 the text is "insert into t(a,b) values (?,?),(?,?)".
        const QString one =
            u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
        return QStringLiteral("insert into ") + m_table + QStringLiteral("(") +
               m_columns.join(u',') + QStringLiteral(") values ") +
               QStringList(rows, one).join(u',');
    }
    // The full batch is prepared once and reused: most of the time goes there.
    QSqlQuery& full()
    {
        // Prepared on the first full batch, so a table with fewer than kBatch rows never prepares
        // it.
        if (!m_fullPrepared) {
            m_full = QSqlQuery(m_db);
            m_full.prepare(text(kBatch));
            m_fullPrepared = true;
        }
        return m_full;
    }

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QVariantList m_values;
    int m_rows = 0;
    QSqlQuery m_full;
    bool m_fullPrepared = false;
};

QStringList columns(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QString::fromLatin1(n);
    return out;
}

// The budget trees, the same in every business: 관 → 항 → 목.
struct Tree
{
    const char* clss;
    char letter;
    // hang holds one list per 관 and mok one list per 항, flattened in 관 order; item numbers run
    // through mok in that same order across the whole tree.
    QList<const char*> gwan;
    QList<QList<const char*>> hang; // per 관
    QList<QList<const char*>> mok;  // per 항, in 관 order
};

const Tree& revenueTree()
{
    static const Tree t{"10",
                        'R',
                        {"보조금수입", "후원금수입"},
                        {{"국고보조금", "지방보조금"}, {"지정후원금", "비지정후원금"}},
                        {{"경상보조금", "사업보조금"},
                         {"시도보조금", "시군구보조금"},
                         {"결연후원금", "물품후원금"},
                         {"일반후원금", "정기후원금"}}};
    return t;
}

const Tree& expenditureTree()
{
    static const Tree t{"20",
                        'E',
                        {"사무비", "재산조성비", "사업비", "잡지출"},
                        {{"인건비", "업무추진비"},
                         {"시설비", "자산취득비"},
                         {"운영비", "프로그램비"},
                         {"예비비", "기타지출"}},
                        {{"급여", "제수당", "일용잡급", "퇴직적립금", "사회보험부담금"},
                         {"기관운영비", "직책보조비", "회의비", "후생경비", "교육훈련비"},
                         {"시설비", "시설장비유지비", "건축비", "보수비", "설계비"},
                         {"비품구입비", "차량구입비", "전산장비구입비", "도서구입비", "기계구입비"},
                         {"여비", "수용비", "공공요금", "연료비", "차량비"},
                         {"프로그램재료비", "행사비", "교재비", "강사비", "홍보비"},
                         {"예비비", "반환금", "과년도지출", "잡손실", "기타지출"},
                         {"법인전출금", "차입금상환", "이자지급", "부채상환", "잡비"}}};
    return t;
}

int itemCount(const Tree& t)
{
    // The revenue tree has 8 items and the expenditure tree 40.
    int n = 0;
    for (const auto& m : t.mok)
        n += int(m.size());
    return n;
}

QString itemCode(const Tree& t, int i)
{
    // Zero-based index to letter plus three digits: expenditure index 0 gives "E001", 39 gives
    // "E040".
    return QLatin1Char(t.letter) + QStringLiteral("%1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

QString two(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QString partnerName(int p)
{
    static const char* const first[] = {"(주)한빛", "나눔", "푸른",   "새솔", "다온",
                                        "미래",     "행복", "온누리", "하나", "우리"};
    static const char* const second[] = {"상사", "마트", "인쇄소", "문구",   "식자재",
                                         "전자", "건설", "여행사", "주유소", "약국"};
    // The first word cycles with p % 10 and the second with (p / 10) % 10, so the 100 base names
    // repeat every 100; p from 100 to 199 adds the suffix 2, from 200 to 299 the suffix 3, making
    // all 300 names distinct.
    QString name = QString::fromUtf8(first[p % 10]) + QString::fromUtf8(second[(p / 10) % 10]);
    if (p >= 100)
        name += QStringLiteral(" %1호점").arg(p / 100 + 1);
    return name;
}

// Summaries that fit their class: an income line never reads "사무용품 구입".
const char* const kExpenseSummaries[] = {"급여 지급",     "사무용품 구입", "공공요금 납부",
                                         "프로그램 재료비", "차량 유지비", "회의비",
                                         "교육훈련비",    "여비교통비",    "통신비",
                                         "임차료"};
const char* const kIncomeSummaries[] = {"후원금 입금", "보조금 입금", "이용료 수입",
                                        "법인전입금 입금", "지정후원금 입금", "이자 수입"};

class Generator
{
public:
    // One BatchInsert per generated table; each column list fixes the positional order of the row
    // lists added below, and `error` is never null here because generateLedgerData substitutes
    // one.
    Generator(QSqlDatabase db, const LedgerVolume& v, QString* error)
        : m_db(db), m_v(v), m_error(error), m_rnd(v.seed),
          m_budg(db, QStringLiteral("t_budg_code"),
                 columns({"gb_comp_no", "busi_cd", "clss_cd", "lvl_cd", "chld_cd", "prts_cd",
                          "gov_cd", "budg_nm", "sort_no", "use_yn", "reg_date"})),
          m_acc(db, QStringLiteral("t_acc_code"),
                columns({"gb_comp_no", "busi_cd", "clss_cd", "chld_cd", "gov_cd", "acc_cd",
                         "acc_nm", "sort_no", "use_yn", "reg_date"})),
          m_budgMst(db, QStringLiteral("t_budg_mst"),
                    columns({"gb_comp_no", "busi_cd", "chld_cd", "acc_no", "in_date", "emp_no",
                             "reg_date", "ver_no"})),
          m_ver(db, QStringLiteral("t_budg_ver"),
                columns({"gb_comp_no", "busi_cd", "budg_year", "ver_no", "ver_nm", "open_date",
                         "decide_date", "state_cd"})),
          m_budgDtl(db, QStringLiteral("t_budg_dtl"),
                    columns({"gb_comp_no", "busi_cd", "acc_no", "seq_no", "summary", "pri_mon",
                             "in_mon", "reg_date"})),
          m_mst(db, QStringLiteral("t_acc_mst"),
                columns({"gb_comp_no", "busi_cd", "clss_cd", "acc_no", "chld_cd", "acc_cd",
                         "in_date", "appr_date", "cash_date", "emp_no", "prn_yn", "reg_date"})),
          m_dtl(db, QStringLiteral("t_acc_dtl"),
                columns({"gb_comp_no", "busi_cd", "clss_cd", "acc_no", "seq_no", "summary",
                         "in_mon", "comp_no", "comp_nm", "reg_date"}))
    {
    }

    bool run(const std::function<void(int)>& progress)
    {
        // Every step stops the run on its first failure; the code tables are flushed before
        // budgets because budgets flushes only its own buffers, and the last two flushes write the
        // remaining resolutions.
        if (!organisation() || !partners())
            return false;
        for (int b = 0; b < m_v.businesses; ++b)
            if (!tree(b, revenueTree()) || !tree(b, expenditureTree()))
                return false;
        if (!m_budg.flush(m_error) || !m_acc.flush(m_error))
            return false;
        if (!budgets())
            return false;
        return resolutions(progress) && m_mst.flush(m_error) && m_dtl.flush(m_error);
    }

private:
    // Business 0's codes carry no prefix ("E001"); every other business prefixes its business code
    // so item codes stay distinct within the organisation.
    static QString prefix(int b) { return b == 0 ? QString() : LedgerVolume::business(b); }
    QString regDate(int year) const { return QStringLiteral("%1-01-02").arg(year); }

    bool exec(const QString& sql, const QVariantList& binds)
    {
        QSqlQuery q(m_db);
        q.prepare(sql);
        for (const QVariant& v : binds)
            q.addBindValue(v);
        if (q.exec())
            return true;
        *m_error = q.lastError().text();
        return false;
    }

    bool organisation()
    {
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("select count(*) from t_my_office where gb_comp_no = ?"));
        q.addBindValue(m_v.org);
        if (!q.exec() || !q.next()) {
            *m_error = q.lastError().text();
            return false;
        }
        // The office row is inserted only when none exists, and businesses already present are
        // skipped, so a partly set-up organisation is completed without duplicates.
        if (q.value(0).toInt() == 0 &&
            !exec(QStringLiteral("insert into t_my_office(gb_comp_no, comp_nm, acc_year, busi_cd, "
                                 "use_yn) values (?, ?, ?, ?, 'Y')"),
                  {m_v.org, m_v.orgName, m_v.lastYear(), LedgerVolume::business(0)}))
            return false;
        QSet<QString> have;
        q.prepare(QStringLiteral("select busi_cd from t_busi_code where gb_comp_no = ?"));
        q.addBindValue(m_v.org);
        if (!q.exec()) {
            *m_error = q.lastError().text();
            return false;
        }
        while (q.next())
            have.insert(q.value(0).toString());
        static const char* const names[] = {"복지관운영", "재가복지사업", "지역사회사업",
                                            "아동청소년사업", "노인복지사업"};
        for (int b = 0; b < m_v.businesses; ++b) {
            const QString bc = LedgerVolume::business(b);
            if (have.contains(bc))
                continue;
            // The first five businesses get fixed names; later ones get a generic name built from
            // their code.
            const QString name =
                b < 5 ? QString::fromUtf8(names[b]) : QStringLiteral("사업 %1").arg(bc);
            if (!exec(QStringLiteral("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, "
                                     "sort_no, use_yn, reg_date) values (?, ?, ?, ?, 'Y', ?)"),
                      {m_v.org, bc, name, b + 1, regDate(m_v.firstYear)}))
                return false;
        }
        return true;
    }

    // Partner numbers are unique across organisations: ours follow the greatest in use.
    bool firstPartner()
    {
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("select comp_no from t_company"))) {
            *m_error = q.lastError().text();
            return false;
        }
        int greatest = 0;
        while (q.next()) {
            bool digits = false;
            // Partner numbers that are not all digits are ignored when finding the greatest.
            const int n = q.value(0).toString().toInt(&digits);
            if (digits)
                greatest = qMax(greatest, n);
        }
        // Numbers have six digits, so a greatest of 999800 plus 300 partners is refused.
        if (greatest + kPartners > 999999) {
            *m_error = QStringLiteral("거래처 번호가 모자랍니다.");
            return false;
        }
        m_firstPartner = greatest + 1;
        return true;
    }
    QString partnerNo(int p) const
    {
        // With m_firstPartner 1501, partner 0 gets "001501".
        return QStringLiteral("%1").arg(m_firstPartner + p, 6, 10, QLatin1Char('0'));
    }

    bool partners()
    {
        if (!firstPartner())
            return false;
        BatchInsert comp(m_db, QStringLiteral("t_company"),
                         columns({"gb_comp_no", "comp_no", "comp_nm"}));
        for (int p = 0; p < kPartners; ++p)
            if (!comp.add({m_v.org, partnerNo(p), partnerName(p)}, m_error))
                return false;
        return comp.flush(m_error);
    }

    // Item codes are unique within the organisation: the business is part of them.
    bool tree(int b, const Tree& t)
    {
        const QString bc = LedgerVolume::business(b);
        const QString pre = prefix(b);
        const QString clss = QString::fromLatin1(t.clss);
        const QString reg = regDate(m_v.firstYear);
        const QString letter(QLatin1Char(t.letter));
        int item = 0;
        int hangIndex = 0;
        for (int g = 0; g < t.gwan.size(); ++g) {
            // Codes for g 2 and h 1 read "EK3" and "EH32"; gov codes grow by level: 관 "03", 항
            // "032", 목 "03201"; each level's parent is the level above, and 관's parent is "00000".
            const QString gwanCd = pre + letter + QStringLiteral("K%1").arg(g + 1);
            const QString gwanGov = two(g + 1);
            if (!m_budg.add({m_v.org, bc, clss, QStringLiteral("2"), gwanCd,
                             QStringLiteral("00000"), gwanGov, QString::fromUtf8(t.gwan[g]), g + 1,
                             QStringLiteral("Y"), reg},
                            m_error))
                return false;
            // hangIndex keeps counting across 관, so it indexes the flattened mok lists; each 목
            // also becomes an account coded "A" plus its item code.
            for (int h = 0; h < t.hang[g].size(); ++h, ++hangIndex) {
                const QString hangCd = pre + letter + QStringLiteral("H%1%2").arg(g + 1).arg(h + 1);
                const QString hangGov = gwanGov + QString::number(h + 1);
                if (!m_budg.add({m_v.org, bc, clss, QStringLiteral("3"), hangCd, gwanCd, hangGov,
                                 QString::fromUtf8(t.hang[g][h]), h + 1, QStringLiteral("Y"), reg},
                                m_error))
                    return false;
                const auto& moks = t.mok[hangIndex];
                for (int m = 0; m < moks.size(); ++m, ++item) {
                    const QString chld = pre + itemCode(t, item);
                    const QString gov = hangGov + two(m + 1);
                    const QString name = QString::fromUtf8(moks[m]);
                    if (!m_budg.add({m_v.org, bc, clss, QStringLiteral("4"), chld, hangCd, gov,
                                     name, m + 1, QStringLiteral("Y"), reg},
                                    m_error) ||
                        !m_acc.add({m_v.org, bc, clss, chld, gov, QStringLiteral("A") + chld, name,
                                    1, QStringLiteral("Y"), reg},
                                   m_error))
                        return false;
                }
            }
        }
        return true;
    }

    // A year's budget as a centre adopts it: a 본예산 (decided the December before) with one
    // document per revenue item and per expenditure item, dated 2 January, and a 1차 추경
    // (decided in June) that raises two items and lowers one. The amounts are of the order
    // the year's resolutions reach, so that execution and remainders read like a centre's.
    bool budgets()
    {
        const Tree& revenue = revenueTree();
        const Tree& expenditure = expenditureTree();
        const int revenueItems = itemCount(revenue);
        const int expenseItems = itemCount(expenditure);
        const int slices = m_v.businesses * m_v.years;
        for (int b = 0; b < m_v.businesses; ++b) {
            const QString bc = LedgerVolume::business(b);
            for (int y = 0; y < m_v.years; ++y) {
                const int year = m_v.firstYear + y;
                const int slice = b * m_v.years + y;
                // Lines are spread over businesses × years, the first lines % slices slices taking
                // one more: 1000 lines over 3 slices give 334, 333, 333.
                const qint64 lines = m_v.lines / slices + (slice < m_v.lines % slices ? 1 : 0);
                // As resolutions() draws them: a fifth income of 400 × (1..50000) won, the
                // rest expense of 100 × (1..50000) won; item 1 takes a quarter of the lines.
                const qint64 income = lines / 5 * 400 * 25000;
                // For 10000 lines both come to 2×10^10 won: 2000 × 400 × 25000 and 8000 × 100 ×
                // 25000.
                const qint64 expense = lines * 4 / 5 * 100 * 25000;
                const auto share = [&](int item) {
                    // Item 0 gets a quarter plus its even share of the rest; the 40 parts sum to
                    // 0.25 + 40 × 0.75/40 = 1.
                    const double part = (item == 0 ? 0.25 : 0.0) + 0.75 / expenseItems;
                    return qint64(double(expense) * part);
                };
                if (!addVersions(bc, year))
                    return false;
                // Not "%10102": arg() would read "%10" as its placeholder.
                const QString date = QString::number(year) + QStringLiteral("0102");
                // Documents are numbered 1..48 per business and year, revenue first; the three
                // revision documents reuse 1..3 under the June date, which keeps their numbers
                // apart.
                int no = 0;
                for (int i = 0; i < revenueItems; ++i)
                    if (!budgetDocument(bc, year, date, ++no, prefix(b) + itemCode(revenue, i),
                                        income / revenueItems, 0))
                        return false;
                for (int i = 0; i < expenseItems; ++i)
                    if (!budgetDocument(bc, year, date, ++no, prefix(b) + itemCode(expenditure, i),
                                        share(i), 0))
                        return false;
                // 1차 추경: +5% on two items, −5% on one.
                const QString june = QString::number(year) + QStringLiteral("0610");
                const int a = m_rnd.below(expenseItems), c = m_rnd.below(revenueItems);
                // a + 1 + below(39), taken mod 40, covers every item except a, so the lowered item
                // always differs from the raised one.
                const int d = (a + 1 + m_rnd.below(expenseItems - 1)) % expenseItems;
                if (!budgetDocument(bc, year, june, 1, prefix(b) + itemCode(revenue, c),
                                    income / revenueItems / 20, 1) ||
                    !budgetDocument(bc, year, june, 2, prefix(b) + itemCode(expenditure, a),
                                    share(a) / 20, 1) ||
                    !budgetDocument(bc, year, june, 3, prefix(b) + itemCode(expenditure, d),
                                    -share(d) / 20, 1))
                    return false;
            }
        }
        // The version rows are flushed last, after the documents that name them.
        return m_budgMst.flush(m_error) && m_budgDtl.flush(m_error) && m_ver.flush(m_error);
    }

    bool addVersions(const QString& bc, int year)
    {
        const QString y = QString::number(year), before = QString::number(year - 1);
        // Version 0 opens on 1 December and is decided on 20 December of the year before; version
        // 1 opens on 1 June and is decided on 25 June; both are written with state "C".
        return m_ver.add({m_v.org, bc, y, 0, QStringLiteral("본예산"), before + QStringLiteral("1201"),
                          before + QStringLiteral("1220"), QStringLiteral("C")},
                         m_error) &&
               m_ver.add({m_v.org, bc, y, 1, QStringLiteral("1차 추경"), y + QStringLiteral("0601"),
                          y + QStringLiteral("0625"), QStringLiteral("C")},
                         m_error);
    }

    // A document of one item: `amount` split over one to three lines (in a 추경, one line of
    // the change); the settled amount within ±10% of a 본예산 line.
    bool budgetDocument(const QString& bc, int year, const QString& date, int number,
                        const QString& chld, qint64 amount, int version)
    {
        // Document number is date plus four digits, e.g. "202401020007".
        const QString accNo = date + QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
        if (!m_budgMst.add({m_v.org, bc, chld, accNo, date, QStringLiteral("gen"), regDate(year),
                            version},
                           m_error))
            return false;
        const int lines = version == 0 ? 1 + m_rnd.below(3) : 1;
        qint64 left = amount;
        for (int s = 0; s < lines; ++s) {
            // Whole thousands of won, the last line taking what is left.
            const qint64 budget = s + 1 == lines ? left : amount / lines / 1000 * 1000;
            left -= budget;
            // The settled figure is budget/100 × (90..110): 333,000 at 97 gives 323,010; revision
            // lines settle nothing.
            const qint64 settled = version == 0 ? budget / 100 * (90 + m_rnd.below(21)) : 0;
            const QString summary = version == 0 ? QStringLiteral("%1년 예산 %2").arg(year).arg(s + 1)
                                                 : QStringLiteral("%1년 1차 추경").arg(year);
            if (!m_budgDtl.add({m_v.org, bc, accNo, two(s + 1), summary, budget, settled,
                                regDate(year)},
                               m_error))
                return false;
        }
        return true;
    }

    bool resolutions(const std::function<void(int)>& progress)
    {
        // Both income and expense resolutions name expenditure item codes; clss alone tells them
        // apart.
        const int expenseItems = itemCount(expenditureTree());
        const int slices = m_v.businesses * m_v.years;
        int written = 0;
        for (int slice = 0; slice < slices; ++slice) {
            const int b = slice / m_v.years;
            const int year = m_v.firstYear + slice % m_v.years;
            const QString bc = LedgerVolume::business(b);
            const QString pre = prefix(b);
            // Same split as in budgets(), so each slice's budget estimate matches its resolutions.
            const int target = m_v.lines / slices + (slice < m_v.lines % slices ? 1 : 0);
            const QDate first(year, 1, 1);
            // QDate counts leap years, giving 366 days for 2024.
            const int days = int(first.daysTo(QDate(year, 12, 31))) + 1;
            int lines = 0;
            for (int d = 0; d < days && lines < target; ++d) {
                const QString date = first.addDays(d).toString(QStringLiteral("yyyyMMdd"));
                const QString reg = first.addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
                // Spread the slice's lines evenly over the year.
                const int dayTarget = int(qint64(target) * (d + 1) / days);
                // Resolution numbers restart each day, keeping accNo distinct within a date.
                int running = 0;
                while (lines < dayTarget) {
                    // Income resolutions are booked against the expenditure item they fund.
                    const bool income = m_rnd.below(5) == 0;
                    // Item 1 and partner 1 are the busiest, as payroll would be.
                    const int item = m_rnd.below(4) == 0 ? 0 : m_rnd.below(expenseItems);
                    const QString chld = pre + itemCode(expenditureTree(), item);
                    const QString accNo =
                        date + QStringLiteral("%1").arg(++running, 4, 10, QLatin1Char('0'));
                    const QString clss = income ? QStringLiteral("10") : QStringLiteral("20");
                    if (!m_mst.add({m_v.org, bc, clss, accNo, chld,
                                    income ? chld : QStringLiteral("A") + chld, date, date, date,
                                    QStringLiteral("gen"), QStringLiteral("P"), reg},
                                   m_error))
                        return false;
                    // Each resolution gets one to five lines but never passes the day's target, so
                    // lines land exactly on it.
                    const int count = qMin(1 + m_rnd.below(5), dayTarget - lines);
                    for (int s = 0; s < count; ++s, ++lines) {
                        // Partner 0 gets a third of the draws plus its even share of the rest.
                        const int partner = m_rnd.below(3) == 0 ? 0 : m_rnd.below(kPartners);
                        const bool named = !income;
                        if (!m_dtl.add({m_v.org, bc, clss, accNo, two(s + 1),
                                        QString::fromUtf8(
                                            income ? kIncomeSummaries[m_rnd.below(6)]
                                                   : kExpenseSummaries[m_rnd.below(10)]),
                                        // A fifth of the lines are income: four times the
                                        // size, so that a year's income and expense are of
                                        // the same order, as a centre's books are.
                                        qint64(1 + m_rnd.below(50000)) * (income ? 400 : 100),
                                        named ? partnerNo(partner) : QString(),
                                        named ? partnerName(partner) : QString(), reg},
                                       m_error))
                            return false;
                    }
                }
            }
            // Progress reports the running total after each whole slice, not per day.
            written += lines;
            if (progress)
                progress(written);
        }
        return true;
    }

    QSqlDatabase m_db;
    const LedgerVolume& m_v;
    QString* m_error;
    Random m_rnd;
    int m_firstPartner = 1;
    BatchInsert m_budg, m_acc, m_budgMst, m_ver, m_budgDtl, m_mst, m_dtl;
};

} // namespace

QString generationRefusal(QSqlDatabase db, const QString& org)
{
    // Table names come from this fixed list; the first one holding rows for the organisation names
    // the refusal, and an empty result means generation may proceed.
    for (const char* table : {"t_budg_code", "t_budg_mst", "t_acc_mst", "t_company"}) {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("select count(*) from %1 where gb_comp_no = ?")
                      .arg(QString::fromLatin1(table)));
        q.addBindValue(org);
        if (!q.exec() || !q.next())
            return q.lastError().text();
        if (q.value(0).toLongLong() > 0)
            return QStringLiteral("기관 %1에 이미 자료가 있습니다 (%2).")
                .arg(org, QString::fromLatin1(table));
    }
    return QString();
}

bool generateLedgerData(QSqlDatabase db, const LedgerVolume& v, QString* error,
                        const std::function<void(int lines)>& progress)
{
    QString ignored;
    // A local string stands in for a null error, so the Generator may always write its message.
    if (!error)
        error = &ignored;
    // Zero lines are accepted: codes and budgets are written with zero amounts, and no resolutions
    // are written.
    if (v.businesses < 1 || v.years < 1 || v.lines < 0) {
        *error = QStringLiteral("사업 수와 연수는 1 이상, 줄 수는 0 이상이어야 합니다.");
        return false;
    }
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    bool ok = false;
    {
        Generator g(db, v, error);
        ok = g.run(progress);
    }
    if (ok && !db.commit()) {
        *error = db.lastError().text();
        ok = false;
    }
    // Any failure, including a failed commit, rolls back everything, leaving the organisation as
    // it was.
    if (!ok)
        db.rollback();
    return ok;
}

} // namespace demo
