// Enter in an editor moves the focus to the next control, as Tab does: the way every
// entry screen and dialog of the program is used from the keyboard.
#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class QWidget;

class EnterMovesFocus : public QObject
{
public:
    explicit EnterMovesFocus(QObject* parent) : QObject(parent) {}

    // Enter in w moves the focus on.
    void watch(QWidget* w);
    // Enter in w runs onEnter instead (a password box that signs in, say).
    void watch(QWidget* w, std::function<void()> onEnter);
    template <class... Widgets> void watchAll(Widgets*... widgets) { (watch(widgets), ...); }

    static bool isEnter(const QEvent* event);
    // What Tab would do in w.
    static void focusNext(QWidget* w);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, std::function<void()>> m_actions;
};
