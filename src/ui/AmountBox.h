// Amount boxes: grouped while typed, bounded by the column the amount is stored in, and a
// clear word for whatever is refused (a pasted line break, a letter, too many digits),
// the box keeping what it showed before.
#pragma once

#include <QString>
#include <optional>

class QLineEdit;

namespace amountbox {

// Makes `box` an amount box for table.column; `caption` names it in every message.
void fit(QLineEdit* box, const QString& table, const QString& column, const QString& caption);

// The box's amount; nothing (and the box's message shown, the box focused) when the text
// is no amount that fits. An empty box is 0.
std::optional<qint64> value(QLineEdit* box);
// The same without a word.
std::optional<qint64> peek(const QLineEdit* box);

} // namespace amountbox
