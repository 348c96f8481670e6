// Slot files from arbitrary bytes: loaded, read, saved (FileRoundTrip.h), and
// the slot list's header reader agreeing with the loaded file.
#include "FileRoundTrip.h"
#include "model/SlotSummary.h"

namespace {

using namespace fuzz;

struct SlotFileKind : SaveFileKind<kSlotHeadSize> {
    static constexpr const char* kFileName = "SV00D.E5S";

    static bool LoadFromDisk(CSaveFile& file, const std::string& path) { return file.LoadSlotFile(path) == kLoadOk; }

    // The slot list reads only the header, so it lists files too short to
    // load: what it shows must be what a loaded file would show.
    static void CheckReaders(const CScratchFolder& scratch, const Bytes& input, const CSaveFile*)
    {
        SlotSummary summary;
        {
            const CInFolder inScratch(scratch.Path());
            summary = ReadSlotSummary(0);
        }
        Check(summary.used == (input.size() >= std::size_t(kSlotHeaderSize)),
              "the slot list shows a slot exactly when its file holds a whole header");
        if (!summary.used)
            return;
        Bytes padded = input;
        padded.resize(std::max(padded.size(), kSlotHeadSize));
        CSaveFile header;
        Check(header.LoadFromBytes("header", kSlotHeadSize, padded) == kLoadOk, "a padded header loads");
        Check(summary.displayLevel == header.GetDisplayLevel() && summary.battlePhase == header.GetBattlePhase()
                  && summary.location1 == header.GetLocationText1() && summary.location2 == header.GetLocationText2(),
              "the slot list shows the header the loaded file reads");
        Check(summary.battleTurn == 0, "a slot without a battle file shows no battle turn");
    }
};

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CheckLoadAndSave<SlotFileKind>(Scratch(), data, size);
    return 0;
}
