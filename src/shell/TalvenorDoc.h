// The document: runs Open and Save between the save files, the model and the
// six tab pages. It serialises nothing itself; the data lives in the model.
#pragma once

#include <string>

#include "shell/SlotDocument.h"

class CTalvenorDoc : public CSlotDocument {
public:
    explicit CTalvenorDoc(QMainWindow& frame) : m_frame(frame) {}

    void OnOpenSlot() override;
    void OnSaveSlot() override;
    void OnRestoreSlot() override {}
    void OnReloadSlot() override {}
    void SetView(CSlotView& view) override { m_view = &view; }

private:
    // Tells the player what was done to a save that an earlier run left half done.
    void ShowRecoveryNotice(const std::string& notice);

    QMainWindow& m_frame;
    CSlotView* m_view = nullptr;
};
