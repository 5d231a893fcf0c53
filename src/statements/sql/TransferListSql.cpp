/*
 * Builds the year's list of budget transfers (전용) as one union: each transfer row, decrease
 * subtotals per source 목, increase subtotals per destination 목 and one grand total, ordered by
 * ord_no and four sort keys. levels() joins each side's item up to its 항 and 관 under the alias
 * prefixes F and G, and day(), spacedDay() and approval() assemble the approval text in SQL
 * through the dialect. columns() and title() describe the sheet that shows these fields.
 */
#include "statements/sql/TransferListSql.h"

#include "data/SqlDialect.h"

namespace TransferListSql {

namespace {

// The 관, 항 and 목 of one side of a transfer, named by `p` ("F" the source, "G" the
// destination).
QString levels(const QString& p, const QString& column)
{
    // The prefix turns the aliases into FC, FD, FE or GC, GD, GE, so source and destination chains
    // join in one query; the level-4 item is found by the transfer's own column, the 항 and 관 by
    // each level's prts_cd.
    return QStringLiteral(
               " left join t_budg_code %1C on (%1C.lvl_cd = '4' and %1C.chld_cd = T.%2 \n"
               " and %1C.busi_cd = T.busi_cd and %1C.gb_comp_no = T.gb_comp_no) \n"
               " left join t_budg_code %1D on (%1D.lvl_cd = '3' and %1D.chld_cd = %1C.prts_cd \n"
               " and %1D.busi_cd = %1C.busi_cd and %1D.gb_comp_no = %1C.gb_comp_no) \n"
               " left join t_budg_code %1E on (%1E.lvl_cd = '2' and %1E.chld_cd = %1D.prts_cd \n"
               " and %1E.busi_cd = %1D.busi_cd and %1E.gb_comp_no = %1D.gb_comp_no) \n")
        .arg(p, column);
}

QString day(const SqlDialect& d, const QString& column)
{
    // Cuts a yyyyMMdd value into "yyyy-MM-dd", e.g. "20260302" into "2026-03-02"; it takes the
    // stored value to have eight characters.
    return d.concat({d.substr(column, 1, 4), QStringLiteral("'-'"), d.substr(column, 5, 2),
                     QStringLiteral("'-'"), d.substr(column, 7, 2)});
}

// " 2026-03-02" of a stored day, nothing of an empty one.
QString spacedDay(const SqlDialect& d, const QString& column)
{
    // coalesce folds NULL into '', so both print nothing rather than a stray blank.
    return QStringLiteral("case when coalesce(%1, '') <> '' then ").arg(column) +
           d.concat({QStringLiteral("' '"), day(d, column)}) + QStringLiteral(" else '' end");
}

// "기관장 승인 김원장 2026-03-02", "이사회 의결 2026-05-10", or both.
QString approval(const SqlDialect& d)
{
    // The head part appears only when an approver is named; its day is added only when appr_date
    // is filled.
    const QString head =
        QStringLiteral("case when coalesce(L.appr_emp_nm, '') <> '' then ") +
        d.concat({QStringLiteral("'기관장 승인 '"), QStringLiteral("L.appr_emp_nm"),
                  spacedDay(d, QStringLiteral("L.appr_date"))}) +
        QStringLiteral(" else '' end");
    // The ", " before the board part repeats the head's own test, so it appears only when both
    // parts are present; with no approver the text is "이사회 의결 2026-05-10" alone.
    const QString board =
        QStringLiteral("case when coalesce(L.board_date, '') <> '' then ") +
        d.concat({QStringLiteral("case when coalesce(L.appr_emp_nm, '') <> '' then ', ' else '' "
                                 "end"),
                  QStringLiteral("'이사회 의결'"), spacedDay(d, QStringLiteral("L.board_date"))}) +
        QStringLiteral(" else '' end");
    return d.concat({head, board});
}

} // namespace

SqlStatement statement(const LoginScope& scope, const SqlDialect& dialect, const QString& year)
{
    const QString nf = dialect.nullsFirst();
    // none and noReason fill the columns that subtotal and total rows lack, keeping every branch
    // in the first select's column order: ord_no, kind_nm, acc_no, in_date, six level names,
    // trans_mon, reason, approval, sort1 to sort4.
    const QString none = QStringLiteral("'' as acc_no, '' as in_date, ");
    const QString noReason = QStringLiteral("'' as reason, '' as approval, ");
    // Rows sort by ord_no first: transfers ('1') by day and number, then decreases ('2') per
    // source 목 and increases ('3') per destination 목, each by 관, 항 and 목 codes with the item code
    // last, so items of equal codes stay apart. Each transfer thus appears once as a row and once
    // in each subtotal. The total ('4') aggregates without group by and coalesce gives 0 for a
    // year without transfers, when the subtotal groups produce no rows.
    const QString sql =
        QStringLiteral(" with L as ( \n"
                       " select T.acc_no, T.in_date, T.trans_mon, T.reason, T.appr_emp_nm, \n"
                       "        T.appr_date, T.board_date, T.from_chld_cd, T.to_chld_cd, \n"
                       "        FE.gov_cd as fe_gov, FE.budg_nm as fe_nm, FD.gov_cd as fd_gov, \n"
                       "        FD.budg_nm as fd_nm, FC.gov_cd as fc_gov, FC.budg_nm as fc_nm, \n"
                       "        GE.gov_cd as ge_gov, GE.budg_nm as ge_nm, GD.gov_cd as gd_gov, \n"
                       "        GD.budg_nm as gd_nm, GC.gov_cd as gc_gov, GC.budg_nm as gc_nm \n"
                       " from t_budg_trans T \n") +
        levels(QStringLiteral("F"), QStringLiteral("from_chld_cd")) +
        levels(QStringLiteral("G"), QStringLiteral("to_chld_cd")) +
        QStringLiteral(" where T.in_date between :yearStart and :yearEnd ") +
        scope.clause(QStringLiteral("T")) +
        QStringLiteral(" ) \n"
                       " select '1' as ord_no, '전용' as kind_nm, L.acc_no, L.in_date, \n"
                       "        L.fe_nm as from_sec_nm, L.fd_nm as from_item_nm, L.fc_nm as "
                       "from_nm, \n"
                       "        L.ge_nm as to_sec_nm, L.gd_nm as to_item_nm, L.gc_nm as to_nm, \n"
                       "        L.trans_mon, L.reason, ") +
        approval(dialect) +
        QStringLiteral(" as approval, \n"
                       "        L.in_date as sort1, L.acc_no as sort2, '' as sort3, '' as sort4 \n"
                       " from L \n"
                       " union all \n"
                       " select '2' as ord_no, '감액 목계' as kind_nm, ") +
        none +
        QStringLiteral("\n        L.fe_nm as from_sec_nm, L.fd_nm as from_item_nm, L.fc_nm as "
                       "from_nm, \n"
                       "        '' as to_sec_nm, '' as to_item_nm, '' as to_nm, \n"
                       "        sum(L.trans_mon) as trans_mon, ") +
        noReason +
        QStringLiteral("\n        L.fe_gov as sort1, L.fd_gov as sort2, L.fc_gov as sort3, "
                       "L.from_chld_cd as sort4 \n"
                       " from L \n"
                       " group by L.fe_gov, L.fe_nm, L.fd_gov, L.fd_nm, L.fc_gov, L.fc_nm, "
                       "L.from_chld_cd \n"
                       " union all \n"
                       " select '3' as ord_no, '증액 목계' as kind_nm, ") +
        none +
        QStringLiteral("\n        '' as from_sec_nm, '' as from_item_nm, '' as from_nm, \n"
                       "        L.ge_nm as to_sec_nm, L.gd_nm as to_item_nm, L.gc_nm as to_nm, \n"
                       "        sum(L.trans_mon) as trans_mon, ") +
        noReason +
        QStringLiteral("\n        L.ge_gov as sort1, L.gd_gov as sort2, L.gc_gov as sort3, "
                       "L.to_chld_cd as sort4 \n"
                       " from L \n"
                       " group by L.ge_gov, L.ge_nm, L.gd_gov, L.gd_nm, L.gc_gov, L.gc_nm, "
                       "L.to_chld_cd \n"
                       " union all \n"
                       " select '4' as ord_no, '합계' as kind_nm, ") +
        none +
        QStringLiteral("\n        '' as from_sec_nm, '' as from_item_nm, '' as from_nm, \n"
                       "        '' as to_sec_nm, '' as to_item_nm, '' as to_nm, \n"
                       "        coalesce(sum(L.trans_mon), 0) as trans_mon, ") +
        noReason +
        QStringLiteral("\n        '' as sort1, '' as sort2, '' as sort3, '' as sort4 \n"
                       " from L \n"
                       " order by ord_no, sort1%1, sort2%1, sort3%1, sort4%1 \n")
            .arg(nf);
    SqlStatement st = scope.statement(sql);
    // Year "2025" covers "20250101" to "20251231", the same bounds as the statements in
    // StatementSql.
    st.bind(QStringLiteral(":yearStart"), year + QStringLiteral("0101"))
        .bind(QStringLiteral(":yearEnd"), year + QStringLiteral("1231"));
    return st;
}

GridColumns columns()
{
    // Field names are read as Latin-1, Korean titles as UTF-8.
    const auto text = [](const char* field, const char* title, int width) {
        return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(title), width);
    };
    GridColumn date = text("in_date", "전용일자", 76);
    date.mask = QStringLiteral("9999/99/99;0;_");
    GridColumn kind = text("kind_nm", "구분", 66);
    kind.alignment = Qt::AlignCenter;
    // The number stays off the sheet so that it fits a screen's width; the entry screen
    // lists it.
    return {kind,
            date,
            text("from_sec_nm", "감액 관", 76),
            text("from_item_nm", "감액 항", 76),
            text("from_nm", "감액 목", 76),
            text("to_sec_nm", "증액 관", 76),
            text("to_item_nm", "증액 항", 76),
            text("to_nm", "증액 목", 76),
            GridColumn::amount(QStringLiteral("trans_mon"), QStringLiteral("전용액"), 90),
            text("reason", "전용 사유", 140),
            text("approval", "승인", 170)};
}

QString title()
{
    return QStringLiteral("과목 전용조서");
}

} // namespace TransferListSql
