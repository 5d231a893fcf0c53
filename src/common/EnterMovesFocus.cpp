/*
 * An event filter catches Return and Enter presses on watched widgets and consumes them. It either
 * runs the widget's action or sends it a synthetic Tab press. Actions are kept per widget and
 * removed when the widget is destroyed; an empty action means moving the focus on.
 */
#include "common/EnterMovesFocus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

void EnterMovesFocus::watch(QWidget* w)
{
    watch(w, nullptr);
}

void EnterMovesFocus::watch(QWidget* w, std::function<void()> onEnter)
{
    if (!w)
        return;
    m_actions.insert(w, std::move(onEnter));
    w->installEventFilter(this);
    connect(w, &QObject::destroyed, this, [this, w] { m_actions.remove(w); });
}

bool EnterMovesFocus::isEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void EnterMovesFocus::focusNext(QWidget* w)
{
    // The Tab goes to the widget itself, so it moves focus as a real Tab would.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &tab);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event)
{
    // Other events, and keys on widgets no longer watched, reach the default handling.
    if (!isEnter(event) || !m_actions.contains(watched))
        return QObject::eventFilter(watched, event);
    if (const auto& action = m_actions.value(watched))
        action();
    else
        focusNext(static_cast<QWidget*>(watched));
    return true;
}
