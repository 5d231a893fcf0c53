// Text boxes no wider than the column their text goes to, and a clear word whenever a key
// or a paste is refused, so that a text is never cut or changed without the user being told.
#pragma once

#include <QString>

class QLineEdit;

namespace boxwidth {

// Characters the column holds (from the schema model); 0 when it is not a text column.
int columnWidth(const QString& table, const QString& column);

// Limits the box to its column and refuses line breaks, NUL and other control characters;
// each refusal names the field (and its limit).
void fit(QLineEdit* box, const QString& table, const QString& column, const QString& caption);
// The same with the limit given (0: none); for boxes whose text is not stored as typed.
void guard(QLineEdit* box, int width, const QString& caption);

QString limitMessage(const QString& caption, int width);
QString controlMessage(const QString& caption);

} // namespace boxwidth
