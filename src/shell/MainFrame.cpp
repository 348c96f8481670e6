#include "shell/MainFrame.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

#include "shell/AboutDlg.h"
#include "shell/TalvenorView.h"
#include "shell/TitleLine.h"
#include "widgets/Prompts.h"

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_doc(CreateTalvenorDoc(*this))
{
    setWindowIcon(QIcon(QStringLiteral(":/icons/133.png")));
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

    QMenu* help = menuBar()->addMenu(QStringLiteral("도움말(&H)"));
    m_actAbout = help->addAction(QStringLiteral("Talvenor 정보(&A)..."));

    connect(m_actOpen, &QAction::triggered, this, [this] { m_doc->OnOpenSlot(); });
    connect(m_actSave, &QAction::triggered, this, [this] { m_doc->OnSaveSlot(); });
    connect(m_actExit, &QAction::triggered, this, &QWidget::close);
    connect(m_actRestore, &QAction::triggered, this, [this] { m_doc->OnRestoreSlot(); });
    connect(m_actReload, &QAction::triggered, this, [this] { m_doc->OnReloadSlot(); });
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
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg about(this);
    RunModal(about);
}
