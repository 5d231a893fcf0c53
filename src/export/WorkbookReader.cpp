/*
 * Loads .xlsx and .xls workbooks into WorkbookSheet objects of text, number, boolean and error
 * cells, within the row, cell and character bounds of WorkbookReadOptions. open() tells the format
 * from the first bytes. A zip archive goes to openXlsx(), which streams the package's XML parts
 * token by token through ZipEntryStream and PartReader. A compound file goes to openXls(), which
 * has libfreexl write a flat record stream (in a child process on Unix) that readRecords() turns
 * back into sheets. Every failure returns through fail(), which leaves no sheets, the active index
 * at 0 and the message in m_error.
 */
#include "export/WorkbookReader.h"

#include "export/GridWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#ifdef Q_OS_UNIX
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// ---------------------------------------------------------------- sheets

WorkbookCell WorkbookSheet::cell(int row, int column) const
{
    // Rows and columns count from 1; a position outside the extent grown by set() answers an empty
    // cell without touching the hash.
    if (row < 1 || column < 1 || row > m_rows || column > m_columns)
        return {};
    // A position inside the extent with nothing stored there also gives a default-constructed,
    // empty cell.
    return m_cells.value(key(row, column));
}

void WorkbookSheet::set(int row, int column, WorkbookCell cell)
{
    // Empty cells are not stored and do not widen the sheet, so m_rows and m_columns are the last
    // row and column holding a value.
    if (cell.type == WorkbookCell::Type::Empty)
        return;
    m_rows = qMax(m_rows, row);
    m_columns = qMax(m_columns, column);
    // A second value for the same position replaces the first.
    m_cells.insert(key(row, column), std::move(cell));
}

const WorkbookSheet& WorkbookReader::sheet(int index) const
{
    // An out-of-range index, which after a failed open is every index, reads this shared sheet
    // with no cells instead of failing.
    static const WorkbookSheet empty;
    return index >= 0 && index < m_sheets.size() ? m_sheets.at(index) : empty;
}

// Finds the first of columns 1 to 100 whose row-1 text on the active sheet, trimmed, contains key
// as a case-sensitive substring: a header "Unit price" matches the key "price". 0 means none.
int FindExcelHeaderCol(const WorkbookReader& workbook, const QString& key)
{
    // An empty key would be contained in every text and match column 1, so it answers 0 instead.
    if (key.isEmpty())
        return 0;
    const WorkbookSheet& sheet = workbook.activeSheet();
    for (int c = 1; c <= 100; ++c)
        if (sheet.text(1, c).trimmed().contains(key))
            return c;
    return 0;
}

// ---------------------------------------------------------------- opening

namespace {

// The first is the start of a zip archive's first local entry, the second the end record that
// opens an archive with no entries; both go to the .xlsx reader.
const QByteArray kZipMagic("PK\x03\x04", 4);
const QByteArray kEmptyZipMagic("PK\x05\x06", 4);
// The compound-file signature must fill all eight bytes read, not only begin them.
const QByteArray kCfbMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
// Office keeps an encrypted .xlsx inside a compound file, in a stream of this name.
const QByteArray kEncryptedStream =
    QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);
// Largest inflated size of one archive entry that ZipArchive::stream accepts.
constexpr qint64 kMaxEntryBytes = 512LL * 1024 * 1024;

// Whole numbers below 1e15 in magnitude print with no fraction or exponent: 3.0 gives "3". Others
// print with 15 significant digits, so 0.1 gives "0.1" and 1e15 gives "1e+15".
QString numberText(double v)
{
    // The bound keeps the conversion to qint64 in range.
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

WorkbookCell numberCell(double v)
{
    WorkbookCell c;
    c.type = WorkbookCell::Type::Number;
    c.number = v;
    c.text = numberText(v);
    return c;
}

// An empty text gives an Empty cell, which WorkbookSheet::set drops, so blank strings and empty
// values leave no cell.
WorkbookCell textCell(const QString& text, WorkbookCell::Type type = WorkbookCell::Type::Text)
{
    WorkbookCell c;
    if (text.isEmpty())
        return c;
    c.type = type;
    c.text = text;
    return c;
}

} // namespace

// Every error path returns through here, so a failed open never keeps the sheets read so far or an
// active index taken from the file.
bool WorkbookReader::fail(const QString& what)
{
    m_error = what;
    m_sheets.clear();
    m_active = 0;
    return false;
}

// Every field is reset first, so a reader can be opened again and keeps nothing from the previous
// file.
bool WorkbookReader::open(const QString& path, const WorkbookReadOptions& options)
{
    m_options = options;
    m_path = path;
    m_error.clear();
    m_sheets.clear();
    m_active = 0;

    QFile file(path);
    // Checked before opening, so that a missing file gets its own message rather than the open
    // error.
    if (!QFileInfo::exists(path))
        return fail(QStringLiteral("파일이 없습니다: ") + path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("파일을 열 수 없습니다: ") + path + QStringLiteral(" (") +
                    file.errorString() + u')');
    // A file too short for any signature matches none of the three and is refused as not a
    // workbook.
    const QByteArray head = file.read(8);
    if (head.startsWith(kZipMagic) || head.startsWith(kEmptyZipMagic)) {
        // Closed before openXlsx, which opens the archive again by path through libzip.
        file.close();
        return openXlsx();
    }
    if (head == kCfbMagic) {
        // Looked for piece by piece: the file may be large.
        QByteArray window = head;
        bool encrypted = false;
        // Each pass appends up to 1 MiB and keeps only the last 31 bytes, one short of the 32-byte
        // stream name. A name split across two reads is still found, while no more than about 1
        // MiB is held.
        while (!encrypted && !file.atEnd()) {
            window += file.read(1 << 20);
            encrypted = window.contains(kEncryptedStream);
            window = window.right(kEncryptedStream.size() - 1);
        }
        file.close();
        if (encrypted)
            return fail(QStringLiteral("암호가 걸린 엑셀 파일은 읽을 수 없습니다: ") + path);
        // A compound file without that stream name is taken as an .xls workbook.
        return openXls();
    }
    return fail(QStringLiteral("엑셀 파일이 아닙니다: ") + path);
}

