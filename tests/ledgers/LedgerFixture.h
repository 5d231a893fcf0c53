// One fiscal year (2025) of resolutions, small enough to add up by hand, for organisation
// 000001 and business 10; a few documents of another business, another organisation and the
// neighbouring years that no ledger of 000001/10 for 2025 may show.
//
//  document      class date      item  line  summary            amount  partner
//  202412310001  20    20241231  E01   01    전년도 급여           7,000  000001
//  202501010001  10    20250101  R01   01    1월 보조금        1,000,000
//  202501010002  20    20250101  E01   01    1월 급여            300,000  000001
//  202501020001  20    20250102  E02   01    사무용품 100%        50,000  000002
//                                      02    복사_용지            20,000  000002
//  202502030001  10    20250203  R01   01    후원금 '특별'       200,000  000001
//  202502030002  20    20250203  E01   01    2월 급여          1,200,000  000001
//  202503100001  20    20250310  E02   01    사무용품 추가        30,000  ZZZZZZ (no such partner)
//  202503150001  10    20250315  R01   01    이자수입              5,000
//                (a line of class 20 under the same header)  01  이자 정정  1,000
//  202601050001  10    20260105  R01   01    다음해 수입             999
//
// Running balance over 2025 (header class): 1,000,000 / 700,000 / 650,000 / 630,000 /
// 830,000 / -370,000 / -400,000 / -394,000 (both lines of 202503150001, one value).
#pragma once

#include "TestDb.h"
#include "ledgers/sql/LedgerSql.h"

#include <QStringList>
#include <functional>

