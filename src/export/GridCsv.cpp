#include "export/GridCsv.h"

#include "common/CsvText.h"
#include "export/GridWorkbook.h"

#include <QFile>

#include <charconv>
#include <cmath>

namespace {

// An amount as QString::number(v, 'f', 0) writes it; whole numbers (every amount)
// without a detour through a QString.
void appendNumber(QByteArray& out, double v)
{
    if (std::trunc(v) == v && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, qint64(v)).ptr;
        out.append(digits, end - digits);
        return;
    }
    out += QString::number(v, 'f', 0).toUtf8();
}

// A text cell as the workbook holds it (ExportCellText), without copying the usual case:
// a text with no line break.
void appendText(QByteArray& out, const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QStringView text = *static_cast<const QString*>(v.constData());
        if (!text.contains(u'\r') && !text.contains(u'\n')) {
            AppendCsvTextField(out, text.trimmed());
            return;
        }
    }
    AppendCsvTextField(out, ExportCellText(v));
}

} // namespace

bool WriteGridCsv(const QString& path, const GridColumns& columns, GridRows& rows,
                  const std::function<QStringList()>& trailer, int* count, QString* error)
{
    // Unbuffered: the lines are gathered in large pieces here, and a refused write then
    // reports its own reason.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    const auto put = [&file, error](const QByteArray& bytes) {
        if (file.write(bytes) == bytes.size())
            return true;
        *error = file.errorString();
        return false;
    };
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray chunk;
    chunk.reserve(kPiece + (1 << 16));
    chunk += "\xEF\xBB\xBF";
    const int n = int(columns.size());
    QList<bool> numeric(n);
    for (int c = 0; c < n; ++c) {
        numeric[c] = columns.at(c).isNumber();
        if (c > 0)
            chunk += ',';
        AppendCsvTextField(chunk, columns.at(c).title);
    }
    chunk += "\r\n";
    int r = 0;
    for (; rows.seek(r); ++r) {
        for (int c = 0; c < n; ++c) {
            if (c > 0)
                chunk += ',';
            // A reader's own cell: the bytes the QVariant below would give.
            const GridCell cell = rows.cell(c);
            qint64 whole = 0;
            const char* text = nullptr;
            qsizetype size = 0;
            if (cell.kind == GridCell::Null)
                continue;
            if (cell.kind == GridCell::Integer) {
                if (numeric[c]) {
                    appendNumber(chunk, double(cell.integer));
                } else {
                    char digits[24];
                    const auto end = std::to_chars(digits, digits + sizeof digits, cell.integer).ptr;
                    AppendCsvUtf8Field(chunk, digits, end - digits);
                }
                continue;
            }
            if (cell.kind == GridCell::Real && numeric[c] && std::isfinite(cell.real)) {
                appendNumber(chunk, cell.real);
                continue;
            }
            if (cell.kind == GridCell::Text) {
                if (numeric[c] && PlainInteger(cell.text, cell.size, &whole)) {
                    appendNumber(chunk, double(whole));
                    continue;
                }
                if (!numeric[c] && TrimmedUtf8(cell.text, cell.size, &text, &size)) {
                    AppendCsvUtf8Field(chunk, text, size);
                    continue;
                }
            }
            const QVariant v = rows.value(c);
            double number = 0;
            if (numeric[c] && v.typeId() == QMetaType::LongLong && !v.isNull()) {
                // The usual amount: the double ExportNumber makes of it, without its
                // conversion by type.
                appendNumber(chunk, double(*static_cast<const qint64*>(v.constData())));
            } else if (numeric[c] && ExportNumber(v, &number)) {
                appendNumber(chunk, number);
            } else {
                appendText(chunk, v);
            }
        }
        chunk += "\r\n";
        if (chunk.size() > kPiece) {
            if (!put(chunk))
                return false;
            chunk.resize(0);
        }
    }
    const QString why = rows.readError();
    if (!why.isEmpty()) {
        *error = QStringLiteral("%1번째 행을 읽지 못했습니다: ").arg(r + 1) + why;
        return false;
    }
    for (const QString& t : trailer()) {
        AppendCsvTextField(chunk, t);
        chunk += QByteArray(qMax(0, n - 1), ',') + "\r\n";
    }
    if (!put(chunk))
        return false;
    file.close();
    *count = r;
    return true;
}