// ---------------------------------------------------------------- .xlsx

namespace {

// Longest stretch of a part between two XML tokens that is read before the part is refused:
// far above any real cell (32,767 characters) or relationship, and all that the XML reader
// ever holds at once. A part of nothing but blanks (a few hundred kilobytes that inflate to
// hundreds of megabytes) stops here instead of filling memory.
constexpr qint64 kMaxPieceBytes = 4LL * 1024 * 1024;

// One entry of the archive as a stream, inflated as the XML reader asks for it.
class ZipEntryStream : public QIODevice
{
public:
    ~ZipEntryStream() override
    {
        if (m_file)
            zip_fclose(m_file);
    }
    // Opens the entry for inflation and the device for reading; size is the inflated size from the
    // archive's directory, answered by size() and passed to progress.
    bool start(zip_t* zip, zip_uint64_t index, qint64 size)
    {
        m_file = zip_fopen_index(zip, index, 0);
        m_size = size;
        // Unbuffered keeps QIODevice from holding its own copy, so each read by the XML reader
        // goes straight to readData.
        return m_file && QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }
    // A token was read: the next stretch starts here.
    void mark() { m_sinceMark = 0; }
    bool overlong() const { return m_overlong; }
    QString failure() const { return m_failure; }
    qint64 done() const { return m_done; }
    qint64 size() const override { return m_size; }
    std::function<void(qint64, qint64)> progress;

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // Once more than kMaxPieceBytes have been inflated since the last mark(), the read fails.
        // m_overlong stays set, and PartReader::error reports it ahead of any XML error.
        if (m_sinceMark > kMaxPieceBytes) {
            m_overlong = true;
            return -1;
        }
        // zip_fread inflates up to max bytes; 0 is the end of the entry.
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(max));
        if (n < 0) {
            m_failure = QString::fromUtf8(zip_file_strerror(m_file));
            return -1;
        }
        m_done += n;
        m_sinceMark += n;
        // Progress fires when the total crosses a multiple of 256 KiB. A read taking m_done from
        // 250 KiB to 270 KiB fires, since 270/256 is 1 and 250/256 is 0; a read crossing several
        // multiples fires once.
        if (progress && m_done / kProgressEvery != (m_done - n) / kProgressEvery)
            progress(m_done, m_size);
        return n;
    }
    // Writing is refused; the device is opened read-only.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    static constexpr qint64 kProgressEvery = 256 * 1024;
    zip_file_t* m_file = nullptr;
    qint64 m_size = 0;
    qint64 m_done = 0;
    // Bytes inflated since the last mark(); PartReader::next resets it after each token.
    qint64 m_sinceMark = 0;
    bool m_overlong = false;
    QString m_failure;
};

// Owns a libzip archive opened read-only and hands out its entries by name.
class ZipArchive
{
public:
    // zip_discard closes the archive without writing anything back.
    ~ZipArchive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    bool open(const QString& path, QString* error)
    {
        int code = 0;
        // ZIP_CHECKCONS asks libzip for extra consistency checks, so some damaged archives fail
        // here instead of part-way through a read.
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
        if (!m_zip) {
            // libzip reports an open failure only as a code; the error object turns it into text.
            zip_error_t ze;
            zip_error_init_with_code(&ze, code);
            *error = QString::fromUtf8(zip_error_strerror(&ze));
            zip_error_fini(&ze);
        }
        return m_zip != nullptr;
    }
    bool has(const QString& name) const
    {
        // zip_name_locate with no flags matches the exact name, case included.
        return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
    }
    // The entry as a stream; false with *error when it is missing or cannot be inflated.
    bool stream(const QString& name, ZipEntryStream* entry, QString* error) const
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        if (index < 0) {
            *error = name + QStringLiteral(" 없음");
            return false;
        }
        zip_stat_t st;
        zip_stat_init(&st);
        // Entries whose inflated size is unknown or above kMaxEntryBytes are refused before
        // anything is inflated.
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0 ||
            !(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(kMaxEntryBytes)) {
            *error = name + QStringLiteral(": 크기를 알 수 없거나 너무 큼");
            return false;
        }
        // On failure the message is the archive's last libzip error.
        if (!entry->start(m_zip, zip_uint64_t(index), qint64(st.size))) {
            *error = name + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(m_zip));
            return false;
        }
        return true;
    }

private:
    zip_t* m_zip = nullptr;
};

