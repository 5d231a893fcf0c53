// One year of organisation 000001, business 10, for the execution report, small enough to
// check by hand (amounts in won):
//
//   revenue      관 보조금수입 [1] / 항 국고보조금 [11] / 목 운영보조금 R111
//   expenditure  관 사무비 [31] / 항 인건비 [311] / 목 급여 E111, 제수당 E112
//                                항 업무추진비 [312] / 목 회의비 E121
//                관 사업비 [32] / 항 운영비 [321] / 목 프로그램비 E211 (no budget)
//
// 2025 budget: 본예산 (confirmed 2024-12-20) R111 1,200,000, E111 600,000, E112 100,000,
// E121 50,000; 1차 추경 (confirmed 2025-05-15) E111 +120,000, E112 −20,000; 2차 추경 still
// open: E121 +999,999 (never counts). Transfers: 2025-04-20 E111 → E121 30,000;
// 2025-07-20 E112 → E111 5,000.
// Resolutions: income R111 200,000 (01-10), 100,000 (06-05); income naming E111 50,000
// (03-01); expense E111 50,000 + 10,000 (01-25), 60,000 (06-10); E112 90,000 (06-15,
// past its budget); E211 7,000 (06-20, no budget); E121 1,000 (07-01); E111 999 of 2024;
// and rows of another business and organisation that must not count.
#pragma once

#include "TestDb.h"

namespace execution {

// Organisation and business that every row belongs to unless a row names another; rows under other
// codes are there so that filtering by these two values can be checked.
inline const QString kOrg = QStringLiteral("000001");
inline const QString kBusi = QStringLiteral("10");

// Returns true only when every insert succeeds; each step is chained with ok &&, so after the
// first failure no later exec runs and false comes back.
inline bool fillExecutionFixture(const TestDb& db)
{
    // The names and labels are Korean, so literals are read as UTF-8 rather than Latin-1.
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    bool ok = db.exec("insert into t_my_office(gb_comp_no, comp_nm, acc_year, busi_cd) "
                      "values (?, ?, ?, ?)",
                      {kOrg, s("행복복지관"), s("2025"), kBusi});
    // Only business 10 gets a business code row, although budget and resolution rows of business
    // 20 follow.
    ok = ok && db.exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                       "values (?, ?, ?, 1, 'Y')",
                       {kOrg, kBusi, s("일반사업")});
    // org, busi, class, level, code, parent, gov_cd, name
    const char* codes[][8] = {
        {"000001", "10", "10", "2", "R1", "", "1", "보조금수입"},
        {"000001", "10", "10", "3", "R11", "R1", "11", "국고보조금"},
        {"000001", "10", "10", "4", "R111", "R11", "111", "운영보조금"},
        {"000001", "10", "20", "2", "E1", "", "31", "사무비"},
        {"000001", "10", "20", "3", "E11", "E1", "311", "인건비"},
        {"000001", "10", "20", "4", "E111", "E11", "3111", "급여"},
        {"000001", "10", "20", "4", "E112", "E11", "3112", "제수당"},
        {"000001", "10", "20", "3", "E12", "E1", "312", "업무추진비"},
        {"000001", "10", "20", "4", "E121", "E12", "3121", "회의비"},
        {"000001", "10", "20", "2", "E2", "", "32", "사업비"},
        {"000001", "10", "20", "3", "E21", "E2", "321", "운영비"},
        {"000001", "10", "20", "4", "E211", "E21", "3211", "프로그램비"},
        {"000001", "20", "20", "4", "X111", "X11", "3111", "다른사업 급여"},
    };
    // Items form a chain through prts_cd: level 2 rows have an empty parent, level 3 point at
    // level 2, and level 4 point at level 3. The business 20 item reuses gov_cd 3111 of E111, so
    // matching by gov_cd alone would mix the two businesses.
    for (const auto& c : codes)
        ok =
            ok && db.exec("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, chld_cd, "
                          "prts_cd, gov_cd, budg_nm, sort_no, use_yn) "
                          "values (?, ?, ?, ?, ?, ?, ?, ?, 1, 'Y')",
                          {s(c[0]), s(c[1]), s(c[2]), s(c[3]), s(c[4]), s(c[5]), s(c[6]), s(c[7])});

