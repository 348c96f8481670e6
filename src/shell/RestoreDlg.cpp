/*
 * Builds the list of the restore dialog and turns the player's pick into a chosen row. For each
 * target, FillRows finds the game folder and kept states, reads the file as it is on disk now
 * once, and AddRow adds one list line and one Row per state. Each list line carries its index into
 * m_rows as row data, which is how OnRestoreClicked maps a selection back to its Row. A Row that
 * has a problem or matches the current file is refused. Otherwise the dialog asks, records
 * m_nChosen and accepts, so the caller may read GetChosenRow only after acceptance.
 */
#include "shell/RestoreDlg.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>
#include <optional>
#include <utility>

#include "model/FileRead.h"
#include "model/PathText.h"
#include "widgets/DialogTemplate.h"
#include "widgets/Prompts.h"
#include "widgets/ReportList.h"
#include "widgets/SoundCue.h"

namespace {

// Field names that the difference column shows before "…".
constexpr int kNamedFields = 3;

// The words of the field table's keys, as the pages call those things.
const std::map<std::string, QString>& KeyWords()
{
    // Built once on the first call and shared by every later lookup; keys missing here are shown
    // as they are written.
    static const std::map<std::string, QString> words{
        {"money", QStringLiteral("돈")},
        {"historicalPercent", QStringLiteral("사실 비율")},
        {"deployableUnits", QStringLiteral("출진 부대 수")},
        {"displayLevel", QStringLiteral("표시 레벨")},
        {"battlePhase", QStringLiteral("전투 단계")},
        {"warehouse", QStringLiteral("창고")},
        {"consumables", QStringLiteral("기타아이템")},
        {"officers", QStringLiteral("장수")},
        {"index", QStringLiteral("번호")},
        {"level", QStringLiteral("레벨")},
        {"exp", QStringLiteral("경험치")},
        {"unitClass", QStringLiteral("병종")},
        {"hp", QStringLiteral("HP")},
        {"mp", QStringLiteral("MP")},
        {"stats", QStringLiteral("능력치")},
        {"weapon", QStringLiteral("무기")},
        {"armour", QStringLiteral("방어구")},
        {"accessory", QStringLiteral("보조구")},
        {"code", QStringLiteral("종류")},
        {"currentTurn", QStringLiteral("현재 턴")},
        {"turnIndex", QStringLiteral("턴 번호")},
        {"turnLimit", QStringLiteral("제한 턴")},
        {"season", QStringLiteral("계절")},
        {"weather", QStringLiteral("날씨")},
        {"units", QStringLiteral("부대")},
        {"record", QStringLiteral("기록")},
        {"unitId", QStringLiteral("부대 번호")},
        {"slot", QStringLiteral("자리")},
        {"actionState", QStringLiteral("행동")},
        {"levels", QStringLiteral("능력 변화")},
        {"status", QStringLiteral("상태이상")},
        {"endings", QStringLiteral("엔딩")},
        {"treasures", QStringLiteral("보물")},
        {"found", QStringLiteral("발견")},
    };
    return words;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Names the first kNamedFields differing fields. With five fields a, b, c, d, e the text is "5곳
// 다름: a, b, c …", where the count covers all five.
QString DifferenceText(const std::vector<std::string>& fields)
{
    // No differing field while the bytes differ means only bytes outside every field of the table
    // changed.
    if (fields.empty())
        return QStringLiteral("필드 밖의 바이트만 다름");
    QStringList named;
    for (std::size_t i = 0; i < fields.size() && i < std::size_t(kNamedFields); ++i)
        named << PlayerFieldName(fields[i]);
    QString text = QStringLiteral("%1곳 다름: %2").arg(fields.size()).arg(named.join(QStringLiteral(", ")));
    if (fields.size() > std::size_t(kNamedFields))
        text += QStringLiteral(" …");
    return text;
}

// The NAME.bak's time: when the content it holds was written.
QString BackupTime(const std::filesystem::path& backup)
{
    const QFileInfo info(QString::fromStdString(PathText(backup)));
    // The modification time in local time, as "yyyy-MM-dd HH:mm:ss".
    return info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

}   // namespace

// Trace of "officers[3].weapon.level": key "officers" gives "장수", the bracket "3" gives "3", and
// the dots are skipped, then "weapon" and "level" are looked up, giving "장수 3 무기 레벨".
QString PlayerFieldName(const std::string& path)
{
    // "officers[3].weapon.level": keys between dots, each maybe with indices.
    QStringList words;
    std::size_t at = 0;
    while (at < path.size()) {
        const std::size_t end = path.find_first_of(".[", at);
        const std::string key = path.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // A key is empty when a bracket follows a dot or starts the path; nothing is added for it.
        if (!key.empty()) {
            const auto it = KeyWords().find(key);
            words << (it != KeyWords().end() ? it->second : FromUtf8(key));
        }
        at = end == std::string::npos ? path.size() : end;
        // Index text such as "3" is added as it stands, never looked up; several brackets in a row
        // each add one word.
        while (at < path.size() && path[at] == '[') {
            const std::size_t close = path.find(']', at);
            if (close == std::string::npos)
                break;
            words << FromUtf8(path.substr(at + 1, close - at - 1));
            at = close + 1;
        }
        if (at < path.size() && path[at] == '.')
            ++at;
    }
    return words.join(u' ');
}

CRestoreDlg::CRestoreDlg(std::vector<RestoreTarget> targets, QWidget* parent)
    : QDialog(parent), m_targets(std::move(targets))
{
    setWindowTitle(QStringLiteral("이전 상태로 되돌리기"));
    setFont(DialogFont());

    auto* intro = new QLabel(QStringLiteral("저장할 때마다 바뀌기 전 내용을 talvenor-backups 폴더에 남겨 둡니다.\n"
                                            "되돌릴 상태를 고르고 [되돌리기]를 누르십시오. 지금 내용도 새 상태로 "
                                            "남으므로 되돌린 것을 다시 되돌릴 수 있습니다."),
                             this);
    intro->setObjectName(QStringLiteral("introLabel"));

    m_list = new CReportList(this);
    m_list->setObjectName(QStringLiteral("stateList"));
    m_list->AddColumn(QStringLiteral("파일"), 80);
    m_list->AddColumn(QStringLiteral("번호"), 44);
    m_list->AddColumn(QStringLiteral("남긴 때"), 130);
    m_list->AddColumn(QStringLiteral("비고"), 80);
    m_list->AddColumn(QStringLiteral("지금과 다른 점"), 300);
    m_list->setMinimumSize(660, 220);

    m_restoreButton = new QPushButton(QStringLiteral("되돌리기"), this);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    m_closeButton = new QPushButton(QStringLiteral("닫기"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // Close, not Restore, is the default button, so Enter never puts a state back.
    m_closeButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restoreButton);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_list);
    layout->addLayout(buttons);

    // Rows must exist before the intro text and the Restore button can depend on them. A list
    // holding only error lines still counts as empty here, because those lines add no Row.
    FillRows();
    if (m_rows.empty())
        intro->setText(QStringLiteral("이 슬롯의 파일에는 아직 남겨 둔 이전 상태가 없습니다.\n"
                                      "저장하면 바뀌기 전 내용이 talvenor-backups 폴더에 남습니다."));
    m_restoreButton->setEnabled(!m_rows.empty());

    connect(m_restoreButton, &QPushButton::clicked, this, &CRestoreDlg::OnRestoreClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &CRestoreDlg::OnCloseClicked);
    // Double-clicking a line acts as the Restore button, including its checks and confirmation.
    connect(m_list, &CReportList::rowDoubleClicked, this, [this](int row) {
        if (row >= 0)
            OnRestoreClicked();
    });
}

void CRestoreDlg::FillRows()
{
    for (std::size_t t = 0; t < m_targets.size(); ++t) {
        const RestoreTarget& target = m_targets[t];
        std::filesystem::path gameFolder;
        std::string fileName;
        std::string error;
        std::vector<earlier_contents::EarlierContent> states;
        // When the folder or states cannot be read, the target gets one error line with no row
        // data. Picking that line therefore gives "choose a state" rather than a Row.
        if (!earlier_contents::PlaceOf(target.path, gameFolder, fileName, error)
            || !earlier_contents::List(gameFolder, fileName, states, error)) {
            m_list->InsertRow(m_list->RowCount(),
                              {QString::fromStdString(PathText(target.path.filename())), QString(), QString(),
                               QString(), QStringLiteral("이전 상태를 읽을 수 없음 (%1)").arg(FromUtf8(error))});
            continue;
        }
        // A target with no kept state adds no line at all.
        if (states.empty())
            continue;

        // Each state is compared with the file as it is on disk now.
        std::optional<SaveContent> now;
        QString nowProblem;
        std::vector<std::uint8_t> bytes;
        // The current file is read once per target and shared by all of its rows. If it cannot be
        // read or parsed, its rows show nowProblem but stay restorable: their problem is empty and
        // sameAsNow is false.
        if (ReadWholeFile(target.path, 0, bytes, error) != kLoadOk)
            nowProblem = QStringLiteral("지금 파일을 읽을 수 없어 비교하지 못함");
        else if (SaveContent content; earlier_contents::LoadContent(target.kind, target.path, bytes, content, error))
            now = std::move(content);
        else
            nowProblem = QStringLiteral("지금 파일이 온전하지 않아 비교하지 못함");
        for (const earlier_contents::EarlierContent& state : states)
            AddRow(int(t), gameFolder, state, now ? &*now : nullptr, bytes, nowProblem);
    }
}

void CRestoreDlg::AddRow(int target, const std::filesystem::path& gameFolder,
                         const earlier_contents::EarlierContent& state, const SaveContent* now,
                         const std::vector<std::uint8_t>& nowBytes, const QString& nowProblem)
{
    // The problem starts empty and is set only when the kept state itself cannot be read or
    // parsed.
    Row row{target, gameFolder, state, {}, false};
    const RestoreTarget& file = m_targets[std::size_t(target)];
    QString difference;
    std::vector<std::uint8_t> bytes;
    std::string error;
    SaveContent content;
    if (!earlier_contents::Read(gameFolder, state, bytes, error)
        || !earlier_contents::LoadContent(file.kind, file.path, bytes, content, error)) {
        row.problem = FromUtf8(error);
        difference = QStringLiteral("되돌릴 수 없음 (%1)").arg(row.problem);
    } else if (!now) {
        difference = nowProblem;
    } else {
        // Sameness is judged on the raw bytes, while the listed differences come from the parsed
        // contents of both.
        row.sameAsNow = nowBytes == bytes;
        difference = row.sameAsNow ? QStringLiteral("지금과 같음")
                                   : DifferenceText(earlier_contents::DifferingFields(content, *now));
    }

    // A history entry shows its number and recorded time. The NAME.bak shows "bak" and its file
    // time, and is marked as the backup taken before the run.
    const bool history = state.source == earlier_contents::Source::History;
    const QString number = history ? QString::number(state.entry.number) : QStringLiteral("bak");
    const QString time = history ? FromUtf8(earlier_contents::ShownTime(state.entry.time)) : BackupTime(state.backup);
    const QString mark =
        history ? (state.first ? QStringLiteral("처음 상태") : QString()) : QStringLiteral("실행 전 백업");
    const int index = m_list->InsertRow(m_list->RowCount(), {FromUtf8(state.file), number, time, mark, difference});
    // The row data is the Row's index in m_rows, taken before push_back, so it stays correct
    // whatever line the list shows the Row on.
    m_list->SetRowData(index, int(m_rows.size()));
    m_rows.push_back(std::move(row));
}

QString CRestoreDlg::Describe(const Row& row)
{
    const earlier_contents::EarlierContent& state = row.state;
    // A backup is named by the slot file and the .bak file's name; a history state is named by its
    // number and time.
    if (state.source == earlier_contents::Source::Backup)
        return QStringLiteral("%1 (%2)").arg(FromUtf8(state.file),
                                             QString::fromStdString(PathText(state.backup.filename())));
    return QStringLiteral("%1 상태 %2 (%3)")
        .arg(FromUtf8(state.file))
        .arg(state.entry.number)
        .arg(FromUtf8(earlier_contents::ShownTime(state.entry.time)));
}

void CRestoreDlg::OnRestoreClicked()
{
    const QList<int> selected = m_list->SelectedRows();
    // Only the first selected line counts.
    const QVariant data = selected.isEmpty() ? QVariant() : m_list->RowData(selected.first());
    // The data is invalid when nothing is selected or when an error line without a Row is
    // selected.
    if (!data.isValid()) {
        ShowMessage(this, QStringLiteral("되돌릴 상태를 목록에서 고르십시오."));
        return;
    }
    const int chosen = data.toInt();
    const Row& row = m_rows[std::size_t(chosen)];
    if (!row.problem.isEmpty()) {
        ShowMessage(this, QStringLiteral("%1은(는) 되돌릴 수 없습니다.\n\n%2").arg(Describe(row), row.problem),
                    MsgButtons::Ok, MsgIcon::Warning);
        return;
    }
    // Putting back identical bytes would change nothing, so the dialog stays open.
    if (row.sameAsNow) {
        ShowMessage(this, QStringLiteral("%1은(는) 지금 파일과 같아서 되돌릴 것이 없습니다.").arg(Describe(row)));
        return;
    }
    const QString question = QStringLiteral("%1(으)로 되돌릴까요?\n\n"
                                            "에디터에서 저장하지 않은 수정은 사라지고, 슬롯을 다시 읽습니다.\n"
                                            "지금 파일의 내용은 새 상태로 남겨 두므로 다시 되돌릴 수 있습니다.")
                                 .arg(Describe(row));
    if (ShowMessage(this, question, MsgButtons::OkCancel, MsgIcon::Question) != QMessageBox::Ok)
        return;
    // m_nChosen keeps -1 until this point, so GetChosenTarget and GetChosenRow index correctly
    // only after an accept.
    m_nChosen = chosen;
    accept();
}

void CRestoreDlg::OnCloseClicked()
{
    // Closing plays the same cue that opening dialogs plays before it rejects.
    PlaySoundCue(kDialogCue);
    reject();
}
