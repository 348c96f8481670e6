// The property every save-file target checks on its input: a file either
// loads, reads through every accessor, and saves back byte for byte (through
// the byte loader and the disk loader alike, with or without a backup), or it
// does not load and nothing at all is written.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "model/CommonFile.h"
#include "model/SafeWrite.h"
#include "model/SafeWriteTesting.h"
#include "model/SaveFile.h"

namespace fuzz {

// Every value the accessors read, in a fixed order, to compare two loads.
using Values = std::vector<std::int32_t>;

// Calls each(i) for 0..count and for indices far outside: the accessors
// trust their indices, so a wild one must still stay inside the buffers.
template <class Each> void ForEachIndex(int count, Each each)
{
    for (int i = 0; i <= count; ++i)
        each(i);
    for (int i : {INT_MIN, -1, INT_MAX})
        each(i);
}

inline void AddText(Values& values, std::string_view text)
{
    values.push_back(static_cast<std::int32_t>(text.size()));
    for (char c : text)
        values.push_back(static_cast<unsigned char>(c));
}

inline constexpr int kOfficerStats = 10;
inline constexpr int kEquipmentSlots = 3;

// Slot files and battle files: one class, so every accessor is read on both
// head sizes.
template <std::size_t HeadSize> struct SaveFileKind {
    using File = CSaveFile;
    static constexpr std::size_t kHeadSize = HeadSize;

    static Values Read(const CSaveFile& file)
    {
        Values v;
        v.reserve(8192);
        v.push_back(file.GetDisplayLevel());
        v.push_back(file.GetBattlePhase());
        AddText(v, file.GetLocationText1());
        AddText(v, file.GetLocationText2());
        v.push_back(file.GetHistoricalPercent());
        v.push_back(file.GetMoney());
        v.push_back(file.GetDeployableUnits());
        ForEachIndex(kOfficerCount, [&](int i) {
            ForEachIndex(kOfficerStats, [&](int k) { v.push_back(file.GetOfficerStat(i, k)); });
            v.push_back(file.GetOfficerHp(i));
            v.push_back(file.GetOfficerMp(i));
            v.push_back(file.GetOfficerUnitClass(i));
            v.push_back(file.GetOfficerLevel(i));
            v.push_back(file.GetOfficerExp(i));
            for (const ItemSlot& item : file.GetOfficerEquipment(i))
                v.push_back(static_cast<std::int32_t>(item.Packed()));
        });
        ForEachIndex(kWarehouseSlots, [&](int i) {
            v.push_back(static_cast<std::int32_t>(file.GetWarehouseSlot(i).Packed()));
            // The name follows from the code; its length shows it was read.
            v.push_back(static_cast<std::int32_t>(file.GetWarehouseItemName(i).size()));
        });
        ForEachIndex(kConsumableCount, [&](int k) { v.push_back(file.GetConsumableCount(k)); });
        v.push_back(file.GetCurrentTurn());
        v.push_back(file.GetTurnIndex());
        v.push_back(file.GetTurnLimit());
        v.push_back(file.GetTurnNumber());
        v.push_back(file.GetSeason());
        v.push_back(file.GetWeather());
        ForEachIndex(kBattleUnitRecords, [&](int k) {
            for (int value : {file.GetUnitId(k), file.GetUnitHp(k), file.GetUnitMp(k), file.GetUnitSlot(k),
                              file.GetUnitActionState(k), file.GetUnitAttackLevel(k), file.GetUnitDefenceLevel(k),
                              file.GetUnitSpiritLevel(k), file.GetUnitAgilityLevel(k), file.GetUnitMoraleLevel(k),
                              file.GetUnitStatus(k)})
                v.push_back(value);
        });
        return v;
    }

    // Stores into every field the value it reads, as a page does that shows
    // a value and writes it back untouched.
    static void StoreEveryField(CSaveFile& file)
    {
        file.SetHistoricalPercent(file.GetHistoricalPercent());
        file.SetMoney(file.GetMoney());
        file.SetDeployableUnits(file.GetDeployableUnits());
        ForEachIndex(kOfficerCount, [&](int i) {
            ForEachIndex(kOfficerStats, [&](int k) { file.SetOfficerStat(i, k, file.GetOfficerStat(i, k)); });
            file.SetOfficerHp(i, file.GetOfficerHp(i));
            file.SetOfficerMp(i, file.GetOfficerMp(i));
            file.SetOfficerUnitClass(i, file.GetOfficerUnitClass(i));
            file.SetOfficerLevel(i, file.GetOfficerLevel(i));
            file.SetOfficerExp(i, file.GetOfficerExp(i));
            const std::array<ItemSlot, kEquipmentSlots> equipment = file.GetOfficerEquipment(i);
            for (int s = 0; s < kEquipmentSlots; ++s)
                file.SetOfficerEquipment(i, s, equipment[std::size_t(s)].Packed());
            // Slot numbers this far out address no byte of any file.
            for (int s : {INT_MIN, INT_MAX})
                file.SetOfficerEquipment(i, s, 0xFFFFFF);
        });
        ForEachIndex(kConsumableCount, [&](int k) { file.SetConsumableCount(k, file.GetConsumableCount(k)); });
        if (file.GetCurrentTurn() == file.GetTurnNumber())
            file.SetTurn(file.GetTurnNumber());
        file.SetSeason(file.GetSeason());
        file.SetWeather(file.GetWeather());
        ForEachIndex(kBattleUnitRecords, [&](int k) {
            file.SetUnitHp(k, file.GetUnitHp(k));
            file.SetUnitMp(k, file.GetUnitMp(k));
            if (file.GetUnitActionState(k) == 0 || file.GetUnitActionState(k) == 6)
                file.SetUnitActed(k, file.GetUnitActionState(k) == 6);
            file.SetUnitAttackLevel(k, file.GetUnitAttackLevel(k));
            file.SetUnitDefenceLevel(k, file.GetUnitDefenceLevel(k));
            file.SetUnitSpiritLevel(k, file.GetUnitSpiritLevel(k));
            file.SetUnitAgilityLevel(k, file.GetUnitAgilityLevel(k));
            file.SetUnitMoraleLevel(k, file.GetUnitMoraleLevel(k));
            file.SetUnitStatus(k, file.GetUnitStatus(k));
        });
    }

    static bool LoadFromBytes(CSaveFile& file, const std::string& path, Bytes bytes)
    {
        return file.LoadFromBytes(path, HeadSize, std::move(bytes)) == kLoadOk;
    }
};

struct CommonFileKind {
    using File = CCommonFile;
    static constexpr std::size_t kHeadSize = kCommonHeadSize;
    static constexpr const char* kFileName = kCommonFileName;