    // versions: number, name, decided, state
    const char* versions[][4] = {{"0", "본예산", "20241220", "C"},
                                 {"1", "1차 추경", "20250515", "C"},
                                 {"2", "2차 추경", "", "O"}};
    // Every version gets the same open date, 20241201; only decide_date and state_cd (C confirmed,
    // O open) tell them apart, and the open version has an empty decide date.
    for (const auto& v : versions)
        ok = ok &&
             db.exec("insert into t_budg_ver(gb_comp_no, busi_cd, budg_year, ver_no, "
                     "ver_nm, open_date, decide_date, state_cd) "
                     "values (?, ?, '2025', ?, ?, '20241201', ?, ?)",
                     {kOrg, kBusi, QString::fromLatin1(v[0]).toInt(), s(v[1]), s(v[2]), s(v[3])});
    // One budget document with a single line. version is the t_budg_ver number it belongs to, and
    // amount may be negative for a cut.
    struct Budget
    {
        const char* busi;
        const char* accNo;
        const char* item;
        const char* date;
        int version;
        qint64 amount;
    };
    // Adding the confirmed versions and both transfers gives E111 600,000 + 120,000 − 30,000 +
    // 5,000 = 695,000. E121 gives 50,000 + 30,000 = 80,000, with its 999,999 sitting in the open
    // version 2.
    const Budget budgets[] = {
        {"10", "202501020001", "R111", "20250102", 0, 1200000},
        {"10", "202501020002", "E111", "20250102", 0, 600000},
        {"10", "202501020003", "E112", "20250102", 0, 100000},
        {"10", "202501020004", "E121", "20250102", 0, 50000},
        {"10", "202505100001", "E111", "20250510", 1, 120000},
        {"10", "202505100002", "E112", "20250510", 1, -20000},
        {"10", "202509010001", "E121", "20250901", 2, 999999},
        {"20", "202501020001", "X111", "20250102", 0, 77777},
    };
    // Each document writes a header and one detail row with seq_no '01'. The amount goes to
    // pri_mon and in_mon is 0, and the header insert is skipped too once ok is false.
    for (const Budget& b : budgets)
        ok = ok &&
             db.exec("insert into t_budg_mst(gb_comp_no, busi_cd, acc_no, chld_cd, in_date, "
                     "emp_no, ver_no) values (?, ?, ?, ?, ?, 'admin01', ?)",
                     {kOrg, s(b.busi), s(b.accNo), s(b.item), s(b.date), b.version}) &&
             db.exec("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, summary, "
                     "pri_mon, in_mon) values (?, ?, ?, '01', '예산', ?, 0)",
                     {kOrg, s(b.busi), s(b.accNo), b.amount});

    // Each row is number, date, from item, to item and amount; the amount text is parsed with
    // toLongLong when bound.
    const char* transfers[][5] = {{"202504200001", "20250420", "E111", "E121", "30000"},
                                  {"202507200001", "20250720", "E112", "E111", "5000"}};
    for (const auto& t : transfers)
        ok = ok && db.exec("insert into t_budg_trans(gb_comp_no, busi_cd, acc_no, in_date, "
                           "from_chld_cd, to_chld_cd, trans_mon, reason, emp_no) "
                           "values (?, ?, ?, ?, ?, ?, ?, '전용', 'admin01')",
                           {kOrg, kBusi, s(t[0]), s(t[1]), s(t[2]), s(t[3]),
                            QString::fromLatin1(t[4]).toLongLong()});

    // A resolution header with one t_acc_dtl row per entry of lines. clss is 10 for income and 20
    // for expense, whatever class the named item has in the code table.
    struct Resolution
    {
        const char* org;
        const char* busi;
        const char* clss;
        const char* accNo;
        const char* item;
        const char* date;
        QList<qint64> lines;
    };
    // The third row is income (class 10) on expense item E111. Business 20 and organisation 000002
    // reuse the number 202506100001 of the E111 expense, so only the organisation and business
    // columns tell these rows apart.
    const Resolution resolutions[] = {
        {"000001", "10", "10", "202501100001", "R111", "20250110", {200000}},
        {"000001", "10", "10", "202506050001", "R111", "20250605", {100000}},
        {"000001", "10", "10", "202503010001", "E111", "20250301", {50000}},
        {"000001", "10", "20", "202501250001", "E111", "20250125", {50000, 10000}},
        {"000001", "10", "20", "202506100001", "E111", "20250610", {60000}},
        {"000001", "10", "20", "202506150001", "E112", "20250615", {90000}},
        {"000001", "10", "20", "202506200001", "E211", "20250620", {7000}},
        {"000001", "10", "20", "202507010001", "E121", "20250701", {1000}},
        {"000001", "10", "20", "202412310001", "E111", "20241231", {999}},
        {"000001", "20", "20", "202506100001", "X111", "20250610", {5555}},
        {"000002", "10", "20", "202506100001", "E111", "20250610", {4444}},
    };
    for (const Resolution& r : resolutions) {
        // acc_cd is fixed to 'A1' for every header.
        ok = ok && db.exec("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, "
                           "acc_cd, in_date, emp_no) values (?, ?, ?, ?, ?, 'A1', ?, 'admin01')",
                           {s(r.org), s(r.busi), s(r.clss), s(r.accNo), s(r.item), s(r.date)});
        // seq_no is the 1-based line index padded to two digits: the 50,000 and 10,000 lines of
        // 202501250001 become '01' and '02'.
        for (int i = 0; i < r.lines.size(); ++i)
            ok = ok &&
                 db.exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, "
                         "seq_no, summary, in_mon) values (?, ?, ?, ?, ?, '줄', ?)",
                         {s(r.org), s(r.busi), s(r.clss), s(r.accNo),
                          QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), r.lines.at(i)});
    }
    // A false result tells the caller only that some insert failed, not which one.
    return ok;
}

} // namespace execution
