/*
 * Writes grids into .xlsx workbooks with libxlsxwriter, then reopens each result with libzip to
 * confirm it is complete. The file also holds the helpers both writers share: column letters, cell
 * texts, numbers and on-screen widths. WriteGridWorkbook puts a title, a subtitle and a
 * column-title row in sheet rows 1–3 and the data from row 4, followed by the trailer lines and an
 * optional chart sheet. WritePlainWorkbook writes lines that are already built, cell by cell. Both
 * open the workbook in constant-memory mode, so rows go out strictly in order; both track each
 * column's widest text as they write, set the widths, and finish through closeWorkbook.
 */
#include "export/GridWorkbook.h"

#include "common/CsvText.h"

#include <QFile>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

#include <xlsxwriter.h>
#include <zip.h>

#include <charconv>
#include <cmath>
#include <memory>

// ---------------------------------------------------------------- columns and cell texts

QString getCharE(int column)
{
    // Gives letters as the spreadsheet numbers its columns, from 1. For 28, rest is 1 ('B') and
    // column becomes 1, which gives 'A', so "AB"; 26 gives "Z" alone. A column out of range gives
    // an empty string.
    if (column < 1 || column > kExcelMaxColumns)
        return QString();
    QString letters;
    while (column > 0) {
        const int rest = (column - 1) % 26;
        letters.prepend(QChar(u'A' + rest));
        column = (column - 1) / 26;
    }
    return letters;
}

int ExcelColumnNumber(QStringView letters)
{
    // The inverse of getCharE, and case-insensitive: "ab" is 1·26 + 2 = 28. Any other character,
    // or a number past the last column, gives 0.
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar c : letters) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n <= kExcelMaxColumns ? n : 0;
}

QString ExportCellText(const QVariant& value)
{
    // Null gives an empty text. Line breaks are removed rather than replaced, so "a", a line break
    // and "b" become "ab"; the ends are then trimmed.
    if (value.isNull())
        return QString();
    QString text = value.toString();
    if (text.contains(u'\r') || text.contains(u'\n')) {
        text.remove(u'\r');
        text.remove(u'\n');
    }
    return text.trimmed();
}

namespace {

bool isWide(char32_t u)
{
    // Characters in these ranges take two character cells on screen and everything else takes one;
    // the column widths are counted in these cells.
    return (u >= 0x1100 && u <= 0x115F)    // Hangul Jamo (leading consonants)
           || (u >= 0x2E80 && u <= 0xA4CF) // CJK, Hangul compatibility Jamo, kana
           || (u >= 0xAC00 && u <= 0xD7A3) // Hangul syllables
           || (u >= 0xF900 && u <= 0xFAFF) // CJK compatibility ideographs
           || (u >= 0xFE30 && u <= 0xFE4F) // CJK compatibility forms
           || (u >= 0xFF00 && u <= 0xFF60) // full-width forms
           || (u >= 0xFFE0 && u <= 0xFFE6) || (u >= 0x20000 && u <= 0x3FFFD);
}

} // namespace

int DisplayWidth(QStringView text)
{
    int width = 0;
    // A surrogate pair counts as one character, so "가A" is 2 + 1 = 3; a lone surrogate counts 1.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t u = text[i].unicode();
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
            ++i;
        }
        width += isWide(u) ? 2 : 1;
    }
    return width;
}

int DisplayWidthUtf8(const char* text, qsizetype size)
{
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    int width = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++width;
            ++i;
            continue;
        }
        // The lead byte gives the sequence length, and masking it with 0x7F >> len gives its
        // payload bits; each following byte adds six more. "가" (EA B0 80) gives 0xA, then 0x2B0,
        // then 0xAC00, so its width is 2.
        const int len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        char32_t u = b & (0x7F >> len);
        // A sequence cut off by the end of the text uses the bytes that are there; i then passes
        // size and the loop ends.
        for (int k = 1; k < len && i + k < size; ++k)
            u = (u << 6) | (p[i + k] & 0x3F);
        width += isWide(u) ? 2 : 1;
        i += len;
    }
    return width;
}

