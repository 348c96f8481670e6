// One loaded slot file or battle file of Velmora: a fixed-size head that the
// accessors address in place, and the rest of the file kept verbatim.
//
// Accessors never validate or clamp values: a setter stores the low 8, 16 or
// 32 bits it is given. The values each field may hold are in the field table
// (FieldTable.h); the pages, the import and the check hold values to them.
// Indices are trusted too, but a byte outside the head (or of an empty object)
// reads as 0 and is never written, so no call can touch memory outside the
// buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "model/FileStamp.h"
#include "model/ItemSlot.h"
#include "model/SafeWrite.h"

inline constexpr std::size_t kSlotHeadSize = 11740;
inline constexpr std::size_t kBattleHeadSize = 5201;
inline constexpr std::size_t kMaxPathLength = 259;   // a 260-byte buffer with its NUL

inline constexpr int kOfficerCount = 174;   // officers the officer page edits
inline constexpr int kWarehouseSlots = 200;
inline constexpr int kConsumableCount = 17;
inline constexpr int kBattleUnitRecords = 150;
inline constexpr int kListedUnitRecords = 120;   // records the battle unit dialog lists

// Results of LoadSlotFile (and of the general LoadFile).
enum LoadResult : int {
    kLoadOk = 1,
    kLoadPathTooLong = -1,
    kLoadCannotOpen = -2,
    kLoadCannotMeasure = -3,
    kLoadCannotRewind = -4,
    kLoadTooShort = -5,   // shorter than its head: refused, nothing read
};

// BattlePhase values with a meaning; any other value means no battle.
enum BattlePhaseValue : int { kPhasePreparation = 2, kPhaseBattle = 3, kPhaseOver = 4 };

// "SV0%dD.E5S", "SV%02dS.E5S" and "SVCMN.E5S", relative to the current directory.
std::string SlotFileName(int slot);
std::string BattleFileName(int slot);
inline constexpr const char* kCommonFileName = "SVCMN.E5S";
// Every file name of the game: the ten slot files, the ten battle files, the common file.
std::vector<std::string> GameFileNames();

struct UnitIndexEntry {
    std::uint8_t Slot = 0;
    std::int16_t UnitId = 0;
};

// Rebuilt from the unit records at every battle-file load (LoadBattleFile).
extern std::array<UnitIndexEntry, kBattleUnitRecords> UnitIndex;

class CSaveFile {
public:
    CSaveFile() = default;

    // ---- loading and writing ------------------------------------------------
    // Reads the whole file: head of headSize bytes, then the rest. On any
    // failure the object is left empty.
    int LoadFile(const std::filesystem::path& path, std::size_t headSize);
    // Takes bytes that did not come from disk (the demo generator builds files
    // this way), or that were read with ReadWholeFile and its stamp; same
    // checks and result as LoadFile.
    int LoadFromBytes(const std::filesystem::path& path, std::size_t headSize, std::vector<std::uint8_t> bytes,
                      const CFileStamp& stamp = {});
    int LoadSlotFile(const std::filesystem::path& path) { return LoadFile(path, kSlotHeadSize); }
    // Loads "SV%02dS.E5S" of the slot and rebuilds UnitIndex; on failure the
    // object is empty, so no earlier slot's battle can be written by mistake,
    // and UnitIndex is cleared (FindUnitSlot then gives 0 for every id). Battle
    // files are opened for reading only: a read-only battle file still shows,
    // and Save reports that it cannot be written.
    bool LoadBattleFile(int slot);
    bool LoadBattleFileFrom(const std::filesystem::path& path);

    // Writes head and rest back to the path loaded from, safely (see
    // SafeWrite.h). False when nothing is loaded, when another program wrote
    // the file since it was loaded (unless changed is Overwrite) or when the
    // write failed; the original file is then untouched. GetErrorText tells why.
    bool Save(ChangedFiles changed = ChangedFiles::Refuse);
    bool SaveSlotFile() { return Save(); }
    bool SaveBattleFile() { return Save(); }
    // Adds the file to a group of writes that replaces all its files together.
    void AddTo(CWriteGroup& group);
    const std::string& GetErrorText() const { return m_errorText; }
    // What the file on disk was at load or at the last write: another content
    // written in its place is checked against it as a save is.
    const CFileStamp& GetStamp() const { return m_stamp; }

    void Clear();   // empties the object; the error text of the last failure stays
    bool IsLoaded() const { return !m_head.empty(); }
    const std::filesystem::path& GetSlotFilePath() const { return m_path; }
    // The file's length as measured at load; the length that is written.
    std::size_t GetSize() const { return m_head.size() + m_rest.size(); }

