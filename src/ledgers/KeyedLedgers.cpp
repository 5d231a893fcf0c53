/*
 * Configures the two keyed ledgers on KeyedLedgerScreen, which owns the name box, the "?" picker
 * button and the hidden key label. Each class passes its box names, caption and missing-key
 * message to that base, and supplies its own picker call, statement and export titles. The base
 * takes the key and the name from the first two tokens of the picker's answer. The 계정별 원장 also
 * keeps the third token for its subtitle.
 */
#include "ledgers/KeyedLedgers.h"

#include "codes/Pickers.h"
#include "common/CommonUtil.h"
#include "ledgers/sql/LedgerColumns.h"
#include "ledgers/sql/LedgerSql.h"

#include <QLineEdit>

// ---------------------------------------------------------------- 계정별 원장

TFBudg_won02::TFBudg_won02(TFDM* dm, QWidget* parent)
    : KeyedLedgerScreen(dm,
                        {QStringLiteral("edtChld_nm"), QStringLiteral("계정명"),
                         QStringLiteral("chld_cd"), QStringLiteral("계정코드를 선택하세요.")},
                        parent)
{
    setObjectName(QStringLiteral("FBudg_won02"));
    // The base screen creates the name box, and this pointer lets the subtitle read its text.
    edtChld_nm = nameBox();
    DBGrid1->setColumns(LedgerColumns::keyedLedger());
}

QString TFBudg_won02::pick(const QString& search)
{
    // Passes class code "20", the code the statements give expenditure lines, together with the
    // text typed in the name box.
    return SelectChldCd(QStringLiteral("20"), search, m_dm);
}

void TFBudg_won02::takeAnswer(const QString& answer)
{
    // Tokens one and two were already taken by the base screen. The third is the display code that
    // the subtitle puts before the name, as "code)name".
    gGov_cd = GetToken(3, u'|', answer);
}

SqlStatement TFBudg_won02::statement(const QString& from, const QString& to) const
{
    return LedgerSql::accountLedger(LoginScope::of(m_dm->login()), m_dm->dialect(), key(), from,
                                    to);
}

QString TFBudg_won02::exportTitle() const
{
    return QStringLiteral("계정별 원장");
}

QString TFBudg_won02::exportSubtitle() const
{
    return QStringLiteral("걔정명: ") + gGov_cd + u')' + edtChld_nm->text() +
           QStringLiteral(",  기간: ") + period();
}

// ---------------------------------------------------------------- 거래처 원장

TFBudg_won04::TFBudg_won04(TFDM* dm, QWidget* parent)
    : KeyedLedgerScreen(dm,
                        {QStringLiteral("edtComp_nm"), QStringLiteral("거래처"),
                         QStringLiteral("comp_no"), QStringLiteral("거래처를 선택하세요.")},
                        parent)
{
    setObjectName(QStringLiteral("FBudg_won04"));
    edtComp_nm = nameBox();
    // Uses the same column list as the 계정별 원장, because both statements come from one keyed query.
    DBGrid1->setColumns(LedgerColumns::keyedLedger());
}

QString TFBudg_won04::pick(const QString& search)
{
    return SelectCompany(search, m_dm);
}

SqlStatement TFBudg_won04::statement(const QString& from, const QString& to) const
{
    return LedgerSql::partnerLedger(LoginScope::of(m_dm->login()), m_dm->dialect(), key(), from,
                                    to);
}

QString TFBudg_won04::exportTitle() const
{
    return QStringLiteral("거래처 원장");
}

QString TFBudg_won04::exportSubtitle() const
{
    return QStringLiteral("거래처명: ") + edtComp_nm->text() + QStringLiteral(",  기간: ") +
           period();
}
