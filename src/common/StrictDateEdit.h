// A date box that never turns a typed date that does not exist (2026-02-30, 2026-13-01) into
// another one: the typed text stays, and invalidText() lets a screen refuse it by name.
#pragma once

#include <QDateEdit>

class StrictDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit StrictDateEdit(QWidget* parent = nullptr);

    // The text as typed when it is no date of the display format; empty when it is one.
    QString invalidText() const;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void focusOutEvent(QFocusEvent* event) override;
};