// An XML part read token by token from its stream. Every loop over it calls next(), which
// tells the stream that a token was complete.
class PartReader
{
public:
    // m_entry is declared before m_xml, so the stream reference is bound before the XML reader is
    // built on it; the stream must outlive the PartReader.
    explicit PartReader(ZipEntryStream& entry) : m_entry(entry), m_xml(&entry) {}
    QXmlStreamReader& xml() { return m_xml; }
    bool next()
    {
        // QXmlStreamReader is at its end after an error too, so the loop stops at the first error
        // as well as at the end of data.
        if (m_xml.atEnd())
            return false;
        m_xml.readNext();
        // Marking after each token limits any single token, such as one text run of blanks, to
        // kMaxPieceBytes of inflated data.
        m_entry.mark();
        return true;
    }
    // Why the part could not be read to its end; empty when it could.
    QString error() const
    {
        // The overlong case comes first: the XML reader sees it only as data ending early.
        if (m_entry.overlong())
            return QStringLiteral("한 항목이 %1 MB를 넘습니다").arg(kMaxPieceBytes >> 20);
        if (!m_entry.failure().isEmpty())
            return m_entry.failure();
        return m_xml.hasError() ? m_xml.errorString() : QString();
    }

private:
    ZipEntryStream& m_entry;
    QXmlStreamReader m_xml;
};

bool isLocal(const QXmlStreamReader& xml, QLatin1StringView name)
{
    // Compares the local name only, so a prefixed element such as x:row matches "row".
    return xml.name() == name;
}

// The relationship id attribute ("r:id"), whatever the prefix's namespace.
QString relationId(const QXmlStreamAttributes& attributes)
{
    // The relationships part's own Id attribute has no namespace and is not taken here; only a
    // namespaced id, such as r:id on <sheet>, is.
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == QLatin1StringView("id") && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return QString();
}

// Target of a relationship, as a path inside the archive.
QString resolveTarget(const QString& baseDir, const QString& target)
{
    // A leading slash is a path from the archive's root: "/xl/workbook.xml" gives
    // "xl/workbook.xml".
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    // Otherwise the path is relative to the referring part's folder: base "xl" and
    // "worksheets/sheet1.xml" give "xl/worksheets/sheet1.xml", and cleanPath folds "../" steps.
    return QDir::cleanPath(baseDir.isEmpty() ? target : baseDir + u'/' + target);
}

struct Relationship
{
    QString id;
    QString type;
    QString target;
};

// Relationships are few; more than this is not a workbook's.
constexpr int kMaxRelationships = 100000;

// Appends each <Relationship> of the part to out; a missing part, XML the reader rejects, or
// reaching kMaxRelationships entries ends it with an error.
bool readRelationships(const ZipArchive& zip, const QString& part, QList<Relationship>* out,
                       QString* error)
{
    ZipEntryStream entry;
    if (!zip.stream(part, &entry, error))
        return false;
    PartReader r(entry);
    while (r.next()) {
        QXmlStreamReader& xml = r.xml();
        if (xml.isStartElement() && isLocal(xml, QLatin1StringView("Relationship"))) {
            if (out->size() >= kMaxRelationships) {
                *error = part + QStringLiteral(": 관계가 너무 많습니다");
                return false;
            }
            const QXmlStreamAttributes a = xml.attributes();
            *out << Relationship{a.value(QLatin1StringView("Id")).toString(),
                                 a.value(QLatin1StringView("Type")).toString(),
                                 a.value(QLatin1StringView("Target")).toString()};
        }
    }
    // Checked after the loop, because next() also ends on an error and the loop cannot tell that
    // apart from the end.
    if (!r.error().isEmpty()) {
        *error = part + QStringLiteral(": ") + r.error();
        return false;
    }
    return true;
}

// Text of a string item (<si> or <is>): its <t> pieces, phonetic runs (<rPh>) left out.
QString readStringItem(QXmlStreamReader& xml)
{
    // Must be called with the reader on the item's start element; it reads up to and including the
    // item's end element.
    QString text;
    // depth counts the open child elements other than <t>, so an end element met at depth 0 is the
    // item's own.
    int depth = 0;
    // phonetic counts the open <rPh> elements; <t> text inside one is read but not kept.
    int phonetic = 0;
    while (!xml.atEnd()) {
        // Reads with readNext directly rather than PartReader::next, so no mark() is made inside
        // an item: the whole item falls in one kMaxPieceBytes stretch.
        xml.readNext();
        if (xml.isStartElement()) {
            if (isLocal(xml, QLatin1StringView("rPh"))) {
                ++phonetic;
            } else if (isLocal(xml, QLatin1StringView("t"))) {
                // readElementText consumes the end element: the depth does not change.
                const QString piece = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (phonetic == 0)
                    text += piece;
                continue;
            }
            // <rPh> and other children such as <r> runs raise the depth, so their end elements do
            // not end the item.
            ++depth;
        } else if (xml.isEndElement()) {
            if (depth-- == 0)
                break; // the item's own end
            if (isLocal(xml, QLatin1StringView("rPh")))
                --phonetic;
        }
    }
    return text;
}

// "B12" → row 12, column 2.
bool parseCellRef(QStringView ref, int* row, int* column)
{
    // Letters first, then the row digits: "AA7" gives column 27 and row 7. "7" alone has no
    // letters, gives column 0 and fails.
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    *column = ExcelColumnNumber(ref.left(i));
    bool ok = false;
    *row = ref.mid(i).toInt(&ok);
    // toInt fails on an empty or non-digit rest, so "B" or "B1x" is refused.
    return ok && *column > 0 && *row >= 1 && *row <= kExcelMaxRows;
}

} // namespace

