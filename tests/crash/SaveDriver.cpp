// The smallest program that saves a battle in progress the way the editor
// does: the slot file, its battle file and the common file replaced together
// by one write group. The crash tests run it under strace to fail or kill it
// at each system call of the save, then run it again to recover.
//
//   crash_save_driver save DIR      changes one field in each of SV02D.E5S,
//                                   SV02S.E5S and SVCMN.E5S and writes them
//   crash_save_driver overwrite DIR the same, writing over a file another
//                                   program wrote meanwhile (the editor's
//                                   덮어쓰기)
//   crash_save_driver recover DIR   finishes or undoes an interrupted save in
//                                   DIR and prints what it did (nothing when
//                                   there was nothing to do)
//
// Exit status: 0 when done, 1 when the save was not written (why on standard
// error), 2 for a wrong command line.
#include <cstdio>
#include <string>

#include "model/CommonFile.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"

namespace {

int Save(const std::string& dir, ChangedFiles changed)
{
    CSaveFile slot;
    CSaveFile battle;
    CCommonFile common;
    if (slot.LoadSlotFile(dir + "/SV02D.E5S") != kLoadOk) {
        std::fprintf(stderr, "cannot load SV02D.E5S: %s\n", slot.GetErrorText().c_str());
        return 1;
    }
    if (!battle.LoadBattleFileFrom(dir + "/SV02S.E5S")) {
        std::fprintf(stderr, "cannot load SV02S.E5S: %s\n", battle.GetErrorText().c_str());
        return 1;
    }
    if (common.Load(dir + "/SVCMN.E5S") != 0) {
        std::fprintf(stderr, "cannot load SVCMN.E5S: %s\n", common.GetErrorText().c_str());
        return 1;
    }

    // One field of each file, so that every file has something to write.
    slot.SetMoney(slot.GetMoney() + 1000);
    battle.SetSeason((battle.GetSeason() + 1) % 4);
    common.SetEndingSeen(2, common.GetEndingSeen(2) == 0 ? 1 : 0);

    CWriteGroup group;
    slot.AddTo(group);
    battle.AddTo(group);
    common.AddTo(group);
    const CommitResult result = group.Commit(changed);
    if (!group.GetRecoveryNotice().empty())
        std::fprintf(stderr, "%s\n", group.GetRecoveryNotice().c_str());
    if (result != CommitResult::Written) {
        std::fprintf(stderr, "%s\n", group.GetErrorText().c_str());
        return 1;
    }
    return 0;
}

int Recover(const std::string& dir)
{
    const std::string notice = RecoverInterruptedSave(dir);
    if (!notice.empty())
        std::printf("%s\n", notice.c_str());
    return 0;
}

}   // namespace

int main(int argc, char* argv[])
{
    const std::string command = argc == 3 ? argv[1] : "";
    if (command == "save")
        return Save(argv[2], ChangedFiles::Refuse);
    if (command == "overwrite")
        return Save(argv[2], ChangedFiles::Overwrite);
    if (command == "recover")
        return Recover(argv[2]);
    std::fprintf(stderr, "usage: crash_save_driver save|overwrite|recover DIR\n");
    return 2;
}
