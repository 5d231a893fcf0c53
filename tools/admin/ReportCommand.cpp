/*
 * Writes one of the reports listed in kinds() to an .xlsx, .csv or .pdf file chosen by the --out
 * suffix. AdminCommands::report checks every option first, then opens the database read-only,
 * confirms that the organisation, business and key exist, and builds a Plan of statement, columns,
 * title, subtitle and charts for the report. Rows pass from a FieldRows source through ReportRows,
 * which sums the trailer totals while the writer pulls the rows. The trailer is therefore built
 * only after the last row is read. Xlsx and csv are written through WriteFileWhole; the PDF reads
 * its rows from a scrollable query that it can count and revisit.
 */
#include "ReportCommand.h"
#include "AdminCommands.h"

#include "common/CsvText.h"
#include "common/WholeFile.h"
#include "data/ConnectionText.h"
#include "data/FieldRows.h"
#include "data/LoginContext.h"
#include "data/LoginScope.h"
#include "data/Money.h"
#include "data/Schema.h"
#include "data/TFDM.h"
#include "entry/sql/BudgetSql.h"
#include "entry/sql/ListColumns.h"
#include "entry/sql/ResolutionSql.h"
#include "export/GridCsv.h"
#include "export/GridWorkbook.h"
#include "ledgers/sql/LedgerColumns.h"
#include "ledgers/sql/LedgerSql.h"
#include "statements/ExecutionChartData.h"
#if NURISEM_ADMIN_PDF
#include "report/GridReport.h"
#include "report/ReportPainter.h"
#include "statements/ExecutionChart.h"

#include <QGuiApplication>
#include <QImage>
#endif
#include "statements/sql/ExecutionSql.h"
#include "statements/sql/StatementColumns.h"
#include "statements/sql/StatementSql.h"
#include "statements/sql/TransferListSql.h"
#include "statements/sql/VersionReportSql.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include <charconv>
#include <cmath>
#include <cstring>

