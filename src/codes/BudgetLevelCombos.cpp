/*
 * Builds the class combo and one combo per budget level, each paired with a hidden list whose item
 * at the same index holds that entry's chld_cd. key reads a level's chosen chld_cd through this
 * pairing. fill queries a level's items under the class value and the key chosen one level up, so
 * levels must be filled top-down for each one to see its parent's fresh choice.
 */
#include "codes/BudgetLevelCombos.h"

#include "codes/sql/BudgCodeSql.h"
#include "data/TFDM.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

BudgetLevelCombos::BudgetLevelCombos(TFDM* dm, QWidget* owner)
    : QObject(owner), m_dm(dm), m_owner(owner), m_class(new QComboBox(owner))
{
    m_class->setObjectName(QStringLiteral("cb_clss_cd"));
    m_class->addItems({QStringLiteral("세입"), QStringLiteral("세출")});
    m_class->setCurrentIndex(0);
    m_class->setMinimumWidth(90);
}

QString BudgetLevelCombos::clssValue() const
{
    return m_class->currentIndex() == 1 ? QStringLiteral("20") : QStringLiteral("10");
}

QComboBox* BudgetLevelCombos::addLevel(int level)
{
    // Levels 2, 3 and 4 map to slots 0, 1 and 2; any other level would index past the arrays.
    const int i = level - kFirst;
    const QString suffix = QStringLiteral("0") + QString::number(level);
    auto* combo = new QComboBox(m_owner);
    combo->setObjectName(QStringLiteral("cb_budg_cd") + suffix);
    combo->setMaxVisibleItems(20);
    auto* keys = new QListWidget(m_owner);
    keys->setObjectName(QStringLiteral("lb_budg_cd") + suffix);
    keys->hide();
    m_combos[i] = combo;
    m_keys[i] = keys;
    return combo;
}

QString BudgetLevelCombos::key(int level) const
{
    if (level < kFirst || level > kLast || !m_combos[level - kFirst])
        return QString();
    const QComboBox* combo = m_combos[level - kFirst];
    const QListWidget* keys = m_keys[level - kFirst];
    const int i = combo->currentIndex();
    return i >= 0 && i < keys->count() ? keys->item(i)->text() : QString();
}

void BudgetLevelCombos::refillFrom(int level)
{
    // Ascending order matters: each fill reads key(level - 1), which the previous pass has just
    // reset. Levels below 2 are clamped to 2, and levels never added are skipped.
    for (int l = qMax(level, kFirst); l <= kLast; ++l)
        if (m_combos[l - kFirst])
            fill(l);
}

void BudgetLevelCombos::fill(int level)
{
    QComboBox* combo = m_combos[level - kFirst];
    QListWidget* keys = m_keys[level - kFirst];
    // Level 2 has no parent and filters by class alone; a deeper level whose parent lists nothing
    // queries with an empty parent key.
    const budgsql::Place at{level, clssValue(), level > kFirst ? key(level - 1) : QString()};
    const SqlStatement st = budgsql::levelItems(LoginScope::of(m_dm->login()), m_dm->dialect(), at);

    const QSignalBlocker block(combo);
    combo->clear();
    keys->clear();
    bool ok = false;
    QSqlQuery q = m_dm->runQuery(st, &ok);
    while (ok && q.next()) {
        combo->addItem(q.value(QStringLiteral("budg_nm")).toString());
        keys->addItem(q.value(QStringLiteral("chld_cd")).toString());
    }
    // Choosing the first item gives the next level down a parent to filter on; an empty level has
    // no choice (-1).
    combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
}
