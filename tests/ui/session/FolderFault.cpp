#include "ui/session/FolderFault.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#ifdef __linux__
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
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

bool RunningAsRoot()
{
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

#ifdef __linux__
QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Fills the file system with a file until the first refused write; returns
// why it stopped otherwise, or an empty text.
QString FillToTheLastByte(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return QStringLiteral("cannot create the filler file (%1)").arg(SystemError());
    // Short writes use up the last pages; the first refused write means
    // the file system is full.
    const std::vector<char> chunk(16 * 1024, 'x');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    const QString error = SystemError();
    const bool full = errno == ENOSPC;
    ::close(fd);
    if (!full)
        return QStringLiteral("filling the file system stopped with another error (%1)").arg(error);
    return {};
}
#endif

}   // namespace

QString FolderFault::Target() const
{
    return m_file.isEmpty() ? m_dir : QDir(m_dir).filePath(m_file);
}

QString FolderFault::Prepare(const QString& dir, const QString& sourceDir, const QStringList& files)
{
    m_dir = dir;
#ifdef _WIN32
    // A folder's read-only attribute stops no write there; a file's does.
    if (m_file.isEmpty())
        return QStringLiteral("on Windows a folder cannot be made read-only, and no small file system can be "
                              "mounted over it");
#endif
    if (!RunningAsRoot() || !m_file.isEmpty())
        return {};   // permissions, or a read-only binding of the file, will do
#ifdef __linux__
    if (::mount("tmpfs", Native(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV, kMountOptions) != 0)
        return QStringLiteral("running as root, where permissions stop no write, and a small file system "
                              "cannot be mounted over the folder (%1)")
            .arg(SystemError());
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
#ifdef __linux__
        m_filler = kFillerName;
        if (QString why = FillToTheLastByte(QDir(m_dir).filePath(m_filler)); !why.isEmpty())
            return why;
#endif
    } else if (RunningAsRoot()) {
#ifdef __linux__
        const QByteArray target = Native(Target());
        if (::mount(target.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0)
            return QStringLiteral("running as root, and the file cannot be bound onto itself (%1)").arg(SystemError());
        m_boundFile = true;
        if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return QStringLiteral("running as root, and the file cannot be bound read-only (%1)").arg(SystemError());
#else
        return QStringLiteral("running as root, where permissions stop no write, on a system without bind mounts");
#endif
    } else {
        // Every write bit off: on Windows this is the file's read-only attribute.
        m_permissions = QFile::permissions(Target());
        const QFileDevice::Permissions read = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        const QFileDevice::Permissions enter = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        if (!QFile::setPermissions(Target(), m_file.isEmpty() ? read | enter : read))
            return QStringLiteral("cannot make %1 read-only").arg(Target());
        m_permissionsTaken = true;
    }
    if (ProbeWriteSucceeds())
        return QStringLiteral("%1 still takes writes for this user").arg(Target());
    return {};
}

bool FolderFault::ProbeWriteSucceeds() const
{
    if (!m_file.isEmpty()) {
        // The file is asked as the editor asks it before a write.
        std::FILE* file = std::fopen(Native(Target()).constData(), "r+b");
        if (file)
            std::fclose(file);
        return file != nullptr;
    }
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
#ifdef __linux__
    if (m_boundFile && ::umount2(Native(Target()).constData(), 0) != 0)
        ::umount2(Native(Target()).constData(), MNT_DETACH);
#endif
    m_boundFile = false;
    if (m_permissionsTaken) {
        QFile::setPermissions(Target(), m_permissions);
        m_permissionsTaken = false;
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
