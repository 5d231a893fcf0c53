// Small row builders for the master-data tests, and a way to make the server refuse a
// table's writes on every backend.
#pragma once

#include "TestDb.h"

#include <QAnyStringView>
#include <QString>
#include <QStringList>

namespace fixture {

using Text = QAnyStringView;

inline QString s(Text t)
{
    return t.toString();
}

inline QStringList list(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

inline bool budgCode(const TestDb& db, Text org, Text busi, Text clss, Text lvl, Text chld,
                     Text prts, Text gov, Text name, Text use = u"Y")
{
    return db.exec(QStringLiteral("insert into t_budg_code(gb_comp_no, busi_cd, clss_cd, lvl_cd, "
                                  "chld_cd, prts_cd, gov_cd, budg_nm, sort_no, use_yn) "
                                  "values(?, ?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                   {s(org), s(busi), s(clss), s(lvl), s(chld), s(prts), s(gov), s(name), s(use)});
}

inline bool accCode(const TestDb& db, Text org, Text busi, Text clss, Text chld, Text acc,
                    Text name, Text use = u"Y")
{
    return db.exec(QStringLiteral("insert into t_acc_code(gb_comp_no, busi_cd, clss_cd, chld_cd, "
                                  "acc_cd, acc_nm, sort_no, use_yn) values(?, ?, ?, ?, ?, ?, 1, ?)"),
                   {s(org), s(busi), s(clss), s(chld), s(acc), s(name), s(use)});
}

inline bool partner(const TestDb& db, Text org, Text no, Text name, Text ceo = u"",
                    Text busiNo = u"")
{
    return db.exec(QStringLiteral("insert into t_company(gb_comp_no, comp_no, comp_nm, ceo_nm, "
                                  "busi_no, fax_no, reg_date) values(?, ?, ?, ?, ?, ?, ?)"),
                   {s(org), s(no), s(name), s(ceo), s(busiNo), QStringLiteral("F") + s(no),
                    QStringLiteral("2024-01-02")});
}

inline bool business(const TestDb& db, Text org, Text code, Text name, int sort)
{
    return db.exec(QStringLiteral("insert into t_busi_code(gb_comp_no, busi_cd, busi_nm, sort_no, "
                                  "use_yn) values(?, ?, ?, ?, 'Y')"),
                   {s(org), s(code), s(name), sort});
}

// Makes the server refuse every `op` ("INSERT", "UPDATE", "DELETE") on the table with a
// recognisable message, as a constraint or a permission would.
inline bool refuse(const TestDb& db, Text table, Text op)
{
    const QString name = QStringLiteral("refuse_") + s(table) + u'_' + s(op).toLower();
    if (db.backend() == Backend::PostgreSQL) {
        return db.exec(QStringLiteral("CREATE FUNCTION ") + name +
                       QStringLiteral("() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                                      "'refused by the server'; END $$ LANGUAGE plpgsql")) &&
               db.exec(QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") +
                       s(op) + QStringLiteral(" ON ") + s(table) +
                       QStringLiteral(" FOR EACH ROW EXECUTE FUNCTION ") + name +
                       QStringLiteral("()"));
    }
    return db.exec(QStringLiteral("CREATE TRIGGER ") + name + QStringLiteral(" BEFORE ") + s(op) +
                   QStringLiteral(" ON ") + s(table) +
                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused by the server'); END"));
}

inline bool allow(const TestDb& db, Text table, Text op)
{
    const QString name = QStringLiteral("refuse_") + s(table) + u'_' + s(op).toLower();
    if (db.backend() == Backend::PostgreSQL)
        return db.exec(QStringLiteral("DROP TRIGGER ") + name + QStringLiteral(" ON ") + s(table)) &&
               db.exec(QStringLiteral("DROP FUNCTION ") + name + QStringLiteral("()"));
    return db.exec(QStringLiteral("DROP TRIGGER ") + name);
}

} // namespace fixture
