// Makes the game folder refuse writes for a while, as a full disk or a
// read-only folder does. Permissions do not stop root, so as root a small
// file system of its own is mounted over the folder and later filled to the
// last byte; any other user has the folder made read-only.
#pragma once

#include <QString>
#include <QStringList>

class FolderFault {
public:
    FolderFault() = default;
    ~FolderFault() { Release(); }
    FolderFault(const FolderFault&) = delete;
    FolderFault& operator=(const FolderFault&) = delete;

    // Readies the folder: as root, mounts a fresh file system over it and
    // copies these files from sourceDir into it. The process must change into
    // the folder again afterwards. Returns why it cannot, or an empty text.
    QString Prepare(const QString& dir, const QString& sourceDir, const QStringList& files);

    // From here on no write in the folder succeeds. Returns why a test write
    // still did, or an empty text.
    QString Break();

    // Writes succeed again (the filler is removed, the permissions restored).
    void Mend();

    // Undoes everything; the process must not be inside the folder.
    void Release();

    // The file that fills the disk while broken, empty when there is none.
    QString FillerName() const { return m_filler; }

private:
    bool ProbeWriteSucceeds() const;

    QString m_dir;
    QString m_filler;
    bool m_mounted = false;
    bool m_readOnly = false;
    unsigned m_permissions = 0;
};
