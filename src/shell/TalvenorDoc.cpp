#include "shell/TalvenorDoc.h"

#include <QMainWindow>
#include <QStatusBar>

#include <filesystem>
#include <string>
#include <vector>

#include "model/CommonFile.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"
#include "shell/SlotChooserDlg.h"
#include "shell/SlotView.h"
#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"

namespace {

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    return text;
}

}   // namespace

std::unique_ptr<CSlotDocument> CreateTalvenorDoc(QMainWindow& frame)
{
    return std::make_unique<CTalvenorDoc>(frame);
}

void CTalvenorDoc::OnOpenSlot()
{
    PlaySoundCue(kDialogCue);
    // A save that a crash cut short is finished or undone before the slots
    // are read, so that the list shows what is really there.
    std::error_code ec;
    if (const std::filesystem::path folder = std::filesystem::current_path(ec); !ec)
        ShowRecoveryNotice(RecoverInterruptedSave(folder));
    CSlotChooserDlg chooser(&m_frame);
    if (RunModal(chooser) != QDialog::Accepted)
        return;

    m_nSlot = chooser.m_nChosenSlot;
    const QString title = chooser.m_szSlotNo + QStringLiteral(" - ") + chooser.m_szSlotText;
    m_frame.setWindowTitle(title);
    m_frame.statusBar()->showMessage(title);

    m_view->ShowPages();
    m_view->LoadFromSlot();

    CommonFileLoaded = false;
    if (theCommonFile.Load() == 0)
        CommonFileLoaded = true;
    else
        ShowMessage(&m_frame, QStringLiteral("보물도감 열기실패"));
}

void CTalvenorDoc::OnSaveSlot()
{
    if (!SlotLoaded)
        return;

    // The files of the slot are replaced together or not at all, so a save
    // that cannot write one of them never leaves the slot and its battle
    // file disagreeing on disk.
    CWriteGroup group;
    m_view->StoreToSlot(group);
    theSlotFile.AddTo(group);
    if (CommonFileLoaded)
        theCommonFile.AddTo(group);

    CommitResult result = group.Commit(ChangedFiles::Refuse);
    ShowRecoveryNotice(group.GetRecoveryNotice());
    if (result == CommitResult::Changed) {
        // The game keeps running beside the editor and saves the same files.
        const QString files = QString::fromStdString(JoinLines(group.GetChangedFiles()));
        if (ShowMessage(&m_frame,
                        QStringLiteral("다른 프로그램(아마 게임)이 이 파일을 불러온 뒤에 저장했습니다:\n\n%1\n\n"
                                       "덮어쓰면 그 프로그램이 저장한 내용은 사라집니다. 덮어쓸까요?\n"
                                       "취소하면 아무 파일도 쓰지 않고, 고친 내용은 에디터에 그대로 남습니다.")
                            .arg(files),
                        MsgButtons::OverwriteCancel, MsgIcon::Warning)
            != QMessageBox::Ok)
            return;
        result = group.Commit(ChangedFiles::Overwrite);
        ShowRecoveryNotice(group.GetRecoveryNotice());
    }

    if (result == CommitResult::Written) {
        ShowMessage(&m_frame, QStringLiteral("저장되었습니다."));
        return;
    }
    const QString heading =
        group.LeftHalfDone()
            ? QStringLiteral("저장하지 못했습니다. 아래 파일 가운데 아직 되돌리지 못한 것이 있습니다. "
                             "다음에 이 폴더에 저장하거나 슬롯을 열 때 되돌립니다.")
            : QStringLiteral("저장하지 못했습니다. 아래 파일을 쓸 수 없어서 어느 파일도 바꾸지 않았습니다.");
    ShowMessage(&m_frame, heading + QStringLiteral("\n\n") + QString::fromStdString(group.GetErrorText()),
                MsgButtons::Ok, MsgIcon::Warning);
}

void CTalvenorDoc::ShowRecoveryNotice(const std::string& notice)
{
    if (notice.empty())
        return;
    ShowMessage(&m_frame, QStringLiteral("중단되었던 이전 저장을 정리했습니다.\n\n") + QString::fromStdString(notice),
                MsgButtons::Ok, MsgIcon::Information);
}
