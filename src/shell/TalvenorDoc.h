// The document: runs Open and Save between the save files, the model and the
// six tab pages. It serialises nothing itself; the data lives in the model.
#pragma once

#include <string>

class CMainFrame;

class CTalvenorDoc {
public:
    explicit CTalvenorDoc(CMainFrame& frame) : m_frame(frame) {}

    void OnOpenSlot();
    void OnSaveSlot();

    int m_nSlot = 0;   // the slot loaded last, 0..9

private:
    // Tells the player what was done to a save that an earlier run left half done.
    void ShowRecoveryNotice(const std::string& notice);

    CMainFrame& m_frame;
};
