/*
 * Finds report template files by name in an ordered list of directories, which tests may replace
 * through a process-wide override.
 */
#include "report/ReportFiles.h"

#include "common/CommonUtil.h"

#include <QDir>
#include <QFileInfo>

namespace {

QStringList& overrideDirs()
{
    // Shared by every call; empty means the default search applies.
    static QStringList dirs;
    return dirs;
}

} // namespace

QStringList ReportSearchDirs()
{
    if (!overrideDirs().isEmpty())
        return overrideDirs();
    const QString program = QDir::fromNativeSeparators(ProgramDir());
    QStringList dirs{program};
    // An installation moved as a whole keeps bin/ and share/nurisem/ side by side.
    dirs << QDir::cleanPath(program + QStringLiteral("/../share/nurisem"));
#ifdef NURISEM_DATA_DIR
    dirs << QStringLiteral(NURISEM_DATA_DIR);
#endif
    // Keeps a directory from being probed twice when, for example, the compile-time data directory
    // is the program's own.
    dirs.removeDuplicates();
    return dirs;
}

void SetReportSearchDirs(const QStringList& dirs)
{
    overrideDirs() = dirs;
}

QString FindReportTemplate(const QString& fileName)
{
    for (const QString& dir : ReportSearchDirs()) {
        const QFileInfo file(QDir(dir), fileName);
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return QString();
}