    // The battle file's CurrentTurn (byte 2) of a slot, 0 when it cannot be
    // read or is shorter than a battle file's head.
    static int PeekBattleTurn(int slot);

    // ---- slot header ----------------------------------------------------------
    int GetDisplayLevel() const;
    int GetBattlePhase() const;
    // The CP949 bytes of the two location texts, up to the first NUL or the
    // end of the field, never beyond it.
    std::string_view GetLocationText1() const;
    std::string_view GetLocationText2() const;
    int GetHistoricalPercent() const;
    void SetHistoricalPercent(int value);

    // ---- officers (records of 32 bytes from offset 5344) ---------------------
    int GetOfficerStat(int i, int k) const;
    void SetOfficerStat(int i, int k, int value);
    int GetOfficerHp(int i) const;   // sign-extended 16 bits
    void SetOfficerHp(int i, int value);
    int GetOfficerMp(int i) const;
    void SetOfficerMp(int i, int value);
    int GetOfficerUnitClass(int i) const;
    void SetOfficerUnitClass(int i, int value);
    int GetOfficerLevel(int i) const;
    void SetOfficerLevel(int i, int value);
    int GetOfficerExp(int i) const;
    void SetOfficerExp(int i, int value);
    // Weapon, armour and accessory, in that order.
    std::array<ItemSlot, 3> GetOfficerEquipment(int i) const;
    // s: 0 weapon, 1 armour, 2 accessory; packed: code | level << 8 | exp << 16.
    void SetOfficerEquipment(int i, int s, std::uint32_t packed);

    // ---- items and money ------------------------------------------------------
    ItemSlot GetWarehouseSlot(int i) const;
    std::string GetWarehouseItemName(int i) const;   // only for codes below 87
    void ClearWarehouse();
    // Stores the item in the first empty slot; returns its index + 1, or 0
    // when every slot is taken (nothing stored).
    int AddWarehouseItem(ItemSlot item);
    int GetConsumableCount(int k) const;   // sign-extended 8 bits
    void SetConsumableCount(int k, int value);
    std::int32_t GetMoney() const;
    void SetMoney(std::int32_t value);

    // ---- battle preparation (slot file) ----------------------------------------
    int GetDeployableUnits() const;
    void SetDeployableUnits(int value);

    // ---- battle file -----------------------------------------------------------
    int GetCurrentTurn() const;   // byte 2
    int GetTurnIndex() const;     // byte 37
    int GetTurnLimit() const;
    int GetTurnNumber() const;   // TurnIndex + 1
    void SetTurn(int n);         // TurnIndex = n - 1, CurrentTurn = n
    int GetSeason() const;
    void SetSeason(int value);
    int GetWeather() const;
    void SetWeather(int value);

    // k is a unit record 0..149.
    int GetUnitId(int k) const;
    int GetUnitHp(int k) const;
    void SetUnitHp(int k, int value);
    int GetUnitMp(int k) const;
    void SetUnitMp(int k, int value);
    int GetUnitSlot(int k) const;
    int GetUnitActionState(int k) const;
    void SetUnitActed(int k, bool acted);   // 6 for acted, 0 for not
    int GetUnitAttackLevel(int k) const;
    void SetUnitAttackLevel(int k, int value);
    int GetUnitDefenceLevel(int k) const;
    void SetUnitDefenceLevel(int k, int value);
    int GetUnitSpiritLevel(int k) const;
    void SetUnitSpiritLevel(int k, int value);
    int GetUnitAgilityLevel(int k) const;
    void SetUnitAgilityLevel(int k, int value);
    int GetUnitMoraleLevel(int k) const;
    void SetUnitMoraleLevel(int k, int value);
    int GetUnitStatus(int k) const;
    void SetUnitStatus(int k, int value);
    // Slot of the first UnitIndex entry with this id, 0 when none has it.
    int FindUnitSlot(int unitId) const;

private:
    // Offsets are signed and wide so that any index a caller passes maps to
    // an offset outside the head rather than wrapping around into it.
    int Byte(std::int64_t offset) const;
    void SetByte(std::int64_t offset, int value);
    int Int16(std::int64_t offset) const;   // sign-extended
    void SetInt16(std::int64_t offset, int value);
    std::string_view Text(std::int64_t offset, std::int64_t width) const;

    std::filesystem::path m_path;
    CFileStamp m_stamp;   // what the file on disk was at load, or at the last write
    std::vector<std::uint8_t> m_head;
    std::vector<std::uint8_t> m_rest;
    std::string m_errorText;
};

// The slot being edited, and whether a slot was ever loaded / whether the
// common file loaded at the last open.
extern CSaveFile theSlotFile;
extern bool SlotLoaded;
extern bool CommonFileLoaded;
