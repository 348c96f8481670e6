// What the document needs of the view that shows its slot: the pages in place
// of the picture once a slot is open, filled from the slot just read, and
// written back into it before a save. The document reaches the pages only
// through this, never through the view's or the tab control's members.
#pragma once

class CSaveFile;
class CWriteGroup;

class CSlotView {
public:
    // Hides the picture and shows the tab control with the pages.
    virtual void ShowPages() = 0;
    // Every page shows the slot just loaded into theSlotFile.
    virtual void LoadFromSlot() = 0;
    // Every page writes its controls into theSlotFile; while a battle is on,
    // the battle page writes its battle file and adds it to group.
    virtual void StoreToSlot(CWriteGroup& group) = 0;
    // The open slot's battle file as the battle page read it; empty when the
    // slot has no battle under way or its battle file did not load.
    virtual const CSaveFile& GetBattleFile() const = 0;

protected:
    ~CSlotView() = default;
};
