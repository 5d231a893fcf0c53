// Three fiscal years of organisation 000001, business 10, small enough to add up by hand,
// for the year statements and the insurance report; rows of another business, another
// organisation and other years that no statement of 000001/10 may count.
//
// Budget classification (gov_cd in brackets):
//   revenue      관 보조금수입 [1]  항 국고보조금 [11]  목 운영보조금 [111], 사업보조금 [112]
//                관 후원금수입 [2]  항 지정후원금 [21]  목 개인후원금 [211]
//   expenditure  관 사무비 [31]     항 인건비 [311]     목 급여 [3111], 제수당 [3112]
//                관 사업비 [32]     항 운영비 [321]     목 프로그램비 [3211]
//                                   항 행사비 [322]     목 행사운영 [3221]
//   R999 and E999 were deleted from the code table; documents still name them.
//
// 2025 budget lines (예산액 / 결산액):
//   R111 운영보조 1차 1,000,000 / 1,001,000 (▲1,000)   R111 운영보조 2차 500,000 / 499,000
//   R112 사업보조 300,000 / 300,000 (0)                 R211 개인후원 200,000 / 250,000
//   R999 폐지된 목 100,000 / 0
//   → 세입합계 2,100,000 / 2,050,000, shortfall 50,000
// 2025 resolutions (class 10 income counts as budget, 20 expense as settled):
//   E111 10 3,000,000; E111 20 2,900,000 + 100,000; E112 20 200,000;
//   E211 10 500,000; E211 20 120,000; E221 20 80,000; E999 20 10,000
//   → 세출합계 3,500,000 / 3,410,000, shortfall 90,000
// 2024: one budget line R111 9,999 / 12,345, no resolutions.
// 2026: one budget line R111 1,234,567 / 0 and one income resolution E111 1,234,567.
// 2023: nothing.
#pragma once

#include "TestDb.h"
#include "ledgers/sql/LedgerSql.h"

#include <QStringList>
#include <functional>

namespace statements {

inline const QString kOrg = QStringLiteral("000001");
inline const QString kBusi = QStringLiteral("10");

inline bool fillStatementFixture(const TestDb& db)
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    bool ok = db.exec("insert into t_my_office(gb_comp_no, comp_nm, acc_year, busi_cd) "
                      "values (?, ?, ?, ?)",
                      {kOrg, s("행복복지관"), s("2025"), kBusi});
    // org, busi, class, level, code, parent, gov_cd, name
    const char* codes[][8] = {
        {"000001", "10", "10", "2", "R1", "", "1", "보조금수입"},
        {"000001", "10", "10", "3", "R11", "R1", "11", "국고보조금"},
        {"000001", "10", "10", "4", "R111", "R11", "111", "운영보조금"},
        {"000001", "10", "10", "4", "R112", "R11", "112", "사업보조금"},
        {"000001", "10", "10", "2", "R2", "", "2", "후원금수입"},
        {"000001", "10", "10", "3", "R21", "R2", "21", "지정후원금"},
        {"000001", "10", "10", "4", "R211", "R21", "211", "개인후원금"},
        {"000001", "10", "20", "2", "E1", "", "31", "사무비"},
        {"000001", "10", "20", "3", "E11", "E1", "311", "인건비"},
        {"000001", "10", "20", "4", "E111", "E11", "3111", "급여"},
        {"000001", "10", "20", "4", "E112", "E11", "3112", "제수당"},
        {"000001", "10", "20", "2", "E2", "", "32", "사업비"},
        {"000001", "10", "20", "3", "E21", "E2", "321", "운영비"},
        {"000001", "10", "20", "4", "E211", "E21", "3211", "프로그램비"},
        {"000001", "10", "20", "3", "E22", "E2", "322", "행사비"},
        {"000001", "10", "20", "4", "E221", "E22", "3221", "행사운영"},
        // the same item codes of another business and organisation must not name our lines
        {"000001", "20", "20", "4", "X111", "X11", "3111", "다른사업 급여"},
        {"000002", "10", "20", "4", "Y111", "Y11", "3111", "다른기관 급여"},
    };
    for (const auto& c : codes)
        ok =
            ok && db.exec("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, chld_cd, "
                          "prts_cd, gov_cd, budg_nm, sort_no, use_yn) "
                          "values (?, ?, ?, ?, ?, ?, ?, ?, 1, 'Y')",
                          {s(c[0]), s(c[1]), s(c[2]), s(c[3]), s(c[4]), s(c[5]), s(c[6]), s(c[7])});