    static Values Read(const CCommonFile& file)
    {
        Values v;
        ForEachIndex(kEndingCount, [&](int e) { v.push_back(file.GetEndingSeen(e)); });
        // Past the item codes up to past the head's end.
        ForEachIndex(int(kCommonHeadSize), [&](int code) { v.push_back(file.GetTreasureFound(code)); });
        return v;
    }

    static void StoreEveryField(CCommonFile& file)
    {
        ForEachIndex(kEndingCount, [&](int e) { file.SetEndingSeen(e, file.GetEndingSeen(e)); });
        ForEachIndex(int(kCommonHeadSize), [&](int code) { file.SetTreasureFound(code, file.GetTreasureFound(code)); });
    }

    static bool LoadFromBytes(CCommonFile& file, const std::string& path, Bytes bytes)
    {
        return file.LoadFromBytes(path, std::move(bytes)) == 0;
    }
    static bool LoadFromDisk(CCommonFile& file, const std::string& path) { return file.Load(path) == 0; }
    static void CheckReaders(const CScratchFolder&, const Bytes&, const CCommonFile*) {}
};

// The whole property for one input. Kind names the file (kFileName), its
// head size, how both loaders are called, every accessor (Read,
// StoreEveryField) and the readers that find the file by its name in the
// current folder (CheckReaders, given the file loaded from disk or null).
template <class Kind> void CheckLoadAndSave(const CScratchFolder& scratch, const std::uint8_t* data, std::size_t size)
{
    scratch.Empty();
    ResetBackupsForTesting();
    const std::string name = Kind::kFileName;
    const std::string path = scratch.File(name).string();
    const Bytes input(data, data + size);

    typename Kind::File fromBytes;
    const bool loaded = Kind::LoadFromBytes(fromBytes, path, input);
    Check(loaded == (size >= Kind::kHeadSize), "a file loads exactly when it holds a whole head");
    Check(fromBytes.IsLoaded() == loaded, "IsLoaded tells whether the load succeeded");
    const Values values = Kind::Read(fromBytes);

    if (!loaded) {
        Check(!fromBytes.Save(), "a file that did not load cannot be saved");
        Check(scratch.FileNames().empty(), "a file that did not load writes nothing");
        WriteBytes(path, input);
        typename Kind::File fromDisk;
        Check(!Kind::LoadFromDisk(fromDisk, path), "the disk loader refuses what the byte loader refuses");
        Check(!fromDisk.Save(), "a file that did not load from disk cannot be saved");
        Check(scratch.FileNames() == Names{name}, "a file that did not load leaves no other file");
        Check(ReadBytes(path) == input, "a file that did not load is left as it was");
        Kind::CheckReaders(scratch, input, nullptr);
        return;
    }

    Check(fromBytes.GetSize() == size, "the loaded size is the file's size");
    Kind::StoreEveryField(fromBytes);   // must change no byte: the save below shows it
    Check(fromBytes.Save(), "a loaded file can be saved");
    Check(scratch.FileNames() == Names{name}, "saving a new file leaves no backup and no temporary file");
    Check(ReadBytes(path) == input,
          "a file saved unchanged, or with every field set to the value it holds, is byte-identical to the input");

    typename Kind::File fromDisk;
    Check(Kind::LoadFromDisk(fromDisk, path), "a saved file loads from disk");
    Check(Kind::Read(fromDisk) == values, "the disk loader reads what the byte loader read");
    Kind::CheckReaders(scratch, input, &fromDisk);

    ResetBackupsForTesting();   // as in the next run of the program
    Check(fromDisk.Save(), "a file loaded from disk can be saved over itself");
    Check(scratch.FileNames() == Names{name}, "a file saved unchanged over itself is not rewritten: no backup");
    Check(ReadBytes(path) == input, "a file loaded from disk and saved unchanged is byte-identical");

    // Another program rewrites the file; the unchanged object does not
    // write its older content back over that, even when told to overwrite.
    Bytes rewritten = input;
    rewritten.back() ^= 0xFF;
    WriteBytes(path, rewritten);
    Check(fromDisk.Save(ChangedFiles::Overwrite), "an unchanged file saves without a word");
    Check(ReadBytes(path) == rewritten, "what another program wrote stays when nothing was edited");
    Check(scratch.FileNames() == Names{name}, "and no backup is made of it");
}

}   // namespace fuzz
