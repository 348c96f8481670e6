// What the main window and the view know of the document: File > Open and
// File > Save, and the slot loaded last, which the pages read. The window
// makes the document through CreateTalvenorDoc and never sees its class, and
// the document knows the window only as a QMainWindow: neither includes the
// other.
#pragma once

#include <memory>

class QMainWindow;
class CSlotView;

class CSlotDocument {
public:
    virtual ~CSlotDocument() = default;

    virtual void OnOpenSlot() = 0;
    virtual void OnSaveSlot() = 0;
    // File > back to an earlier state: the history of the open slot's files.
    virtual void OnRestoreSlot() = 0;
    // File > throw the edits away and read the open slot again from disk.
    virtual void OnReloadSlot() = 0;
    // The view that shows the slot; the window sets it once it has made the
    // view, which reads m_nSlot and so comes after the document.
    virtual void SetView(CSlotView& view) = 0;

    int m_nSlot = 0;   // the slot loaded last, 0..9
};

// The editor's document (CTalvenorDoc), whose dialogs and messages belong to frame.
std::unique_ptr<CSlotDocument> CreateTalvenorDoc(QMainWindow& frame);
