// The administrator opens, confirms and reopens the budget versions (본예산, 1차 추경, …) of
// a year; a confirmed version's documents can no longer be written (the data layer refuses
// them).
#pragma once

#include "data/BudgetVersions.h"

#include <QWidget>

class QPushButton;
class QSpinBox;
class QTableWidget;
class TFDM;

class TFBudgetVersion : public QWidget
{
    Q_OBJECT
public:
    explicit TFBudgetVersion(TFDM* dm, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {960, 420}; }

    const QList<BudgetVersions::Version>& versions() const { return m_versions; }

public slots:
    void Query_refresh();
    void btnOpenVersionClick();
    void btnConfirmClick();
    void btnReopenClick();

private:
    QString year() const;
    // "yyyyMMdd" from what the user typed ("2026-03-02", "20260302"); empty when no date.
    static QString dateOf(const QString& typed);
    const BudgetVersions::Version* selected() const;

    TFDM* m_dm;
    QList<BudgetVersions::Version> m_versions;
    QSpinBox* edtYear;
    QTableWidget* DBGrid1;
    QPushButton* btnOpenVersion;
    QPushButton* btnConfirm;
    QPushButton* btnReopen;
    QPushButton* BitBtn2;
};
