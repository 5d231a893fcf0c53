// The common helpers that work on widgets (built into the screens' library).
#pragma once

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// Chooses the item whose text is `text`, else the first that contains it, else none.
void SelectComboItem(QComboBox* combo, const QString& text);
// Thousands separators while an amount is typed (FormatAmountText gives the text).
void FormatAmountEdit(QLineEdit* edit);
void SetHangulMode(QWidget* window);
// The system's default printer, empty when there is none.
QString GetDefaultPrinter();
