// Makes the game folder, or one file in it, refuse writes for a while.
// Permissions do not stop root, so as root the folder gets a small file
// system of its own, mounted over it and later filled to the last byte, and a
// single file is bound read-only onto itself; any other user has the folder
// or the file made read-only.
#pragma once

#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <utility>

class FolderFault {
public:
    // The whole folder refuses writes, or only this file of it.
    explicit FolderFault(QString file = {}) : m_file(std::move(file)) {}
    ~FolderFault() { Release(); }
    FolderFault(const FolderFault&) = delete;
    FolderFault& operator=(const FolderFault&) = delete;

    // Readies the folder. For the whole folder as root this mounts a fresh
    // file system over it and copies these files from sourceDir into it; the
    // process must then change into the folder again. Returns why it cannot,
    // or an empty text.
    QString Prepare(const QString& dir, const QString& sourceDir, const QStringList& files);

    // From here on the writes are refused. Returns why a test write still
    // succeeded, or an empty text.
    QString Break();

    // Writes succeed again (filler removed, file unbound, permissions back).
    void Mend();

    // Undoes everything; the process must not be inside the folder.
    void Release();

    // The file that fills the disk while broken, empty when there is none.
    QString FillerName() const { return m_filler; }

private:
    QString Target() const;
    bool ProbeWriteSucceeds() const;

    QString m_file;
    QString m_dir;
    QString m_filler;
    bool m_mounted = false;     // a file system over the folder
    bool m_boundFile = false;   // the file bound read-only onto itself
    bool m_permissionsTaken = false;
    QFileDevice::Permissions m_permissions;
};
