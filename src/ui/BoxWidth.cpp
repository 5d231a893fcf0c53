#include "ui/BoxWidth.h"

#include "common/CommonUtil.h"
#include "data/SchemaModel.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Refuses what a one-line box cannot show or a server may not keep (a NUL ends the text
// on some drivers): control characters, line breaks included.
class PrintableValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        for (const QChar c : std::as_const(input))
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                return Invalid;
        return Acceptable;
    }
};

} // namespace

namespace boxwidth {

int columnWidth(const QString& table, const QString& column)
{
    const SchemaModel::Table* t = SchemaModel::table(table);
    const SchemaModel::Column* c = t ? t->column(column) : nullptr;
    return c && c->type == SchemaModel::Type::Text ? c->width : 0;
}

QString limitMessage(const QString& caption, int width)
{
    return QStringLiteral(
               "\"%1\"에는 %2자까지 입력할 수 있습니다. 넘는 글자는 입력되지 않았습니다.")
        .arg(caption)
        .arg(width);
}

QString controlMessage(const QString& caption)
{
    return QStringLiteral("\"%1\"에는 줄바꿈이나 제어 문자를 입력할 수 없습니다.").arg(caption);
}

void guard(QLineEdit* box, int width, const QString& caption)
{
    if (width > 0)
        box->setMaxLength(width);
    // Guarded once: a screen may narrow a box its base class already guarded.
    static const char* const guarded = "nurisem_boxwidth_caption";
    if (box->property(guarded).isValid())
        return;
    box->setProperty(guarded, caption);
    const QValidator* own = nullptr;
    if (!box->validator() && box->inputMask().isEmpty()) {
        own = new PrintableValidator(box);
        box->setValidator(own);
    }
    QObject::connect(box, &QLineEdit::inputRejected, box, [box, caption, own] {
        if (box->text().size() >= box->maxLength())
            ShowInfo(limitMessage(caption, box->maxLength()));
        else if (own && box->validator() == own)
            ShowInfo(controlMessage(caption));
    });
}

void fit(QLineEdit* box, const QString& table, const QString& column, const QString& caption)
{
    guard(box, columnWidth(table, column), caption);
}

} // namespace boxwidth
