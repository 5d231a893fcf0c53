/*
 * Holds the one table of hooks that every dialog call goes through. It is filled first with
 * console versions that print to stderr and answer No or cancel. ResetUiHooks puts those back, and
 * InputBox and ShowError forward to whatever hooks are current.
 */
#include "common/UiHooks.h"

#include <cstdio>

namespace {

UiHooks consoleHooks()
{
    UiHooks h;
    h.info = [](const QString& t) { std::fprintf(stderr, "%s\n", qUtf8Printable(t)); };
    // Every question is answered No, and "(no)" is printed after it so the output shows the answer
    // taken.
    h.askYesNo = [](const QString& t, bool) {
        std::fprintf(stderr, "%s (no)\n", qUtf8Printable(t));
        return false;
    };
    h.error = [](const QString& t) { std::fprintf(stderr, "error: %s\n", qUtf8Printable(t)); };
    h.inputBox = [](const QString&, const QString&, const QString&, bool* ok) {
        if (ok)
            *ok = false;
        return QString();
    };
    h.openFileName = [](const QString&, const QString&, const QString&) { return QString(); };
    // Both file dialogs give an empty name, as if cancelled.
    h.saveFileName = h.openFileName;
    h.openDocument = [](const QString&) { return false; };
    h.gauge = [](int, int, const QString&) {};
    h.clipboard = [](const QString&) {};
    h.refreshMainCaption = [] {};
    h.waiting = [](const QString&) {};
    return h;
}

} // namespace

UiHooks& uiHooks()
{
    static UiHooks hooks = consoleHooks();
    return hooks;
}

void ResetUiHooks()
{
    uiHooks() = consoleHooks();
}

QString InputBox(const QString& caption, const QString& prompt, const QString& value, bool* ok)
{
    return uiHooks().inputBox(caption, prompt, value, ok);
}

void ShowError(const QString& text)
{
    uiHooks().error(text);
}
