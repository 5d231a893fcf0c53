#include "statements/sql/VersionReportSql.h"

#include "data/BudgetVersions.h"
#include "data/SqlDialect.h"
#include "statements/sql/BudgetYearSql.h"
#include "statements/sql/StatementSql.h"

namespace VersionReportSql {

namespace {

// Each item of the version's budget with its class and its 항 and 관. The level codes are
// never NULL, so that a subtotal row (its lower levels '') sorts before the rows it sums on
// every backend; an item missing from the code table keeps its code as its name and counts
// as revenue, as the revenue statement counts it.
QString items(const LoginScope& scope, const SqlDialect& dialect)
{
    // Only the level 4 join is tied to :comp and :busi, and D and E take their business and
    // company from the row above, so an item missing from the code table leaves C, D and E all
    // NULL. The coalesces then give it clss_cd '10', '' for every 관 and 항 field, and its own
    // chld_cd as its 목 name.
    return QStringLiteral(
               " select coalesce(C.clss_cd, '10') as clss_cd, \n"
               "        coalesce(E.gov_cd, '') as gov_cd2, coalesce(E.chld_cd, '') as chld_cd2, \n"
               "        coalesce(E.budg_nm, '') as budg_nm2, \n"
               "        coalesce(D.gov_cd, '') as gov_cd3, coalesce(D.chld_cd, '') as chld_cd3, \n"
               "        coalesce(D.budg_nm, '') as budg_nm3, \n"
               "        coalesce(C.gov_cd, '') as gov_cd4, V.chld_cd as chld_cd4, \n"
               "        coalesce(C.budg_nm, V.chld_cd) as budg_nm4, \n"
               "        V.before_mon, V.after_mon \n"
               " from ") +
           BudgetYearSql::versionColumns(scope, dialect) +
           QStringLiteral(" V \n"
                          " left join t_budg_code C on (C.lvl_cd = '4' and C.chld_cd = V.chld_cd \n"
                          " and C.gb_comp_no = :comp and C.busi_cd = :busi) \n"
                          " left join t_budg_code D on (D.lvl_cd = '3' and D.chld_cd = C.prts_cd \n"
                          " and D.busi_cd = C.busi_cd and D.gb_comp_no = C.gb_comp_no) \n"
                          " left join t_budg_code E on (E.lvl_cd = '2' and E.chld_cd = D.prts_cd \n"
                          " and E.busi_cd = D.busi_cd and E.gb_comp_no = D.gb_comp_no) \n");
}

// 증감 of 추경 against 기정: a decrease is written "▲" and its size, as the statements write
// an excess; NULL when a side is missing (an empty section's 합계).
QString change(const SqlDialect& dialect, const QString& before, const QString& after)
{
    return StatementSql::comparisonSql(dialect, before, after);
}

QString sums(const SqlDialect& dialect)
{
    // Shared tail of every subtotal and total: both amount sums and the 증감 of those sums, read
    // from I. The caller appends its own group by or where after "from I".
    return QStringLiteral("        sum(I.before_mon) as before_mon, sum(I.after_mon) as "
                          "after_mon, \n        ") +
           change(dialect, QStringLiteral("sum(I.before_mon)"),
                  QStringLiteral("sum(I.after_mon)")) +
           QStringLiteral(" as inc_mon \n from I \n");
}

QString sectionName()
{
    // '10' is revenue and any other class is expenditure, which matches the '10' that items()
    // gives an item missing from the code table.
    return QStringLiteral("case when I.clss_cd = '10' then '세입' else '세출' end");
}

} // namespace

SqlStatement statement(const LoginScope& scope, const SqlDialect& dialect, const QString& year,
                       int version, const QString& asOf)
{
    // "사무비 (관계)"; under an item missing from the code table (no 관) just "(관계)".
    auto label = [&](const char* text) {
        // ltrim drops the leading space when budg_nm2 is '' (an item with no 관), so the label
        // reads "(관계)" and not " (관계)". The detail rows use this label too, so each 목 row carries
        // its 관 name with "(목계)" in the 관 column.
        return QStringLiteral("ltrim(%1)")
            .arg(dialect.concat({QStringLiteral("I.budg_nm2"),
                                 QStringLiteral("' (%1)'").arg(QString::fromUtf8(text))}));
    };
    // A subtotal: one group of the items, its label in the 관 column, its lower levels ''.
    auto subtotal = [&](const char* kind, const char* text, const QString& levels,
                        const QString& groupBy) {
        // Every subtotal has sum_ord '0', so it sorts among the item rows of its section. Because
        // '' sorts before any non-empty code, the 관계 row (gov_cd3 '') comes before the 항 rows of
        // its 관, and a 항계 row (gov_cd4 '') comes before the 목 rows of its 항.
        return QStringLiteral(" union all \n"
                              " select I.clss_cd, %1 as clss_nm, '0' as sum_ord, '%2' as row_kd, \n"
                              "        I.gov_cd2, I.chld_cd2, %3 as budg_nm2, \n")
                   .arg(sectionName(), QLatin1String(kind), label(text)) +
               levels + sums(dialect) + QStringLiteral(" group by ") + groupBy + u'\n';
    };
    // A section total has sum_ord '1', which puts it after every row of its clss_cd. It has no
    // group by, so the aggregate still yields one row when the section has no items: the 합계 row
    // appears with NULL sums, and its 증감 is NULL.
    auto total = [&](const char* clss, const char* section, const char* text) {
        return QStringLiteral(" union all \n"
                              " select '%1' as clss_cd, '%2' as clss_nm, '1' as sum_ord, '%3' as "
                              "row_kd, \n"
                              "        '' as gov_cd2, '' as chld_cd2, '%4' as budg_nm2, \n"
                              "        '' as gov_cd3, '' as chld_cd3, '' as budg_nm3, \n"
                              "        '' as gov_cd4, '' as chld_cd4, '' as budg_nm4, \n")
                   .arg(QLatin1String(clss), QString::fromUtf8(section), QLatin1String(kTotalRow),
                        QString::fromUtf8(text)) +
               sums(dialect) +
               QStringLiteral(" where I.clss_cd = '%1' \n").arg(QLatin1String(clss));
    };
    // The union order is: detail rows (row_kd '4'), 항계 ('3'), 관계 ('2'), then the two totals ('9').
    // The order by puts row_kd last to break ties. For example, items missing from the code table
    // form a 관계 group and a 항계 group whose codes are all ''. The 관계 row then sorts first because
    // '2' < '3', and their 목 rows follow because their chld_cd4 is not ''.
    const QString sql =
        QStringLiteral(" with I as ( \n") + items(scope, dialect) +
        QStringLiteral(" ) \n"
                       " select I.clss_cd, ") +
        sectionName() +
        QStringLiteral(" as clss_nm, '0' as sum_ord, '%1' as row_kd, \n"
                       "        I.gov_cd2, I.chld_cd2, %2 as budg_nm2, \n"
                       "        I.gov_cd3, I.chld_cd3, I.budg_nm3, \n"
                       "        I.gov_cd4, I.chld_cd4, I.budg_nm4, \n"
                       "        I.before_mon, I.after_mon, \n        ")
            .arg(QLatin1String(kSubItemRow), label("목계")) +
        change(dialect, QStringLiteral("I.before_mon"), QStringLiteral("I.after_mon")) +
        QStringLiteral(" as inc_mon \n from I \n") +
        subtotal(kItemRow, "항계",
                 QStringLiteral("        I.gov_cd3, I.chld_cd3, I.budg_nm3, \n"
                                "        '' as gov_cd4, '' as chld_cd4, '' as budg_nm4, \n"),
                 QStringLiteral("I.clss_cd, I.gov_cd2, I.chld_cd2, I.budg_nm2, I.gov_cd3, "
                                "I.chld_cd3, I.budg_nm3")) +
        subtotal(kSectionRow, "관계",
                 QStringLiteral("        '' as gov_cd3, '' as chld_cd3, '' as budg_nm3, \n"
                                "        '' as gov_cd4, '' as chld_cd4, '' as budg_nm4, \n"),
                 QStringLiteral("I.clss_cd, I.gov_cd2, I.chld_cd2, I.budg_nm2")) +
        total("10", "세입", "세입합계") + total("20", "세출", "세출합계") +
        QStringLiteral(" order by clss_cd, sum_ord, gov_cd2, chld_cd2, gov_cd3, chld_cd3, "
                       "gov_cd4, chld_cd4, row_kd \n");
    SqlStatement st = scope.statement(sql);
    BudgetYearSql::bindYear(st, year, asOf);
    st.bind(QStringLiteral(":version"), version);
    return st;
}

// Any other length, the empty string included, falls back to January 1 of the year. For example,
// year "2026" with openDate "" gives "20260101", and "20251220" is kept as given.
QString asOfDay(const QString& year, const QString& openDate)
{
    // A 본예산 opened in the December before its year takes no transfer of the year.
    return openDate.size() == 8 ? openDate : year + QStringLiteral("0101");
}

// *ok is written before the early return, so a caller can tell a read failure (empty list, *ok
// false) from a year with no versions, which still gets one entry. Each Choice takes its name from
// displayName, its label from the version's own name or defaultName when that name is empty, and
// its asOf from asOfDay.
QList<Choice> choices(TFDM& dm, const LoginScope& scope, const QString& year, bool* ok)
{
    bool read = false;
    const QList<BudgetVersions::Version> versions = BudgetVersions::list(dm, scope, year, &read);
    if (ok)
        *ok = read;
    if (!read)
        return {};
    QList<Choice> out;
    for (const BudgetVersions::Version& v : versions)
        out.append({v.number, BudgetVersions::displayName(v),
                    v.name.isEmpty() ? BudgetVersions::defaultName(v.number) : v.name,
                    asOfDay(year, v.openDate)});
    // A year read without versions still offers version 0, with name and label both
    // defaultName(0), taken at January 1.
    if (out.isEmpty()) {
        const QString name = BudgetVersions::defaultName(0);
        out.append({0, name, name, asOfDay(year, QString())});
    }
    return out;
}

QString title(int version)
{
    // Every version other than 0 gets the 추경 title, not only version 1.
    return version == 0 ? QStringLiteral("본예산서") : QStringLiteral("추경예산서");
}

QString subtitle(const QString& year, const Choice& choice)
{
    return QStringLiteral("년도: ") + year + QStringLiteral(", 차수: ") + choice.label;
}

GridColumns columns(int version)
{
    auto text = [](const char* field, const char* title, int width) {
        return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(title), width);
    };
    auto amount = [](const char* field, const char* title) {
        return GridColumn::amount(QString::fromLatin1(field), QString::fromUtf8(title), 95);
    };
    // The field names are the aliases that statement() selects. Widths add up to 40+140+120+120+95
    // = 515 for version 0, and to 420+3×95 = 705 with the three amount columns of a later version.
    GridColumns c{text("clss_nm", "구분", 40), text("budg_nm2", "관", 140),
                  text("budg_nm3", "항", 120), text("budg_nm4", "목", 120)};
    if (version == 0) {
        c << amount("after_mon", "예산액");
        return c;
    }
    // The change text ("▲1,000") lines up with the amounts beside it.
    GridColumn changeColumn = text("inc_mon", "증감", 95);
    changeColumn.alignment = Qt::AlignRight | Qt::AlignVCenter;
    c << amount("before_mon", "기정예산액") << amount("after_mon", "추경예산액") << changeColumn;
    return c;
}

} // namespace VersionReportSql
