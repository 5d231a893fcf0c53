/*
 * Reads and writes the allowance form workbook. write turns the grid's listed rows into a
 * one-sheet workbook with a bold title row. read finds the 번호, 수당기본 and 입력 columns by their
 * titles, then walks every row from row 2, collecting valid inputs, row-numbered problems and
 * skipped empty rows. The caller refuses the sheet when any problem was found, so inputs are
 * written only from a sheet without faults. problemText and skippedText turn the lists into
 * messages capped at kShownProblems entries each.
 */
#include "payroll/AllowanceSheet.h"

#include "data/Money.h"
#include "export/GridWorkbook.h"
#include "export/WorkbookReader.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace {

// Caps both the fault lines and the runs of skipped rows shown in one message; the rest are only
// counted.
constexpr int kShownProblems = 20;
// Larger amounts do not fit the payroll database's columns (15 digits).
constexpr double kMaxAmount = 999999999999999.0;

// Trimmed, so a cell holding only blanks does not make the row count as filled.
bool rowIsEmpty(const WorkbookSheet& sheet, int row)
{
    for (int c = 1; c <= sheet.columnCount(); ++c)
        if (!sheet.text(row, c).trimmed().isEmpty())
            return false;
    return true;
}

// 번호 as the export wrote it: a whole number, as text or as a number cell.
bool parseSuppid(const WorkbookCell& cell, qint64* suppid)
{
    // A number cell must hold a whole value within kMaxAmount, so 12.5 or 1e16 is refused rather
    // than cut by the qint64 cast; text goes through toLongLong, which fails on fractions and
    // non-digits.
    if (cell.type == WorkbookCell::Type::Number) {
        if (cell.number != std::floor(cell.number) || std::fabs(cell.number) > kMaxAmount)
            return false;
        *suppid = qint64(cell.number);
        return true;
    }
    bool ok = false;
    *suppid = cell.text.trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

QString AllowanceSheet::problemText() const
{
    // With 27 faults the first 20 are listed and the message ends with "… 외 7건".
    QStringList lines = problems.mid(0, kShownProblems);
    if (problems.size() > kShownProblems)
        lines << QStringLiteral("… 외 %1건").arg(problems.size() - kShownProblems);
    return QStringLiteral("엑셀 자료를 확인하세요. 아무것도 저장하지 않았습니다.\n\n") +
           lines.join(u'\n');
}

QString AllowanceSheet::skippedText() const
{
    // Runs of rows as "7~9행", a screenful of them at most.
    QStringList runs;
    int extra = 0;
    // read appends skippedRows in ascending sheet order, so consecutive numbers fold into runs:
    // rows 4, 7, 8, 9 give "4행, 7~9행". Runs after the twentieth are not listed; their rows are
    // summed into extra and shown as "외 N행".
    for (int i = 0; i < skippedRows.size();) {
        int j = i;
        while (j + 1 < skippedRows.size() && skippedRows.at(j + 1) == skippedRows.at(j) + 1)
            ++j;
        if (runs.size() < kShownProblems)
            runs << (i == j
                         ? QStringLiteral("%1행").arg(skippedRows.at(i))
                         : QStringLiteral("%1~%2행").arg(skippedRows.at(i)).arg(skippedRows.at(j)));
        else
            extra += j - i + 1;
        // Jumps past the whole run, so each row is counted once.
        i = j + 1;
    }
    if (runs.isEmpty())
        return QString();
    if (extra > 0)
        runs << QStringLiteral("외 %1행").arg(extra);
    return QStringLiteral("빈 행은 건너뛰었습니다: ") + runs.join(QStringLiteral(", "));
}

namespace AllowanceForm {

bool write(const QString& path, const GridColumns& columns, GridRows& rows,
           const std::function<void(int done)>& progress, QString* error)
{
    QList<PlainLine> lines;
    PlainLine titles;
    for (const GridColumn& c : columns)
        titles << PlainCell{c.title, false, true};
    lines << titles;
    const int count = rows.count();
    for (int r = 0; r < count; ++r) {
        // A row that cannot be reached stops the export before WritePlainWorkbook runs, so no
        // partial form is written.
        if (!rows.seek(r)) {
            if (error)
                *error = QStringLiteral("%1번째 행을 읽지 못했습니다.").arg(r + 1);
            return false;
        }
        PlainLine line;
        // isNumber makes the writer store amount columns as numbers, not text.
        for (int c = 0; c < columns.size(); ++c)
            line << PlainCell{ExportCellText(rows.value(c)), columns.at(c).isNumber()};
        lines << line;
        if (progress)
            progress(r + 1);
    }
    return WritePlainWorkbook(path, lines, 0, error, sheetName());
}

bool parseAmount(const QString& text, qint64* amount)
{
    // Spreadsheets group digits with blanks as well as commas.
    QString s;
    // Every whitespace character is removed, so "1 000 000" parses as 1000000; other separators
    // and the upper bound kMaxAmount are left to Money::parse.
    for (QChar c : text)
        if (!c.isSpace())
            s += c;
    const Money::Parsed p = Money::parse(s, QString(), qint64(kMaxAmount));
    if (!p.ok)
        return false;
    *amount = p.value;
    return true;
}

WorkbookReadOptions readOptions(const std::function<void(qint64 done, qint64 total)>& progress)
{
    WorkbookReadOptions o;
    // Only the first worksheet is loaded, and the row, cell and text limits apply while the file
    // is read.
    o.firstSheetOnly = true;
    o.maxRows = kMaxRows;
    o.maxCells = kMaxCells;
    o.maxTextChars = kMaxTextChars;
    o.progress = progress;
    return o;
}

AllowanceSheet read(const WorkbookReader& workbook, const QSet<qint64>& listed)
{
    AllowanceSheet result;
    const int colNumber = FindExcelHeaderCol(workbook, numberTitle());
    const int colBase = FindExcelHeaderCol(workbook, baseTitle());
    const int colInput = FindExcelHeaderCol(workbook, inputTitle());
    // A column index of 0 means its title was not found; all three titles are required, and
    // formatOk then stays false with nothing else read.
    if (colNumber == 0 || colBase == 0 || colInput == 0)
        return result;
    result.formatOk = true;

    const WorkbookSheet& sheet = workbook.firstSheet();
    // Keeps the first row of each 번호 so a later duplicate can name it.
    QHash<qint64, int> seenAt; // 번호 → first sheet row
    // A cleared row ends nothing: every row to the last one that holds a cell is read.
    for (int r = 2; r <= sheet.rowCount(); ++r) {
        if (rowIsEmpty(sheet, r)) {
            result.skippedRows << r;
            continue;
        }
        const WorkbookCell number = sheet.cell(r, colNumber);
        const QString numberText = number.text.trimmed();
        const QString inputText = sheet.text(r, colInput);
        AllowanceInput in;
        in.sheetRow = r;
        bool rowOk = true;
        // A bad amount is reported but the row is still checked, so one row can give both an
        // amount fault and a 번호 fault; rowOk keeps it out of inputs.
        if (!parseAmount(inputText, &in.amount)) {
            result.problems << QStringLiteral("%1행: 입력 \"%2\"은(는) 숫자가 아닙니다.")
                                   .arg(r)
                                   .arg(inputText.trimmed());
            rowOk = false;
        }
        // An empty, unparsable or unlisted 번호 ends the row's checks, so that row never enters
        // seenAt.
        if (numberText.isEmpty()) {
            result.problems << QStringLiteral("%1행: 번호가 비어 있습니다.").arg(r);
            continue;
        }
        if (!parseSuppid(number, &in.suppid) || !listed.contains(in.suppid)) {
            result.problems << QStringLiteral("%1행: 번호 %2은(는) 조회한 자료에 없습니다.")
                                   .arg(r)
                                   .arg(numberText);
            continue;
        }
        // The first row with a 번호 wins; each later one is a fault. A first row whose amount failed
        // is still recorded, so its duplicates are reported too.
        if (seenAt.contains(in.suppid)) {
            result.problems << QStringLiteral("%1행: 번호 %2이(가) %3행에도 있습니다.")
                                   .arg(r)
                                   .arg(in.suppid)
                                   .arg(seenAt.value(in.suppid));
            continue;
        }
        seenAt.insert(in.suppid, r);
        // Only rows without any fault become inputs.
        if (rowOk)
            result.inputs << in;
    }
    return result;
}

} // namespace AllowanceForm
