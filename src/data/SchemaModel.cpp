/*
 * Describes every accounting table as data: its columns with type and size, its primary or unique
 * keys, and its other indexes. Small helpers build the Column, Key and Index values, and
 * describe() assembles the tables in a fixed order. tables() builds that list once and always
 * hands out the same instance, so table() and Table::column can return pointers into it that stay
 * valid for the whole run. Lookups are linear scans by exact name and return null when nothing
 * matches.
 */
#include "data/SchemaModel.h"

namespace SchemaModel {

namespace {

// Every table below carries this six-character column, and it leads every key except
// uq_employee_emp_id and uq_company_comp_no.
Column org()
{
    return {QStringLiteral("gb_comp_no"), Type::Text, 6, 0, true};
}

// Tables that have my_id list it first, ahead of org(), with Type::Identity and width 15.
Column identity()
{
    return {QStringLiteral("my_id"), Type::Identity, 15, 0, true};
}

Column text(QStringView name, int width)
{
    // Only name, type and width are given; the other members take Column's own defaults, unlike
    // org() and identity(), which set them.
    return {name.toString(), Type::Text, width};
}

Column integer(QStringView name)
{
    // Width and scale are left at Column's defaults; the ver_no columns further down write them
    // out as 0 so they can also set the later members.
    return {name.toString(), Type::Integer};
}

Column decimal(QStringView name, int precision, int scale)
{
    // Precision comes before scale: qty in t_budg_calc is (12, 2), while money() uses (12, 0).
    return {name.toString(), Type::Decimal, precision, scale};
}

// Money columns: whole won.
Column money(QStringView name)
{
    return decimal(name, 12, 0);
}

QStringList names(std::initializer_list<QStringView> list)
{
    QStringList result;
    // The given order is kept, and a key's or index's column order is this order.
    for (QStringView n : list)
        result << n.toString();
    return result;
}

Key primaryKey(QStringView name, std::initializer_list<QStringView> columns)
{
    // The true marks the key as the table's primary key; unique() below builds the same shape with
    // false.
    return {name.toString(), true, names(columns)};
}

Key unique(QStringView name, std::initializer_list<QStringView> columns)
{
    // A table may have several unique keys; t_employee has three.
    return {name.toString(), false, names(columns)};
}

Index index(QStringView name, std::initializer_list<QStringView> columns)
{
    // An index carries only its name and columns, with no flag, unlike a key.
    return {name.toString(), names(columns)};
}

// Each brace list gives a table's name, columns, keys, then indexes, with {} meaning none; the
// order of the append calls is the order every caller of tables() sees.
QList<Table> describe()
{
    QList<Table> t;
    // One row per organisation, since the primary key is gb_comp_no alone.
    t.append({QStringLiteral("t_my_office"),
              {org(),
               text(u"comp_nm", 100),
               text(u"busi_no", 30),
               text(u"ceo_nm", 50),
               text(u"phone_no", 30),
               text(u"fax_no", 30),
               text(u"email", 50),
               text(u"zip_no", 10),
               text(u"addr1", 200),
               text(u"type_nm", 50),
               text(u"item_nm", 100),
               text(u"acc_year", 4),
               text(u"busi_cd", 3),
               text(u"user_id", 20),
               text(u"appr_line", 100),
               text(u"remarks", 250),
               text(u"use_yn", 2),
               text(u"zr_comp_cd", 20),
               text(u"zr_conn_cd", 20),
               text(u"reg_date", 10),
               text(u"upd_date", 10),
               // The organisation's last backup, whichever workstation made it.
               text(u"backup_time", 19),
               text(u"backup_file", 250)},
              {primaryKey(u"pk_my_office", {u"gb_comp_no"})},
              {}});

    // emp_id is unique across all organisations, while seq_no and emp_no are unique only within
    // one.
    t.append({QStringLiteral("t_employee"),
              {org(),
               text(u"seq_no", 5),
               text(u"emp_no", 20),
               text(u"emp_nm", 20),
               text(u"per_no", 20),
               text(u"phone_no", 30),
               text(u"mp_no", 30),
               text(u"email", 30),
               text(u"zip_no", 10),
               text(u"addr1", 200),
               text(u"addr2", 100),
               text(u"emp_id", 20),
               text(u"emp_pw", 128), // an argon2id hash, not the password
               text(u"admin_cd", 2),
               text(u"dept_cd", 20),
               text(u"busi_cd", 3),
               text(u"use_yn", 2),
               text(u"ent_date", 10),
               text(u"ret_date", 10),
               text(u"remarks", 100),
               text(u"reg_date", 10),
               text(u"upd_date", 10)},
              {unique(u"uq_employee_emp_id", {u"emp_id"}),
               unique(u"uq_employee_org_seq_no", {u"gb_comp_no", u"seq_no"}),
               unique(u"uq_employee_org_emp_no", {u"gb_comp_no", u"emp_no"})},
              {}});

    // No key at all, only an index on login_id and succ_yn; identity() gives each row its own
    // number.
    t.append({QStringLiteral("t_login_hist"),
              {identity(), org(), text(u"login_id", 50), text(u"succ_yn", 1), text(u"reg_date", 10),
               text(u"input_time", 19)},
              {},
              {index(u"ix_login_hist_1", {u"login_id", u"succ_yn"})}});

    // busi_cd is three characters here and in every other table that has it.
    t.append(
        {QStringLiteral("t_busi_code"),
         {org(), text(u"busi_cd", 3), text(u"busi_nm", 100), integer(u"sort_no"),
          text(u"use_yn", 2), text(u"reg_date", 10), text(u"upd_date", 10), text(u"remarks", 250)},
         {unique(u"uq_busi_code_org_busi_cd", {u"gb_comp_no", u"busi_cd"})},
         {}});

    // chld_cd is unique within an organisation whatever its busi_cd, unlike the document tables,
    // which are keyed per business.
    t.append(
        {QStringLiteral("t_budg_code"),
         {identity(), org(), text(u"busi_cd", 3), text(u"clss_cd", 2), text(u"lvl_cd", 2),
          text(u"chld_cd", 20), text(u"prts_cd", 20), text(u"gov_cd", 20), text(u"budg_nm", 100),
          integer(u"sort_no"), text(u"use_yn", 2), text(u"reg_date", 10), text(u"remarks", 200)},
         {unique(u"uq_budg_code_org_chld_cd", {u"gb_comp_no", u"chld_cd"})},
         {index(u"ix_budg_code_1", {u"gb_comp_no", u"busi_cd", u"clss_cd", u"lvl_cd", u"prts_cd"}),
          index(u"ix_budg_code_2", {u"gb_comp_no", u"busi_cd", u"gov_cd"})}});

    // The same acc_cd may repeat across businesses and classes of one organisation, but not within
    // one busi_cd and clss_cd.
    t.append({QStringLiteral("t_acc_code"),
              {identity(), org(), text(u"busi_cd", 3), text(u"clss_cd", 2), text(u"chld_cd", 20),
               text(u"gov_cd", 20), text(u"acc_cd", 20), text(u"acc_nm", 50), integer(u"sort_no"),
               text(u"use_yn", 2), text(u"remarks", 200), text(u"reg_date", 10)},
              {unique(u"uq_acc_code_org_busi_cd_clss_cd_acc_cd",
                      {u"gb_comp_no", u"busi_cd", u"clss_cd", u"acc_cd"})},
              {index(u"ix_acc_code_1", {u"gb_comp_no", u"busi_cd", u"chld_cd"})}});

    // ver_no: the budget version (0 = 본예산, n = n차 추경) the document belongs to. A
    // database made before versions existed holds version 0 only.
    t.append({QStringLiteral("t_budg_mst"),
              {org(), text(u"busi_cd", 3), text(u"chld_cd", 20), text(u"acc_no", 20),
               text(u"in_date", 10), text(u"emp_no", 20), text(u"reg_date", 10),
               {QStringLiteral("ver_no"), Type::Integer, 0, 0, true, QStringLiteral("0")}},
              {unique(u"uq_budg_mst_org_busi_cd_acc_no", {u"gb_comp_no", u"busi_cd", u"acc_no"})},
              {index(u"ix_budg_mst_1", {u"gb_comp_no", u"busi_cd", u"in_date"}),
               index(u"ix_budg_mst_2", {u"gb_comp_no", u"busi_cd", u"chld_cd"})}});

    // The key extends t_budg_mst's key columns with seq_no, a two-character line number.
    t.append({QStringLiteral("t_budg_dtl"),
              {identity(), org(), text(u"busi_cd", 3), text(u"acc_no", 20), text(u"seq_no", 2),
               text(u"summary", 100), money(u"pri_mon"), money(u"in_mon"), text(u"reg_date", 10)},
              {unique(u"uq_budg_dtl_org_busi_cd_acc_no_seq_no",
                      {u"gb_comp_no", u"busi_cd", u"acc_no", u"seq_no"})},
              {}});

    // How a budget line's amount was reached: formula text, unit price times quantity.
    t.append(
        {QStringLiteral("t_budg_calc"),
         {identity(), org(), text(u"busi_cd", 3), text(u"acc_no", 20), text(u"seq_no", 2),
          text(u"calc_no", 3), text(u"calc_text", 200), money(u"unit_mon"), decimal(u"qty", 12, 2),
          money(u"in_mon"), text(u"remarks", 200), text(u"reg_date", 10)},
         {unique(u"uq_budg_calc_org_busi_cd_acc_no_seq_no_calc_no",
                 {u"gb_comp_no", u"busi_cd", u"acc_no", u"seq_no", u"calc_no"})},
         {}});

    // acc_no is unique per organisation and business whatever the clss_cd, while t_acc_dtl's key
    // below also includes clss_cd.
    t.append(
        {QStringLiteral("t_acc_mst"),
         {org(), text(u"busi_cd", 3), text(u"clss_cd", 2), text(u"acc_no", 20),
          text(u"chld_cd", 20), text(u"acc_cd", 20), text(u"in_date", 10), text(u"appr_date", 10),
          text(u"cash_date", 10), text(u"incm_date", 10), text(u"emp_no", 20), text(u"prn_yn", 1),
          text(u"remarks", 200), text(u"reg_date", 10)},
         {unique(u"uq_acc_mst_org_busi_cd_acc_no", {u"gb_comp_no", u"busi_cd", u"acc_no"})},
         {index(u"ix_acc_mst_1", {u"gb_comp_no", u"busi_cd", u"in_date"}),
          index(u"ix_acc_mst_2", {u"gb_comp_no", u"busi_cd", u"cash_date"}),
          index(u"ix_acc_mst_3", {u"gb_comp_no", u"busi_cd", u"chld_cd", u"acc_cd"})}});

    // Lines are unique per class as well as per number, so acc_dtl rows with the same acc_no and
    // seq_no may exist under different clss_cd.
    t.append({QStringLiteral("t_acc_dtl"),
              {identity(), org(), text(u"busi_cd", 3), text(u"clss_cd", 2), text(u"acc_no", 20),
               text(u"seq_no", 2), text(u"summary", 100), money(u"in_mon"), text(u"comp_no", 6),
               text(u"comp_nm", 100), text(u"remarks", 200), text(u"reg_date", 10)},
              {unique(u"uq_acc_dtl_org_busi_cd_clss_cd_acc_no_seq_no",
                      {u"gb_comp_no", u"busi_cd", u"clss_cd", u"acc_no", u"seq_no"})},
              {index(u"ix_acc_dtl_1", {u"gb_comp_no", u"busi_cd", u"comp_no"}),
               // the ledgers find a header's lines by number whatever their class
               index(u"ix_acc_dtl_2", {u"gb_comp_no", u"busi_cd", u"acc_no"})}});

    // comp_no is unique across the whole database, not per organisation, and is six characters
    // wide, as t_acc_dtl.comp_no is.
    t.append({QStringLiteral("t_company"),
              {org(),
               text(u"comp_no", 6),
               text(u"comp_nm", 100),
               text(u"ceo_nm", 50),
               text(u"busi_no", 30),
               text(u"per_no", 20),
               text(u"manager", 50),
               text(u"phone_no", 50),
               text(u"mp_no", 50),
               text(u"fax_no", 30),
               text(u"type_nm", 50),
               text(u"item_nm", 100),
               text(u"email", 50),
               text(u"zip_no", 10),
               text(u"addr1", 150),
               text(u"addr2", 100),
               text(u"reg_date", 10),
               text(u"upd_date", 10),
               text(u"remarks", 250),
               text(u"send_yn", 2),
               text(u"sec_cd", 2),
               text(u"pay_day", 2),
               integer(u"emp_cnt"),
               text(u"bank_nm", 50),
               text(u"account_no", 30),
               text(u"account_nm", 50),
               text(u"hometax_id", 20),
               text(u"tax_office_cd", 10),
               text(u"bank_cms_cd", 20)},
              {unique(u"uq_company_comp_no", {u"comp_no"})},
              {index(u"ix_company_1", {u"gb_comp_no", u"comp_nm"})}});

    // The budget versions of a year and business: opened (state 'O'), then confirmed ('C')
    // with the board's decision date. A year without rows has never been versioned: its
    // documents are version 0 and count as adopted.
    t.append({QStringLiteral("t_budg_ver"),
              {org(), {QStringLiteral("busi_cd"), Type::Text, 3, 0, true},
               {QStringLiteral("budg_year"), Type::Text, 4, 0, true},
               {QStringLiteral("ver_no"), Type::Integer, 0, 0, true}, text(u"ver_nm", 50),
               text(u"open_date", 10), text(u"decide_date", 10), text(u"state_cd", 1),
               text(u"open_emp_id", 20), text(u"open_emp_nm", 20), text(u"open_time", 19),
               text(u"close_emp_id", 20), text(u"close_emp_nm", 20), text(u"close_time", 19),
               text(u"reopen_emp_nm", 20), text(u"reopen_time", 19), text(u"reopen_reason", 200)},
              {primaryKey(u"pk_budg_ver", {u"gb_comp_no", u"busi_cd", u"budg_year", u"ver_no"})},
              {}});

    // Transfers of budget between expenditure items (전용): a document of its own, dated by
    // in_date and numbered by acc_no like the others, so closing and the trail treat it alike.
    t.append({QStringLiteral("t_budg_trans"),
              {identity(), org(), text(u"busi_cd", 3), text(u"acc_no", 20), text(u"in_date", 10),
               text(u"from_chld_cd", 20), text(u"to_chld_cd", 20), money(u"trans_mon"),
               text(u"reason", 200), text(u"appr_emp_id", 20), text(u"appr_emp_nm", 20),
               text(u"appr_date", 10), text(u"board_date", 10), text(u"emp_no", 20),
               text(u"reg_date", 10)},
              {unique(u"uq_budg_trans_org_busi_cd_acc_no", {u"gb_comp_no", u"busi_cd", u"acc_no"})},
              {index(u"ix_budg_trans_1", {u"gb_comp_no", u"busi_cd", u"in_date"})}});

    // Months closed per organisation and business: a row stays when a month is reopened,
    // keeping who reopened it and why.
    t.append({QStringLiteral("t_month_close"),
              {org(), {QStringLiteral("busi_cd"), Type::Text, 3, 0, true},
               {QStringLiteral("close_ym"), Type::Text, 6, 0, true}, text(u"close_yn", 1),
               text(u"close_emp_id", 20), text(u"close_emp_nm", 20), text(u"close_time", 19),
               text(u"open_emp_id", 20), text(u"open_emp_nm", 20), text(u"open_time", 19),
               text(u"open_reason", 200)},
              {primaryKey(u"pk_month_close", {u"gb_comp_no", u"busi_cd", u"close_ym"})},
              {}});

    // Every change the program made to the audited tables, written in the change's own
    // transaction. Values are JSON texts of the changed columns.
    t.append({QStringLiteral("t_audit_trail"),
              {identity(), org(), text(u"busi_cd", 3), text(u"audit_time", 19),
               text(u"emp_id", 20), text(u"emp_nm", 20), text(u"table_nm", 30),
               text(u"row_key", 200), text(u"doc_no", 20), text(u"action_cd", 1),
               text(u"old_values", 4000), text(u"new_values", 4000)},
              {},
              {index(u"ix_audit_trail_1", {u"gb_comp_no", u"audit_time"}),
               index(u"ix_audit_trail_2", {u"gb_comp_no", u"busi_cd", u"doc_no"})}});
    return t;
}

} // namespace

// The pointer refers into this Table's columns list, so it stays valid as long as the Table does,
// which for tables from tables() is the whole run.
const Column* Table::column(const QString& columnName) const
{
    // The first column with an exactly equal, case-sensitive name wins.
    for (const Column& c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

const QList<Table>& tables()
{
    // C++ runs describe() here only once, even if the first calls come from several threads; the
    // list never changes afterwards, so pointers into it stay valid.
    static const QList<Table> all = describe();
    return all;
}

const Table* table(const QString& name)
{
    // A linear search by exact, case-sensitive name; a name that describe() does not know gives
    // null, e.g. a table the database has but the model lacks.
    for (const Table& t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace SchemaModel
