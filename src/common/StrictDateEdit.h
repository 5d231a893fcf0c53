// A date box that says when a typed date does not exist. Qt's date box turns 2026-02-30 into
// 2026-02-03 and 2026-13-01 into 2026-01-01 without a word, dropping the keys it cannot
// place; this one remembers the digits typed into each part since the box took the focus,
// so that a screen can refuse the date the user meant instead of storing another one.
#pragma once

#include <QDateEdit>
#include <QHash>

class StrictDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit StrictDateEdit(QWidget* parent = nullptr);

    // The date as typed ("2026-02-30") when it does not exist; empty otherwise.
    QString invalidText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void forgetTyping();
    // Year, month and day as typed, the box's own where a part was not typed.
    QString typedText(bool* exists) const;

    QHash<int, QString> m_typed; // section → digits typed into it
    QString m_stream;            // every digit since the box took the focus, from the year on
    int m_section = -1;
};
