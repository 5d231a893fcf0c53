/*
 * Implements the range ledgers' shared search and the keyed variant's picker flow. LedgerScreen
 * adds two date boxes that clear the result on change, and after each search it adds in_mon minus
 * out_mon over the rows its subclass counts. KeyedLedgerScreen adds a name box, a "?" button and a
 * hidden label that holds the chosen key. The key is set only through the picker, is forgotten
 * whenever the result clears, and must be present before a search.
 */
#include "ledgers/LedgerScreen.h"

#include "common/CommonUtil.h"
#include "common/EnterMovesFocus.h"
#include "ledgers/sql/LedgerSql.h"
#include "ui/BoxWidth.h"

#include <QDate>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

LedgerScreen::LedgerScreen(TFDM* dm, QWidget* parent) : ReportScreen(dm, Shape(), parent)
{
    addCaption(criteriaRow(), QStringLiteral("입력일"));
    dtDate1 = addDate(QStringLiteral("dtDate1"));
    addCaption(criteriaRow(), QStringLiteral("~"));
    dtDate2 = addDate(QStringLiteral("dtDate2"));
    clearOnChange(dtDate1);
    clearOnChange(dtDate2);
    m01 = addTotal(bottom(), QStringLiteral("m01"), QStringLiteral("[합계"));
}

void LedgerScreen::setDefaultCriteria()
{
    // get_year is expected as four digits, so "2024" gives 2024-01-01. Anything that does not
    // parse falls back to 1 January of the current year.
    const QDate yearStart =
        QDate::fromString(m_dm->get_year() + QStringLiteral("0101"), QStringLiteral("yyyyMMdd"));
    dtDate1->setDate(yearStart.isValid() ? yearStart : QDate(QDate::currentDate().year(), 1, 1));
    dtDate2->setDate(QDate::currentDate());
}

void LedgerScreen::clearTotals()
{
    m_total = 0;
    m01->setText(QStringLiteral("0]"));
}

QStringList LedgerScreen::trailerLines() const
{
    return {LedgerSql::ledgerTotalLine(m_total)};
}

QString LedgerScreen::period() const
{
    return dateText(dtDate1) + u'~' + dateText(dtDate2);
}

bool LedgerScreen::runSearch()
{
    // A negative count means the statement failed. Returning false keeps the export subtitle from
    // being replaced.
    if (showRows(statement(dateKey(dtDate1), dateKey(dtDate2))) < 0)
        return false;
    // Whole won, added up exactly; the same figure as the last running balance.
    qint64 total = 0;
    // Example: counted rows in 5,000/out 0 and in 0/out 2,000 give 3,000. Rows for which
    // countsInTotal is false are skipped.
    for (int row = 0; row < DBGrid1->rowCount(); ++row)
        if (countsInTotal(row))
            total += LedgerSql::money(DBGrid1->value(row, QStringLiteral("in_mon"))) -
                     LedgerSql::money(DBGrid1->value(row, QStringLiteral("out_mon")));
    m_total = total;
    m01->setText(totalText(total));
    return true;
}

// ---------------------------------------------------------------- keyed ledgers

KeyedLedgerScreen::KeyedLedgerScreen(TFDM* dm, const Key& key, QWidget* parent)
    : LedgerScreen(dm, parent), m_key(key)
{
    criteriaRow()->addSpacing(12);
    addCaption(criteriaRow(), key.nameCaption);
    m_name = new QLineEdit(this);
    m_name->setObjectName(key.nameBox);
    m_name->setMinimumWidth(180);
    // A search text, not stored: no limit, but nothing a name can never hold.
    boxwidth::guard(m_name, 0, key.nameCaption);
    criteriaRow()->addWidget(m_name);
    auto* pickButton = new QPushButton(QStringLiteral("?"), this);
    pickButton->setObjectName(QStringLiteral("SpeedButtonChldCd"));
    pickButton->setAutoDefault(false);
    pickButton->setFixedWidth(28);
    criteriaRow()->addWidget(pickButton);
    setTabOrder(dtDate1, dtDate2);
    setTabOrder(dtDate2, m_name);
    setTabOrder(m_name, pickButton);
    setTabOrder(pickButton, BitBtnSearch);

    m_keyLabel = new QLabel(this);
    m_keyLabel->setObjectName(key.keyLabel);
    // The key exists only as this hidden label's text, and key() reads it back. An empty label
    // means no key has been chosen yet.
    m_keyLabel->hide();
    bottom()->addWidget(m_keyLabel);

    connect(pickButton, &QPushButton::clicked, this, &KeyedLedgerScreen::SpeedButtonChldCdClick);
    auto* keys = new EnterMovesFocus(this);
    // Enter in the name box opens the picker with the typed text, instead of moving the focus on.
    keys->watch(m_name, [this] { SpeedButtonChldCdClick(); });
}

QString KeyedLedgerScreen::key() const
{
    return m_keyLabel->text();
}

void KeyedLedgerScreen::setDefaultCriteria()
{
    LedgerScreen::setDefaultCriteria();
    m_name->setFocus();
}

void KeyedLedgerScreen::afterClear()
{
    // Runs on every clear, including one caused by a date change, so the key must be picked again
    // after the period changes.
    m_keyLabel->clear();
    m_name->clear();
}

void KeyedLedgerScreen::SpeedButtonChldCdClick()
{
    const QString answer = pick(m_name->text());
    // An empty answer leaves both the key and the name as they were, and no search starts.
    if (answer.isEmpty())
        return;
    // Example: an answer "K|Name|X|" puts K in the hidden label and Name in the box. The whole
    // answer then goes to takeAnswer, which may read X.
    m_keyLabel->setText(GetToken(1, u'|', answer));
    m_name->setText(GetToken(2, u'|', answer));
    takeAnswer(answer);
    BitBtnSearchClick();
}

bool KeyedLedgerScreen::readyToSearch()
{
    if (!key().isEmpty())
        return true;
    // The missing-key message comes from the Key that the subclass passed in, and the focus
    // returns to the name box for a new pick.
    ShowInfo(m_key.missing);
    m_name->setFocus();
    return false;
}
