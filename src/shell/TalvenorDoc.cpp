#include "shell/TalvenorDoc.h"

#include <QMainWindow>
#include <QStatusBar>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/CommonFile.h"
#include "model/EarlierContents.h"
#include "model/SafeWrite.h"
#include "model/SaveFile.h"
#include "model/SlotSummary.h"
#include "model/StateHistory.h"
#include "shell/RestoreDlg.h"
#include "shell/SlotChooserDlg.h"
#include "shell/SlotView.h"
#include "text/Cp949.h"
#include "text/SlotRowText.h"
#include "widgets/Prompts.h"
#include "widgets/SoundCue.h"

namespace {

// As the chooser words a slot file that cannot be loaded, and cuts its row's texts.
const QString kLoadFailed = QStringLiteral("파일로딩에 문제가 발생했습니다.");
constexpr int kMaxRowTextBytes = 49;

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
    ShowSlotTitle(chooser.m_szSlotNo, chooser.m_szSlotText);

    m_view->ShowPages();
    m_view->LoadFromSlot();
    LoadCommonFile();
}

void CTalvenorDoc::ShowSlotTitle(const QString& number, const QString& text)
{
    const QString title = number + QStringLiteral(" - ") + text;
    m_frame.setWindowTitle(title);
    m_frame.statusBar()->showMessage(title);
}

void CTalvenorDoc::LoadCommonFile()
{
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

    const std::optional<CommitResult> result = CommitAskingBeforeOverwrite(group);
    if (!result)
        return;
    if (*result == CommitResult::Written)
        ShowMessage(&m_frame, QStringLiteral("저장되었습니다."));
    else
        ShowWriteFailure(group, QStringLiteral("저장하지 못했습니다."));
}

std::optional<CommitResult> CTalvenorDoc::CommitAskingBeforeOverwrite(CWriteGroup& group)
{
    CommitResult result = group.Commit(ChangedFiles::Refuse);
    ShowRecoveryNotice(group.GetRecoveryNotice());
    if (result != CommitResult::Changed)
        return result;
    // The game keeps running beside the editor and saves the same files.
    const QString files = QString::fromStdString(JoinLines(group.GetChangedFiles()));
    if (ShowMessage(&m_frame,
                    QStringLiteral("다른 프로그램(아마 게임)이 이 파일을 불러온 뒤에 저장했습니다:\n\n%1\n\n"
                                   "덮어쓰면 그 프로그램이 저장한 내용은 사라집니다. 덮어쓸까요?\n"
                                   "취소하면 아무 파일도 쓰지 않고, 고친 내용은 에디터에 그대로 남습니다.")
                        .arg(files),
                    MsgButtons::OverwriteCancel, MsgIcon::Warning)
        != QMessageBox::Ok)
        return std::nullopt;
    result = group.Commit(ChangedFiles::Overwrite);
    ShowRecoveryNotice(group.GetRecoveryNotice());
    return result;
}

void CTalvenorDoc::ShowWriteFailure(const CWriteGroup& group, const QString& failed)
{
    const QString reason = group.LeftHalfDone()
                               ? QStringLiteral(" 아래 파일 가운데 아직 되돌리지 못한 것이 있습니다. "
                                                "다음에 이 폴더에 저장하거나 슬롯을 열 때 되돌립니다.")
                               : QStringLiteral(" 아래 파일을 쓸 수 없어서 어느 파일도 바꾸지 않았습니다.");
    ShowMessage(&m_frame, failed + reason + QStringLiteral("\n\n") + QString::fromStdString(group.GetErrorText()),
                MsgButtons::Ok, MsgIcon::Warning);
}