// What may still be kept: cells and characters of text, counted as they are met.
class WorkbookReader::Budget
{
public:
    // Keeps a reference to the options, which must outlive the budget; openXlsx builds it from
    // m_options.
    explicit Budget(const WorkbookReadOptions& o) : m_options(o) {}
    // A row beyond maxRows fails without counting the cell; otherwise the cell is counted and must
    // stay within maxCells.
    bool cell(int row) { return row <= m_options.maxRows && ++m_cells <= m_options.maxCells; }
    // Characters add up over every call, from the shared strings and all sheets alike, and the
    // first call that goes past maxTextChars fails.
    bool text(qsizetype chars)
    {
        m_chars += chars;
        return m_chars <= m_options.maxTextChars;
    }

private:
    const WorkbookReadOptions& m_options;
    qint64 m_cells = 0;
    qint64 m_chars = 0;
};

QString WorkbookReader::tooBig() const
{
    // %L2 and %L3 print the bounds with the locale's digit grouping.
    return QStringLiteral("시트가 읽을 수 있는 크기를 넘습니다: %1 (%L2행, 셀 %L3개까지 읽습니다)")
        .arg(m_path)
        .arg(m_options.maxRows)
        .arg(m_options.maxCells);
}

namespace {

// Read: the part was read as far as needed. Broken: the part is missing or malformed, with the
// error set. TooBig: a bound of the budget was passed.
enum class SheetOutcome
{
    Read,
    Broken,
    TooBig
};

// The shared strings, counted against the budget as they are read.
template <typename Budget>
SheetOutcome readSharedStrings(const ZipArchive& zip, const QString& part, Budget& budget,
                               qint64 maxCount, QStringList* strings, QString* error)
{
    ZipEntryStream entry;
    if (!zip.stream(part, &entry, error))
        return SheetOutcome::Broken;
    PartReader r(entry);
    while (r.next()) {
        QXmlStreamReader& xml = r.xml();
        if (xml.isStartElement() && isLocal(xml, QLatin1StringView("si"))) {
            // maxCount caps the number of items; openXlsx passes maxCells.
            if (strings->size() >= maxCount)
                return SheetOutcome::TooBig;
            *strings << readStringItem(xml);
            // Each string's length is charged here once; readSheet does not charge it again for
            // the cells that refer to it.
            if (!budget.text(strings->constLast().size()))
                return SheetOutcome::TooBig;
        }
    }
    if (!r.error().isEmpty()) {
        *error = part + QStringLiteral(": ") + r.error();
        return SheetOutcome::Broken;
    }
    return SheetOutcome::Read;
}

// The cells of one worksheet part, up to row `lastRow`.
template <typename Budget, typename Set>
SheetOutcome readSheet(ZipEntryStream& entry, const QString& part, const QStringList& shared,
                       int lastRow, Budget& budget, const Set& set, QString* error)
{
    // Sets *error and answers Broken, so each malformed spot returns in one statement.
    const auto fail = [error](const QString& text) {
        *error = text;
        return SheetOutcome::Broken;
    };
    PartReader r(entry);
    QXmlStreamReader& xml = r.xml();
    // row and column hold the last position met; rows and cells without an r attribute continue
    // from them.
    int row = 0;
    int column = 0;
    while (r.next()) {
        if (!xml.isStartElement())
            continue;
        if (isLocal(xml, QLatin1StringView("row"))) {
            const auto at = xml.attributes().value(QLatin1StringView("r"));
            // A row without r follows the previous one: after row 5 it is row 6, and a first such
            // row is row 1.
            row = at.isEmpty() ? row + 1 : at.toInt();
            // A new row restarts the column count, so its first cell without r is column 1.
            column = 0;
            if (row < 1 || row > kExcelMaxRows)
                return fail(part + QStringLiteral(": 잘못된 행 번호"));
            // The part is left at the first row past lastRow; nothing after it is read.
            if (row > lastRow)
                return SheetOutcome::Read;
            continue;
        }
        if (!isLocal(xml, QLatin1StringView("c")))
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        const auto ref = a.value(QLatin1StringView("r"));
        // A cell without r takes the column after the previous cell in the current row; a cell
        // before any row is refused.
        if (ref.isEmpty()) {
            ++column;
            if (row < 1 || column > kExcelMaxColumns)
                return fail(part + QStringLiteral(": 잘못된 셀 위치"));
        } else if (!parseCellRef(ref, &row, &column)) {
            return fail(part + QStringLiteral(": 잘못된 셀 위치 ") + ref.toString());
        }
        // A reference past lastRow also ends the read; with lastRow 1 only the first row's cells
        // are kept.
        if (row > lastRow)
            return SheetOutcome::Read;
        enum class Kind
        {
            Number,
            Shared,
            Inline,
            Text,
            Error,
            Boolean
        };
        const QStringView t = a.value(QLatin1StringView("t"));
        // t picks how <v> is read: "s" an index into the shared strings, "inlineStr" the <is>
        // item, "str" and "d" plain text, "e" an error text, "b" 0 or 1. No t, or any other value,
        // is a number.
        const Kind kind = t == QLatin1StringView("s")           ? Kind::Shared
                          : t == QLatin1StringView("inlineStr") ? Kind::Inline
                          : t == QLatin1StringView("str") || t == QLatin1StringView("d")
                              ? Kind::Text
                          : t == QLatin1StringView("e") ? Kind::Error
                          : t == QLatin1StringView("b") ? Kind::Boolean
                                                        : Kind::Number;
        QString value;
        QString inlineText;
        // Reads the cell's children up to its own </c>; a self-closed <c/> ends at once with no
        // value.
        while (r.next()) {
            if (xml.isEndElement() && isLocal(xml, QLatin1StringView("c")))
                break;
            if (!xml.isStartElement())
                continue;
            if (isLocal(xml, QLatin1StringView("v")))
                value = xml.readElementText();
            else if (isLocal(xml, QLatin1StringView("is")))
                inlineText = readStringItem(xml);
            else
                xml.skipCurrentElement(); // formulas: their cached <v> is what counts
        }
        WorkbookCell cell;
        switch (kind) {
        case Kind::Shared: {
            bool ok = false;
            const int i = value.toInt(&ok);
            // The index must name a shared string that was read; a workbook without a
            // shared-strings part has none, so any "s" cell there is refused.
            if (!ok || i < 0 || i >= shared.size())
                return fail(part + QStringLiteral(": 없는 문자열 번호 ") + value);
            cell = textCell(shared.at(i));
            break;
        }
        case Kind::Inline:
            cell = textCell(inlineText);
            break;
        case Kind::Text:
            cell = textCell(value);
            break;
        case Kind::Error:
            cell = textCell(value, WorkbookCell::Type::Error);
            break;
        case Kind::Boolean:
            cell.type = WorkbookCell::Type::Boolean;
            // Only "1", blanks aside, is true; anything else, an empty value included, is FALSE.
            cell.number = value.trimmed() == QLatin1StringView("1") ? 1 : 0;
            cell.text = cell.number ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            break;
        case Kind::Number:
            // A number cell with no <v> stays empty and is skipped.
            if (!value.isEmpty()) {
                bool ok = false;
                const double v = value.toDouble(&ok);
                cell = ok ? numberCell(v) : textCell(value);
            }
            break;
        }
        // Empty cells, such as an empty shared string or inline text, cost nothing from the
        // budget.
        if (cell.type == WorkbookCell::Type::Empty)
            continue;
        // A shared string is counted once, where the shared strings are read.
        if (!budget.cell(row) || (kind != Kind::Shared && !budget.text(cell.text.size())))
            return SheetOutcome::TooBig;
        set(row, column, std::move(cell));
    }
    if (!r.error().isEmpty())
        return fail(part + QStringLiteral(": ") + r.error());
    return SheetOutcome::Read;
}

} // namespace

