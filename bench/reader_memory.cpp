// The peak resident memory of reading hostile and large workbooks the way the allowance
// import reads them, and of loading an oversized report template. Each file is generated
// here (libxlsxwriter, libzip) and read in a fresh process of this program, whose peak
// resident size the kernel reports when it ends. Not a test.
//
//   reader_memory [--dir FOLDER]          generate, read each file, print the table
//   reader_memory --read FILE             (the child) read one workbook, print the outcome
//   reader_memory --template FILE         (the child) load one report template
#include "export/WorkbookReader.h"
#include "payroll/AllowanceSheet.h"
#include "report/ReportTemplate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>
#include <zip.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Flushes after every line, so a child's output going through a pipe is not left in the stdio
// buffer.
void say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

// The largest form the import accepts: titles, then kMaxRows - 1 employees of 30 cells, a
// third of them texts (shared strings).
bool writeLargestForm(const QString& path)
{
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(wb, "법정제수당");
    const char* titles[] = {"번호", "이름", "수당기본", "입력"};
    // Row 0 holds 30 title cells: the first four from titles, and the same fixed text in all the
    // others.
    for (int c = 0; c < 30; ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), c < 4 ? titles[c] : "비고", nullptr);
    // Rows 1 to kMaxRows - 1 follow the title row, so the sheet has kMaxRows rows in all.
    for (int r = 1; r < AllowanceForm::kMaxRows; ++r)
        for (int c = 0; c < 30; ++c) {
            // Columns 1, 4, 7 … 28 get a distinct string made from the row and column, so 10 of
            // the 30 cells in each row add a shared string. The rest get r * 1000 + c; for
            // example, row 2, column 5 holds 2005.
            if (c % 3 == 1)
                worksheet_write_string(
                    ws, lxw_row_t(r), lxw_col_t(c),
                    QStringLiteral("직원 %1-%2").arg(r).arg(c).toUtf8().constData(), nullptr);
            else
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), double(r * 1000 + c),
                                       nullptr);
        }
    // libxlsxwriter writes the file and frees wb in workbook_close; nothing is on disk before this
    // call.
    return workbook_close(wb) == LXW_NO_ERROR;
}

// An archive entry produced piece by piece while it is deflated, so that parts of hundreds
// of megabytes are never held whole.
struct StreamSource
{
    // Appends the next piece to *out; false when there is none.
    std::function<bool(QByteArray* out)> produce;
    // Must equal the total bytes that produce yields, because it is what the STAT command reports.
    qint64 size = 0; // the entry's length, known in advance
    // Holds one piece at a time; at is the offset of the next byte still to be copied out of it.
    QByteArray buffer;
    qsizetype at = 0;
};

// The libzip source callback. READ fills up to len bytes by draining buffer and calling produce
// each time the buffer runs dry. It returns fewer bytes only when production ends, and 0 once
// nothing is left. OPEN, CLOSE and FREE do nothing: the state belongs to the caller's list, and
// OPEN does not reset it, so each source is read only once.
zip_int64_t streamSource(void* state, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto* s = static_cast<StreamSource*>(state);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_READ: {
        zip_uint64_t n = 0;
        while (n < len) {
            // The spent piece is dropped before the next one is asked for, so memory holds one
            // piece: at most 4096 rows, or 1 MiB of blanks.
            if (s->at == s->buffer.size()) {
                s->buffer.clear();
                s->at = 0;
                // An empty piece ends the read as well, even when produce returned true.
                if (!s->produce(&s->buffer) || s->buffer.isEmpty())
                    break;
            }
            // Copies the smaller of what is left in the piece and the room left in the request.
            // Example: a 5000-byte piece read up to 4000 with 300 bytes of room copies 300.
            const qsizetype take = qMin<qsizetype>(s->buffer.size() - s->at, qsizetype(len - n));
            std::memcpy(static_cast<char*>(data) + n, s->buffer.constData() + s->at, size_t(take));
            s->at += take;
            n += zip_uint64_t(take);
        }
        return zip_int64_t(n);
    }
    // Only the size is reported as valid, taken from s->size.
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        st->size = zip_uint64_t(s->size);
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    // Names the commands this callback answers; the list ends with -1, and any other command falls
    // to default and gets -1.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        return -1;
    }
}

// With freep 0 the source does not take the bytes; they are read at zip_close, so they must stay
// alive until then.
bool addBuffer(zip_t* zip, const char* name, const QByteArray& bytes)
{
    zip_source_t* src = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    return src && zip_file_add(zip, name, src, ZIP_FL_OVERWRITE) >= 0;
}

// Every streamed sheet begins with this head and ends with kSheetTail; both sizes count toward
// StreamSource::size.
const QByteArray kSheetHead =
    R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
const QByteArray kSheetTail = "</sheetData></worksheet>";

