// 계정별 원장 (one level-4 expenditure item) and 거래처 원장 (one trading partner).
#pragma once

#include "ledgers/LedgerScreen.h"

class TFBudg_won02 : public KeyedLedgerScreen
{
    Q_OBJECT
public:
    explicit TFBudg_won02(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QLineEdit* edtChld_nm;
    // Display code of the chosen item, for the export's subtitle.
    QString gGov_cd;

protected:
    QString pick(const QString& search) override;
    void takeAnswer(const QString& answer) override;
    SqlStatement statement(const QString& from, const QString& to) const override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;
};

class TFBudg_won04 : public KeyedLedgerScreen
{
    Q_OBJECT
public:
    explicit TFBudg_won04(TFDM* dm = FDM(), QWidget* parent = nullptr);

    QLineEdit* edtComp_nm;

protected:
    QString pick(const QString& search) override;
    SqlStatement statement(const QString& from, const QString& to) const override;
    QString exportTitle() const override;
    QString exportSubtitle() const override;
};