bool WorkbookReader::openXlsx()
{
    const auto damaged = [this](const QString& detail) {
        return fail(QStringLiteral("손상된 엑셀 파일입니다: ") + m_path + QStringLiteral(" (") +
                    detail + u')');
    };
    ZipArchive zip;
    QString error;
    if (!zip.open(m_path, &error))
        return damaged(error);

    // The package's relationships name the workbook part; xl/workbook.xml as usual.
    QString workbookPath = QStringLiteral("xl/workbook.xml");
    // Without _rels/.rels the usual path stands; with it, each officeDocument relationship
    // replaces the path, so the last one wins.
    if (zip.has(QStringLiteral("_rels/.rels"))) {
        QList<Relationship> rels;
        if (!readRelationships(zip, QStringLiteral("_rels/.rels"), &rels, &error))
            return damaged(error);
        for (const Relationship& r : rels)
            if (r.type.endsWith(QLatin1StringView("/officeDocument")))
                workbookPath = resolveTarget(QString(), r.target);
    }
    // An archive without that part, such as a zip of other files, is refused as not a workbook
    // rather than as a damaged one.
    if (!zip.has(workbookPath))
        return fail(QStringLiteral("엑셀 파일이 아닙니다: ") + m_path);
    // A workbook part at the archive's root has the folder ".", which becomes an empty base so
    // resolveTarget adds no prefix.
    const QString baseDir = QFileInfo(workbookPath).path() == QLatin1StringView(".")
                                ? QString()
                                : QFileInfo(workbookPath).path();

    // Sheets in workbook order, with the tab that was active when it was saved.
    struct SheetRef
    {
        QString name;
        QString id;
    };
    QList<SheetRef> refs;
    {
        ZipEntryStream entry;
        if (!zip.stream(workbookPath, &entry, &error))
            return damaged(error);
        PartReader r(entry);
        while (r.next()) {
            QXmlStreamReader& xml = r.xml();
            if (!xml.isStartElement())
                continue;
            // activeTab is kept as read and checked against the sheet count once all <sheet>
            // elements are known.
            if (isLocal(xml, QLatin1StringView("workbookView"))) {
                const auto tab = xml.attributes().value(QLatin1StringView("activeTab"));
                if (!tab.isEmpty())
                    m_active = tab.toInt();
            } else if (isLocal(xml, QLatin1StringView("sheet"))) {
                if (refs.size() >= kMaxRelationships)
                    return damaged(QStringLiteral("시트가 너무 많습니다"));
                // The tab's name, and the relationship id that names its worksheet part.
                refs << SheetRef{xml.attributes().value(QLatin1StringView("name")).toString(),
                                 relationId(xml.attributes())};
            }
        }
        if (!r.error().isEmpty())
            return damaged(workbookPath + QStringLiteral(": ") + r.error());
    }
    if (refs.isEmpty())
        return damaged(QStringLiteral("시트가 없습니다"));
    // A negative activeTab, or one past the last sheet, falls back to the first sheet.
    if (m_active < 0 || m_active >= refs.size())
        m_active = 0;

    QHash<QString, QString> targets; // relationship id → part
    QString sharedStringsPath;
    // The workbook part's relationships sit beside it under _rels: "xl/workbook.xml" gives
    // "xl/_rels/workbook.xml.rels".
    const QString relsPath = (baseDir.isEmpty() ? QString() : baseDir + u'/') +
                             QStringLiteral("_rels/") + QFileInfo(workbookPath).fileName() +
                             QStringLiteral(".rels");
    QList<Relationship> rels;
    // Unlike the package's relationships, this part is required: without it no sheet part can be
    // found.
    if (!readRelationships(zip, relsPath, &rels, &error))
        return damaged(error);
    // Every relationship is kept by id; the last sharedStrings one names the strings part.
    for (const Relationship& r : rels) {
        targets.insert(r.id, resolveTarget(baseDir, r.target));
        if (r.type.endsWith(QLatin1StringView("/sharedStrings")))
            sharedStringsPath = resolveTarget(baseDir, r.target);
    }

    // One budget covers the shared strings and then every sheet, so the bounds hold for the
    // workbook as a whole.
    Budget budget(m_options);
    QStringList shared;
    // A workbook may have no shared strings at all; readSheet then refuses any cell of type "s".
    if (!sharedStringsPath.isEmpty() && zip.has(sharedStringsPath)) {
        switch (readSharedStrings(zip, sharedStringsPath, budget, m_options.maxCells, &shared,
                                  &error)) {
        case SheetOutcome::Read:
            break;
        case SheetOutcome::Broken:
            return damaged(error);
        case SheetOutcome::TooBig:
            return fail(tooBig());
        }
    }

    // Every sheet gets a WorkbookSheet with its name, in workbook order, even when its cells are
    // not read, so indices match the tabs.
    for (int i = 0; i < refs.size(); ++i) {
        const SheetRef& ref = refs.at(i);
        m_sheets << WorkbookSheet();
        WorkbookSheet& sheet = m_sheets.last();
        sheet.m_name = ref.name;
        // Of the other sheets a form needs only the active one's titles.
        const int lastRow = !m_options.firstSheetOnly || i == 0 ? kExcelMaxRows
                            : i == m_active                     ? 1
                                                                : 0;
        // With firstSheetOnly the first sheet is read whole, the active sheet only its row 1, and
        // every other sheet not at all; an active first sheet is read whole.
        if (lastRow == 0)
            continue;
        const QString part = targets.value(ref.id);
        ZipEntryStream entry;
        // A sheet whose relationship id has no target, or whose part is missing, makes the whole
        // workbook damaged.
        if (part.isEmpty() || !zip.stream(part, &entry, &error))
            return damaged(part.isEmpty() ? ref.name + QStringLiteral(": 시트 파일 없음") : error);
        // Only the first sheet reports progress, against its own part's size.
        if (i == 0)
            entry.progress = m_options.progress;
        // The setter stores straight into the sheet just appended; the reference stays valid
        // because nothing else is appended to m_sheets while that sheet is read.
        const SheetOutcome outcome = readSheet(
            entry, part, shared, lastRow, budget,
            [&sheet](int row, int column, WorkbookCell cell) {
                sheet.set(row, column, std::move(cell));
            },
            &error);
        if (outcome == SheetOutcome::Broken)
            return damaged(error);
        if (outcome == SheetOutcome::TooBig)
            return fail(tooBig());
    }
    return true;
}