bool ExportNumber(const QVariant& value, double* number)
{
    if (value.isNull())
        return false;
    bool ok = false;
    double v = 0;
    // Numeric variant types convert directly; any other type goes through its trimmed text.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        v = value.toDouble(&ok);
        break;
    default: {
        QString text = value.toString().trimmed();
        if (text.isEmpty())
            return false;
        v = text.toDouble(&ok);
        // Amounts that a statement already formatted ("1,234") are still numbers.
        if (!ok && text.contains(u','))
            v = text.remove(u',').toDouble(&ok);
    }
    }
    // Infinities and NaN are refused just like unreadable text; *number is written only on
    // success.
    if (!ok || !std::isfinite(v))
        return false;
    *number = v;
    return true;
}

// ---------------------------------------------------------------- query rows

QueryGridRows::QueryGridRows(QSqlQuery& query, const GridColumns& columns) : m_query(query)
{
    // Field names are looked up once here. A field the query lacks gets -1, and value() then gives
    // a null QVariant, which exports as an empty cell.
    const QSqlRecord record = query.record();
    m_index.reserve(columns.size());
    for (const GridColumn& c : columns)
        m_index << record.indexOf(c.field);
}

int QueryGridRows::count()
{
    // The count is worked out once and cached. When a driver cannot report its size (size() is
    // -1), the rows are counted by moving to the last one, which leaves the cursor there; seek()
    // then moves it back.
    if (m_count >= 0)
        return m_count;
    if (!m_query.isActive() || !m_query.isSelect()) {
        m_count = 0;
    } else if (m_query.size() >= 0) {
        m_count = m_query.size();
    } else {
        m_count = m_query.last() ? m_query.at() + 1 : 0;
    }
    return m_count;
}

bool QueryGridRows::seek(int row)
{
    // Row 0 is reached with first() and the row after the current one with next(); any other row
    // uses seek().
    if (row == 0)
        return m_query.first();
    if (m_query.at() == row - 1)
        return m_query.next();
    return m_query.seek(row);
}

QVariant QueryGridRows::value(int column) const
{
    // A column past the index list also maps to -1, which gives an empty cell.
    const int i = m_index.value(column, -1);
    return i < 0 ? QVariant() : m_query.value(i);
}

// ---------------------------------------------------------------- writing

