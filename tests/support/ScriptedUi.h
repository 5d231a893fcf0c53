// Replaces every dialog of the program with a script: records each text shown, answers
// questions and input boxes from queues, and notes any question nobody expected.
#pragma once

#include <QList>
#include <QStringList>

class ScriptedUi
{
public:
    ScriptedUi();
    ~ScriptedUi();

    QStringList infos;     // ShowInfo texts, in order
    QStringList questions; // AskYesNo texts
    QList<bool> warnings;  // warning icon of each question
    QStringList errors;    // error box texts
    QStringList opened;    // files handed to the desktop
    QStringList waits;     // waiting texts, an empty one where a wait ended
    QString clipboard;
    QStringList unexpected; // questions or inputs asked with an empty queue

    QList<bool> answers; // for AskYesNo, front first
    QStringList inputs;  // for InputBox; a null QString means Cancel
    QStringList files;   // for the file dialogs
    bool canOpenDocuments = true;
    int captionRefreshes = 0; // main window caption rebuilt
    QList<int> gaugeCalls;    // positions handed to the progress window

    QString lastInfo() const { return infos.isEmpty() ? QString() : infos.last(); }
};
