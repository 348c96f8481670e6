// The document: runs Open and Save between the save files, the model and the
// six tab pages. It serialises nothing itself; the data lives in the model.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "model/SafeWrite.h"
#include "shell/SlotDocument.h"

class CTalvenorDoc : public CSlotDocument {
public:
    explicit CTalvenorDoc(QMainWindow& frame) : m_frame(frame) {}

    void OnOpenSlot() override;
    void OnSaveSlot() override;
    void OnRestoreSlot() override;
    void OnReloadSlot() override;
    void SetView(CSlotView& view) override { m_view = &view; }

private:
    // Commits the group as a save does: a file that another program (most
    // likely the game) wrote since the editor read it is overwritten only if
    // the player says so. Returns how the last commit ended, or nothing when
    // the player kept what the other program wrote (nothing was written).
    std::optional<CommitResult> CommitAskingBeforeOverwrite(CWriteGroup& group);
    // Tells why the group's files were not written; failed is the sentence
    // that opens it ("저장하지 못했습니다.").
    void ShowWriteFailure(const CWriteGroup& group, const QString& failed);
    // Reads the open slot's files from disk again into the model and every
    // page, as Open does without the chooser; the tab shown stays. False when
    // the slot file no longer loads: then nothing changed.
    bool ReloadFromDisk();
    // The common file, read again; a failure is told as Open tells it.
    void LoadCommonFile();
    // The caption and status bar name the slot as its chooser row does.
    void ShowSlotTitle(const QString& number, const QString& text);
    // Tells the player what was done to a save that an earlier run left half done.
    void ShowRecoveryNotice(const std::string& notice);

    QMainWindow& m_frame;
    CSlotView* m_view = nullptr;
};
