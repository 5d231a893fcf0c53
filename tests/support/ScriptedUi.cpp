/*
 * Installs lambdas into the program's shared UiHooks, so that each dialog call is recorded in this
 * object's lists and answered from its queues. Each constructor points the hooks at its own
 * object, and the destructor restores them through ResetUiHooks.
 */
#include "ScriptedUi.h"

#include "common/UiHooks.h"

ScriptedUi::ScriptedUi()
{
    UiHooks& h = uiHooks();
    h.info = [this](const QString& t) { infos << t; };
    h.askYesNo = [this](const QString& t, bool warning) {
        questions << t;
        warnings << warning;
        // An empty answer queue records the question as unexpected and answers no, so the test
        // goes on and cleanup reports it.
        if (answers.isEmpty()) {
            unexpected << t;
            return false;
        }
        return answers.takeFirst();
    };
    h.error = [this](const QString& t) { errors << t; };
    h.inputBox = [this](const QString&, const QString& prompt, const QString&, bool* ok) {
        if (inputs.isEmpty()) {
            unexpected << prompt;
            if (ok)
                *ok = false;
            return QString();
        }
        // A null QString taken from the queue sets *ok to false, which is Cancel. An empty but
        // non-null string counts as OK with no text.
        const QString v = inputs.takeFirst();
        if (ok)
            *ok = !v.isNull();
        return v;
    };
    h.openFileName = [this](const QString&, const QString&, const QString&) {
        return files.isEmpty() ? QString() : files.takeFirst();
    };
    // Save dialogs take from the same files queue as open dialogs, in call order.
    h.saveFileName = h.openFileName;
    h.waiting = [this](const QString& t) { waits << t; };
    h.openDocument = [this](const QString& path) {
        opened << path;
        return canOpenDocuments;
    };
    h.gauge = [this](int pos, int, const QString&) { gaugeCalls << pos; };
    h.clipboard = [this](const QString& text) { clipboard = text; };
    h.refreshMainCaption = [this] { ++captionRefreshes; };
}

ScriptedUi::~ScriptedUi()
{
    ResetUiHooks();
}
