// The budget classification 관 / 항 / 목, one screen per level. The three share everything
// but their parent choice, their proposals and a few steps after a save.
#pragma once

#include "codes/CodeListScreen.h"
#include "codes/sql/BudgCodeSql.h"

class BudgetLevelCombos;
class QComboBox;
class QLabel;
class QLineEdit;

class BudgCodeScreen : public CodeListScreen
{
    Q_OBJECT
public:
    // level: 2 관, 3 항, 4 목
    BudgCodeScreen(int level, TFDM* dm, QWidget* parent);

    int level() const { return m_level; }
    // "10" revenue, "20" expenditure.
    QString clssValue() const;
    // The chosen parent's chld_cd (관 on level 3, 항 on level 4); empty when there is none.
    QString parentKey() const;
    // The government code the screen proposes for a new item.
    QString proposedGovCd() const;

public slots:
    void FormShow() override;
    void cb_clss_cdChange();
    void cb_budg_cd02Change();
    void cb_budg_cd03Change();
    void edtGovCdExit();
    void edtNameExit();
    void edtSortExit();

protected:
    SqlStatement listStatement() const override;
    void clearEditors() override;
    void newModeKeepingInput() override;
    void loadRow() override;
    bool validateInput() override;
    void saveNew() override;
    void saveEdit() override;
    bool deleteAllowed() override;
    bool deleteCurrentRow() override;
    QWidget* firstFocus() const override;

private:
    LoginScope scope() const;
    budgsql::Place place() const;
    QString nextSortNo() const;
    budgsql::Item editedItem() const;
    bool hasChildren(const QString& chld, bool* ok);
    void refuseConnected();
    void proposeGovCd();
    void emptyGovCdAndFocus();

    int m_level;
    QLabel* gb;
    QLabel* lblId;
    QComboBox* cb_clss_cd;
    QComboBox* cb_budg_cd02 = nullptr;
    QComboBox* cb_budg_cd03 = nullptr;
    BudgetLevelCombos* m_levels;
    QLineEdit* edtGovCd;
    QLineEdit* edtName;
    QLineEdit* edtSort;
    QLineEdit* edtDesc;
    QComboBox* cb_use_yn;
};

// 관(항목) 등록
class TFBudg_code20 : public BudgCodeScreen
{
    Q_OBJECT
public:
    explicit TFBudg_code20(TFDM* dm = FDM(), QWidget* parent = nullptr)
        : BudgCodeScreen(2, dm, parent)
    {
    }
};

// 항(항목) 등록
class TFBudg_code30 : public BudgCodeScreen
{
    Q_OBJECT
public:
    explicit TFBudg_code30(TFDM* dm = FDM(), QWidget* parent = nullptr)
        : BudgCodeScreen(3, dm, parent)
    {
    }
};

// 목(항목) 등록
class TFBudg_code40 : public BudgCodeScreen
{
    Q_OBJECT
public:
    explicit TFBudg_code40(TFDM* dm = FDM(), QWidget* parent = nullptr)
        : BudgCodeScreen(4, dm, parent)
    {
    }
};
