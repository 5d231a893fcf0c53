#include "export/GridCsv.h"

#include "common/CsvText.h"
#include "export/GridWorkbook.h"

#include <QFile>

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// An amount as QString::number(v, 'f', 0) writes it, when it is a whole number below 1e15
// (every amount): at `out`, which has room for 24 bytes, without a detour through a QString.
// False for any other number.
bool writeWhole(char* out, double v, char** end)
{
    if (std::trunc(v) != v || std::fabs(v) >= 1e15 || (v == 0 && std::signbit(v)))
        return false;
    *end = std::to_chars(out, out + 24, qint64(v)).ptr;
    return true;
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
    // The piece is written at a pointer: `used` bytes of `piece` hold the file's next bytes.
    constexpr qsizetype kPiece = 1 << 20;
    QByteArray piece(kPiece + (1 << 16), Qt::Uninitialized);
    qsizetype used = 0;
    const auto room = [&piece, &used](qsizetype n) {
        if (used + n > piece.size())
            piece.resize(qMax(2 * piece.size(), used + n));
        return piece.data() + used;
    };
    const auto put = [&]() {
        if (file.write(piece.constData(), used) == used) {
            used = 0;
            return true;
        }
        *error = file.errorString();
        return false;
    };
    QByteArray made; // a cell written through its QVariant
    const auto append = [&](const QByteArray& bytes) {
        std::memcpy(room(bytes.size()), bytes.constData(), size_t(bytes.size()));
        used += bytes.size();
    };
    const auto number = [&](double v) {
        char* end = nullptr;
        if (writeWhole(room(24), v, &end))
            used = end - piece.constData();
        else
            append(QString::number(v, 'f', 0).toUtf8());
    };
    made = "\xEF\xBB\xBF";
    const int n = int(columns.size());
    QList<bool> numeric(n);
    for (int c = 0; c < n; ++c) {
        numeric[c] = columns.at(c).isNumber();
        if (c > 0)
            made += ',';
        AppendCsvTextField(made, columns.at(c).title);
    }
    made += "\r\n";
    append(made);
    int r = 0;
    for (; rows.seek(r); ++r) {
        for (int c = 0; c < n; ++c) {
            if (c > 0) {
                *room(1) = ',';
                ++used;
            }
            // A reader's own cell: the bytes the QVariant below would give.
            const GridCell cell = rows.cell(c);
            qint64 whole = 0;
            const char* text = nullptr;
            qsizetype size = 0;
            if (cell.kind == GridCell::Null)
                continue;
            if (cell.kind == GridCell::Integer && numeric[c]) {
                number(double(cell.integer));
                continue;
            }
            if (cell.kind == GridCell::Integer) {
                char digits[24];
                const auto end = std::to_chars(digits, digits + sizeof digits, cell.integer).ptr;
                used =
                    WriteCsvUtf8Field(room(2 * 24 + 3), digits, end - digits) - piece.constData();
                continue;
            }
            if (cell.kind == GridCell::Real && numeric[c] && std::isfinite(cell.real)) {
                number(cell.real);
                continue;
            }
            if (cell.kind == GridCell::Text) {
                if (numeric[c] && PlainInteger(cell.text, cell.size, &whole)) {
                    number(double(whole));
                    continue;
                }
                if (!numeric[c] && TrimmedUtf8(cell.text, cell.size, &text, &size)) {
                    used = WriteCsvUtf8Field(room(2 * size + 3), text, size) - piece.constData();
                    continue;
                }
            }
            const QVariant v = rows.value(c);
            double value = 0;
            made.resize(0);
            if (numeric[c] && v.typeId() == QMetaType::LongLong && !v.isNull()) {
                // The usual amount: the double ExportNumber makes of it, without its
                // conversion by type.
                number(double(*static_cast<const qint64*>(v.constData())));
            } else if (numeric[c] && ExportNumber(v, &value)) {
                number(value);
            } else {
                appendText(made, v);
                append(made);
            }
        }
        char* end = room(2);
        end[0] = '\r';
        end[1] = '\n';
        used += 2;
        if (used > kPiece && !put())
            return false;
    }
    const QString why = rows.readError();
    if (!why.isEmpty()) {
        *error = QStringLiteral("%1번째 행을 읽지 못했습니다: ").arg(r + 1) + why;
        return false;
    }
    made.resize(0);
    for (const QString& t : trailer()) {
        AppendCsvTextField(made, t);
        made += QByteArray(qMax(0, n - 1), ',') + "\r\n";
    }
    append(made);
    if (!put())
        return false;
    file.close();
    *count = r;
    return true;
}
