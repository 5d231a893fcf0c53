#include "common/CsvText.h"

QString CsvTextField(const QString& text)
{
    QString field = text;
    if (!field.isEmpty()) {
        const QChar first = field.at(0);
        if (first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' ||
            first == u'\r')
            field.prepend(u'\'');
    }
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    field.replace(u'"', QStringLiteral("\"\""));
    return u'"' + field + u'"';
}

// UTF-8 of a text without surrogates written by hand (ASCII and Hangul are all a report
// holds); anything else through Qt's encoder, so the bytes are toUtf8()'s either way.
void AppendUtf8(QByteArray& out, QStringView text)
{
    const qsizetype at = out.size();
    out.resize(at + 3 * text.size());
    char* p = out.data() + at;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *p++ = char(u);
        } else if (u < 0x800) {
            *p++ = char(0xC0 | (u >> 6));
            *p++ = char(0x80 | (u & 0x3F));
        } else if (!QChar::isSurrogate(u)) {
            *p++ = char(0xE0 | (u >> 12));
            *p++ = char(0x80 | ((u >> 6) & 0x3F));
            *p++ = char(0x80 | (u & 0x3F));
        } else {
            out.resize(at);
            out += text.toUtf8();
            return;
        }
    }
    out.resize(p - out.constData());
}

void AppendCsvTextField(QByteArray& out, QStringView text)
{
    bool formula = false;
    if (!text.isEmpty()) {
        const QChar first = text.front();
        formula = first == u'=' || first == u'+' || first == u'-' || first == u'@' ||
                  first == u'\t' || first == u'\r';
    }
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r') {
            quoted = true;
            break;
        }
    }
    if (quoted)
        out += '"';
    if (formula)
        out += '\'';
    if (!quoted) {
        AppendUtf8(out, text);
        return;
    }
    // Quotes doubled inside the quoted field.
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"') {
            AppendUtf8(out, text.sliced(from, i + 1 - from));
            out += '"';
            from = i + 1;
        }
    }
    AppendUtf8(out, text.sliced(from));
    out += '"';
}