namespace {

struct WorkbookCloser
{
    // Frees a workbook that never reached closeWorkbook, as on an early failed return.
    void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};
using WorkbookPtr = std::unique_ptr<lxw_workbook, WorkbookCloser>;

QString lxwText(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

bool fail(QString* error, const QString& text)
{
    // Always returns false, so callers can return fail(...) directly; error may be null.
    if (error)
        *error = text;
    return false;
}

WorkbookPtr newWorkbook(const QString& path, QString* error)
{
    lxw_workbook_options options = {};
    // Rows go straight to a temporary file: flat memory and inline strings, much faster
    // than the shared-string table for long lists. Rows must then be written in order.
    options.constant_memory = LXW_TRUE;
    // encodeName gives the path in the file system's own encoding, which the C library expects.
    const QByteArray name = QFile::encodeName(path);
    WorkbookPtr wb(workbook_new_opt(name.constData(), &options));
    // On failure the returned pointer is null and *error names the path.
    if (!wb)
        fail(error, QStringLiteral("엑셀 파일을 만들 수 없습니다: ") + path);
    return wb;
}

// The library does not check its writes to the temporary file that holds the rows: on a
// full disk it closes without error a workbook whose sheet lacks its last rows. The sheet
// written must end with its closing tag and hold its last row (from 1; 0: not checked).
bool sheetIsWhole(const QString& path, int lastRow, QString* error)
{
    const auto broken = [&](const QString& why) {
        return fail(error, QStringLiteral("엑셀 파일이 다 쓰이지 않았습니다: ") + path +
                               QStringLiteral(" (") + why + u')');
    };
    int code = 0;
    // ZIP_CHECKCONS asks libzip to run its consistency checks on the archive, so a cut-off file
    // fails here.
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip)
        return broken(QStringLiteral("열 수 없음"));
    // zip_discard closes the read-only archive without writing anything.
    const auto closeZip = qScopeGuard([zip] { zip_discard(zip); });
    // The grid sheet is the first one added, so it is sheet1.xml; the chart sheet comes after it.
    zip_file_t* part = zip_fopen(zip, "xl/worksheets/sheet1.xml", 0);
    if (!part)
        return broken(QStringLiteral("시트 없음"));
    QByteArray tail;
    char chunk[1 << 16];
    zip_int64_t n = 0;
    while ((n = zip_fread(part, chunk, sizeof chunk)) > 0) {
        tail.append(chunk, qsizetype(n));
        // Only the last 64 to 128 KiB are kept, so memory stays flat however long the sheet is;
        // the closing tag and the last row are read from that tail.
        if (tail.size() > 2 * qsizetype(sizeof chunk))
            tail.remove(0, tail.size() - qsizetype(sizeof chunk));
    }
    zip_fclose(part);
    if (n < 0)
        return broken(QStringLiteral("시트를 읽을 수 없음"));
    if (!tail.trimmed().endsWith("</worksheet>"))
        return broken(QStringLiteral("시트 끝 없음"));
    // For lastRow 105 this looks for <row r="105".
    if (lastRow > 0 && !tail.contains("<row r=\"" + QByteArray::number(lastRow) + '"'))
        return broken(QStringLiteral("%1행 없음").arg(lastRow));
    return true;
}

// Writes the workbook file; the library frees the workbook either way.
bool closeWorkbook(WorkbookPtr wb, const QString& path, int lastRow, QString* error)
{
    // release() hands the workbook to workbook_close, which frees it, so the unique_ptr does not
    // free it a second time.
    const lxw_error e = workbook_close(wb.release());
    if (e != LXW_NO_ERROR)
        return fail(error, QStringLiteral("엑셀 파일을 저장하지 못했습니다: ") + path +
                               QStringLiteral(" (") + lxwText(e) + u')');
    // Even a close that reports no error is checked by reading the file back.
    return sheetIsWhole(path, lastRow, error);
}

int numberWidth(double v)
{
    // As "#,##0" shows it: rounded, with a comma per three digits.
    const double a = std::fabs(std::round(v));
    // -1234567.4 rounds to 1234567, which is 7 digits plus 2 commas plus the minus, so 10. 0.3
    // gives 1. -0.4 rounds to 0 and gets no minus, since v > -0.5.
    int digits = a < 1 ? 1 : int(std::floor(std::log10(a))) + 1;
    return digits + (digits - 1) / 3 + (v <= -0.5 ? 1 : 0);
}

void fitColumns(lxw_worksheet* ws, const QList<int>& widths)
{
    for (int c = 0; c < widths.size(); ++c) {
        // Adds two characters of padding and keeps the result between 4 and 255, the spreadsheet's
        // widest column: 10 gives 12, and 0 gives 4.
        const double w = qBound(4, widths.at(c) + 2, 255);
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), w, nullptr);
    }
}

// Cell texts longer than a cell can hold are cut rather than failing the whole export.
QByteArray cellUtf8(const QString& text)
{
    // The limit counts UTF-16 units.
    return (text.size() > kExcelMaxCellChars ? text.left(kExcelMaxCellChars) : text).toUtf8();
}

lxw_format* cellFormat(lxw_workbook* wb, bool lastColumn, bool number, bool header)
{
    // Each cell draws its bottom and left edges, so neighbouring cells together form the grid
    // lines. Every call adds a new format to the workbook, so callers make each format once.
    lxw_format* f = workbook_add_format(wb);
    format_set_bottom(f, LXW_BORDER_THIN);
    format_set_left(f, LXW_BORDER_THIN);
    // The right edge of the last column is the line one column past the data.
    if (lastColumn)
        format_set_right(f, LXW_BORDER_THIN);
    if (number)
        format_set_num_format(f, "#,##0");
    if (header) {
        format_set_pattern(f, LXW_PATTERN_SOLID);
        format_set_bg_color(f, 0xEAEAEA); // RGB(234, 234, 234)
    }
    return f;
}

