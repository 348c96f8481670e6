// `talvenor-cli export FILE` and `talvenor-cli import FILE JSON`, and the
// loading and writing that the editing commands share.
#pragma once

#include <QString>
#include <QStringList>

#include "SaveDocument.h"

// Loads the file for a command; on failure tells why on standard error.
bool LoadForCommand(const QString& path, SaveKind kind, SaveDocument& document);

// Reports the problems that stop an edit of path; returns kExitBadInput.
int RefuseEdit(const QString& path, const QStringList& problems, qsizetype total);
// Writes an edited document back to path through the safe write, prints
// what it changed and where what the file held is kept (see CWriteReport),
// and tells on standard error why it could not. Returns an ExitCode.
int WriteEditedDocument(SaveDocument& document, const QString& path, ChangedFiles changed);

// Prints every field of the file as UTF-8 JSON. Returns an ExitCode.
int RunExport(const QString& path, SaveKind kind);
// Applies the JSON read from jsonPath ("-" for standard input) to the file
// and writes it back; on any problem nothing is written. A file another
// program wrote while the JSON was read is not overwritten unless changed
// is Overwrite. Returns an ExitCode.
int RunImport(const QString& path, SaveKind kind, const QString& jsonPath, ChangedFiles changed);
