// The main window: a fixed-size frame with the menu, the status bar and the
// form view. It can be minimised, not resized or maximised.
#pragma once

#include <QMainWindow>

#include <memory>

#include "shell/SlotDocument.h"

class QAction;
class QLabel;
class CTalvenorView;

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    CTalvenorView& GetActiveView() { return *m_view; }
    CSlotDocument& GetDocument() { return *m_doc; }

    void OnAppAbout();
    // File > choose the game folder: works in the folder chosen from then on.
    void OnChooseGameFolder();
    // Opens the slot as File > Open does when the player clicks its row:
    // for a save file named at start.
    void OpenSlotAtStart(int slot);

    QAction* m_actOpen = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actExit = nullptr;
    QAction* m_actRestore = nullptr;
    QAction* m_actReload = nullptr;
    QAction* m_actGameFolder = nullptr;
    QAction* m_actAbout = nullptr;

private:
    void CreateMenu();
    void CreateStatusBar();

    std::unique_ptr<CSlotDocument> m_doc;
    CTalvenorView* m_view = nullptr;
    void ShowGameFolder();
    // Back to the picture with no slot open, as at start.
    void CloseSlot();

    QLabel* m_scrollLockPane = nullptr;
    // Pane 0's idle text: the game folder, shown whenever no message is.
    QLabel* m_folderPane = nullptr;
};
