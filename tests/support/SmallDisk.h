// A small file system of a test's own, to fill the disk for real: a tmpfs mounted on a
// temporary folder (needs root, as in CI) and filled up to a chosen room. Mounting is not
// possible everywhere; skipReason() then says why and the test skips.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class SmallDisk
{
public:
    explicit SmallDisk(qint64 bytes = 4 << 20)
    {
        if (!m_dir.isValid()) {
            m_skip = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() != 0) {
            m_skip = QStringLiteral("mounting a small tmpfs needs root");
            return;
        }
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0,
                    options.constData()) != 0) {
            m_skip = QStringLiteral("cannot mount a tmpfs here: ") +
                     QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_mounted = true;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    QString skipReason() const { return m_skip; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Fills the disk, then frees `room` bytes (rounded to pages) of it.
    bool fill(qint64 room)
    {
        const QByteArray name = QFile::encodeName(filePath(QString::fromLatin1(kFiller)));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(64 * 1024, 'x');
        qint64 size = 0;
        for (;;) {
            const auto n = ::write(fd, block.constData(), size_t(block.size()));
            if (n <= 0)
                break;
            size += n;
        }
        const bool ok = errno == ENOSPC && ::ftruncate(fd, qMax<qint64>(0, size - room)) == 0;
        ::close(fd);
        return ok;
    }
    void unfill() { QFile::remove(filePath(QString::fromLatin1(kFiller))); }

    // Every file on the disk but the filler, hidden ones too.
    QStringList files() const
    {
        QStringList names =
            QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        names.removeAll(QString::fromLatin1(kFiller));
        return names;
    }

private:
    static constexpr const char* kFiller = "filler";
    QTemporaryDir m_dir;
    QString m_skip;
    bool m_mounted = false;
};