// ---------------------------------------------------------------- .xls

namespace {

// What the .xls reader hands over: a stream of records, written by plain code that needs no
// Qt, so that it can run in a child process.
//   'S' u32 length, name bytes                       a sheet begins
//   'N' u32 row, u16 column, f64                     a number
//   'T' u32 row, u16 column, u32 length, UTF-8 bytes  a text
//   'X' i32 code                                     the end: 0, or freexl's error code
class RecordWriter
{
public:
    // Nothing reaches fd until more than 64 KiB are gathered or end() is called; the fd is not
    // closed here.
    explicit RecordWriter(int fd) : m_fd(fd) {}
    void sheet(const char* name)
    {
        put('S');
        text(name);
    }
    // Row and column are freexl's 0-based values; fields are copied in this process's byte order
    // and widths, which readRecords reads back the same way.
    void number(unsigned row, unsigned short column, double v)
    {
        put('N');
        raw(&row, 4);
        raw(&column, 2);
        raw(&v, 8);
    }
    void textCell(unsigned row, unsigned short column, const char* t)
    {
        put('T');
        raw(&row, 4);
        raw(&column, 2);
        text(t);
    }
    // end() writes the last record and forces the only flush that is not size-driven; without it
    // the buffered tail is never written and readRecords sees the stream end early.
    void end(int code)
    {
        put('X');
        raw(&code, 4);
        flush();
    }

private:
    void put(char c) { raw(&c, 1); }
    void text(const char* t)
    {
        // A null text, as for a sheet whose name freexl could not give, is written with length 0
        // and reads back as an empty name.
        const unsigned n = t ? unsigned(std::strlen(t)) : 0;
        raw(&n, 4);
        raw(t, n);
    }
    void raw(const void* p, size_t n)
    {
        m_buffer.append(static_cast<const char*>(p), n);
        // A record may straddle two flushes; only the stream as a whole has meaning.
        if (m_buffer.size() > 1 << 16)
            flush();
    }
    void flush()
    {
        size_t done = 0;
        // Partial writes are continued and EINTR is retried; on any other failure the rest of the
        // buffer is dropped, and the reading side gets a stream that ends early.
        while (done < m_buffer.size()) {
            const ssize_t w = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            done += size_t(w);
        }
        m_buffer.clear();
    }
    int m_fd;
    std::string m_buffer;
};

// Result codes of this file's own, sent in the 'X' record like freexl's codes and told apart in
// openXls: no sheets, and a bound passed.
constexpr int kNoSheets = -1000;
constexpr int kTooBig = -1001;

#ifdef Q_OS_UNIX
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NURISEM_ASAN 1
#endif
#endif
#ifdef NURISEM_ASAN
// Declared here only in sanitizer builds, where the sanitizer runtime provides it.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void));
#endif
// In a sanitizer build the reader child reports the library's faults itself; what the
// parent does on its own death (a fuzzer keeping the input) is not the child's business.
void forgetParentsDeathHandling()
{
#ifdef NURISEM_ASAN
    // A null callback leaves the child with no death callback, whatever the parent had set.
    __sanitizer_set_death_callback(nullptr);
#endif
}
#endif

// Reads the workbook with libfreexl and writes its records within the options' bounds; the
// freexl result code, or kTooBig as soon as a bound is passed.
int readWithFreexl(const char* path, RecordWriter& out, const WorkbookReadOptions& options)
{
    qint64 cells = 0;
    qint64 chars = 0;
    // freexl rows count from 0, so row r is sheet row r+1 against maxRows. Each allowed cell
    // counts toward maxCells, and its UTF-8 byte length, not its character count, toward
    // maxTextChars.
    const auto allowed = [&](unsigned row, const char* text) {
        if (qint64(row) + 1 > options.maxRows || ++cells > options.maxCells)
            return false;
        chars += text ? qint64(std::strlen(text)) : 0;
        return chars <= options.maxTextChars;
    };
    const void* handle = nullptr;
    int rc = freexl_open(path, &handle);
    // A failed open may still have produced a handle, which is closed before the code is returned.
    if (rc != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return rc;
    }
    unsigned int info = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED) {
        freexl_close(handle);
        return FREEXL_BIFF_OBFUSCATED;
    }
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
        freexl_close(handle);
        return kNoSheets;
    }
    // Sheets are read in order until the first freexl error, whose code then ends the workbook.
    for (unsigned short s = 0; s < sheets && rc == FREEXL_OK; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle, s, &name) != FREEXL_OK)
            name = nullptr;
        // The sheet record comes before its cells for each sheet reached, so readRecords builds
        // one sheet per record.
        out.sheet(name);
        // Unlike the .xlsx path, the active sheet's first row is not read here: every sheet after
        // the first keeps only its name.
        if (options.firstSheetOnly && s > 0)
            continue; // its name only
        unsigned int rows = 0;
        unsigned short columns = 0;
        rc = freexl_select_active_worksheet(handle, s);
        if (rc == FREEXL_OK)
            rc = freexl_worksheet_dimensions(handle, &rows, &columns);
        for (unsigned int r = 0; rc == FREEXL_OK && r < rows && r < unsigned(kExcelMaxRows); ++r) {
            for (unsigned short c = 0; rc == FREEXL_OK && c < columns; ++c) {
                FreeXL_CellValue v;
                rc = freexl_get_cell_value(handle, r, c, &v);
                if (rc != FREEXL_OK)
                    break;
                // freexl gives dates and times as text, so they are written as text cells.
                const bool text = v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT ||
                                  v.type == FREEXL_CELL_DATE || v.type == FREEXL_CELL_DATETIME ||
                                  v.type == FREEXL_CELL_TIME;
                const bool number = v.type == FREEXL_CELL_INT || v.type == FREEXL_CELL_DOUBLE;
                // Only cells that will be written are charged; empty cells and any other type pass
                // without counting.
                if ((text && v.value.text_value) || number) {
                    // On a bound the handle is closed and kTooBig returned; records already
                    // written stay in the stream.
                    if (!allowed(r, text ? v.value.text_value : nullptr)) {
                        freexl_close(handle);
                        return kTooBig;
                    }
                }
                if (v.type == FREEXL_CELL_INT)
                    out.number(r, c, v.value.int_value);
                else if (v.type == FREEXL_CELL_DOUBLE)
                    out.number(r, c, v.value.double_value);
                else if (text && v.value.text_value)
                    out.textCell(r, c, v.value.text_value);
            }
        }
    }
    // rc is FREEXL_OK after a full read, or else the first error met.
    freexl_close(handle);
    return rc;
}

