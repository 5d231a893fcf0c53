// Every message box, input box, file dialog and "open this file" goes through these
// hooks. The program installs Qt dialogs (InstallDialogHooks); tests install a script.
#pragma once

#include <QString>
#include <functional>

class QWidget;

struct UiHooks
{
    std::function<void(const QString& text)> info;
    // warning: the question speaks of deleting or of a step that cannot be taken back;
    // No is then the default answer
    std::function<bool(const QString& text, bool warning)> askYesNo;
    // The toolkit's error box for failures no handler catches (query errors).
    std::function<void(const QString& text)> error;
    std::function<QString(const QString& caption, const QString& prompt, const QString& value,
                          bool* ok)>
        inputBox;
    std::function<QString(const QString& caption, const QString& dir, const QString& filter)>
        openFileName;
    std::function<QString(const QString& caption, const QString& dir, const QString& filter)>
        saveFileName;
    // Opens a file with the desktop's program for it; false when nothing could open it.
    std::function<bool(const QString& path)> openDocument;
    // Progress window: open, advance, close (see GaugeShow).
    std::function<void(int pos, int max, const QString& msg)> gauge;
    // Text for the clipboard.
    std::function<void(const QString& text)> clipboard;
    // The main window rebuilds its caption and its year and business labels from the
    // login context (after the fiscal year or business changed).
    std::function<void()> refreshMainCaption;
    // A statement waits for another workstation (a lock): a text shows the wait (busy
    // cursor, status text) until the empty text ends it.
    std::function<void(const QString& text)> waiting;
};

UiHooks& uiHooks();
// Puts back the hooks of the console (stderr, "No" to every question).
void ResetUiHooks();
QString InputBox(const QString& caption, const QString& prompt, const QString& value, bool* ok);
void ShowError(const QString& text);