namespace ReportCommand {

namespace {

// Decides which period options a report accepts.
enum class Period
{
    Range, // --from/--to, or a whole --year
    Year   // --year only
};

// keyed reports require --key; all others reject it. The order of the list sets the order of the
// names and of the usage text.
struct Kind
{
    const char* name;
    const char* caption;
    Period period;
    bool keyed;
};

const QList<Kind>& kinds()
{
    static const QList<Kind> k{
        {"budget-list", "예산액 목록", Period::Range, false},
        {"income-list", "수입결의서 목록", Period::Range, false},
        {"expense-list", "지출결의서 목록", Period::Range, false},
        {"cash-book", "현금출납부", Period::Range, false},
        {"account-ledger", "계정별 원장 (--key 목 코드)", Period::Range, true},
        {"partner-ledger", "거래처 원장 (--key 거래처 코드)", Period::Range, true},
        {"general-ledger", "총계정 원장", Period::Range, false},
        {"revenue", "세입예산서 (--year)", Period::Year, false},
        {"expenditure", "세출예산서 (--year)", Period::Year, false},
        {"settlement", "결산서(총괄표) (--year)", Period::Year, false},
        {"budget-version", "추경예산서, 0은 본예산서 (--year, --version)", Period::Year, false},
        {"transfers", "과목 전용조서 (--year)", Period::Year, false},
        {"execution", "예산 대비 집행 현황 (--year, --month)", Period::Year, false},
    };
    return k;
}

// A linear search by name; returns null for an unknown report.
const Kind* kindOf(const QString& name)
{
    for (const Kind& k : kinds())
        if (name == QLatin1String(k.name))
            return &k;
    return nullptr;
}

QDate parseDate(const QString& text)
{
    // The format is strict: a month or day without its leading zero gives an invalid date, which
    // the caller reports as bad usage.
    return QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
}

QString key8(const QDate& d)
{
    // The eight-digit form that the SQL builders take as period bounds.
    return d.toString(QStringLiteral("yyyyMMdd"));
}

QString text10(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// A report's rows read once, forward: the file is written as the statement hands them
// over. The ledgers' [합계] (income less expense of the line rows, as their screens add it
// up) is summed on the way, from the same cells the file gets.
class ReportRows : public GridRows
{
public:
    // Chooses what add() accumulates for each row that is read.
    enum Total
    {
        NoTotal,
        EveryRow,
        LineRows, // the general ledger: its 소계 and 합계 rows are not added again
        CashBook, // income and expense of the lines apart from the carried-forward row
        ListRows  // the lists: their lines counted and their in_mon added up
    };
    // Looks up the money fields and the field that tells row kinds apart: acc_name for the cash
    // book and ord_no otherwise. A field that is missing stays -1, so it reads as 0 money or as a
    // non-match.
    ReportRows(FieldRows& source, const GridColumns& columns, Total total)
        : m_source(source), m_totalled(total)
    {
        source.setColumns(columns);
        m_in = source.fieldIndex(QStringLiteral("in_mon"));
        m_out = source.fieldIndex(QStringLiteral("out_mon"));
        m_kind = source.fieldIndex(total == CashBook ? QStringLiteral("acc_name")
                                                     : QStringLiteral("ord_no"));
    }
    // -1 because the rows are read forward once and their number is unknown beforehand.
    int count() override { return -1; }
    bool seek(int row) override
    {
        // A row is added only when it differs from the last one reached, so reading the same row
        // again does not count it twice. Example: seek(0), seek(0), seek(1) adds rows 0 and 1 once
        // each; a failed seek adds nothing and leaves m_at as it was.
        const bool next = row != m_at;
        if (!m_source.seek(row))
            return false;
        m_at = row;
        if (next && m_totalled != NoTotal)
            add();
        return true;
    }
    QVariant value(int column) const override { return m_source.value(column); }
    GridCell cell(int column) const override { return m_source.cell(column); }
    QString readError() const override { return m_source.readError(); }

    // Adds the source's current row.
    void add()
    {
        // In the general ledger only line rows count; its subtotal and total rows would otherwise
        // be added again.
        if (m_totalled == LineRows && !fieldIs(m_kind, LedgerSql::kLineRow))
            return;
        // Lists count every row and add up only in_mon.
        if (m_totalled == ListRows) {
            ++m_lines;
            m_total += money(m_in);
            return;
        }
        const qint64 in = money(m_in);
        const qint64 out = money(m_out);
        // The carried-forward row is the only one named 이월 (lines are 수입 or 지출).
        if (m_totalled == CashBook && m_kind >= 0 && fieldIs(m_kind, "이월")) {
            m_carryIn += in;
            m_carryOut += out;
            return;
        }
        // Example: in 1000 and out 300 add 700 to the total, 1000 to income and 300 to expense.
        m_total += in - out;
        m_income += in;
        m_expense += out;
    }
    qint64 total() const { return m_total; }
    qint64 lines() const { return m_lines; }
    qint64 income() const { return m_income; }
    qint64 expense() const { return m_expense; }
    qint64 carriedIncome() const { return m_carryIn; }
    qint64 carriedExpense() const { return m_carryOut; }

private:
    // An amount as Money::fromValue reads the field's value.
    qint64 money(int field) const
    {
        // A missing field is 0. Integer and null cells, and text that PlainInteger reads, are
        // handled directly from the cell; anything else goes through Money::fromValue on the
        // field's QVariant.
        if (field < 0)
            return 0;
        const GridCell c = m_source.fieldCell(field);
        qint64 v = 0;
        if (c.kind == GridCell::Integer)
            return c.integer;
        if (c.kind == GridCell::Null)
            return 0;
        if (c.kind == GridCell::Text && PlainInteger(c.text, c.size, &v))
            return v;
        return Money::fromValue(m_source.fieldValue(field));
    }
    // Whether the field's text is exactly `utf8` (false for a missing field).
    bool fieldIs(int field, const char* utf8) const
    {
        if (field < 0)
            return false;
        const GridCell c = m_source.fieldCell(field);
        // Text cells are compared as raw UTF-8 bytes, with their lengths first, so no QString is
        // built; other cell kinds are compared through the value's string.
        if (c.kind == GridCell::Text)
            return c.size == qsizetype(qstrlen(utf8)) && std::memcmp(c.text, utf8, c.size) == 0;
        return m_source.fieldValue(field).toString() == QString::fromUtf8(utf8);
    }

    FieldRows& m_source;
    Total m_totalled;
    // Starts at -1 so that the first seek(0) counts as a new row.
    int m_at = -1;
    int m_in = -1, m_out = -1, m_kind = -1;
    qint64 m_total = 0, m_income = 0, m_expense = 0, m_carryIn = 0, m_carryOut = 0;
    qint64 m_lines = 0;
};

} // namespace

QStringList reportNames()
{
    QStringList names;
    for (const Kind& k : kinds())
        names << QString::fromLatin1(k.name);
    return names;
}

Format formatOf(const QString& path)
{
    // The suffix is compared case-insensitively: "R.XLSX" is Xlsx, and a path without a suffix is
    // None.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xlsx"))
        return Format::Xlsx;
    if (suffix == QLatin1String("csv"))
        return Format::Csv;
    if (suffix == QLatin1String("pdf"))
        return Format::Pdf;
    return Format::None;
}

} // namespace ReportCommand

using namespace ReportCommand;

QString AdminCommands::reportUsage()
{
    QString text;
    for (const Kind& k : kinds())
        text += QStringLiteral("      %1  %2\n")
                    .arg(QString::fromLatin1(k.name), -16)
                    .arg(QString::fromUtf8(k.caption));
    return text;
}

int AdminCommands::report(const QString& connection, const ReportOptions& o)
{
    // ---- arguments first: nothing is opened for a command line that cannot run
    const Kind* kind = kindOf(o.report);
    if (!kind)
        return badUsage(QStringLiteral("report: 알 수 없는 보고서입니다: ") + o.report +
                        QStringLiteral(" (") + reportNames().join(QStringLiteral(", ")) +
                        QStringLiteral(")"));
    // --org, --busi and --out are required, and are checked in that order.
    for (const auto& [value, option] :
         {std::pair{o.org, "org"}, std::pair{o.busi, "busi"}, std::pair{o.out, "out"}})
        if (value.isEmpty())
            return badUsage(QStringLiteral("report: --") + QString::fromLatin1(option) +
                            QStringLiteral(" 옵션이 필요합니다."));
    const Format format = formatOf(o.out);
    if (format == Format::None)
        return badUsage(QStringLiteral("report: 파일 확장자는 .xlsx, .csv, .pdf 중 하나입니다: ") +
                        o.out);
    QDate from, to;
    QString year;
    if (!o.year.isEmpty()) {
        if (!o.from.isEmpty() || !o.to.isEmpty())
            return badUsage(QStringLiteral("report: --year와 --from/--to는 함께 줄 수 없습니다."));
        bool ok = false;
        const int y = o.year.toInt(&ok);
        // Exactly four characters in 1900..9999; for example "+999" passes the length check but
        // fails the range check.
        if (!ok || o.year.size() != 4 || y < 1900 || y > 9999)
            return badUsage(QStringLiteral("report: --year는 네 자리 연도입니다: ") + o.year);
        year = o.year;
        // A --year report spans the whole calendar year.
        from = QDate(y, 1, 1);
        to = QDate(y, 12, 31);
    } else {
        if (kind->period == Period::Year)
            return badUsage(QStringLiteral("report: ") + o.report +
                            QStringLiteral("에는 --year가 필요합니다."));
        if (o.from.isEmpty() || o.to.isEmpty())
            return badUsage(QStringLiteral("report: 기간이 필요합니다 (--from과 --to, 또는 "
                                           "--year)."));
        from = parseDate(o.from);
        to = parseDate(o.to);
        if (!from.isValid())
            return badUsage(QStringLiteral("report: --from은 yyyy-MM-dd 날짜입니다: ") + o.from);
        if (!to.isValid())
            return badUsage(QStringLiteral("report: --to는 yyyy-MM-dd 날짜입니다: ") + o.to);
        if (from > to)
            return badUsage(QStringLiteral("report: 기간의 시작이 끝보다 늦습니다: ") + o.from +
                            u'~' + o.to);
        // The fiscal year the period belongs to: the cash book carries forward within it.
        year = QString::number(from.year());
    }
    // --fiscal-year is validated like --year and is accepted only for cash-book.
    if (!o.fiscalYear.isEmpty()) {
        bool fy = false;
        const int y = o.fiscalYear.toInt(&fy);
        if (!fy || o.fiscalYear.size() != 4 || y < 1900 || y > 9999)
            return badUsage(QStringLiteral("report: --fiscal-year는 네 자리 연도입니다: ") +
                            o.fiscalYear);
        if (o.report != QLatin1String("cash-book"))
            return badUsage(QStringLiteral("report: --fiscal-year는 cash-book에만 줍니다."));
    }
    // The cash book carries forward within one fiscal year: a period over its end would mix
    // two years' balances.
    if (o.report == QLatin1String("cash-book") && from.year() != to.year())
        return badUsage(LedgerSql::crossedFiscalYearMessage(from, to));
    const bool execution = o.report == QLatin1String("execution");
    const int month = o.month.toInt();
    // Example: "3" is accepted; "03", "+3", "0" and "13" are rejected, because the number written
    // back must equal the trimmed text.
    if (execution && (month < 1 || month > 12 || QString::number(month) != o.month.trimmed()))
        return badUsage(QStringLiteral("report: execution에는 --month 1~12가 필요합니다: ") +
                        o.month);
    if (!execution && !o.month.isEmpty())
        return badUsage(QStringLiteral("report: --month는 execution에만 줍니다."));
    if (kind->keyed && o.key.isEmpty())
        return badUsage(QStringLiteral("report: ") + o.report +
                        QStringLiteral("에는 --key가 필요합니다."));
    if (!kind->keyed && !o.key.isEmpty())
        return badUsage(QStringLiteral("report: ") + o.report +
                        QStringLiteral("에는 --key를 주지 않습니다."));
    // The budget version: a whole number, for budget-version only.
    const bool versioned = o.report == QLatin1String("budget-version");
    bool versionOk = false;
    const int version = o.version.toInt(&versionOk);
    // "0" selects the main budget; a negative number or text that is not a number is a usage
    // error.
    if (versioned && (!versionOk || version < 0))
        return badUsage(QStringLiteral("report: budget-version에는 --version(0 이상의 정수)이 "
                                       "필요합니다: ") +
                        o.version);
    if (!versioned && !o.version.isEmpty())
        return badUsage(QStringLiteral("report: --version은 budget-version에만 줍니다."));
#if NURISEM_ADMIN_PDF
    // In PDF builds a PDF needs a QGuiApplication instance; without PDF support every PDF request
    // fails here.
    if (format == Format::Pdf && !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
#else
    // Without Qt's painting libraries (the program's own start-up hands a PDF elsewhere).
    if (format == Format::Pdf)
#endif
        return failed(QStringLiteral("report: PDF를 쓰려면 그래픽 환경이 필요합니다."));
    if (!checkConnection(connection))
        return BadUsage;

    // ---- the organisation, business and key must exist
    LoginContext login;
    login.gComp_no = o.org;
    login.gBusi_cd = o.busi;
    login.gAcc_year = year;
    login.gAdmin_cd = QStringLiteral("30"); // a report only reads
    TFDM dm(login);
    if (!dm.openReadOnly(connection))
        return failed(QStringLiteral("데이터베이스에 연결하지 못했습니다: ") + dm.lastError());
    bool ok = false;
    // The name lookup alone does not decide existence; the count below does. Each lookup
    // overwrites ok.
    const QString orgName = dm.lookup(
        SqlStatement(QStringLiteral("select comp_nm from t_my_office where gb_comp_no = ?"),
                     {o.org}),
        &ok);
    if (!ok)
        return failed(QStringLiteral("기관을 읽지 못했습니다: ") + dm.lastError());
    const QString orgCount = dm.lookup(
        SqlStatement(QStringLiteral("select count(*) from t_my_office where gb_comp_no = ?"),
                     {o.org}),
        &ok);
    // A failed count lookup is reported as not found as well.
    if (!ok || orgCount.toInt() == 0)
        return notFound(QStringLiteral("기관이 없습니다: ") + o.org);
    login.gComp_nm = orgName;
    const QString busiCount = dm.lookup(
        SqlStatement(QStringLiteral("select count(*) from t_busi_code where gb_comp_no = ? and "
                                    "busi_cd = ?"),
                     {o.org, o.busi}),
        &ok);
    if (!ok || busiCount.toInt() == 0)
        return notFound(QStringLiteral("기관 ") + o.org + QStringLiteral("에 사업이 없습니다: ") +
                        o.busi);

    const LoginScope scope = LoginScope::of(login);
    // f and t are the SQL bounds; period is the display text used in subtitles.
    const QString f = key8(from), t = key8(to);
    const QString period = text10(from) + u'~' + text10(to);
    Plan plan;
#if NURISEM_ADMIN_PDF
    QImage picture; // the PDF's chart, printed after the rows
#endif
    const QString name = o.report;
    // The cash book's 소계 [0] and 누계 [1], income and expense, and whether its rows give them.
    qint64 cashSums[2][2] = {};
    bool cashFromRows = false, yearFromRows = false;
    if (name == QLatin1String("budget-list")) {
        plan = {BudgetSql::list(scope, dm.dialect(), QStringLiteral("10"), f, t, QString()),
                ListColumns::budgetList(), year + QStringLiteral("년도 예산액"),
                QStringLiteral("기간: ") + period};
    } else if (name == QLatin1String("income-list") || name == QLatin1String("expense-list")) {
        const QString clss =
            name == QLatin1String("income-list") ? QStringLiteral("10") : QStringLiteral("20");
        plan = {ResolutionSql::list(scope, dm.dialect(), clss, f, t, QString()),
                ListColumns::resolutionList(clss),
                year + (clss == QLatin1String("10") ? QStringLiteral("년도 수입결의서")
                                                    : QStringLiteral("년도 지출결의서")),
                QStringLiteral("기간: ") + period};
    } else if (name == QLatin1String("cash-book")) {
        // The fiscal year as the screen takes it (the organisation's), unless given; a whole
        // --year is its own.
        QString fiscal = o.fiscalYear;
        // An explicit --fiscal-year wins. Without it, a range report takes the organisation's year
        // from get_year(), falling back to the period's year. With --year, year stays as given.
        if (fiscal.isEmpty() && o.year.isEmpty()) {
            fiscal = dm.get_year();
            if (fiscal.isEmpty())
                fiscal = year;
        }
        if (!fiscal.isEmpty())
            year = fiscal;
        const LedgerSql::CashBookCriteria criteria{year, f, t, QString()};
        plan = {LedgerSql::cashBook(scope, dm.dialect(), criteria), LedgerColumns::cashBook(),
                QStringLiteral("현금출납부"),
                QStringLiteral("년도: ") + year + QStringLiteral(", 기간: ") + period};
        // 소계 and 누계 as the screen's own statements add them up. A file written row by
        // row sums 소계 from its rows, which are the very lines that statement adds; 누계 too
        // when the period runs to the fiscal year's last day: the carried-forward row plus
        // 소계 are then the year's lines.
        cashFromRows = format != Format::Pdf;
        // Example: for fiscal year Y, a period from Y-03-01 to Y-12-31 lets the carried-forward
        // row plus the period lines give the year total. A period ending Y-11-30 leaves that total
        // to the query.
        yearFromRows = cashFromRows && f.left(4) == year && t == year + QStringLiteral("1231");
        const SqlStatement totals[2] = {LedgerSql::cashBookRangeTotals(scope, criteria),
                                        LedgerSql::cashBookYearTotals(scope, year)};
        // Only the sums that the rows cannot give are queried; a query that returns no row leaves
        // them at 0.
        for (int i = 0; i < 2; ++i) {
            if (i == 0 ? cashFromRows : yearFromRows)
                continue;
            QSqlQuery q = dm.runQuery(totals[i], &ok);
            if (!ok)
                return failed(QStringLiteral("합계를 읽지 못했습니다: ") + dm.lastError());
            if (q.next()) {
                cashSums[i][0] = LedgerSql::money(q.value(QStringLiteral("in_mon")));
                cashSums[i][1] = LedgerSql::money(q.value(QStringLiteral("out_mon")));
            }
        }
    } else if (name == QLatin1String("account-ledger")) {
        // The item as the picker offers it: a level-4 expenditure item of the business.
        QSqlQuery& q = dm.Open_QueryTmp(SqlStatement(
            QStringLiteral("select gov_cd, budg_nm from t_budg_code where gb_comp_no = ? and "
                           "busi_cd = ? and clss_cd = '20' and lvl_cd = '4' and chld_cd = ?"),
            {o.org, o.busi, o.key}));
        if (!q.isActive())
            return failed(QStringLiteral("목을 읽지 못했습니다: ") + dm.lastError());
        if (!q.first())
            return notFound(QStringLiteral("사업 ") + o.busi +
                            QStringLiteral("에 세출 목이 없습니다: ") + o.key);
        const QString subtitle = QStringLiteral("걔정명: ") + q.value(0).toString() + u')' +
                                 q.value(1).toString() + QStringLiteral(",  기간: ") + period;
        plan = {LedgerSql::accountLedger(scope, dm.dialect(), o.key, f, t),
                LedgerColumns::keyedLedger(), QStringLiteral("계정별 원장"), subtitle};
    } else if (name == QLatin1String("partner-ledger")) {
        QSqlQuery& q = dm.Open_QueryTmp(SqlStatement(
            QStringLiteral("select comp_nm from t_company where gb_comp_no = ? and comp_no = ?"),
            {o.org, o.key}));
        if (!q.isActive())
            return failed(QStringLiteral("거래처를 읽지 못했습니다: ") + dm.lastError());
        if (!q.first())
            return notFound(QStringLiteral("거래처가 없습니다: ") + o.key);
        const QString subtitle = QStringLiteral("거래처명: ") + q.value(0).toString() +
                                 QStringLiteral(",  기간: ") + period;
        plan = {LedgerSql::partnerLedger(scope, dm.dialect(), o.key, f, t),
                LedgerColumns::keyedLedger(), QStringLiteral("거래처 원장"), subtitle};
    } else if (name == QLatin1String("general-ledger")) {
        plan = {LedgerSql::generalLedger(scope, dm.dialect(), f, t), LedgerColumns::generalLedger(),
                QStringLiteral("총계정 원장"), QStringLiteral("기간: ") + period};
    } else if (name == QLatin1String("revenue")) {
        plan = {StatementSql::revenue(scope, dm.dialect(), year), StatementColumns::revenue(),
                QStringLiteral("세입내역서"), QStringLiteral("년도: ") + year};
    } else if (name == QLatin1String("expenditure")) {
        plan = {StatementSql::expenditure(scope, dm.dialect(), year),
                StatementColumns::expenditure(), QStringLiteral("세출내역서"),
                QStringLiteral("년도: ") + year};
    } else if (name == QLatin1String("settlement")) {
        plan = {StatementSql::settlement(scope, dm.dialect(), year), StatementColumns::settlement(),
                QStringLiteral("결산서(총괄표)"), QStringLiteral("년도: ") + year};
    } else if (versioned) {
        // The version as the screen's combo offers it.
        const QList<VersionReportSql::Choice> choices =
            VersionReportSql::choices(dm, scope, year, &ok);
        if (!ok)
            return failed(QStringLiteral("예산 차수를 읽지 못했습니다: ") + dm.lastError());
        const VersionReportSql::Choice* chosen = nullptr;
        // The loop does not stop at a match, so if several choices share the number, the last one
        // is used.
        for (const VersionReportSql::Choice& c : choices)
            if (c.number == version)
                chosen = &c;
        if (!chosen)
            return notFound(
                QStringLiteral("%1년도에 예산 차수 %2이(가) 없습니다.").arg(year).arg(version));
        plan = {VersionReportSql::statement(scope, dm.dialect(), year, version, chosen->asOf),
                VersionReportSql::columns(version), VersionReportSql::title(version),
                VersionReportSql::subtitle(year, *chosen)};
    } else if (name == QLatin1String("transfers")) {
        plan = {TransferListSql::statement(scope, dm.dialect(), year), TransferListSql::columns(),
                TransferListSql::title(), QStringLiteral("년도: ") + year};
    }
    // A separate if rather than part of the chain above: execution matches none of those names, so
    // its plan is set only here.
    if (execution) {
        plan = {ExecutionSql::rows(scope, dm.dialect(), year.toInt(), month),
                ExecutionSql::columns(), ExecutionSql::title(),
                ExecutionSql::subtitle(year.toInt(), month)};
        // The chart from the report's own rows and the months' sums, as the screen draws it.
        QSqlQuery table = dm.runQuery(plan.statement, &ok);
        QSqlQuery months =
            ok ? dm.runQuery(ExecutionSql::months(scope, dm.dialect(), year.toInt(), month), &ok)
               : QSqlQuery();
        if (!ok)
            return failed(QStringLiteral("보고서를 읽지 못했습니다: ") + dm.lastError());
        ExecutionChartData chart;
        chart.year = year.toInt();
        chart.month = month;
        // last() moves to the final row and at() is zero-based. Example: 12 rows end at 11, so n
        // is 12; an empty result gives 0. The count relies on runQuery's query being scrollable.
        const int n = table.last() ? table.at() + 1 : 0;
        chart.takeSections(n, [&table](int row, const QString& field) {
            return table.seek(row) ? table.value(field) : QVariant();
        });
        chart.takeMonths(months);
        plan.charts = chart.sheetCharts();
#if NURISEM_ADMIN_PDF
        if (format == Format::Pdf) {
            // The chart is rendered only for a PDF, and a null image fails the command.
            picture = ExecutionChart::render(chart);
            if (picture.isNull())
                return failed(QStringLiteral("report: 차트를 그리지 못했습니다."));
        }
#endif
    }
    // The ledgers' [합계] under their rows, summed as the rows are read.
    const ReportRows::Total total =
        name == QLatin1String("general-ledger") ? ReportRows::LineRows
        : name == QLatin1String("account-ledger") || name == QLatin1String("partner-ledger")
            ? ReportRows::EveryRow
        : cashFromRows ? ReportRows::CashBook
        : name == QLatin1String("budget-list") || name == QLatin1String("income-list") ||
                name == QLatin1String("expense-list")
            ? ReportRows::ListRows
            : ReportRows::NoTotal;
    const QString subtitle = plan.subtitle + QStringLiteral(", 출력일: ") +
                             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    // ---- rows and file
    // Forward only for the files written row by row; the PDF's layout counts and revisits
    // its rows.
    // The files written row by row read through the database's own interface where there is
    // one here (SQLite, PostgreSQL), else forward only through QtSql.
    std::unique_ptr<FieldRows> source;
    QSqlQuery rows;
    // A non-PDF format first tries a native reader. A reason means failure; a null source with no
    // reason falls back to QtSql below.
    if (format != Format::Pdf) {
        QString why;
        source = FieldRows::native(dm.readDatabase(), plan.statement, &why);
        if (!why.isEmpty())
            return failed(QStringLiteral("보고서를 읽지 못했습니다: ") + why);
    }
    if (!source) {
        // The PDF needs a scrollable query to count and revisit rows; the other formats read
        // forward only.
        rows = format == Format::Pdf ? dm.runQuery(plan.statement, &ok)
                                     : dm.streamQuery(plan.statement, &ok);
        if (!ok)
            return failed(QStringLiteral("보고서를 읽지 못했습니다: ") + dm.lastError());
        source = std::make_unique<QueryFieldRows>(rows);
    }
    const QFileInfo outInfo(o.out);
    // A missing output folder fails before any file is written.
    if (!outInfo.absoluteDir().exists())
        return failed(QStringLiteral("폴더가 없습니다: ") + outInfo.absolutePath());
    ReportRows stream(*source, plan.columns, total);
    // Called once the rows are read. For the cash book it fills the row-derived sums. Example:
    // carried-forward income 500 plus period lines of 1000 in and 300 out give a subtotal of
    // 1000/300 and a running total of 1500/300. Lists add a count-and-sum line, the ledgers add
    // their total line, and NoTotal keeps the plan's trailer unchanged.
    const auto trailer = [&] {
        if (name == QLatin1String("cash-book")) {
            if (cashFromRows) {
                cashSums[0][0] = stream.income();
                cashSums[0][1] = stream.expense();
            }
            if (yearFromRows) {
                cashSums[1][0] = stream.carriedIncome() + stream.income();
                cashSums[1][1] = stream.carriedExpense() + stream.expense();
            }
            return LedgerSql::cashBookTotalsLines(cashSums[0][0], cashSums[0][1], cashSums[1][0],
                                                  cashSums[1][1]);
        }
        if (total == ReportRows::ListRows)
            return plan.trailer +
                   QStringList{ListColumns::totalsLine(stream.lines(), stream.total())};
        return total == ReportRows::NoTotal
                   ? plan.trailer
                   : plan.trailer + QStringList{LedgerSql::ledgerTotalLine(stream.total())};
    };
    QString error;
    int count = 0;
    bool written = false;
    // Every format is written under a hidden name and renamed when whole: a failure leaves
    // nothing new and keeps an earlier file at --out.
    switch (format) {
    case Format::Xlsx:
        written = WriteFileWhole(
            o.out,
            [&](const QString& partial, QString* why) {
                GridSheet sheet{plan.title, subtitle, plan.columns};
                sheet.trailerAfterRows = trailer;
                sheet.charts = plan.charts;
                return WriteGridWorkbook(
                    partial, sheet, stream, [&count](int done) { count = done; }, why);
            },
            &error);
        break;
    case Format::Csv:
        written = WriteFileWhole(
            o.out,
            [&](const QString& partial, QString* why) {
                return WriteGridCsv(partial, plan.columns, stream, trailer, &count, why);
            },
            &error);
        break;
    case Format::Pdf: {
#if NURISEM_ADMIN_PDF
        // The PDF's rows come from the scrollable query; count is the full row count.
        QueryGridRows pages(rows, plan.columns);
        count = pages.count();
        // These totals need one extra pass: the query is rewound and stepped through stream, which
        // reads the same query, so add() sees every row once before trailer() is called.
        if (total == ReportRows::EveryRow || total == ReportRows::LineRows ||
            total == ReportRows::ListRows) {
            // The totals from one pass over the rows the pages show.
            rows.seek(QSql::BeforeFirstRow);
            int r = 0;
            while (stream.seek(r))
                ++r;
        }
        ReportDocument doc = GridReportDocument(plan.title, subtitle, plan.columns, pages,
                                                QDate::currentDate(), trailer());
        if (!picture.isNull())
            doc.addSummaryPicture(picture, ExecutionChart::kPrintHeightMm);
        written = WriteReportPdf(LayOutReport(doc), o.out, plan.title, &error);
#endif
        break;
    }
    // Format::None was rejected during argument checking, so written stays false here.
    case Format::None:
        break;
    }
    if (!written)
        return failed(QStringLiteral("파일을 쓰지 못했습니다: ") + o.out + u'\n' + error);
    // On success the command prints the absolute path, the title, the organisation name, the
    // business and the number of rows written.
    m_out << QStringLiteral("보고서를 썼습니다: ") << QFileInfo(o.out).absoluteFilePath() << '\n'
          << plan.title << QStringLiteral(" — ") << login.gComp_nm << QStringLiteral(", 사업 ")
          << o.busi << QStringLiteral(", ") << count << QStringLiteral(" 건\n");
    m_out.flush();
    return Ok;
}
