/*
 * Holds one process-wide table of std::function hooks, built from defaults() on first use, through
 * which each Show function runs its screen. Each default opens its screen or dialog modally,
 * parented to the active window, and returns what the caller needs from it. Tests can assign
 * entries through entryHooks(), and ResetEntryHooks puts the defaults back.
 */
#include "entry/EntryHooks.h"

#include "data/TFDM.h"
#include "entry/AccMstUpdate.h"
#include "entry/BudgA01Calc.h"
#include "entry/Form01.h"
#include "entry/Form02.h"
#include "report/Printing.h"

#include <QApplication>

namespace {

QWidget* mainWindow()
{
    // Null when no window of the application is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

QString runForm01(const QString& clss, const QString& accNo, TFDM* dm)
{
    TForm01 screen(clss, accNo, dm, mainWindow());
    screen.exec();
    return screen.gAcc_no;
}

QString runForm02(const QString& clss, const QString& accNo, TFDM* dm)
{
    TForm02 screen(clss, accNo, dm, mainWindow());
    screen.exec();
    return screen.gAcc_no;
}

void runAccMstUpdate(const QString& clss, const QString& accNo, TFDM* dm)
{
    TFAcc_mst_update dialog(clss, accNo, dm, mainWindow());
    dialog.exec();
}

bool runBudgCalc(const QString& accNo, const QString& seq, TFDM* dm)
{
    TFBudgA01Calc dialog(accNo, seq, dm, mainWindow());
    dialog.exec();
    return dialog.gSave_ok;
}

EntryHooks defaults()
{
    EntryHooks h;
    h.form01 = runForm01;
    h.form02 = runForm02;
    h.accMstUpdate = runAccMstUpdate;
    h.budgCalc = runBudgCalc;
    h.printResolution = [](const QString& clss, const QString& accNo, QWidget* parent, TFDM* dm) {
        return print_resolution(clss, accNo, parent, dm);
    };
    return h;
}

} // namespace

EntryHooks& entryHooks()
{
    // A function-local static built on the first call; later callers get the same object, so an
    // assigned hook stays until ResetEntryHooks.
    static EntryHooks hooks = defaults();
    return hooks;
}

void ResetEntryHooks()
{
    entryHooks() = defaults();
}

QString ShowForm01(const QString& clss, const QString& accNo, TFDM* dm)
{
    // A null dm falls back to FDM().
    return entryHooks().form01(clss, accNo, dm ? dm : FDM());
}

QString ShowForm02(const QString& clss, const QString& accNo, TFDM* dm)
{
    return entryHooks().form02(clss, accNo, dm ? dm : FDM());
}

void ShowAccMstUpdate(const QString& clss, const QString& accNo, TFDM* dm)
{
    entryHooks().accMstUpdate(clss, accNo, dm ? dm : FDM());
}

bool ShowBudgA01Calc(const QString& accNo, const QString& seq, TFDM* dm)
{
    return entryHooks().budgCalc(accNo, seq, dm ? dm : FDM());
}