// The charts' sheet: each chart's values as a small table (categories down, one column per
// series) with the chart beside it, reading those cells.
bool writeCharts(lxw_workbook* wb, const QList<SheetChart>& charts, QString* error)
{
    // The sheet name is also written into every series' cell references, so both must use this one
    // constant.
    static const char kSheet[] = "차트";
    lxw_worksheet* ws = workbook_add_worksheet(wb, kSheet);
    if (!ws)
        return fail(error, QStringLiteral("차트 시트를 만들지 못했습니다."));
    lxw_format* fHead = workbook_add_format(wb);
    format_set_bold(fHead);
    format_set_bottom(fHead, LXW_BORDER_THIN);
    lxw_format* fValue = workbook_add_format(wb);
    format_set_num_format(fValue, "#,##0.0");
    QList<int> widths;
    lxw_error e = LXW_NO_ERROR;
    lxw_row_t top = 0;
    for (const SheetChart& chart : charts) {
        const int n = int(chart.categories.size());
        const int columns = 1 + int(chart.series.size());
        // widths grows to the widest chart's column count and is shared by every table on the
        // sheet.
        if (widths.size() < columns)
            widths.resize(columns, 0);
        // Each chart's layout: the title in row top, the category title and series names in row
        // top + 1, and the categories with their values from row top + 2.
        e = worksheet_write_string(ws, top, 0, cellUtf8(chart.title).constData(), fHead);
        if (!e)
            e = worksheet_write_string(ws, top + 1, 0, cellUtf8(chart.categoryTitle).constData(),
                                       fHead);
        for (int s = 0; s < chart.series.size() && !e; ++s) {
            const QString& name = chart.series.at(s).name;
            widths[s + 1] = qMax(widths[s + 1], DisplayWidth(name));
            e = worksheet_write_string(ws, top + 1, lxw_col_t(s + 1), cellUtf8(name).constData(),
                                       fHead);
        }
        for (int r = 0; r < n && !e; ++r) {
            const lxw_row_t row = top + 2 + lxw_row_t(r);
            widths[0] = qMax(widths[0], DisplayWidth(chart.categories.at(r)));
            e = worksheet_write_string(ws, row, 0, cellUtf8(chart.categories.at(r)).constData(),
                                       nullptr);
            for (int s = 0; s < chart.series.size() && !e; ++s) {
                // A series with fewer values than categories gets 0 for each missing value.
                const double v = chart.series.at(s).values.value(r);
                // The extra two allow for the one decimal place that "#,##0.0" shows.
                widths[s + 1] = qMax(widths[s + 1], numberWidth(v) + 2);
                e = worksheet_write_number(ws, row, lxw_col_t(s + 1), v, fValue);
            }
        }
        if (e)
            return fail(error, QStringLiteral("차트 시트를 쓰지 못했습니다: ") + lxwText(e));
        lxw_chart* c = workbook_add_chart(wb, LXW_CHART_COLUMN);
        const QByteArray title = chart.title.toUtf8();
        chart_title_set_name(c, title.constData());
        const QByteArray xTitle = chart.categoryTitle.toUtf8();
        const QByteArray yTitle = chart.valueTitle.toUtf8();
        chart_axis_set_name(c->x_axis, xTitle.constData());
        chart_axis_set_name(c->y_axis, yTitle.constData());
        chart_legend_set_position(c, LXW_CHART_LEGEND_BOTTOM);
        const lxw_row_t first = top + 2;
        // With no categories, last equals first, so the range still names one row. With n = 5 and
        // top = 0, the range covers indexes 2 to 6.
        const lxw_row_t last = first + lxw_row_t(qMax(n, 1) - 1);
        for (int s = 0; s < chart.series.size(); ++s) {
            lxw_chart_series* series = chart_add_series(c, nullptr, nullptr);
            chart_series_set_categories(series, kSheet, first, 0, last, 0);
            chart_series_set_values(series, kSheet, first, lxw_col_t(s + 1), last,
                                    lxw_col_t(s + 1));
            // Each series takes its name from its header cell in row top + 1.
            chart_series_set_name_range(series, kSheet, top + 1, lxw_col_t(s + 1));
        }
        lxw_chart_options place = {};
        place.x_scale = 1.6;
        place.y_scale = 1.3;
        // The chart is placed at the table's top row, one column past the table, and scaled up
        // from the library's default size.
        e = worksheet_insert_chart_opt(ws, top, lxw_col_t(columns + 1), c, &place);
        if (e)
            return fail(error, QStringLiteral("차트를 넣지 못했습니다: ") + lxwText(e));
        // The next table starts below this chart (about 19 rows high) or its own rows.
        top += lxw_row_t(qMax(n + 4, 22));
    }
    fitColumns(ws, widths);
    return true;
}

} // namespace

