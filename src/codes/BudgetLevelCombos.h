// The 구분 / 관 / 항 / 목 choice of the budget-code screens: the class (세입, 세출), then a
// combo per level showing "gov_cd)budg_nm", with a hidden list holding each item's chld_cd
// at the same index. Each level lists the children of the item chosen one level up.
#pragma once

#include <QObject>
#include <QString>

class QComboBox;
class QListWidget;
class QWidget;
class TFDM;

class BudgetLevelCombos : public QObject
{
public:
    // Creates the class combo cb_clss_cd (세입 chosen); the caller places it.
    BudgetLevelCombos(TFDM* dm, QWidget* owner);

    QComboBox* classCombo() const { return m_class; }
    // "10" revenue, "20" expenditure.
    QString clssValue() const;

    // Creates level's combo (2 관, 3 항, 4 목) as cb_budg_cd0N with its list lb_budg_cd0N;
    // the caller places and sizes it.
    QComboBox* addLevel(int level);
    // The chosen item's chld_cd; empty when the level has no choice or was not added.
    QString key(int level) const;
    // Re-reads `level` and every added level under it, each under its parent's new choice.
    // The combos stay silent meanwhile: the screen reacts once, after the whole cascade.
    void refillFrom(int level);

private:
    static constexpr int kFirst = 2;
    static constexpr int kLast = 4;

    void fill(int level);

    TFDM* m_dm;
    QWidget* m_owner;
    QComboBox* m_class;
    QComboBox* m_combos[kLast - kFirst + 1] = {};
    QListWidget* m_keys[kLast - kFirst + 1] = {};
};
