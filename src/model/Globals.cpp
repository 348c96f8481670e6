// The process-wide save data. One translation unit, so that the slot file is
// constructed before the common file.
#include "model/CommonFile.h"
#include "model/SaveFile.h"

CSaveFile theSlotFile;
CCommonFile theCommonFile;
bool SlotLoaded = false;
bool CommonFileLoaded = false;
std::array<UnitIndexEntry, kBattleUnitRecords> UnitIndex{};
