// 예산 전용 입력: the year's transfers between expenditure items over an entry panel (the
// code-list shape). Administrators enter, change and delete them; operators and view-only
// users read them. The panel says which authority the chosen items need (the head's
// approval within a 항, the board's decision between 항 of one 관); the rules themselves
// are decided by TransferWriter when the transfer is stored.
#pragma once

#include "codes/CodeListScreen.h"
#include "entry/TransferRules.h"

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class StrictDateEdit;

class TFBudg_trans01 : public CodeListScreen
{
    Q_OBJECT
public:
    explicit TFBudg_trans01(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QSpinBox* edtYear;
    QLineEdit* edtAccNo;
    StrictDateEdit* dtInDate;
    QLineEdit* edtTransMon;
    QComboBox* cbFromCd;
    QComboBox* cbToCd;
    QLineEdit* edtReason;
    QLineEdit* edtApprEmpNm;
    QLineEdit* edtApprDate;
    QLineEdit* edtBoardDate;
    QLabel* lblReach;

    QString year() const;
    // The list is wide: both items, the amount, the reason and the authority.
    QSize sizeHint() const override { return {1040, 620}; }

public slots:
    void FormShow() override;
    void BitBtnSaveClick() override;
    void BitBtnDeleteClick() override;
    // Says what the chosen pair of items needs.
    void showReach();

protected:
    bool canWrite() const override;
    SqlStatement listStatement() const override;
    void clearEditors() override;
    void loadRow() override;
    bool validateInput() override;
    void saveNew() override;
    void saveEdit() override;
    QString rowName() const override;
    bool deleteCurrentRow() override;
    QWidget* firstFocus() const override;

private:
    void fillItems();
    TransferRules::Item chosen(const QComboBox* combo) const;
    TransferRules::Transfer entered() const;
    void save(const QString& number);
    // "20260302" of a typed day; empty for an empty box; nothing for a text that is no day.
    static std::optional<QString> dayOf(const QLineEdit* box);
};
