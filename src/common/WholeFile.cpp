#include "common/WholeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// Writers report success once their bytes are in the page cache; some file systems find out
// only here that there is no room for them. 0 or the errno of the failure.
int syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int code = 0;
    if (::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    return code;
}
#endif

} // namespace

QString FileErrorText(int code)
{
    switch (code) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("디스크 공간이 부족합니다");
    case EFBIG:
        return QStringLiteral("파일 크기 제한을 넘었습니다");
    case EACCES:
    case EPERM:
        return QStringLiteral("쓸 권한이 없습니다");
    case EROFS:
        return QStringLiteral("읽기 전용 폴더입니다");
    default:
        return QString::fromLocal8Bit(std::strerror(code));
    }
}

QString PartialFilePath(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

bool WriteFileWhole(const QString& target, const WholeFileWriter& write, QString* error,
                    const WholeFileCheck& check)
{
    const QString partial = PartialFilePath(target);
    QString why;
    // A hidden file left by a crash is ours to replace; removing it never follows a link.
    QFile::remove(partial);
    bool ok = write(partial, &why);
    if (ok && !QFileInfo(partial).isFile()) {
        ok = false;
        why = QStringLiteral("파일이 만들어지지 않았습니다: ") + QDir::toNativeSeparators(target);
    }
#ifdef Q_OS_UNIX
    if (ok) {
        if (const int code = syncPath(partial, O_RDONLY)) {
            ok = false;
            why = QDir::toNativeSeparators(target) + QStringLiteral(": ") + FileErrorText(code);
        }
    }
#endif
    if (ok && check)
        ok = check(partial, &why);
    if (ok) {
        // Replaces an earlier file of the name in one step (QFile::rename would refuse).
        std::error_code ec;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(partial).toStdString()),
                                std::filesystem::path(QFile::encodeName(target).toStdString()), ec);
        if (ec) {
            ok = false;
            why = QStringLiteral("파일의 이름을 바꾸지 못했습니다: ") +
                  QDir::toNativeSeparators(target) + QStringLiteral(" (") +
                  FileErrorText(ec.value()) + u')';
        }
    }
    if (ok) {
#ifdef Q_OS_UNIX
        // The rename itself is kept across a power cut only once the folder is synced.
        syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
#endif
        return true;
    }
    // Asked while the hidden file still takes its room: the folder is as full as it was
    // when the write failed.
    const QString reason = WriteFailureReason(QFileInfo(target).absolutePath());
    QFile::remove(partial);
    if (error)
        *error = reason.isEmpty() ? why : why.isEmpty() ? reason : reason + u'\n' + why;
    return false;
}

QString WriteFailureReason(const QString& dir)
{
    // Writers (the workbook library, the PDF writer) report only that writing failed, or not
    // even that; a small file written the same way tells why.
    const QByteArray probe = QFile::encodeName(dir + QStringLiteral("/.nurisem-write-check-") +
                                               QString::number(QCoreApplication::applicationPid()));
    int code = 0;
#ifdef Q_OS_UNIX
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        code = errno;
    } else {
        const QByteArray block(64 * 1024, '\0');
        qsizetype done = 0;
        while (done < block.size()) {
            // A write cut short is followed by one that says why.
            const auto n = ::write(fd, block.constData() + done, size_t(block.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                code = n < 0 ? errno : ENOSPC;
                break;
            }
            done += n;
        }
        if (code == 0 && ::fsync(fd) != 0)
            code = errno;
        if (::close(fd) != 0 && code == 0)
            code = errno;
        ::unlink(probe.constData());
    }
#endif
    const QString where = QDir::toNativeSeparators(dir);
    switch (code) {
    case 0:
        return QString();
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("디스크 공간이 부족합니다: ") + where;
    case EFBIG:
        return QStringLiteral("파일 크기 제한을 넘었습니다: ") + where;
    case EACCES:
    case EPERM:
        return QStringLiteral("이 폴더에 쓸 권한이 없습니다: ") + where;
    case EROFS:
        return QStringLiteral("읽기 전용 폴더입니다: ") + where;
    default:
        return QStringLiteral("이 폴더에 쓸 수 없습니다: ") + where + QStringLiteral(" (") +
               QString::fromLocal8Bit(std::strerror(code)) + u')';
    }
}