// A workbook of `parts` worksheets, each streamed from its source.
bool writeStreamedSheets(const QString& path, QList<StreamSource>& parts)
{
    int code = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!zip)
        return false;
    QByteArray workbook =
        R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    QByteArray rels =
        R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    QList<QByteArray> names;
    // One pass builds the workbook part and its relationships: sheet i is named Si, with sheetId i
    // and r:id ri, and points to worksheets/sheet i.xml. For example, two parts give S1 and S2.
    for (int i = 0; i < parts.size(); ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        workbook += R"(<sheet name="S)" + n + R"(" sheetId=")" + n + R"(" r:id="r)" + n + R"("/>)";
        rels +=
            R"(<Relationship Id="r)" + n +
            R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" +
            n + R"(.xml"/>)";
        names << "xl/worksheets/sheet" + n + ".xml";
    }
    workbook += "</sheets></workbook>";
    rels += "</Relationships>";
    bool ok = addBuffer(zip, "xl/workbook.xml", workbook) &&
              addBuffer(zip, "xl/_rels/workbook.xml.rels", rels);
    // parts is taken by reference, so each StreamSource keeps its address until zip_close, when
    // libzip pulls and deflates it.
    for (int i = 0; ok && i < parts.size(); ++i) {
        zip_source_t* src = zip_source_function(zip, streamSource, &parts[i]);
        ok = src && zip_file_add(zip, names.at(i).constData(), src, ZIP_FL_OVERWRITE) >= 0;
    }
    // zip_discard drops the archive without writing it, so no partial file is left behind.
    if (!ok) {
        zip_discard(zip);
        return false;
    }
    // All the entries are produced and compressed inside zip_close, so the produce callbacks run
    // here.
    return zip_close(zip) == 0;
}

// A sheet of `rows` rows of `columns` cells holding 1, as compact as a sheet can be written
// (the 3.9 MB workbook of a million rows).
StreamSource numberSheet(int rows, int columns)
{
    StreamSource s;
    QByteArray cells;
    // Each cell is 15 bytes, so 30 columns make a 450-byte row body.
    for (int c = 0; c < columns; ++c)
        cells += "<c><v>1</v></c>";
    // -1: the head is next; `rows`: the tail is next; past it: done.
    auto next = std::make_shared<int>(-1);
    // The counter sits behind a shared_ptr so every copy of the std::function, as StreamSource is
    // returned and appended, advances the same state.
    s.produce = [next, rows, cells](QByteArray* out) {
        int& r = *next;
        if (r == -1) {
            *out += kSheetHead;
            r = 0;
            return true;
        }
        if (r > rows)
            return false;
        if (r == rows) {
            *out += kSheetTail;
            r = rows + 1;
            return true;
        }
        // Up to 4096 rows per call; with 30 columns that is 4096 × 461 = 1,888,256 bytes.
        for (const int end = qMin(rows, r + 4096); r < end; ++r)
            *out += "<row>" + cells + "</row>";
        return true;
    };
    // Each row adds 11 bytes of row tags plus the cells. For 1,048,575 rows of 30 columns that is
    // 1,048,575 × 461 = 483,393,075 bytes, plus the head and tail.
    s.size = kSheetHead.size() + qint64(rows) * (11 + cells.size()) + kSheetTail.size();
    return s;
}

// The titles row, then `blanks` blanks between two tags.
StreamSource blankSheet(qint64 blanks)
{
    StreamSource s;
    const QByteArray head =
        kSheetHead + R"(<row r="1"><c t="inlineStr"><is><t>번호</t></is></c></row>)";
    // left is -1 while the head is next, then counts the blanks still due; 0 means the tail is
    // next and -2 means done.
    auto left = std::make_shared<qint64>(-1);
    s.produce = [left, blanks, head](QByteArray* out) {
        if (*left == -1) {
            *out += head;
            *left = blanks;
            return true;
        }
        if (*left == -2)
            return false;
        if (*left == 0) {
            *out += kSheetTail;
            *left = -2;
            return true;
        }
        // At most 1 MiB of spaces per piece: 500,000,000 blanks give 476 full pieces plus one of
        // 877,824 bytes.
        const qint64 n = qMin<qint64>(*left, 1 << 20);
        *out += QByteArray(n, ' ');
        *left -= n;
        return true;
    };
    // The head is counted in UTF-8 bytes, the same bytes that produce appends.
    s.size = head.size() + blanks + kSheetTail.size();
    return s;
}

// Every sheet gets its own source, and so its own counter.
bool writeNumberSheets(const QString& path, int sheets, int rows, int columns)
{
    QList<StreamSource> parts;
    for (int i = 0; i < sheets; ++i)
        parts << numberSheet(rows, columns);
    return writeStreamedSheets(path, parts);
}

bool writeBlankBomb(const QString& path, qint64 blanks)
{
    QList<StreamSource> parts{blankSheet(blanks)};
    return writeStreamedSheets(path, parts);
}

// A report template of `objects` line objects.
bool writeHugeTemplate(const QString& path, int objects)
{
    // The line objects are written in chunks of a little over 1 MiB, so the file is never built
    // whole in memory.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("<report name=\"big\" version=\"1\"><page width=\"210\" height=\"297\"/>"
            "<band type=\"title\" height=\"100\">\n");
    const QByteArray line = "<line x1=\"0\" y1=\"1\" x2=\"5\" y2=\"1\" width=\"0.1\"/>\n";
    QByteArray chunk;
    for (int i = 0; i < objects; ++i) {
        chunk += line;
        if (chunk.size() > (1 << 20)) {
            f.write(chunk);
            chunk.clear();
        }
    }
    f.write(chunk + "</band></report>\n");
    return true;
}