// The records back into sheets; false when they end early (the reader died on the way).
bool readRecords(const QByteArray& data, QList<WorkbookSheet>* sheets, int* code,
                 const std::function<WorkbookSheet*(QList<WorkbookSheet>*, const QString&)>& add,
                 const std::function<void(WorkbookSheet*, int, int, WorkbookCell)>& set)
{
    // at is the read position; every read is checked against the end of data, so a cut stream
    // fails instead of reading past it.
    qsizetype at = 0;
    auto take = [&](void* p, qsizetype n) {
        if (at + n > data.size())
            return false;
        std::memcpy(p, data.constData() + at, size_t(n));
        at += n;
        return true;
    };
    auto takeText = [&](QString* t) {
        quint32 n = 0;
        // The text length is checked against what is left before any text is built.
        if (!take(&n, 4) || qsizetype(n) > data.size() - at)
            return false;
        *t = QString::fromUtf8(data.constData() + at, qsizetype(n));
        at += n;
        return true;
    };
    // Stays null until the first 'S' record; a number or text record before it is refused.
    WorkbookSheet* sheet = nullptr;
    while (at < data.size()) {
        const char kind = data.at(at++);
        quint32 row = 0;
        quint16 column = 0;
        switch (kind) {
        case 'S': {
            QString name;
            if (!takeText(&name))
                return false;
            sheet = add(sheets, name);
            break;
        }
        case 'N': {
            double v = 0;
            if (!sheet || !take(&row, 4) || !take(&column, 2) || !take(&v, 8))
                return false;
            set(sheet, int(row) + 1, int(column) + 1, numberCell(v));
            break;
        }
        case 'T': {
            QString t;
            if (!sheet || !take(&row, 4) || !take(&column, 2) || !takeText(&t))
                return false;
            set(sheet, int(row) + 1, int(column) + 1, textCell(t));
            break;
        }
        case 'X':
            // Complete only when the 'X' record carries its full code and is the last byte of the
            // data; anything after it is refused.
            return take(code, 4) && at == data.size();
        default:
            return false;
        }
    }
    // Data that ends without an 'X' record, as when the child dies, is incomplete.
    return false;
}

} // namespace

