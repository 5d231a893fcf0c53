/*
 * Writes CSV fields in three forms: a QString field, a UTF-16 view appended to a UTF-8 byte array,
 * and raw UTF-8 bytes written into a caller's buffer. Each form puts an apostrophe before a field
 * that starts with a formula character, tab or carriage return. Each quotes a field holding a
 * comma, quote or line break and doubles its quotes. TrimmedUtf8 checks and trims raw UTF-8 cell
 * bytes, and PlainInteger accepts only integers whose plain printing is the text itself.
 */
#include "common/CsvText.h"

#include <cstring>

QString CsvTextField(const QString& text)
{
    QString field = text;
    if (!field.isEmpty()) {
        const QChar first = field.at(0);
        // A leading apostrophe keeps a spreadsheet from reading the field as a formula. It is
        // added before quoting, so =a,b becomes "'=a,b".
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
    // Reserves room for three bytes per UTF-16 unit, the most a non-surrogate unit needs, and the
    // final resize cuts it back. For example, U+AC00 becomes EA B0 80.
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
            // At the first surrogate the hand-written bytes are dropped and the whole text is
            // encoded by toUtf8 instead.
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
    // The opening quote goes before the apostrophe, which gives the same output as CsvTextField.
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
            // Each slice ends with the quote itself and one more quote is appended, so a"b is
            // written as "a""b".
            AppendUtf8(out, text.sliced(from, i + 1 - from));
            out += '"';
            from = i + 1;
        }
    }
    AppendUtf8(out, text.sliced(from));
    out += '"';
}

// The buffer at out must have room for 2 * size + 3 bytes: an opening quote, an apostrophe, every
// byte doubled and a closing quote. The bytes are copied as they are, with no UTF-8 check. Returns
// the end of what was written.
char* WriteCsvUtf8Field(char* out, const char* text, qsizetype size)
{
    bool quoted = false;
    for (qsizetype i = 0; i < size && !quoted; ++i) {
        const char c = text[i];
        quoted = c == ',' || c == '"' || c == '\n' || c == '\r';
    }
    const bool formula = size > 0 && (text[0] == '=' || text[0] == '+' || text[0] == '-' ||
                                      text[0] == '@' || text[0] == '\t' || text[0] == '\r');
    if (quoted)
        *out++ = '"';
    if (formula)
        *out++ = '\'';
    if (!quoted) {
        std::memcpy(out, text, size_t(size));
        return out + size;
    }
    // Quotes doubled inside the quoted field.
    for (qsizetype i = 0; i < size; ++i) {
        *out++ = text[i];
        if (text[i] == '"')
            *out++ = '"';
    }
    *out++ = '"';
    return out;
}

void AppendCsvUtf8Field(QByteArray& out, const char* text, qsizetype size)
{
    const qsizetype at = out.size();
    // Sized for the most WriteCsvUtf8Field can write, then cut back to what it wrote.
    out.resize(at + 2 * size + 3);
    char* end = WriteCsvUtf8Field(out.data() + at, text, size);
    out.resize(end - out.constData());
}

namespace {

// The code point at p (n bytes left), its length in *len; -1 for bytes QString::fromUtf8
// would not take as they are (overlong forms, surrogates, beyond U+10FFFF, cut sequences).
char32_t decodeUtf8(const unsigned char* p, qsizetype n, int* len)
{
    // Needs n >= 1. Lead bytes 0xC0, 0xC1 and those above 0xF4 are rejected at once, as they can
    // only start overlong forms or values beyond U+10FFFF.
    const unsigned char b = p[0];
    if (b < 0x80) {
        *len = 1;
        return b;
    }
    int need = 0;
    char32_t u = 0, least = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        u = b & 0x1F;
        least = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        u = b & 0x0F;
        least = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        u = b & 0x07;
        least = 0x10000;
    } else {
        return char32_t(-1);
    }
    if (n < need + 1)
        return char32_t(-1);
    for (int i = 1; i <= need; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return char32_t(-1);
        u = (u << 6) | (p[i] & 0x3F);
    }
    // The least value rejects overlong forms: E0 80 80 decodes to 0, which is below 0x800.
    if (u < least || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF))
        return char32_t(-1);
    *len = need + 1;
    return u;
}

} // namespace

// Returns false for invalid UTF-8 or any line break. Otherwise start and length give the text
// without whitespace code points at either end; an empty or all-blank text gives length 0.
bool TrimmedUtf8(const char* text, qsizetype size, const char** start, qsizetype* length)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    // Checked whole first: the usual text is ASCII and Hangul without a line break.
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            if (b == '\n' || b == '\r')
                return false;
            ++i;
            continue;
        }
        // Hangul and most of the rest: three bytes, not a surrogate, not overlong.
        if (b >= 0xE1 && b <= 0xEC && i + 2 < size && (p[i + 1] & 0xC0) == 0x80 &&
            (p[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        int len = 1;
        if (decodeUtf8(p + i, size - i, &len) == char32_t(-1))
            return false;
        i += len;
    }
    // Blanks at either end are rare: a visible ASCII character ends the search at once.
    const auto visible = [](unsigned char c) { return c > 0x20 && c < 0x7F; };
    if (size > 0 && visible(p[0]) && visible(p[size - 1])) {
        *start = text;
        *length = size;
        return true;
    }
    qsizetype from = 0, to = size;
    while (from < to) {
        int len = 1;
        if (!QChar::isSpace(decodeUtf8(p + from, to - from, &len)))
            break;
        from += len;
    }
    while (to > from) {
        qsizetype at = to - 1;
        // Steps back over continuation bytes to the lead byte of the last code point. The whole
        // text was validated above, so decoding there succeeds.
        while (at > from && (p[at] & 0xC0) == 0x80)
            --at;
        int len = 1;
        if (!QChar::isSpace(decodeUtf8(p + at, to - at, &len)))
            break;
        to = at;
    }
    *start = text + from;
    *length = to - from;
    return true;
}

bool PlainInteger(const char* text, qsizetype size, qint64* value)
{
    qsizetype i = 0;
    const bool negative = size > 0 && text[0] == '-';
    if (negative)
        ++i;
    const qsizetype digits = size - i;
    // Allows one to fifteen digits and no leading zero except in '0' itself. Such a value stays
    // below 2^53, so a double holds it exactly, and it prints back as the same text. '007', '+5'
    // and '1.0' are refused.
    if (digits < 1 || digits > 15 || (digits > 1 && text[i] == '0'))
        return false;
    qint64 v = 0;
    for (; i < size; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    // '-0' is refused, because the value 0 would print as '0'.
    if (negative && v == 0)
        return false;
    *value = negative ? -v : v;
    return true;
}
