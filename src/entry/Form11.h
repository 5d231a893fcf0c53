// 예산액 목록: lines of budget documents in a period, of revenue (세입) or expenditure (세출)
// items; opens the budget entry screen.
#pragma once

#include "entry/ListScreen.h"

class QRadioButton;

class TForm11 : public TListScreen
{
    Q_OBJECT
public:
    explicit TForm11(TFDM* dm, QWidget* parent = nullptr);

    // 1 January of the fiscal year, built from its number.
    static QDate yearStart(const QString& year);
    // "10" 세입, "20" 세출.
    QString get_clss_cd() const;

protected:
    SqlStatement listStatement() const override;
    QString openEntry(const QString& accNo) override;
    QString excelTitle() const override;

private:
    QRadioButton* rb_cd10;
    QRadioButton* rb_cd20;
};