void CTalvenorDoc::OnRestoreSlot()
{
    if (!SlotLoaded) {
        ShowMessage(&m_frame, QStringLiteral("먼저 [열기]로 슬롯을 여십시오."));
        return;
    }

    // The files of the slot that the editor holds: only those can be checked
    // for a write of the game since they were read.
    std::vector<RestoreTarget> targets{{theSlotFile.GetSlotFilePath(), SaveKind::Slot}};
    std::vector<CFileStamp> stamps{theSlotFile.GetStamp()};
    if (const CSaveFile& battle = m_view->GetBattleFile(); battle.IsLoaded()) {
        targets.push_back({battle.GetSlotFilePath(), SaveKind::Battle});
        stamps.push_back(battle.GetStamp());
    }
    if (CommonFileLoaded && theCommonFile.IsLoaded()) {
        targets.push_back({kCommonFileName, SaveKind::Common});
        stamps.push_back(theCommonFile.GetStamp());
    }

    PlaySoundCue(kDialogCue);
    CRestoreDlg dialog(targets, &m_frame);
    if (RunModal(dialog) != QDialog::Accepted)
        return;
    const CRestoreDlg::Row& row = dialog.GetChosenRow();
    const RestoreTarget& target = targets[std::size_t(row.target)];
    const QString described = CRestoreDlg::Describe(row);
    const QString failed = QStringLiteral("되돌리지 못했습니다.");

    // Read again as it is written: the state may have gone since it was listed.
    std::vector<std::uint8_t> bytes;
    std::string error;
    SaveContent content;
    if (!earlier_contents::Read(row.gameFolder, row.state, bytes, error)
        || !earlier_contents::LoadContent(target.kind, target.path, bytes, content, error)) {
        ShowMessage(&m_frame,
                    failed
                        + QStringLiteral(" %1을(를) 읽을 수 없어서 어느 파일도 바꾸지 않았습니다.\n\n%2")
                              .arg(described, QString::fromStdString(error)),
                    MsgButtons::Ok, MsgIcon::Warning);
        return;
    }

    CWriteGroup group;
    CFileStamp stamp = stamps[std::size_t(row.target)];
    // NAME.bak is what is being put back: this write must not replace it
    // with what the file holds now, which the history keeps instead.
    if (row.state.source == earlier_contents::Source::Backup)
        KeepNoBackupOf(target.path);
    group.Add(target.path, bytes, {}, &stamp);
    const std::optional<CommitResult> result = CommitAskingBeforeOverwrite(group);
    if (!result)
        return;
    if (*result != CommitResult::Written) {
        ShowWriteFailure(group, failed);
        return;
    }

    // What the file held before is the newest state of its history now.
    QString kept;
    std::vector<state_history::Entry> entries;
    if (state_history::List(row.gameFolder, row.state.file, entries, error) && !entries.empty())
        kept = QStringLiteral("\n바뀌기 전 내용은 상태 %1(으)로 남겨 두었습니다.").arg(entries.back().number);
    ReloadFromDisk();
    ShowMessage(&m_frame, QStringLiteral("%1(으)로 되돌렸습니다.").arg(described) + kept);
}

void CTalvenorDoc::OnReloadSlot()
{
    if (!SlotLoaded) {
        ShowMessage(&m_frame, QStringLiteral("먼저 [열기]로 슬롯을 여십시오."));
        return;
    }
    if (ShowMessage(&m_frame, QStringLiteral("저장하지 않은 수정을 모두 버리고 이 슬롯을 디스크에서 다시 읽을까요?"),
                    MsgButtons::OkCancel, MsgIcon::Question)
        != QMessageBox::Ok)
        return;
    ReloadFromDisk();
}

bool CTalvenorDoc::ReloadFromDisk()
{
    // Loaded beside the slot being edited, so a failure leaves it untouched.
    CSaveFile loaded;
    if (loaded.LoadSlotFile(SlotFileName(m_nSlot)) != kLoadOk) {
        ShowMessage(&m_frame, kLoadFailed);
        return false;
    }
    theSlotFile = std::move(loaded);
    // The game may have saved the slot since: the caption follows the file.
    const QStringList row = SlotRowTexts(m_nSlot, ReadSlotSummary(m_nSlot));
    if (row.size() > 2)
        ShowSlotTitle(CutToCp949Bytes(row[0], kMaxRowTextBytes), CutToCp949Bytes(row[2], kMaxRowTextBytes));
    m_view->LoadFromSlot();
    LoadCommonFile();
    return true;
}

void CTalvenorDoc::ShowRecoveryNotice(const std::string& notice)
{
    if (notice.empty())
        return;
    ShowMessage(&m_frame, QStringLiteral("중단되었던 이전 저장을 정리했습니다.\n\n") + QString::fromStdString(notice),
                MsgButtons::Ok, MsgIcon::Information);
}
