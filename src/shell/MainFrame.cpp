#include "shell/MainFrame.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>

#include "model/SaveFile.h"
#include "shell/AboutDlg.h"
#include "shell/GameFolderPlace.h"
#include "shell/PageTabCtrl.h"
#include "shell/SlotChooserDlg.h"
#include "shell/TalvenorView.h"
#include "shell/TitleLine.h"
#include "widgets/Prompts.h"
#include "widgets/ResourceImage.h"

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_doc(CreateTalvenorDoc(*this))
{
    setWindowIcon(QIcon(QPixmap::fromImage(LoadResourceImage(QStringLiteral(":/icons/133.png")))));
    CreateMenu();
    CreateStatusBar();
    setWindowTitle(TitleLine());

    m_view = new CTalvenorView(*m_doc, this);
    m_doc->SetView(*m_view);
    setCentralWidget(m_view);
    m_view->OnInitialUpdate();

    // The frame is exactly as large as the form, the menu and the status bar.
    setFixedSize(sizeHint());
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::CreateMenu()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("파일(&F)"));
    m_actOpen = file->addAction(QStringLiteral("열기(&O)...\tCtrl+O"));
    m_actOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    m_actOpen->setStatusTip(QStringLiteral("기존 문서를 엽니다"));
    m_actOpen->setToolTip(QStringLiteral("열기"));
    m_actSave = file->addAction(QStringLiteral("저장(&S)...\tCtrl+S"));
    m_actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_actSave->setStatusTip(QStringLiteral("현재 열려진 문서를 저장합니다."));
    file->addSeparator();
    m_actExit = file->addAction(QStringLiteral("종료(&X)"));
    // Our own items come after the ones the editor has always had.
    file->addSeparator();
    m_actRestore = file->addAction(QStringLiteral("이전 상태로 되돌리기(&R)..."));
    m_actRestore->setStatusTip(QStringLiteral("이 슬롯의 파일을 전에 저장된 상태로 되돌립니다."));
    m_actReload = file->addAction(QStringLiteral("고친 내용 버리고 다시 읽기(&L)"));
    m_actReload->setStatusTip(QStringLiteral("저장하지 않은 수정을 버리고 슬롯을 디스크에서 다시 읽습니다."));
    m_actGameFolder = file->addAction(QStringLiteral("게임 폴더 선택(&G)..."));
    m_actGameFolder->setStatusTip(QStringLiteral("다른 Velmora 게임 폴더의 저장 파일을 편집합니다."));

    QMenu* help = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
    m_actAbout = help->addAction(QStringLiteral("Talvenor 정보(&A)..."));

    connect(m_actOpen, &QAction::triggered, this, [this] { m_doc->OnOpenSlot(); });
    connect(m_actSave, &QAction::triggered, this, [this] { m_doc->OnSaveSlot(); });
    connect(m_actExit, &QAction::triggered, this, &QWidget::close);
    connect(m_actRestore, &QAction::triggered, this, [this] { m_doc->OnRestoreSlot(); });
    connect(m_actReload, &QAction::triggered, this, [this] { m_doc->OnReloadSlot(); });
    connect(m_actGameFolder, &QAction::triggered, this, &CMainFrame::OnChooseGameFolder);
    connect(m_actAbout, &QAction::triggered, this, &CMainFrame::OnAppAbout);
}

void CMainFrame::CreateStatusBar()
{
    // Pane 0 carries messages and menu prompts; pane 1 is the Scroll Lock
    // indicator, blank while the key is off.
    m_scrollLockPane = new QLabel(this);
    m_scrollLockPane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_scrollLockPane->setMinimumWidth(m_scrollLockPane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
    statusBar()->addPermanentWidget(m_scrollLockPane);
    statusBar()->setSizeGripEnabled(false);

    // A long folder name is cut at the pane's end rather than widening the
    // fixed-size window; the tooltip holds it whole.
    m_folderPane = new QLabel(this);
    m_folderPane->setObjectName(QStringLiteral("gameFolderPane"));
    m_folderPane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_folderPane->setMinimumWidth(0);
    statusBar()->addWidget(m_folderPane, 1);
    ShowGameFolder();
}

void CMainFrame::ShowGameFolder()
{
    const QString folder = QDir::toNativeSeparators(QDir::currentPath());
    m_folderPane->setText(QStringLiteral("게임 폴더: %1").arg(folder));
    m_folderPane->setToolTip(folder);
}

void CMainFrame::OnChooseGameFolder()
{
    const QString current = QDir::currentPath();
    const QString chosen = ChooseFolder(this, GameFolderDialogCaption(), current);
    if (chosen.isEmpty())
        return;
    // The folder already in use: the open slot and its edits stay.
    if (QFileInfo(chosen).canonicalFilePath() == QFileInfo(current).canonicalFilePath())
        return;
    if (!QFileInfo(chosen).isDir()) {
        ShowMessage(this, CannotEnterFolderText(QDir::toNativeSeparators(chosen)), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // A wrong click must not leave the player in a folder with nothing to
    // edit, nor must a folder the game has not saved in yet be refused.
    if (!HoldsSaveFiles(chosen)
        && ShowMessage(this,
                       QStringLiteral("이 폴더에는 Velmora 저장 파일이 없습니다:\n%1\n\n그래도 이 폴더를 쓸까요?")
                           .arg(QDir::toNativeSeparators(chosen)),
                       MsgButtons::OkCancel, MsgIcon::Warning)
               != QMessageBox::Ok)
        return;
    if (!QDir::setCurrent(chosen)) {
        ShowMessage(this, CannotEnterFolderText(QDir::toNativeSeparators(chosen)), MsgButtons::Ok, MsgIcon::Warning);
        return;
    }

    // The slot open was read from the folder left behind: it is closed, as
    // at start, and the player opens one of the new folder with File > Open.
    CloseSlot();
    RememberCurrentFolder(*OpenGameFolderMemory());
    ShowGameFolder();
}

void CMainFrame::CloseSlot()
{
    theSlotFile = CSaveFile();
    SlotLoaded = false;
    CommonFileLoaded = false;
    m_view->ShowPicture();
    setWindowTitle(TitleLine());
    statusBar()->clearMessage();
}

void CMainFrame::OpenSlotAtStart(int slot)
{
    CSlotChooserDlg::ChooseOnNextOpen(slot);
    m_doc->OnOpenSlot();
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    RunModal(about);
}