bool WriteGridWorkbook(const QString& path, const GridSheet& sheet, GridRows& rows,
                       const ExportProgress& progress, QString* error)
{
    const GridColumns& columns = sheet.columns;
    const int n = int(columns.size());
    // The column checks come before any file is made, so a refused grid leaves nothing behind.
    if (n == 0)
        return fail(error, QStringLiteral("내보낼 열이 없습니다."));
    if (n > kExcelMaxColumns)
        return fail(error, QStringLiteral("열이 너무 많습니다: %1 (엑셀은 %2 열까지)")
                               .arg(n)
                               .arg(kExcelMaxColumns));
    const int known = rows.count(); // -1: a stream, counted as it is written
    // Three rows are kept for the title, the subtitle and the column titles. A stream (-1) passes
    // this check and is checked per row instead.
    if (known > kExcelMaxRows - 3)
        return fail(error, QStringLiteral("행이 너무 많습니다: %1 (엑셀은 %2 행까지)")
                               .arg(known)
                               .arg(kExcelMaxRows - 3));

    WorkbookPtr wb = newWorkbook(path, error);
    if (!wb)
        return false;
    // A null name gives the library's default sheet name; this is sheet1.xml, the part
    // sheetIsWhole reads.
    lxw_worksheet* ws = workbook_add_worksheet(wb.get(), nullptr);

    lxw_format* fTitle = workbook_add_format(wb.get());
    format_set_bold(fTitle);
    format_set_font_size(fTitle, 22);
    format_set_align(fTitle, LXW_ALIGN_CENTER);
    format_set_align(fTitle, LXW_ALIGN_VERTICAL_CENTER);
    lxw_format* fSubtitle = workbook_add_format(wb.get());
    format_set_bottom(fSubtitle, LXW_BORDER_THIN);
    // [last column][kind]: kind 0 text, 1 number, 2 column title
    lxw_format* fCell[2][3];
    // Six formats are made once and picked per cell; the last = 1 set adds the right border of the
    // last column.
    for (int last = 0; last < 2; ++last) {
        fCell[last][0] = cellFormat(wb.get(), last, false, false);
        fCell[last][1] = cellFormat(wb.get(), last, true, false);
        fCell[last][2] = cellFormat(wb.get(), last, false, true);
    }

    const lxw_col_t lastCol = lxw_col_t(n - 1);
    // Printed from the spreadsheet program: all columns on the width of a page, the
    // column titles again on every page.
    worksheet_fit_to_pages(ws, 1, 0);
    // Row index 2 holds the column titles.
    worksheet_repeat_rows(ws, 2, 2);
    worksheet_set_row(ws, 0, 30, nullptr); // room for the 22 pt title
    const QByteArray title = cellUtf8(sheet.title);
    const QByteArray subtitle = cellUtf8(sheet.subtitle);
    lxw_error e = LXW_NO_ERROR;
    // The title and subtitle span every column; a one-column sheet writes them straight into its
    // single cell.
    if (n > 1) {
        e = worksheet_merge_range(ws, 0, 0, 0, lastCol, title.constData(), fTitle);
        if (!e)
            e = worksheet_merge_range(ws, 1, 0, 1, lastCol, subtitle.constData(), fSubtitle);
    } else {
        e = worksheet_write_string(ws, 0, 0, title.constData(), fTitle);
        if (!e)
            e = worksheet_write_string(ws, 1, 0, subtitle.constData(), fSubtitle);
    }

    QList<int> widths(n, 0);
    // Each column title's width is the starting width of its column.
    for (int c = 0; c < n && !e; ++c) {
        const QString& t = columns.at(c).title;
        widths[c] = DisplayWidth(t);
        e = worksheet_write_string(ws, 2, lxw_col_t(c), cellUtf8(t).constData(),
                                   fCell[c == n - 1][2]);
    }
    QList<bool> numeric(n);
    for (int c = 0; c < n; ++c)
        numeric[c] = columns.at(c).isNumber();

    int count = 0;
    QByteArray utf8; // one buffer for every text cell's bytes
    // The loop stops at the known row count, or for a stream when seek fails; a write error ends
    // it at once.
    for (int r = 0; (known < 0 || r < known) && !e; ++r) {
        if (!rows.seek(r)) {
            // With a known count a failed seek is an error. For a stream it marks the end, unless
            // the reader reports a read error.
            if (known >= 0)
                return fail(error, QStringLiteral("%1번째 행을 읽지 못했습니다.").arg(r + 1));
            const QString why = rows.readError();
            if (!why.isEmpty())
                return fail(error,
                            QStringLiteral("%1번째 행을 읽지 못했습니다: ").arg(r + 1) + why);
            break;
        }
        // A stream is held to the same row limit that is checked up front for a counted grid.
        if (r >= kExcelMaxRows - 3)
            return fail(
                error,
                QStringLiteral("행이 너무 많습니다 (엑셀은 %1 행까지)").arg(kExcelMaxRows - 3));
        count = r + 1;
        // The data starts below the three header rows.
        const lxw_row_t row = lxw_row_t(r + 3);
        for (int c = 0; c < n && !e; ++c) {
            const bool last = c == n - 1;
            // A reader's own cell, as the QVariant below would be written; anything else
            // (a real in a text column, a line break, more than a cell holds) below.
            const GridCell cell = rows.cell(c);
            double number = 0;
            const char* bytes = nullptr;
            qsizetype size = -1;
            char digits[24];
            qint64 whole = 0;
            bool asNumber = false;
            // asNumber means a number is ready to write, and size >= 0 means bytes are ready for a
            // text cell. A Real in a text column, a text in a numeric column that is not a plain
            // integer, and a Variant set neither, so they go through the QVariant below.
            switch (cell.kind) {
            case GridCell::Null:
                // A null still gets an empty text cell, so its borders are drawn.
                size = 0;
                break;
            case GridCell::Integer:
                if (numeric[c]) {
                    number = double(cell.integer);
                    asNumber = true;
                } else {
                    // An integer in a text column is written as its decimal digits, as text.
                    bytes = digits;
                    size = std::to_chars(digits, digits + sizeof digits, cell.integer).ptr - digits;
                }
                break;
            case GridCell::Real:
                if (numeric[c] && std::isfinite(cell.real)) {
                    number = cell.real;
                    asNumber = true;
                }
                break;
            case GridCell::Text:
                if (numeric[c]) {
                    if (PlainInteger(cell.text, cell.size, &whole)) {
                        number = double(whole);
                        asNumber = true;
                    }
                } else if (cell.size <= kExcelMaxCellChars) {
                    // Left at -1 when the text needs its QString.
                    TrimmedUtf8(cell.text, cell.size, &bytes, &size);
                }
                break;
            case GridCell::Variant:
                break;
            }
            if (asNumber) {
                e = worksheet_write_number(ws, row, lxw_col_t(c), number, fCell[last][1]);
                widths[c] = qMax(widths[c], numberWidth(number));
                continue;
            }
            if (size >= 0) {
                widths[c] = qMax(widths[c], DisplayWidthUtf8(bytes, size));
                // The reader's bytes are not null-terminated, so they are copied into the reused
                // buffer, whose constData() is.
                utf8.resize(0);
                utf8.append(bytes, size);
                e = worksheet_write_string(ws, row, lxw_col_t(c), utf8.constData(), fCell[last][0]);
                continue;
            }
            const QVariant v = rows.value(c);
            // The usual amount, an integer, is the double ExportNumber makes of it.
            const bool wholeValue = v.typeId() == QMetaType::LongLong && !v.isNull();
            if (numeric[c] && wholeValue)
                number = double(*static_cast<const qint64*>(v.constData()));
            // Anything ExportNumber cannot read, such as "abc" in an amount column, is written as
            // text instead.
            if (numeric[c] && (wholeValue || ExportNumber(v, &number))) {
                e = worksheet_write_number(ws, row, lxw_col_t(c), number, fCell[last][1]);
                widths[c] = qMax(widths[c], numberWidth(number));
            } else {
                // ExportCellText's text; a string without line breaks is only trimmed, in
                // place.
                QString made;
                QStringView text;
                // Pointing at the variant's own QString avoids copying it.
                const QString* held = v.typeId() == QMetaType::QString
                                          ? static_cast<const QString*>(v.constData())
                                          : nullptr;
                if (held && !held->contains(u'\r') && !held->contains(u'\n')) {
                    text = QStringView(*held).trimmed();
                } else {
                    made = ExportCellText(v);
                    text = made;
                }
                // The width is measured before the cut below.
                widths[c] = qMax(widths[c], DisplayWidth(text));
                // Cut as cellUtf8 cuts.
                if (text.size() > kExcelMaxCellChars)
                    text = text.left(kExcelMaxCellChars);
                utf8.resize(0);
                AppendUtf8(utf8, text);
                // An empty text leaves a blank cell that still carries the borders.
                e = worksheet_write_string(ws, row, lxw_col_t(c), utf8.constData(), fCell[last][0]);
            }
        }
        // Called after every row, so the gauge follows the rows as they are written.
        if (progress)
            progress(r + 1);
    }
    lxw_format* fTrailer = workbook_add_format(wb.get());
    format_set_bold(fTrailer);
    QStringList trailer = sheet.trailer;
    // trailerAfterRows is called only once all rows are written, and only when nothing has failed.
    if (sheet.trailerAfterRows && !e)
        trailer += sheet.trailerAfterRows();
    // The trailer lines go in column 0 right after the last data row: 10 rows fill indexes 3 to
    // 12, so the trailer starts at 13.
    for (int i = 0; i < trailer.size() && !e; ++i)
        e = worksheet_write_string(ws, lxw_row_t(count + 3 + i), 0,
                                   cellUtf8(trailer.at(i)).constData(), fTrailer);
    if (e)
        return fail(error, QStringLiteral("엑셀 시트를 쓰지 못했습니다: ") + lxwText(e));
    fitColumns(ws, widths);
    // The charts go on a second sheet, added after the grid sheet.
    if (!sheet.charts.isEmpty() && !writeCharts(wb.get(), sheet.charts, error))
        return false;
    // This is the last row, counted from 1. Ten rows and two trailer lines give 15, which is index
    // 14; with no rows and no trailer it is 3, the column titles.
    return closeWorkbook(std::move(wb), path, count + 3 + int(trailer.size()), error);
}

