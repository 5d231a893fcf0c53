// 예산액 목록: lines of budget documents in a period; opens the budget entry screen.
#pragma once

#include "entry/ListScreen.h"

class TForm11 : public TListScreen
{
    Q_OBJECT
public:
    explicit TForm11(TFDM* dm, QWidget* parent = nullptr);

    // 1 January of the fiscal year, built from its number.
    static QDate yearStart(const QString& year);

protected:
    SqlStatement listStatement() const override;
    QString openEntry(const QString& accNo) override;
    QString excelTitle() const override;
};
