// Workbooks chosen by the user in the allowance import: reading any file gives sheets or an
// error text, never a crash, a hang or a leak.
//
// fuzz_xlsx takes a zip file as it is, or (to reach the XML readers past the archive's
// checksums) a list of parts, each introduced by a line "@@ name", packed into a fresh zip.
// fuzz_xls takes compound files (old .xls) only.
#include "export/WorkbookReader.h"
#include "payroll/AllowanceSheet.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <zip.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>

namespace {

const QByteArray kSuffix(FUZZ_WORKBOOK_SUFFIX);
const bool kXlsx = kSuffix == ".xlsx";

QString scratchPath()
{
    const QString dir =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return dir + QStringLiteral("/nurisem-fuzz-%1").arg(getpid()) + QString::fromLatin1(kSuffix);
}

bool writeRaw(const QString& path, const uint8_t* data, size_t size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size);
}

// "@@ name\n<content>\n@@ name\n<content>…" → a zip holding those parts, stored uncompressed.
bool writePacked(const QString& path, const QByteArray& input)
{
    int code = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    std::list<QByteArray> keep; // libzip reads the buffers when the archive is closed
    qsizetype at = input.startsWith("@@ ") ? 0 : input.indexOf("\n@@ ");
    while (at >= 0) {
        const qsizetype nameStart = at + (input.at(at) == '\n' ? 4 : 3);
        const qsizetype nameEnd = input.indexOf('\n', nameStart);
        if (nameEnd < 0)
            break;
        const QByteArray name = input.mid(nameStart, nameEnd - nameStart);
        const qsizetype next = input.indexOf("\n@@ ", nameEnd);
        keep.push_back(input.mid(nameEnd + 1, (next < 0 ? input.size() : next) - nameEnd - 1));
        const QByteArray& content = keep.back();
        zip_source_t* src =
            zip_source_buffer(z, content.constData(), zip_uint64_t(content.size()), 0);
        if (src) {
            const zip_int64_t index = zip_file_add(z, name.constData(), src, ZIP_FL_OVERWRITE);
            if (index < 0)
                zip_source_free(src);
            else
                zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0);
        }
        at = next;
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QString path = scratchPath();
    const QByteArray head =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (kXlsx) {
        const bool zipped = head.startsWith("PK");
        if (zipped ? !writeRaw(path, data, size) : !writePacked(path, head))
            return 0;
    } else {
        if (!head.startsWith("\xD0\xCF\x11\xE0"))
            return -1; // not a compound file: the other target's business
        if (!writeRaw(path, data, size))
            return 0;
    }

    WorkbookReader reader;
    if (reader.open(path)) {
        if (!reader.errorString().isEmpty())
            std::abort();
        for (int s = 0; s < reader.sheetCount(); ++s) {
            const WorkbookSheet& sheet = reader.sheet(s);
            for (int r = 1; r <= qMin(sheet.rowCount(), 64); ++r)
                for (int c = 1; c <= qMin(sheet.columnCount(), 64); ++c)
                    (void)sheet.text(r, c).size();
        }
        (void)FindExcelHeaderCol(reader, QStringLiteral("금액"));
    } else if (reader.errorString().isEmpty() || reader.sheetCount() != 0) {
        std::abort(); // a refusal always says why and holds no sheets
    }
    // As the allowance import reads it: within its bounds, the first sheet only.
    WorkbookReader form;
    if (form.open(path, AllowanceForm::readOptions({}))) {
        if (form.firstSheet().rowCount() > AllowanceForm::kMaxRows)
            std::abort();
        (void)FindExcelHeaderCol(form, QStringLiteral("번호"));
    } else if (form.errorString().isEmpty() || form.sheetCount() != 0) {
        std::abort();
    }
    QFile::remove(path);
    return 0;
}
