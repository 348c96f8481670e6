// Battle files from arbitrary bytes: loaded, read, saved (FileRoundTrip.h),
// and the unit index and the slot list's turn peek agreeing with the file.
#include <map>

#include "FileRoundTrip.h"

namespace {

using namespace fuzz;

struct BattleFileKind : SaveFileKind<kBattleHeadSize> {
    static constexpr const char* kFileName = "SV00S.E5S";

    static bool LoadFromDisk(CSaveFile& file, const std::string& path) { return file.LoadBattleFileFrom(path); }

    static void CheckReaders(const CScratchFolder& scratch, const Bytes&, const CSaveFile* loaded)
    {
        int peeked = 0;
        {
            const CInFolder inScratch(scratch.Path());
            peeked = CSaveFile::PeekBattleTurn(0);
        }
        Check(peeked == (loaded ? loaded->GetCurrentTurn() : 0),
              "the slot list's turn is the loaded battle file's, and 0 for a file that does not load");
        // Each unit id leads to the slot of the first record that holds it;
        // after a failed load no id leads anywhere.
        std::map<int, int> firstSlot;
        for (int k = 0; k < kBattleUnitRecords; ++k)
            if (loaded)
                firstSlot.try_emplace(loaded->GetUnitId(k), loaded->GetUnitSlot(k));
            else
                firstSlot.try_emplace(k, 0);
        for (const auto& [id, slot] : firstSlot)
            Check(CSaveFile().FindUnitSlot(id) == slot, "a unit id finds the slot of its first record");
    }
};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckLoadAndSave<BattleFileKind>(Scratch(), data, size);
    return 0;
}
