// The administrator closes and reopens the months of a year: a closed month's documents
// can no longer be written (the data layer refuses them).
#pragma once

#include "data/MonthClosing.h"

#include <QWidget>

class QPushButton;
class QSpinBox;
class QTableWidget;
class TFDM;

class TFMonthClose : public QWidget
{
    Q_OBJECT
public:
    explicit TFMonthClose(TFDM* dm, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {860, 480}; }

    int selectedMonth() const; // 1..12, 0 when none

public slots:
    void Query_refresh();
    void btnCloseMonthClick();
    void btnReopenClick();

private:
    int year() const;
    void showMonths(const QList<MonthClosing::Month>& months);

    TFDM* m_dm;
    QSpinBox* edtYear;
    QTableWidget* DBGrid1;
    QPushButton* btnCloseMonth;
    QPushButton* btnReopen;
    QPushButton* BitBtn2;
};
