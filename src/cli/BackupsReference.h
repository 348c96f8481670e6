// A state kept in the history named on the command line: "FILE@N" is state
// N of FILE, "FILE@first" the first state Talvenor kept of it.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "SaveDocument.h"
#include "model/StateHistory.h"

struct HistoryReference {
    QString file;    // the save file
    QString which;   // "first" or a number
};

// "FILE@N" or "FILE@first". A name that exists as it is (a file called
// "a@1") is a file, not a reference.
std::optional<HistoryReference> ParseHistoryReference(const QString& text);
// The save file that text names: FILE for a reference, else text itself.
QString FileOfReference(const QString& text);

// The history of a save file: the game folder and the file's name there (a
// link's target, as the safe write keeps it), and its states, first first.
struct FileHistory {
    std::filesystem::path gameFolder;
    std::string fileName;
    std::vector<state_history::Entry> entries;
};
bool ReadFileHistory(const QString& file, FileHistory& history, QString& errorText);

// The history names a state by a number of at most 9 digits.
inline constexpr qulonglong kLargestStateNumber = 999999999;
// Whether text can name a state: "first" or a number from 1 to
// kLargestStateNumber (whether that state is kept or not).
bool IsStateChoice(const QString& text);

// The state which ("first" or a number) of file, and its bytes, which load as
// a file of kind. False with the reason (no such state, the history or the
// state cannot be read, the state is no save of the kind).
bool ReadHistoryState(const QString& file, SaveKind kind, const QString& which, state_history::Entry& entry,
                      std::vector<std::uint8_t>& bytes, QString& errorText);

// Loads a save file or a state of one (see ParseHistoryReference) for a
// command; on failure tells why on standard error.
bool LoadFileOrState(const QString& text, SaveKind kind, SaveDocument& document);

// "2026-12-12 18:19:00" from an entry's "20261212-181900".
QString ShownTime(const std::string& time);