    // budget documents: org, busi, number, item, date
    const char* budgetHeaders[][5] = {
        {"000001", "10", "202501020001", "R111", "20250102"},
        {"000001", "10", "202501030001", "R112", "20250103"},
        {"000001", "10", "202502010001", "R211", "20250201"},
        {"000001", "10", "202503010001", "R999", "20250301"},
        {"000001", "10", "202412300001", "R111", "20241230"},
        {"000001", "10", "202601020001", "R111", "20260102"},
        {"000001", "20", "202501020001", "X111", "20250102"},
        {"000002", "10", "202501020001", "Y111", "20250102"},
    };
    for (const auto& h : budgetHeaders)
        ok = ok && db.exec("insert into t_budg_mst(gb_comp_no, busi_cd, acc_no, chld_cd, in_date, "
                           "emp_no) values (?, ?, ?, ?, ?, 'admin01')",
                           {s(h[0]), s(h[1]), s(h[2]), s(h[3]), s(h[4])});
    struct BudgetLine
    {
        const char* org;
        const char* busi;
        const char* accNo;
        const char* seq;
        const char* summary;
        qint64 budget;
        qint64 settled;
    };
    const BudgetLine budgetLines[] = {
        {"000001", "10", "202501020001", "01", "운영보조 1차", 1000000, 1001000},
        {"000001", "10", "202501020001", "02", "운영보조 2차", 500000, 499000},
        {"000001", "10", "202501030001", "01", "사업보조", 300000, 300000},
        {"000001", "10", "202502010001", "01", "개인후원", 200000, 250000},
        {"000001", "10", "202503010001", "01", "폐지된 목", 100000, 0},
        {"000001", "10", "202412300001", "01", "전년도 보조", 9999, 12345},
        {"000001", "10", "202601020001", "01", "다음해 보조", 1234567, 0},
        {"000001", "20", "202501020001", "01", "다른 사업", 77777, 77777},
        {"000002", "10", "202501020001", "01", "다른 기관", 88888, 88888},
    };
    for (const BudgetLine& l : budgetLines)
        ok = ok && db.exec("insert into t_budg_dtl(gb_comp_no, busi_cd, acc_no, seq_no, summary, "
                           "pri_mon, in_mon) values (?, ?, ?, ?, ?, ?, ?)",
                           {s(l.org), s(l.busi), s(l.accNo), s(l.seq), s(l.summary), l.budget,
                            l.settled});