bool WorkbookReader::openXls()
{
    // libfreexl reads past its buffers on some damaged files. It runs in a child process:
    // whatever it does there, this program goes on and says the file is damaged.
    const QByteArray path = QFile::encodeName(m_path);
    // data collects the record stream and code the result from its 'X' record; complete is set
    // once both have been checked.
    QByteArray data;
    int code = FREEXL_OK;
    bool complete = false;
#ifdef Q_OS_UNIX
    int fds[2];
    if (::pipe(fds) != 0)
        return fail(QStringLiteral("엑셀 파일을 읽을 수 없습니다: ") + m_path);
    const pid_t child = ::fork();
    // The child closes the read end, reads and writes everything, then calls _exit, which runs
    // none of the exit handlers. Its status is 0 whatever freexl answered, since the code travels
    // in the stream.
    if (child == 0) {
        forgetParentsDeathHandling();
        ::close(fds[0]);
        RecordWriter out(fds[1]);
        out.end(readWithFreexl(path.constData(), out, m_options));
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent closes its write end first, so read() sees the end of data once the child's end
    // closes; a failed fork returns after both ends are closed.
    if (child < 0) {
        ::close(fds[0]);
        return fail(QStringLiteral("엑셀 파일을 읽을 수 없습니다: ") + m_path);
    }
    char buffer[1 << 16];
    for (;;) {
        // A reader that stops answering is ended rather than waited for.
        pollfd ready{fds[0], POLLIN, 0};
        // Waits up to 60 seconds for each piece of data; a timeout or poll error kills the child
        // and keeps what arrived, which is then judged incomplete.
        const int polled = ::poll(&ready, 1, 60000);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0) {
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of data or a read error ends the loop.
        if (n <= 0)
            break;
        data.append(buffer, n);
    }
    ::close(fds[0]);
    int status = 0;
    // The child is reaped in every case, retrying on EINTR.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Only a normal exit with status 0 counts; a child ended by a signal, such as a fault in
    // freexl or the kill above, leaves complete false.
    const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
#else
    {
        // Without fork the reader runs here, into a temporary file.
        QTemporaryFile tmp;
        if (!tmp.open())
            return fail(QStringLiteral("엑셀 파일을 읽을 수 없습니다: ") + m_path);
        RecordWriter out(tmp.handle());
        // The records go through the temporary file and are read back from its start.
        out.end(readWithFreexl(path.constData(), out, m_options));
        tmp.seek(0);
        data = tmp.readAll();
    }
    const bool exited = true;
#endif
    // Sheets are appended to m_sheets as their records arrive; if the stream is incomplete or the
    // code is an error, fail() clears them again.
    complete = exited && readRecords(
                             data, &m_sheets, &code,
                             [](QList<WorkbookSheet>* sheets, const QString& name) {
                                 sheets->append(WorkbookSheet());
                                 sheets->last().m_name = name;
                                 return &sheets->last();
                             },
                             [](WorkbookSheet* sheet, int row, int column, WorkbookCell cell) {
                                 sheet->set(row, column, std::move(cell));
                             });
    const auto damaged = [this](int code) {
        return fail(QStringLiteral("손상된 엑셀 파일입니다: ") + m_path +
                    QStringLiteral(" (freexl 오류 %1)").arg(code));
    };
    if (!complete)
        return fail(QStringLiteral("손상된 엑셀 파일입니다: ") + m_path +
                    QStringLiteral(" (읽는 중에 멈춤)"));
    // A compound file with no workbook stream and no sheets read is refused as not an Excel file
    // rather than as a damaged one.
    if (code == FREEXL_BIFF_WORKBOOK_NOT_FOUND && m_sheets.isEmpty())
        return fail(QStringLiteral("엑셀 파일이 아닙니다: ") + m_path);
    if (code == FREEXL_BIFF_OBFUSCATED)
        return fail(QStringLiteral("암호가 걸린 엑셀 파일은 읽을 수 없습니다: ") + m_path);
    // A workbook with no sheets is reported as damaged, under freexl's workbook-not-found code.
    if (code == kNoSheets)
        return damaged(FREEXL_BIFF_WORKBOOK_NOT_FOUND);
    if (code == kTooBig)
        return fail(tooBig());
    if (code != FREEXL_OK)
        return damaged(code);
    // m_active stays 0 from open(): this path does not read which tab was active.
    return true;
}
