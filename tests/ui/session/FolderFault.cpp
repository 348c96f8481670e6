#include "ui/session/FolderFault.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/mount.h>
#endif

namespace {

// Room for the demo folder, its three backups and one temporary file at a
// time, so that once the filler is gone a save fits again.
constexpr const char* kMountOptions = "size=512k,mode=0755";
const QString kFillerName = QStringLiteral("filler.bin");

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

QString FolderFault::Prepare(const QString& dir, const QString& sourceDir, const QStringList& files)
{
    m_dir = dir;
    if (::geteuid() != 0)
        return {}; // the folder's permissions will do
#ifdef __linux__
    if (::mount("tmpfs", Native(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, kMountOptions) != 0)
        return QStringLiteral("running as root, where permissions stop no write, and a small file system "
                              "cannot be mounted over the folder (%1)")
            .arg(QString::fromLocal8Bit(std::strerror(errno)));
    m_mounted = true;
    for (const QString& name : files) {
        if (!QFile::copy(QDir(sourceDir).filePath(name), QDir(dir).filePath(name)))
            return QStringLiteral("cannot copy %1 onto the mounted file system").arg(name);
    }
    return {};
#else
    Q_UNUSED(sourceDir);
    Q_UNUSED(files);
    return QStringLiteral("running as root, where permissions stop no write, on a system without tmpfs");
#endif
}

QString FolderFault::Break()
{
    if (m_mounted) {
        m_filler = kFillerName;
        const int fd =
            ::open(Native(QDir(m_dir).filePath(m_filler)).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0)
            return QStringLiteral("cannot create the filler file (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        // Short writes use up the last pages; the first refused write means
        // the file system is full.
        const std::vector<char> chunk(16 * 1024, 'x');
        while (::write(fd, chunk.data(), chunk.size()) > 0) {
        }
        const int error = errno;
        ::close(fd);
        if (error != ENOSPC)
            return QStringLiteral("filling the file system stopped with another error (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(error)));
    } else {
        struct stat status {};
        if (::stat(Native(m_dir).constData(), &status) != 0)
            return QStringLiteral("cannot read the folder's permissions");
        m_permissions = status.st_mode & 07777;
        if (::chmod(Native(m_dir).constData(), 0555) != 0)
            return QStringLiteral("cannot make the folder read-only");
        m_readOnly = true;
    }
    if (ProbeWriteSucceeds())
        return m_mounted ? QStringLiteral("the filled file system still took a write")
                         : QStringLiteral("the read-only folder still takes new files for this user");
    return {};
}

bool FolderFault::ProbeWriteSucceeds() const
{
    const QByteArray probe = Native(QDir(m_dir).filePath(QStringLiteral("probe.tmp")));
    std::FILE* file = std::fopen(probe.constData(), "wb");
    if (!file)
        return false;
    const bool written = std::fputc('x', file) != EOF && std::fflush(file) == 0;
    std::fclose(file);
    std::remove(probe.constData());
    return written;
}

void FolderFault::Mend()
{
    if (!m_filler.isEmpty()) {
        QFile::remove(QDir(m_dir).filePath(m_filler));
        m_filler.clear();
    }
    if (m_readOnly) {
        ::chmod(Native(m_dir).constData(), m_permissions);
        m_readOnly = false;
    }
}

void FolderFault::Release()
{
    Mend();
#ifdef __linux__
    if (m_mounted && ::umount2(Native(m_dir).constData(), 0) != 0)
        ::umount2(Native(m_dir).constData(), MNT_DETACH);
#endif
    m_mounted = false;
}
