/*
 * Ties a QLineEdit to Money::parse. fit installs an AmountValidator bounded by
 * Money::largestFor(table, column), right-aligns the text, runs FormatAmountEdit on each user
 * edit, and shows the validator's last refusal when Qt rejects a key or paste. peek and value read
 * the text through that same validator, so their bound and caption match what typing allowed. A
 * box never fitted is parsed with no caption and the largestOfPrecision(0) bound.
 */
#include "ui/AmountBox.h"

#include "common/CommonUtil.h"
#include "common/WidgetUtil.h"
#include "data/Money.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class AmountValidator : public QValidator
{
public:
    AmountValidator(const QString& caption, qint64 largest, QObject* parent)
        : QValidator(parent), m_caption(caption), m_largest(largest)
    {
    }
    // validate is const, so the reason is kept in the mutable m_refusal. The inputRejected handler
    // in fit reads it right after Qt refuses, and so shows the reason for the text just refused.
    // An accepted text clears it.
    State validate(QString& input, int&) const override
    {
        const Money::Parsed p = Money::parse(input, m_caption, m_largest);
        m_refusal = p.ok ? QString() : p.error;
        return p.ok ? Acceptable : Invalid;
    }
    Money::Parsed read(const QString& text) const { return Money::parse(text, m_caption, m_largest); }
    QString refusal() const { return m_refusal; }

private:
    QString m_caption;
    qint64 m_largest;
    mutable QString m_refusal; // why the last refused text was refused
};

// Yields null for a box with no validator or with a validator of another kind. peek and value then
// fall back to a plain parse.
const AmountValidator* validatorOf(const QLineEdit* box)
{
    return dynamic_cast<const AmountValidator*>(box->validator());
}

} // namespace

namespace amountbox {

void fit(QLineEdit* box, const QString& table, const QString& column, const QString& caption)
{
    auto* validator = new AmountValidator(caption, Money::largestFor(table, column), box);
    box->setValidator(validator);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textEdited fires only for user edits, not for setText, so text set by code is left as given.
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { FormatAmountEdit(box); });
    QObject::connect(box, &QLineEdit::inputRejected, box, [validator] {
        if (!validator->refusal().isEmpty())
            ShowInfo(validator->refusal());
    });
}

std::optional<qint64> peek(const QLineEdit* box)
{
    const AmountValidator* v = validatorOf(box);
    const Money::Parsed p = v ? v->read(box->text())
                              : Money::parse(box->text(), QString(), Money::largestOfPrecision(0));
    return p.ok ? std::optional<qint64>(p.value) : std::nullopt;
}

std::optional<qint64> value(QLineEdit* box)
{
    const AmountValidator* v = validatorOf(box);
    const Money::Parsed p = v ? v->read(box->text())
                              : Money::parse(box->text(), QString(), Money::largestOfPrecision(0));
    if (p.ok)
        return p.value;
    ShowInfo(p.error);
    box->setFocus();
    return std::nullopt;
}

} // namespace amountbox
