/*
 * Small widget helpers: choosing a combo item by its text, reformatting an amount box as it is
 * typed, and reading the default printer's name.
 */
#include "common/WidgetUtil.h"

#include "common/CommonUtil.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QWidget>

void SelectComboItem(QComboBox* combo, const QString& text)
{
    if (!combo)
        return;
    int index = combo->findText(text, Qt::MatchExactly);
    // An empty text is never matched by part, since every item contains it. No match leaves index
    // -1, which clears the selection.
    if (index < 0 && !text.isEmpty())
        index = combo->findText(text, Qt::MatchContains);
    combo->setCurrentIndex(index);
}

void FormatAmountEdit(QLineEdit* edit)
{
    if (!edit)
        return;
    const QString result = FormatAmountText(edit->text());
    if (edit->text() != result) {
        const QSignalBlocker block(edit);
        edit->setText(result);
    }
    edit->setCursorPosition(int(result.size()));
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void SetHangulMode(QWidget* window)
{
    // Linux input methods keep their own per-user mode; there is no switch to set.
    Q_UNUSED(window);
}

QString GetDefaultPrinter()
{
    return QPrinterInfo::defaultPrinterName().left(255);
}
