// The budget versions of organisation 000001, business 10, small enough to add up by hand,
// for the 추경예산서 on every backend.
//
// Items (gov_cd):  revenue      보조금수입 [1] > 국고보조금 [11] > 운영보조금 [111], 사업보조금
// [112]
//                               후원금수입 [2] > 지정후원금 [21] > 개인후원금 [211]
//                  expenditure  사무비 [31] > 인건비 [311] > 급여 [3111], 제수당 [3112]
//                               사업비 [32] > 운영비 [321] > 프로그램비 [3211]
//                                          > 행사비 [322] > 행사운영 [3221]
// 2025: 0 본예산 (opened 2024-12-01, confirmed), 1 "1차 추경" (opened 2025-06-01,
// confirmed), 2 "2차 추경" (opened 2025-10-01, still open).
//   본예산   운영보조금 600,000 + 400,000, 사업보조금 300,000, 급여 800,000,
//            제수당 200,000, 프로그램비 300,000
//   1차 추경 운영보조금 +200,000, 개인후원금 +150,000 (new), 제수당 -200,000 (cut to 0),
//            프로그램비 -100,000, 행사운영 +250,000 (new)
//   2차 추경 사업보조금 +50,000
//   전용     2025-03-15 급여 → 프로그램비 30,000 (before the 1차 추경 was opened),
//            2025-07-01 급여 → 제수당 10,000 (after it)
// 2024 was never versioned: 운영보조금 9,999, 급여 5,000 and 7,000 on R999, an item since
// deleted from the code table (version 0); a transfer 2024-03-01 급여 → 제수당 1,000 made
// after the 본예산.
// Lines no report of 000001/10 may count: business 20, organisation 000002, year 2026.
#pragma once

#include "TestDb.h"

namespace budgetversion {

inline const QString kOrg = QStringLiteral("000001");
inline const QString kBusi = QStringLiteral("10");

inline bool fillVersionFixture(const TestDb& db)
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    bool ok = db.exec("insert into t_my_office(gb_comp_no, comp_nm, acc_year, busi_cd) "
                      "values (?, ?, ?, ?)",
                      {kOrg, s("행복복지관"), s("2025"), kBusi});
    ok = ok && db.exec("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, use_yn) "
                       "values ('000001', '10', '운영', 1, 'Y'), ('000001', '20', '재가', 2, 'Y')");
    // class, level, code, parent, gov_cd, name
    const char* codes[][6] = {
        {"10", "2", "R1", "", "1", "보조금수입"},
        {"10", "3", "R11", "R1", "11", "국고보조금"},
        {"10", "4", "R111", "R11", "111", "운영보조금"},
        {"10", "4", "R112", "R11", "112", "사업보조금"},
        {"10", "2", "R2", "", "2", "후원금수입"},
        {"10", "3", "R21", "R2", "21", "지정후원금"},
        {"10", "4", "R211", "R21", "211", "개인후원금"},
        {"20", "2", "E1", "", "31", "사무비"},
        {"20", "3", "E11", "E1", "311", "인건비"},
        {"20", "4", "E111", "E11", "3111", "급여"},
        {"20", "4", "E112", "E11", "3112", "제수당"},
        {"20", "2", "E2", "", "32", "사업비"},
        {"20", "3", "E21", "E2", "321", "운영비"},
        {"20", "4", "E211", "E21", "3211", "프로그램비"},
        {"20", "3", "E22", "E2", "322", "행사비"},
        {"20", "4", "E221", "E22", "3221", "행사운영"},
    };
    for (const auto& c : codes)
        ok = ok && db.exec("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, chld_cd, "
                           "prts_cd, gov_cd, budg_nm, sort_no, use_yn) "
                           "values ('000001', '10', ?, ?, ?, ?, ?, ?, 1, 'Y')",
                           {s(c[0]), s(c[1]), s(c[2]), s(c[3]), s(c[4]), s(c[5])});

