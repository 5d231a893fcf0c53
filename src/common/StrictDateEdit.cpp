#include "common/StrictDateEdit.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Digits where the format has them: a date the calendar may still refuse.
bool shapedLikeADate(const QString& text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{0,4}-\\d{0,2}-\\d{0,2}$"));
    return shape.match(text).hasMatch();
}

} // namespace

StrictDateEdit::StrictDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
}

QString StrictDateEdit::invalidText() const
{
    const QString text = lineEdit()->text();
    return QDate::fromString(text, displayFormat()).isValid() ? QString() : text;
}

QValidator::State StrictDateEdit::validate(QString& input, int& pos) const
{
    const QValidator::State state = QDateEdit::validate(input, pos);
    if (state == QValidator::Invalid && shapedLikeADate(input))
        return QValidator::Intermediate;
    return state;
}

void StrictDateEdit::fixup(QString& input) const
{
    // Left as typed: a guessed date would be stored without the user seeing it.
    Q_UNUSED(input);
}

void StrictDateEdit::focusOutEvent(QFocusEvent* event)
{
    const QString typed = lineEdit()->text();
    const bool invalid = !QDate::fromString(typed, displayFormat()).isValid();
    QDateEdit::focusOutEvent(event);
    if (invalid && lineEdit()->text() != typed)
        lineEdit()->setText(typed);
}