    // resolutions: org, busi, class, number, item, date
    const char* resolutionHeaders[][6] = {
        {"000001", "10", "10", "202501050001", "E111", "20250105"},
        {"000001", "10", "20", "202501250001", "E111", "20250125"},
        {"000001", "10", "20", "202502250001", "E112", "20250225"},
        {"000001", "10", "10", "202503010001", "E211", "20250301"},
        {"000001", "10", "20", "202503100001", "E211", "20250310"},
        {"000001", "10", "20", "202504010001", "E221", "20250401"},
        {"000001", "10", "20", "202505010001", "E999", "20250501"},
        {"000001", "10", "10", "202601050001", "E111", "20260105"},
        {"000001", "20", "20", "202501250001", "X111", "20250125"},
        {"000002", "10", "20", "202501250001", "Y111", "20250125"},
    };
    for (const auto& h : resolutionHeaders)
        ok = ok && db.exec("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, "
                           "acc_cd, in_date, emp_no) values (?, ?, ?, ?, ?, 'A1', ?, 'admin01')",
                           {s(h[0]), s(h[1]), s(h[2]), s(h[3]), s(h[4]), s(h[5])});
    struct ResolutionLine
    {
        const char* org;
        const char* busi;
        const char* clss;
        const char* accNo;
        const char* seq;
        const char* summary;
        qint64 amount;
    };
    const ResolutionLine resolutionLines[] = {
        {"000001", "10", "10", "202501050001", "01", "1월 급여 재원", 3000000},
        {"000001", "10", "20", "202501250001", "01", "1월 급여", 2900000},
        {"000001", "10", "20", "202501250001", "02", "1월 급여 추가", 100000},
        {"000001", "10", "20", "202502250001", "01", "명절수당", 200000},
        {"000001", "10", "10", "202503010001", "01", "프로그램 지원금", 500000},
        {"000001", "10", "20", "202503100001", "01", "프로그램 재료", 120000},
        {"000001", "10", "20", "202504010001", "01", "행사 대관", 80000},
        {"000001", "10", "20", "202505010001", "01", "폐지된 목 지출", 10000},
        {"000001", "10", "10", "202601050001", "01", "다음해 재원", 1234567},
        {"000001", "20", "20", "202501250001", "01", "다른 사업", 66666},
        {"000002", "10", "20", "202501250001", "01", "다른 기관", 55555},
    };
    for (const ResolutionLine& l : resolutionLines)
        ok = ok && db.exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                           "summary, in_mon) values (?, ?, ?, ?, ?, ?, ?)",
                           {s(l.org), s(l.busi), s(l.clss), s(l.accNo), s(l.seq), s(l.summary),
                            l.amount});

    // employees: org, number, name, resident number, entry, leaving, mobile, phone
    const char* employees[][8] = {
        {"000001", "2025010201", "김하나", "9001011234567", "2025-01-02", "", "010-1111-2222",
         "02-111-1111"},
        {"000001", "2025011501", "이두리", "8505052345678", "20250115", "", "", "02-123-4567"},
        {"000001", "2025013101", "박세나", "0203034123456", "2025.01.31", "", "010-3333-4444", ""},
        {"000001", "2025020101", "최네리", "7707071234567", "2025/02/01", "2025-12-31",
         "010-5555-6666", ""},
        {"000001", "2024120101", "정다섯", "6606062345678", "2024-12-01", "20250131",
         "010-7777-8888", ""},
        {"000001", "2024120102", "강여섯", "123", "2025-1-5", "", "", ""},
        {"000001", "2024120103", "조일곱", "", "", "", "", ""},
        {"000001", "2024120104", "윤여덟", "9912311234567", "2025-02-30", "2025/01-20", "", ""},
        {"000002", "2025011001", "다른기관", "8001011234567", "2025-01-10", "", "", ""},
    };
    int seq = 0;
    for (const auto& e : employees)
        ok = ok && db.exec("insert into t_employee(gb_comp_no, seq_no, emp_no, emp_nm, per_no, "
                           "ent_date, ret_date, mp_no, phone_no, emp_id, emp_pw, admin_cd, "
                           "busi_cd, use_yn) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'x', '20', "
                           "'10', 'Y')",
                           {s(e[0]), QString::number(++seq).rightJustified(5, u'0'), s(e[1]),
                            s(e[2]), s(e[3]), s(e[4]), s(e[5]), s(e[6]), s(e[7]),
                            QStringLiteral("user%1").arg(seq)});
    return ok;
}

// A row as "value|value|…" over the given fields, amounts as whole numbers (empty when
// NULL), so that both backends give the same text and a failure shows the whole row.
inline QString rowText(const QStringList& fields, const std::function<QVariant(const QString&)>& at)
{
    QStringList parts;
    for (const QString& f : fields) {
        const QVariant v = at(f);
        if (f.endsWith(QLatin1String("_mon")) && f != QLatin1String("inc_mon"))
            parts << (v.isNull() ? QString() : QString::number(LedgerSql::money(v)));
        else
            parts << v.toString();
    }
    return parts.join(u'|');
}

} // namespace statements
