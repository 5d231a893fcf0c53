/*
 * Fills a database with a generated organisation: one office row, then business, budget-item,
 * account and partner codes, then postings and their detail lines spread across every business and
 * year. BatchInsert collects rows per table and writes them as multi-row inserts with bound
 * values. It flushes every kBatch rows and once more at the end. Random is a seeded xorshift
 * generator that picks items, partners, summaries and amounts, so the same seed and volume give
 * the same data. generateLedgerData wraps everything in one transaction, runs codes first, and
 * rolls back on the first failure, leaving the error text in *error.
 */
#include "LedgerData.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

namespace bench {

namespace {

// Item counts are per business: revenue codes run R001…R008 and expense codes E001…E040. The
// partners, 000001…000300, are shared by the whole organisation.
const int kRevenueItems = 8;
const int kExpenseItems = 40;
const int kPartners = 300;
const int kBatch = 200; // rows per insert statement

// xorshift32: small, fast and the same everywhere.
class Random
{
public:
    // Under xorshift a zero state would stay zero forever, so a zero seed is replaced by 1.
    explicit Random(quint32 seed) : m_state(seed ? seed : 1) {}
    // Three shift-xor steps. Starting from a nonzero state, the state never reaches zero.
    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // The remainder maps the draw to 0…n-1. n must be positive, because zero would divide by zero.
    int below(int n) { return int(next() % quint32(n)); }

private:
    quint32 m_state;
};

// Rows of one table written in multi-row inserts with bound values.
class BatchInsert
{
public:
    // Values are bound by position, so each add must pass one value per column, in `columns`
    // order.
    BatchInsert(QSqlDatabase db, const QString& table, const QStringList& columns)
        : m_db(std::move(db)), m_table(table), m_columns(columns)
    {
    }
    // Returns false only when the flush triggered at kBatch rows fails.
    bool add(const QVariantList& row, QString* error)
    {
        m_values += row;
        if (++m_rows == kBatch)
            return flush(error);
        return true;
    }
    // Builds "insert into T(c1,…) values (…),(…)" with one placeholder group per buffered row; 3
    // columns and 2 rows give "(?,?,?),(?,?,?)". It then binds every buffered value in order and
    // executes. An empty buffer succeeds without touching the database.
    bool flush(QString* error)
    {
        if (m_rows == 0)
            return true;
        const QString one =
            u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
        QString sql = QStringLiteral("insert into ") + m_table + QStringLiteral("(") +
                      m_columns.join(u',') + QStringLiteral(") values ") +
                      QStringList(m_rows, one).join(u',');
        QSqlQuery q(m_db);
        bool ok = q.prepare(sql);
        for (const QVariant& v : std::as_const(m_values))
            q.addBindValue(v);
        ok = ok && q.exec();
        // error may be null here. The message is prefixed with the table name so the failing table
        // can be identified.
        if (!ok && error)
            *error = m_table + QStringLiteral(": ") + q.lastError().text();
        // The buffer is cleared even after a failure, so a failed batch is dropped rather than
        // retried.
        m_values.clear();
        m_rows = 0;
        return ok;
    }

private:
    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    QVariantList m_values;
    int m_rows = 0;
};

// generateLedgerData indexes this table with below(12), so it must keep twelve entries.
const char* const kSummaries[] = {"급여 지급",       "사무용품 구입", "공공요금 납부",
                                  "프로그램 재료비", "차량 유지비",   "후원금 입금",
                                  "보조금 수입",     "회의비",        "교육훈련비",
                                  "여비교통비",      "통신비",        "임차료"};

// 1-based index padded to three digits: revenue 0 gives "R001", expense 39 gives "E040".
QString itemCode(bool revenue, int i)
{
    return revenue ? QStringLiteral("R%1").arg(i + 1, 3, 10, QLatin1Char('0'))
                   : QStringLiteral("E%1").arg(i + 1, 3, 10, QLatin1Char('0'));
}

// Writes the office row, then per business its business row plus one budget code and one account
// code for each revenue and expense item, then the partners. error is written without a null
// check; generateLedgerData always passes a valid pointer.
bool codes(QSqlDatabase db, const LedgerVolume& v, QString* error)
{
    QSqlQuery office(db);
    office.prepare(QStringLiteral("insert into t_my_office(gb_comp_no, comp_nm, acc_year, busi_cd, "
                                  "use_yn) values (?, ?, ?, ?, 'Y')"));
    office.addBindValue(v.org);
    office.addBindValue(QStringLiteral("벤치마크복지관"));
    office.addBindValue(v.lastYear());
    // The office row is tied to the first business and to the last year.
    office.addBindValue(LedgerVolume::business(0));
    if (!office.exec()) {
        *error = office.lastError().text();
        return false;
    }
    BatchInsert busi(db, QStringLiteral("t_busi_code"),
                     {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                      QStringLiteral("busi_nm"), QStringLiteral("sort_no"),
                      QStringLiteral("use_yn")});
    BatchInsert budg(db, QStringLiteral("t_budg_code"),
                     {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                      QStringLiteral("clss_cd"), QStringLiteral("lvl_cd"),
                      QStringLiteral("chld_cd"), QStringLiteral("prts_cd"),
                      QStringLiteral("gov_cd"), QStringLiteral("budg_nm"),
                      QStringLiteral("sort_no"), QStringLiteral("use_yn")});
    BatchInsert acc(db, QStringLiteral("t_acc_code"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                     QStringLiteral("clss_cd"), QStringLiteral("chld_cd"), QStringLiteral("gov_cd"),
                     QStringLiteral("acc_cd"), QStringLiteral("acc_nm"), QStringLiteral("sort_no"),
                     QStringLiteral("use_yn")});
    bool ok = true;
    // Item codes are unique within the organisation: the business is part of them.
    for (int b = 0; b < v.businesses && ok; ++b) {
        const QString bc = LedgerVolume::business(b);
        ok = busi.add({v.org, bc, QStringLiteral("사업 %1").arg(bc), b + 1, QStringLiteral("Y")},
                      error);
        // r = 0 covers the revenue items and r = 1 the expense items.
        for (int r = 0; r < 2; ++r) {
            const bool revenue = r == 0;
            const int n = revenue ? kRevenueItems : kExpenseItems;
            for (int i = 0; i < n && ok; ++i) {
                // The first business keeps bare codes such as "R001". Other businesses prefix
                // their own code, so item codes stay distinct across businesses.
                const QString chld = (b == 0 ? QString() : bc) + itemCode(revenue, i);
                // Revenue items get 100+i and expense items 200+i, always followed by "-01";
                // expense item 3 gives "203-01".
                const QString gov = QStringLiteral("%1-%2")
                                        .arg(revenue ? 100 + i : 200 + i)
                                        .arg(1, 2, 10, QLatin1Char('0'));
                // The && means the account row is added only after its budget row succeeds. "10"
                // marks revenue and "20" expense, and the account code is "A" plus the child code.
                ok = budg.add({v.org, bc, revenue ? QStringLiteral("10") : QStringLiteral("20"),
                               QStringLiteral("4"), chld, QString(), gov,
                               QStringLiteral("목 %1").arg(chld), i + 1, QStringLiteral("Y")},
                              error) &&
                     acc.add({v.org, bc, revenue ? QStringLiteral("10") : QStringLiteral("20"),
                              chld, gov, QStringLiteral("A") + chld,
                              QStringLiteral("계정 %1").arg(chld), 1, QStringLiteral("Y")},
                             error);
            }
        }
    }
    BatchInsert comp(
        db, QStringLiteral("t_company"),
        {QStringLiteral("gb_comp_no"), QStringLiteral("comp_no"), QStringLiteral("comp_nm")});
    // Partner numbers are zero-padded to six digits, the same format the detail rows use for
    // comp_no.
    for (int p = 0; p < kPartners && ok; ++p)
        ok = comp.add({v.org, QStringLiteral("%1").arg(p + 1, 6, 10, QLatin1Char('0')),
                       QStringLiteral("거래처 %1").arg(p + 1)},
                      error);
    // Writes the partial batches that remain; the && chain stops at the first failed flush.
    return ok && busi.flush(error) && budg.flush(error) && acc.flush(error) && comp.flush(error);
}

} // namespace

bool generateLedgerData(QSqlDatabase db, const LedgerVolume& v, QString* error,
                        const std::function<void(int lines)>& progress)
{
    // A null error pointer is redirected to a local string, so every later write through it is
    // valid.
    QString ignored;
    if (!error)
        error = &ignored;
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    bool ok = codes(db, v, error);

    BatchInsert mst(db, QStringLiteral("t_acc_mst"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                     QStringLiteral("clss_cd"), QStringLiteral("acc_no"), QStringLiteral("chld_cd"),
                     QStringLiteral("acc_cd"), QStringLiteral("in_date"),
                     QStringLiteral("emp_no")});
    BatchInsert dtl(db, QStringLiteral("t_acc_dtl"),
                    {QStringLiteral("gb_comp_no"), QStringLiteral("busi_cd"),
                     QStringLiteral("clss_cd"), QStringLiteral("acc_no"), QStringLiteral("seq_no"),
                     QStringLiteral("summary"), QStringLiteral("in_mon"),
                     QStringLiteral("comp_no")});
    Random rnd(v.seed);
    // Each slice is one business-year pair, and years vary fastest. With 3 years, slice 4 is
    // business 1 in firstYear + 1.
    const int slices = v.businesses * v.years;
    int written = 0;
    for (int slice = 0; slice < slices && ok; ++slice) {
        const int b = slice / v.years;
        const int year = v.firstYear + slice % v.years;
        const QString bc = LedgerVolume::business(b);
        const QString prefix = b == 0 ? QString() : bc;
        // Lines are split evenly across slices, and the first remainder slices get one extra: 10
        // lines over 3 slices give 4, 3, 3.
        const int target = v.lines / slices + (slice < v.lines % slices ? 1 : 0);
        const QDate first(year, 1, 1);
        // The count includes both end dates, so it is 365, or 366 in a leap year.
        const int days = first.daysTo(QDate(year, 12, 31)) + 1;
        int lines = 0;
        for (int d = 0; d < days && lines < target && ok; ++d) {
            const QString date = first.addDays(d).toString(QStringLiteral("yyyyMMdd"));
            // Spread the slice's lines evenly over the year.
            const int dayTarget = int(qint64(target) * (d + 1) / days);
            // Postings are numbered from 0001 each day, so accNo (date plus number) does not
            // repeat within a day of the slice.
            int running = 0;
            while (lines < dayTarget && ok) {
                // About one posting in five is revenue.
                const bool revenue = rnd.below(5) == 0;
                // Item 1 and partner 1 are the busiest, as a payroll item would be.
                const int item =
                    rnd.below(4) == 0 ? 0 : rnd.below(revenue ? kRevenueItems : kExpenseItems);
                const QString chld = prefix + itemCode(revenue, item);
                const QString accNo =
                    date + QStringLiteral("%1").arg(++running, 4, 10, QLatin1Char('0'));
                const QString clss = revenue ? QStringLiteral("10") : QStringLiteral("20");
                ok = mst.add({v.org, bc, clss, accNo, chld, QStringLiteral("A") + chld, date,
                              QStringLiteral("bench")},
                             error);
                // Each posting gets 1 to 5 detail lines, capped so that lines never passes
                // dayTarget.
                const int count = qMin(1 + rnd.below(5), dayTarget - lines);
                for (int s = 0; s < count && ok; ++s, ++lines) {
                    // A third of the detail lines go straight to partner 000001.
                    const int partner = rnd.below(3) == 0 ? 0 : rnd.below(kPartners);
                    // Detail numbers run "01", "02", and so on. Amounts are (1…50000) × 100, which
                    // is 100 to 5,000,000 in steps of 100.
                    ok = dtl.add({v.org, bc, clss, accNo,
                                  QStringLiteral("%1").arg(s + 1, 2, 10, QLatin1Char('0')),
                                  QString::fromUtf8(kSummaries[rnd.below(12)]),
                                  qint64(1 + rnd.below(50000)) * 100,
                                  QStringLiteral("%1").arg(partner + 1, 6, 10, QLatin1Char('0'))},
                                 error);
                }
            }
        }
        // progress receives the cumulative line count once per slice, not once per posting.
        written += lines;
        if (progress)
            progress(written);
    }
    // The partial batches must be written before the commit.
    ok = ok && mst.flush(error) && dtl.flush(error);
    if (ok && !db.commit()) {
        *error = db.lastError().text();
        ok = false;
    }
    // Any failure rolls back the whole run, including the codes written by codes().
    if (!ok)
        db.rollback();
    return ok;
}

} // namespace bench