namespace ledgers {

inline const QString kOrg = QStringLiteral("000001");
inline const QString kBusi = QStringLiteral("10");

struct FixtureLine
{
    const char* org;
    const char* busi;
    const char* clss; // the line's class
    const char* accNo;
    const char* seq;
    const char* summary;
    qint64 amount;
    const char* compNo;
};

struct FixtureHeader
{
    const char* org;
    const char* busi;
    const char* clss;
    const char* accNo;
    const char* chld;
    const char* acc;
    const char* date;
};

inline bool fillLedgerFixture(const TestDb& db)
{
    auto s = [](const char* t) { return QString::fromUtf8(t); };
    bool ok = db.exec("insert into t_my_office(gb_comp_no, comp_nm, acc_year, busi_cd) "
                      "values (?, ?, ?, ?)",
                      {kOrg, s("행복복지관"), s("2025"), kBusi});
    const char* budg[][6] = {{"20", "E01", "210-01", "인건비", "000001", "10"},
                             {"20", "E02", "220-01", "운영비", "000001", "10"},
                             {"10", "R01", "110-01", "보조금수입", "000001", "10"},
                             // the same code in another business must not name our lines
                             {"20", "X01", "210-01", "다른사업", "000001", "20"}};
    for (const auto& b : budg)
        ok = ok && db.exec("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, "
                           "chld_cd, prts_cd, gov_cd, budg_nm, sort_no, use_yn) "
                           "values (?, ?, ?, '4', ?, '', ?, ?, 1, 'Y')",
                           {s(b[4]), s(b[5]), s(b[0]), s(b[1]), s(b[2]), s(b[3])});
    const char* acc[][4] = {{"20", "E01", "A01", "급여"},
                            {"20", "E02", "A02", "사무용품"},
                            {"10", "R01", "R1", "보조금"}};
    for (const auto& a : acc)
        ok = ok && db.exec("insert into t_acc_code(gb_comp_no, busi_cd, clss_cd, chld_cd, gov_cd, "
                           "acc_cd, acc_nm, sort_no, use_yn) values (?, ?, ?, ?, '', ?, ?, 1, 'Y')",
                           {kOrg, kBusi, s(a[0]), s(a[1]), s(a[2]), s(a[3])});
    const char* partners[][2] = {{"000001", "가나상사"}, {"000002", "다라마트"}};
    for (const auto& p : partners)
        ok = ok && db.exec("insert into t_company(gb_comp_no, comp_no, comp_nm) values (?, ?, ?)",
                           {kOrg, s(p[0]), s(p[1])});

    const FixtureHeader headers[] = {
        {"000001", "10", "20", "202412310001", "E01", "A01", "20241231"},
        {"000001", "10", "10", "202501010001", "R01", "R1", "20250101"},
        {"000001", "10", "20", "202501010002", "E01", "A01", "20250101"},
        {"000001", "10", "20", "202501020001", "E02", "A02", "20250102"},
        {"000001", "10", "10", "202502030001", "R01", "R1", "20250203"},
        {"000001", "10", "20", "202502030002", "E01", "A01", "20250203"},
        {"000001", "10", "20", "202503100001", "E02", "A02", "20250310"},
        {"000001", "10", "10", "202503150001", "R01", "R1", "20250315"},
        {"000001", "10", "10", "202601050001", "R01", "R1", "20260105"},
        // another business and another organisation, same numbers and dates
        {"000001", "20", "10", "202501050001", "R01", "R1", "20250105"},
        {"000002", "10", "20", "202501050001", "E01", "A01", "20250105"},
    };
    for (const FixtureHeader& h : headers)
        ok = ok &&
             db.exec("insert into t_acc_mst(gb_comp_no, busi_cd, clss_cd, acc_no, chld_cd, "
                     "acc_cd, in_date, emp_no) values (?, ?, ?, ?, ?, ?, ?, 'admin01')",
                     {s(h.org), s(h.busi), s(h.clss), s(h.accNo), s(h.chld), s(h.acc), s(h.date)});
    const FixtureLine lines[] = {
        {"000001", "10", "20", "202412310001", "01", "전년도 급여", 7000, "000001"},
        {"000001", "10", "10", "202501010001", "01", "1월 보조금", 1000000, ""},
        {"000001", "10", "20", "202501010002", "01", "1월 급여", 300000, "000001"},
        {"000001", "10", "20", "202501020001", "01", "사무용품 100%", 50000, "000002"},
        {"000001", "10", "20", "202501020001", "02", "복사_용지", 20000, "000002"},
        {"000001", "10", "10", "202502030001", "01", "후원금 '특별'", 200000, "000001"},
        {"000001", "10", "20", "202502030002", "01", "2월 급여", 1200000, "000001"},
        {"000001", "10", "20", "202503100001", "01", "사무용품 추가", 30000, "ZZZZZZ"},
        {"000001", "10", "10", "202503150001", "01", "이자수입", 5000, ""},
        {"000001", "10", "20", "202503150001", "01", "이자 정정", 1000, ""},
        {"000001", "10", "10", "202601050001", "01", "다음해 수입", 999, ""},
        {"000001", "20", "10", "202501050001", "01", "다른 사업", 88888, "000001"},
        {"000002", "10", "20", "202501050001", "01", "다른 기관", 77777, "000001"},
    };
    for (const FixtureLine& l : lines)
        ok = ok && db.exec("insert into t_acc_dtl(gb_comp_no, busi_cd, clss_cd, acc_no, seq_no, "
                           "summary, in_mon, comp_no) values (?, ?, ?, ?, ?, ?, ?, ?)",
                           {s(l.org), s(l.busi), s(l.clss), s(l.accNo), s(l.seq), s(l.summary),
                            l.amount, s(l.compNo)});
    return ok;
}

// A row as "value|value|…" over the given fields, amounts as whole numbers (empty when
// NULL), so that both backends give the same text and a failure shows the whole row.
inline QString rowText(const QStringList& fields, const std::function<QVariant(const QString&)>& at)
{
    QStringList parts;
    for (const QString& f : fields) {
        const QVariant v = at(f);
        if (f.endsWith(QLatin1String("_mon")))
            parts << (v.isNull() ? QString() : QString::number(LedgerSql::money(v)));
        else
            parts << v.toString();
    }
    return parts.join(u'|');
}

} // namespace ledgers
