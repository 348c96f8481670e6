// The two ways a save whose files are being replaced ends: undone (every
// replaced file given back its previous content) or finished (each previous
// content becomes its file's backup). A commit that fails and the next run
// after a crash take these same steps, so that both leave the same folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "model/FileSystem.h"
#include "model/WriteJournal.h"

namespace save_steps {

namespace fs = std::filesystem;
using write_journal::Entry;

// What a file holds, as far as undoing a save needs to know. A file that
// cannot be read because of an I/O error is not taken for anything: then
// nothing is decided, and a later attempt goes on from there.
struct Look {
    bool read = false;   // false: an error stood in the way
    bool present = false;
    platform::Bytes bytes;   // empty for something that is no save file (a pipe, a huge file)
};

// What path holds; on an I/O error, problem tells what could not be read and why.
Look LookInto(const fs::path& path, std::string& problem);
// True when look is the new content the entry records.
bool HoldsNewContent(const Look& look, const Entry& entry);

// One file of a save to undo, and how the undoing knows whether the save
// replaced it.
struct Undo {
    enum class Known {
        Replaced,    // the commit renamed the new content over it
        Kept,        // the commit stopped at it: its kept name may be there, its new content is not in place
        ByContent,   // after a crash: what target holds, and what its kept name holds, tell
    };
    const Entry* entry = nullptr;
    Known known = Known::ByContent;
    Look target;   // ByContent: what the file held when the recovery looked, before deciding to undo
};

// What the undoing did to one file.
enum class Undone {
    NotReached,      // the undoing stopped before it
    NotReplaced,     // never replaced: left as it is, its kept name removed
    WrittenSince,    // holds neither the new nor the kept content: another program wrote it; left as it is
    PutBack,         // holds its previous content again (a file the save made is gone again)
    Lost,            // holds the new content, and its previous one is gone
    CannotRead,      // its kept name could not be read (error: what and why)
    CannotPutBack,   // the rename or removal failed (error: the system's reason)
};

struct UndoResult {
    Undone what = Undone::NotReached;
    std::string error;
};

// What the undoing does when a file cannot be found out or put back. A
// commit goes on and puts back all it can, naming the rest. A recovery
// stops (its journal stays), so that each step leaves a state the next
// attempt reads right.
enum class OnFailure { GoOn, Stop };

// Undoes the save of the files, in the order given: a replaced file gets
// its kept content back by a rename (a file the save made is removed), and
// the kept name of a file never replaced goes. Returns what it did to each
// file, in the same order. The caller flushes the folder.
std::vector<UndoResult> RollBack(const fs::path& folder, const std::vector<Undo>& files, OnFailure onFailure);

// Every file holds its new content: each kept content becomes its file's
// backup (replacing an older one), or goes when no backup is kept. A
// backup that cannot take it is skipped: the save itself is whole, and an
// older backup is still a good one. A kept content already moved (a finish
// cut short) is simply not there any more.
void Finish(const fs::path& folder, const std::vector<Entry>& entries);

}   // namespace save_steps