bool WritePlainWorkbook(const QString& path, const QList<PlainLine>& lines, int titleLines,
                        QString* error, const QString& sheetName)
{
    // Every line is one row here, title lines included.
    if (lines.size() > kExcelMaxRows)
        return fail(error, QStringLiteral("행이 너무 많습니다: %1 (엑셀은 %2 행까지)")
                               .arg(lines.size())
                               .arg(kExcelMaxRows));
    WorkbookPtr wb = newWorkbook(path, error);
    if (!wb)
        return false;
    const QByteArray name = sheetName.toUtf8();
    // An empty sheetName takes the library's default name.
    lxw_worksheet* ws =
        workbook_add_worksheet(wb.get(), sheetName.isEmpty() ? nullptr : name.constData());
    // The sheet is null when the library refuses the name.
    if (!ws)
        return fail(error, QStringLiteral("시트 이름을 쓸 수 없습니다: ") + sheetName);
    lxw_format* fNumber = workbook_add_format(wb.get());
    format_set_num_format(fNumber, "#,##0");
    lxw_format* fBold = workbook_add_format(wb.get());
    format_set_bold(fBold);
    lxw_format* fBoldNumber = workbook_add_format(wb.get());
    format_set_bold(fBoldNumber);
    format_set_num_format(fBoldNumber, "#,##0");

    QList<int> widths;
    lxw_error e = LXW_NO_ERROR;
    int lastRow = 0; // the last row holding a cell, from 1
    for (int r = 0; r < lines.size() && !e; ++r) {
        const PlainLine& line = lines.at(r);
        // Cells past the last column the spreadsheet allows are dropped.
        const int cells = int(qMin<qsizetype>(line.size(), kExcelMaxColumns));
        if (widths.size() < cells)
            widths.resize(cells, 0);
        for (int c = 0; c < cells && !e; ++c) {
            const PlainCell& cell = line.at(c);
            double number = 0;
            // A cell marked as a number that ExportNumber cannot read is written as text.
            if (cell.number && ExportNumber(cell.text, &number)) {
                e = worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), number,
                                           cell.bold ? fBoldNumber : fNumber);
                widths[c] = qMax(widths[c], numberWidth(number));
            } else if (!cell.text.isEmpty()) {
                e = worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                           cellUtf8(cell.text).constData(),
                                           cell.bold ? fBold : nullptr);
                // Title lines are left out of the widths, so a long title does not widen its
                // column.
                if (r >= titleLines)
                    widths[c] = qMax(widths[c], DisplayWidth(cell.text));
            } else {
                // An empty text cell writes nothing and does not move lastRow.
                continue;
            }
            // This is the last row that received a cell, the row sheetIsWhole looks for, so
            // trailing empty lines are not looked for.
            lastRow = r + 1;
        }
    }
    if (e)
        return fail(error, QStringLiteral("엑셀 시트를 쓰지 못했습니다: ") + lxwText(e));
    fitColumns(ws, widths);
    return closeWorkbook(std::move(wb), path, lastRow, error);
}
