/*
 * Keeps, beside the date Qt's box holds, the digits typed into each part since the box took the
 * focus. With them, invalidText() can report a date that does not exist instead of the date the
 * box kept. keyPressEvent records a digit before the box sees it. Focus-in and a calendar pick
 * forget everything, and Backspace or Delete forget the current part and the stream.
 */
#include "common/StrictDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>

StrictDateEdit::StrictDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // A date picked from the calendar exists.
    connect(calendarWidget(), &QCalendarWidget::clicked, this, [this] { forgetTyping(); });
    connect(calendarWidget(), &QCalendarWidget::activated, this, [this] { forgetTyping(); });
}

void StrictDateEdit::forgetTyping()
{
    m_typed.clear();
    m_stream.clear();
    m_section = -1;
}

void StrictDateEdit::focusInEvent(QFocusEvent* event)
{
    forgetTyping();
    QDateEdit::focusInEvent(event);
}

void StrictDateEdit::keyPressEvent(QKeyEvent* event)
{
    // This is read before the box handles the key, which may move on to the next part, so the
    // digit belongs to the part the cursor was in.
    const int section = int(currentSection());
    const QString text = event->text();
    if (text.size() == 1 && text.at(0).isDigit()) {
        // The stream starts only with a digit typed into the year, so it can hold a whole date
        // only when typing began there.
        if (!m_stream.isEmpty() || section == int(YearSection))
            m_stream += text;
        // Coming back to a part starts its digits afresh.
        if (section != m_section)
            m_typed[section].clear();
        QString& digits = m_typed[section];
        const int width = section == int(YearSection) ? 4 : 2;
        if (digits.size() >= width)
            digits.clear(); // a full part starts again, as the box does
        digits += text;
    } else if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) {
        m_typed.remove(section);
        m_stream.clear();
    }
    m_section = section;
    QDateEdit::keyPressEvent(event);
}

QString StrictDateEdit::typedText(bool* exists) const
{
    const QDate held = date();
    auto part = [this](Section s, int fallback) {
        const QString digits = m_typed.value(int(s));
        return digits.isEmpty() ? fallback : digits.toInt();
    };
    const int y = part(YearSection, held.year());
    const int m = part(MonthSection, held.month());
    const int d = part(DaySection, held.day());
    *exists = QDate::isValid(y, m, d);
    return QStringLiteral("%1-%2-%3")
        .arg(y, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'));
}

QString StrictDateEdit::invalidText() const
{
    // A whole date typed in one go is read as the user meant it, whatever keys the box
    // dropped on the way (2026-13-01 puts "10" into the month once the 3 is refused).
    if (m_stream.size() == 8) {
        const QString shown = m_stream.left(4) + u'-' + m_stream.mid(4, 2) + u'-' + m_stream.mid(6);
        return QDate::fromString(m_stream, QStringLiteral("yyyyMMdd")).isValid() ? QString()
                                                                                 : shown;
    }
    // With nothing typed since the focus came, the box's own date is taken as it is.
    if (m_typed.isEmpty())
        return QString();
    bool exists = false;
    const QString typed = typedText(&exists);
    return exists ? QString() : typed;
}