// text is the child's trimmed output, or how it ended; ms is the wall time from fork to reaping,
// exec included.
struct Outcome
{
    QString text;
    double peakMb = 0;
    qint64 ms = 0;
};

// Runs this program on the file in a fresh process; its printed outcome and peak memory.
Outcome measure(const QString& mode, const QString& path)
{
    Outcome out;
    int fds[2];
    if (::pipe(fds) != 0)
        return out;
    QElapsedTimer timer;
    timer.start();
    // Worked out before the fork, so the child only has to redirect its output and exec.
    const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
    const QByteArray flag = mode.toUtf8();
    const QByteArray file = QFile::encodeName(path);
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::execl(self.constData(), self.constData(), flag.constData(), file.constData(), nullptr);
        ::_exit(127);
    }
    ::close(fds[1]);
    QByteArray printed;
    char buffer[4096];
    // Reads until end of file, which comes once the parent's write end is closed and the child has
    // ended.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    out.ms = timer.elapsed();
    out.peakMb = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    out.text = QString::fromUtf8(printed).trimmed();
    // A signal, for example a kill when memory runs out, replaces whatever was printed.
    if (!WIFEXITED(status))
        out.text = QStringLiteral("ended by signal %1").arg(WTERMSIG(status));
    return out;
}

int readOne(const QString& path)
{
    WorkbookReader reader;
    // Reads with the allowance import's own options; on refusal the file's path is removed from
    // the message, first with its trailing space, so table cells hold no scratch path.
    if (reader.open(path, AllowanceForm::readOptions({})))
        say(QStringLiteral("read: %1 rows, %2 columns of the first sheet")
                .arg(reader.firstSheet().rowCount())
                .arg(reader.firstSheet().columnCount()));
    else
        say(QStringLiteral("refused: ") +
            reader.errorString().remove(path + QStringLiteral(" ")).remove(path));
    return 0;
}

int loadTemplate(const QString& path)
{
    ReportTemplate tpl;
    QString error;
    // On refusal it keeps only what follows the first colon, trimmed; "a: b" gives "b".
    if (LoadReportTemplate(path, &tpl, &error))
        say(QStringLiteral("read"));
    else
        say(QStringLiteral("refused: ") + error.section(u':', 1).trimmed());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child modes are checked first and need exactly two arguments after the program name.
    if (args.size() == 3 && args[1] == QLatin1String("--read"))
        return readOne(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--template"))
        return loadTemplate(args[2]);
    // The temporary folder is removed when main returns; files under --dir stay behind and are
    // reused on the next run.
    QTemporaryDir scratch;
    QString dir = scratch.path();
    if (args.size() == 3 && args[1] == QLatin1String("--dir"))
        dir = args[2];

    struct Case
    {
        const char* name;
        const char* mode;
        QString file;
        std::function<bool(const QString&)> make;
    };
    // One row below the 1,048,576 rows an XLSX sheet can hold.
    const int maxRows = 1048575;
    const QList<Case> cases{
        {"largest accepted form (10,000 rows x 30 cells)", "--read",
         dir + QStringLiteral("/form.xlsx"), writeLargestForm},
        {"1,048,575 rows x 30 numbers", "--read", dir + QStringLiteral("/huge.xlsx"),
         [&](const QString& p) { return writeNumberSheets(p, 1, maxRows, 30); }},
        {"three such sheets", "--read", dir + QStringLiteral("/three.xlsx"),
         [&](const QString& p) { return writeNumberSheets(p, 3, maxRows, 30); }},
        {"500 MB of blanks in the sheet", "--read", dir + QStringLiteral("/blanks.xlsx"),
         [](const QString& p) { return writeBlankBomb(p, 500LL * 1000 * 1000); }},
        {"report template, 2,000,000 objects", "--template", dir + QStringLiteral("/template.xml"),
         [](const QString& p) { return writeHugeTemplate(p, 2000000); }},
    };
    say(QStringLiteral("| file | size | outcome | peak resident MB | ms |"));
    say(QStringLiteral("|---|---|---|---|---|"));
    for (const Case& c : cases) {
        // A file that already exists is measured as it is; make runs only for a missing one.
        if (!QFileInfo::exists(c.file) && !c.make(c.file)) {
            say(QStringLiteral("cannot write ") + c.file);
            return 1;
        }
        // Each case runs in its own child, so peaks never add up across cases.
        const Outcome o = measure(QString::fromLatin1(c.mode), c.file);
        // The size is in whole kilobytes, using integer division.
        say(QStringLiteral("| %1 | %2 KB | %3 | %4 | %5 |")
                .arg(QString::fromUtf8(c.name))
                .arg(QFileInfo(c.file).size() / 1024)
                .arg(o.text)
                .arg(o.peakMb, 0, 'f', 1)
                .arg(o.ms));
    }
    return 0;
}