    // org, busi, year, version, name, opened, decided, state
    const char* versions[][8] = {
        {"000001", "10", "2025", "0", "본예산", "20241201", "20241220", "C"},
        {"000001", "10", "2025", "1", "1차 추경", "20250601", "20250620", "C"},
        {"000001", "10", "2025", "2", "2차 추경", "20251001", "", "O"},
        {"000001", "20", "2025", "0", "본예산", "20241201", "20241220", "C"},
        {"000001", "20", "2025", "1", "1차 추경", "20250601", "", "O"},
    };
    for (const auto& v : versions)
        ok = ok && db.exec("insert into t_budg_ver(gb_comp_no, busi_cd, budg_year, ver_no, ver_nm, "
                           "open_date, decide_date, state_cd) values (?, ?, ?, ?, ?, ?, ?, ?)",
                           {s(v[0]), s(v[1]), s(v[2]), QString::fromLatin1(v[3]).toInt(), s(v[4]),
                            s(v[5]), s(v[6]), s(v[7])});

    struct Line
    {
        const char* org;
        const char* busi;
        const char* accNo;
        const char* item;
        const char* date;
        int version;
        qint64 amounts[2]; // one or two lines; 0 = none
    };
    const Line docs[] = {
        {"000001", "10", "202501020001", "R111", "20250102", 0, {600000, 400000}},
        {"000001", "10", "202501020002", "R112", "20250102", 0, {300000, 0}},
        {"000001", "10", "202501020003", "E111", "20250102", 0, {800000, 0}},
        {"000001", "10", "202501020004", "E112", "20250102", 0, {200000, 0}},
        {"000001", "10", "202501020005", "E211", "20250102", 0, {300000, 0}},
        {"000001", "10", "202506050001", "R111", "20250605", 1, {200000, 0}},
        {"000001", "10", "202506050002", "R211", "20250605", 1, {150000, 0}},
        {"000001", "10", "202506050003", "E112", "20250605", 1, {-200000, 0}},
        {"000001", "10", "202506050004", "E211", "20250605", 1, {-100000, 0}},
        {"000001", "10", "202506050005", "E221", "20250605", 1, {250000, 0}},
        {"000001", "10", "202510050001", "R112", "20251005", 2, {50000, 0}},
        {"000001", "10", "202401020001", "R111", "20240102", 0, {9999, 0}},
        {"000001", "10", "202401020002", "E111", "20240102", 0, {5000, 0}},
        {"000001", "10", "202401020003", "R999", "20240102", 0, {7000, 0}},
        {"000001", "10", "202601020001", "R111", "20260102", 1, {1234567, 0}},
        {"000001", "20", "202506050001", "R111", "20250605", 1, {77777, 0}},
        {"000002", "10", "202506050001", "R111", "20250605", 1, {88888, 0}},
    };
    for (const Line& d : docs) {
        ok = ok && db.exec("insert into t_budg_mst(gb_comp_no, busi_cd, acc_no, chld_cd, in_date, "
                           "emp_no, ver_no) values (?, ?, ?, ?, ?, 'admin01', ?)",
                           {s(d.org), s(d.busi), s(d.accNo), s(d.item), s(d.date), d.version});
        for (int i = 0; i < 2; ++i)
            if (d.amounts[i] != 0)
                ok = ok && db.exec("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, "
                                   "summary, pri_mon, in_mon) values (?, ?, ?, ?, ?, ?, 0)",
                                   {s(d.org), s(d.busi), s(d.accNo),
                                    QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')),
                                    s("산출내역"), d.amounts[i]});
    }

    // org, busi, number, date, from, to, amount
    const char* transfers[][7] = {
        {"000001", "10", "202503150001", "20250315", "E111", "E211", "30000"},
        {"000001", "10", "202507010001", "20250701", "E111", "E112", "10000"},
        {"000001", "10", "202403010001", "20240301", "E111", "E112", "1000"},
        {"000001", "20", "202503150001", "20250315", "E111", "E211", "44444"},
    };
    for (const auto& t : transfers)
        ok = ok && db.exec("insert into t_budg_trans(gb_comp_no, busi_cd, acc_no, in_date, "
                           "from_chld_cd, to_chld_cd, trans_mon, reason, emp_no) "
                           "values (?, ?, ?, ?, ?, ?, ?, '전용', 'admin01')",
                           {s(t[0]), s(t[1]), s(t[2]), s(t[3]), s(t[4]), s(t[5]),
                            QString::fromLatin1(t[6]).toLongLong()});
    return ok;
}

} // namespace budgetversion
