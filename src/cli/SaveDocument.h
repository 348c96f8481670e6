// One save file of any of the three kinds, loaded through the model, and the
// kind a file name stands for.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "model/FieldTable.h"

// "slot", "battle" or "common", as --kind takes them and the JSON's kind says.
QString SaveKindName(SaveKind kind);
std::optional<SaveKind> SaveKindFromName(const QString& name);
// SV0nD.E5S is a slot file, SV0nS.E5S a battle file, SVCMN.E5S the common
// file, in any letter case, and so are their backups (NAME.bak, NAME.bak.N);
// any other name has no kind.
std::optional<SaveKind> SaveKindFromFileName(const QString& path);

// The kind and the loaded file (SaveContent), and the file's bytes as loaded.
struct SaveDocument : SaveContent {
    QByteArray bytes;   // the whole file as loaded; edits of the model do not change it
};

// Loads path as a file of the given kind. On failure returns false with the
// reason in errorText.
bool LoadSaveDocument(const QString& path, SaveKind kind, SaveDocument& document, QString& errorText);
// The same for bytes that are not on disk; path is only the name the model
// keeps (and would write to). A file shorter than its kind's head is refused.
// stamp is what the file on disk was, when the bytes came from one.
bool LoadSaveDocumentFromBytes(const QString& path, SaveKind kind, const QByteArray& bytes, SaveDocument& document,
                               QString& errorText, const CFileStamp& stamp = {});
// Writes the document back to the file it came from, safely and with the
// backup the model keeps; a file another program wrote since it was loaded
// is refused unless changed is Overwrite. errorText tells why it was not
// written; recoveryNotice what was done to an earlier interrupted save.
CommitResult StoreSaveDocument(SaveDocument& document, ChangedFiles changed, QString& errorText,
                               QString& recoveryNotice);
