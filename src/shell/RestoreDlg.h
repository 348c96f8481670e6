// File > "이전 상태로 되돌리기": lists every content kept of the open slot's
// files (the slot file, and its battle file and the common file when they
// were loaded) that can be put back, newest first, each with what differs
// from the file as it is on disk now, and lets the player pick one. The
// dialog only chooses; the document writes the choice as it writes a save.
#pragma once

#include <QDialog>

#include <filesystem>
#include <string>
#include <vector>

#include "model/EarlierContents.h"
#include "model/FieldTable.h"

class CReportList;
class QPushButton;

// One file of the open slot whose kept states are listed.
struct RestoreTarget {
    std::filesystem::path path;   // as the editor loaded it
    SaveKind kind = SaveKind::Slot;
};

// A field of the table as a player reads it: "officers[3].level" is
// "장수 3 레벨", "money" is "돈".
QString PlayerFieldName(const std::string& path);

class CRestoreDlg : public QDialog {
    Q_OBJECT
public:
    // One listed content.
    struct Row {
        int target = 0;   // index into the targets
        std::filesystem::path gameFolder;
        earlier_contents::EarlierContent state;
        QString problem;   // why it cannot be put back; empty when it can
        bool sameAsNow = false;
    };

    CRestoreDlg(std::vector<RestoreTarget> targets, QWidget* parent);

    // After the dialog was accepted: the target and the content chosen.
    const RestoreTarget& GetChosenTarget() const { return m_targets[std::size_t(m_rows[m_nChosen].target)]; }
    const Row& GetChosenRow() const { return m_rows[std::size_t(m_nChosen)]; }
    // How the content is called in messages: "SV02D.E5S 상태 3 (2026-12-13 18:19:00)".
    static QString Describe(const Row& row);

private:
    void FillRows();
    void AddRow(int target, const std::filesystem::path& gameFolder, const earlier_contents::EarlierContent& state,
                const SaveContent* now, const std::vector<std::uint8_t>& nowBytes, const QString& nowProblem);
    void OnRestoreClicked();
    void OnCloseClicked();

    std::vector<RestoreTarget> m_targets;
    std::vector<Row> m_rows;
    int m_nChosen = -1;
    CReportList* m_list = nullptr;
    QPushButton* m_restoreButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};
