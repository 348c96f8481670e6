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

    QAction* m_actOpen = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actExit = nullptr;
    QAction* m_actRestore = nullptr;
    QAction* m_actReload = nullptr;
    QAction* m_actAbout = nullptr;

private:
    void CreateMenu();
    void CreateStatusBar();

    std::unique_ptr<CSlotDocument> m_doc;
    CTalvenorView* m_view = nullptr;
    QLabel* m_scrollLockPane = nullptr;
};
