// The modal entry points of the budget and resolution screens. Callers go through these
// hooks so that a caller's test can script the answer; Reset puts back the real windows.
#pragma once

#include <QString>
#include <functional>

class QWidget;
class TFDM;

struct EntryHooks
{
    // Budget entry: "CNL", "DEL" or a document number.
    std::function<QString(const QString& clss, const QString& accNo, TFDM* dm)> form01;
    // Resolution entry: "CNL", "DEL" or a document number.
    std::function<QString(const QString& clss, const QString& accNo, TFDM* dm)> form02;
    // Header dialog of a resolution.
    std::function<void(const QString& clss, const QString& accNo, TFDM* dm)> accMstUpdate;
    // Calculation details of a budget line; true when the line's 예산액 was changed.
    std::function<bool(const QString& accNo, const QString& seq, TFDM* dm)> budgCalc;
    // Prints a resolution; true when it was shown.
    std::function<bool(const QString& clss, const QString& accNo, QWidget* parent, TFDM* dm)>
        printResolution;
};
EntryHooks& entryHooks();
void ResetEntryHooks();

QString ShowForm01(const QString& clss, const QString& accNo, TFDM* dm = nullptr);
QString ShowForm02(const QString& clss, const QString& accNo, TFDM* dm = nullptr);
void ShowAccMstUpdate(const QString& clss, const QString& accNo, TFDM* dm = nullptr);
bool ShowBudgA01Calc(const QString& accNo, const QString& seq, TFDM* dm = nullptr);
