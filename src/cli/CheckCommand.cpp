#include "CheckCommand.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

#include "CheckRules.h"
#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "SaveDocument.h"
#include "model/FileRead.h"
#include "text/PathString.h"

namespace {

// The other file of the same slot, SV02S.E5S for SV02D.E5S and back, in the
// same folder and with the same backup ending (SV02S.E5S.bak for
// SV02D.E5S.bak).
struct Sibling {
    QString path;
    bool backup = false;   // backups are kept file by file: a missing one says nothing
};

std::optional<Sibling> SiblingOf(const QString& path)
{
    static const QRegularExpression kName(QStringLiteral(R"(^(SV0\d)([DS])(\.E5S)(.*)$)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QString fileName = QFileInfo(path).fileName();
    const QRegularExpressionMatch match = kName.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    const QChar letter = match.captured(2).at(0);
    const QChar other = letter.toUpper() == u'D' ? QChar(u'S') : QChar(u'D');
    const QString folder = path.left(path.size() - fileName.size());
    return Sibling{folder + match.captured(1) + (letter.isLower() ? other.toLower() : other) + match.captured(3)
                       + match.captured(4),
                   !match.captured(4).isEmpty()};
}

enum class SiblingState { Loaded, Missing, Unreadable };

SiblingState LoadSibling(const Sibling& sibling, SaveKind kind, SaveDocument& document)
{
    const QFileInfo info(sibling.path);
    if (!info.exists() && !info.isSymLink())
        return SiblingState::Missing;
    QString errorText;
    return LoadSaveDocument(sibling.path, kind, document, errorText) ? SiblingState::Loaded : SiblingState::Unreadable;
}

QString MissingOrUnreadable(SiblingState state)
{
    return state == SiblingState::Missing ? QStringLiteral("is missing") : QStringLiteral("cannot be read");
}

// A battle under way is kept in the slot's battle file; without it neither
// the game nor the editor can show the battle.
void CheckBattleFilePresent(const CSaveFile& slot, const QString& path, CheckFindings& findings)
{
    if (slot.GetBattlePhase() != kPhaseBattle)
        return;
    const std::optional<Sibling> sibling = SiblingOf(path);
    if (!sibling)
        return;
    SaveDocument battle;
    const SiblingState state = LoadSibling(*sibling, SaveKind::Battle, battle);
    if (state == SiblingState::Loaded || (sibling->backup && state == SiblingState::Missing))
        return;
    findings.push_back({QStringLiteral("battlePhase"), QJsonValue(slot.GetBattlePhase()),
                        QStringLiteral("a battle under way, but its battle file %1 %2")
                            .arg(sibling->path, MissingOrUnreadable(state))});
}

// A battle file belongs to the slot file of its number, which must have the
// battle under way; the units are then held to its officers' full HP and MP.
CheckFindings CheckBattleDocument(const CSaveFile& battle, const QString& path)
{
    CheckFindings findings;
    SaveDocument slot;
    BattleOwner owner;
    if (const std::optional<Sibling> sibling = SiblingOf(path)) {
        const SiblingState state = LoadSibling(*sibling, SaveKind::Slot, slot);
        if (state == SiblingState::Loaded && slot.file.GetBattlePhase() == kPhaseBattle)
            owner = {&slot.file, sibling->path};
        else if (state == SiblingState::Loaded)
            findings.push_back({QString(), QJsonValue(QJsonValue::Null),
                                QStringLiteral("its slot file %1 has no battle under way (battlePhase %2)")
                                    .arg(sibling->path)
                                    .arg(slot.file.GetBattlePhase())});
        else if (!(sibling->backup && state == SiblingState::Missing))
            findings.push_back({QString(), QJsonValue(QJsonValue::Null),
                                QStringLiteral("its slot file %1 %2").arg(sibling->path, MissingOrUnreadable(state))});
    }
    const CheckFindings fields = CheckBattleFields(battle, owner);
    findings.insert(findings.end(), fields.begin(), fields.end());
    return findings;
}

CheckFindings CheckDocument(const SaveDocument& document, const QString& path)
{
    switch (document.kind) {
    case SaveKind::Slot: {
        CheckFindings findings = CheckSlotFields(document.file);
        CheckBattleFilePresent(document.file, path, findings);
        return findings;
    }
    case SaveKind::Battle:
        return CheckBattleDocument(document.file, path);
    case SaveKind::Common:
        // Every byte of the endings and the catalogue reads as seen or not.
        break;
    }
    return {};
}

enum class Loaded { Document, FreeSlot, Unreadable };

// Loads path as a file of kind. A slot file too short to hold a save is a
// free slot, as the game, the editor and `list` show it: nothing to check.
Loaded LoadForCheck(const QString& path, SaveKind kind, SaveDocument& document, QString& errorText)
{
    std::vector<std::uint8_t> bytes;
    std::string readError;
    CFileStamp stamp;
    if (ReadWholeFile(PathFromQString(path), 0, bytes, readError, &stamp) != kLoadOk) {
        errorText = QString::fromStdString(readError);
        return Loaded::Unreadable;
    }
    if (kind == SaveKind::Slot && bytes.size() < kSlotHeadSize)
        return Loaded::FreeSlot;
    const QByteArray content(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return LoadSaveDocumentFromBytes(path, kind, content, document, errorText, stamp) ? Loaded::Document
                                                                                      : Loaded::Unreadable;
}

QString FindingLine(const QString& file, const CheckFinding& finding)
{
    if (finding.path.isEmpty())
        return QStringLiteral("%1: %2\n").arg(file, finding.rule);
    return QStringLiteral("%1: %2: %3 is %4\n")
        .arg(file, finding.path, QString::number(finding.value.toInteger()), finding.rule);
}

QJsonObject FindingObject(const QString& file, const CheckFinding& finding)
{
    return {{"file", file}, {"path", finding.path}, {"value", finding.value}, {"rule", finding.rule}};
}

} // namespace

int RunCheck(const QStringList& paths, CheckFormat format)
{
    bool unreadable = false;
    bool found = false;
    QJsonArray json;
    for (const QString& path : paths) {
        const std::optional<SaveKind> kind = SaveKindFromFileName(path);
        SaveDocument document;
        QString errorText;
        if (!kind) {
            PrintError(path + QStringLiteral(": the kind cannot be told from the name"));
            unreadable = true;
            continue;
        }
        const Loaded loaded = LoadForCheck(path, *kind, document, errorText);
        if (loaded == Loaded::FreeSlot)
            continue;
        if (loaded == Loaded::Unreadable) {
            PrintError(errorText.isEmpty() ? path + QStringLiteral(": cannot be read") : errorText);
            unreadable = true;
            continue;
        }
        const CheckFindings findings = CheckDocument(document, path);
        found = found || !findings.empty();
        if (format == CheckFormat::Json) {
            for (const CheckFinding& finding : findings)
                json.append(FindingObject(path, finding));
            continue;
        }
        QString lines;
        for (const CheckFinding& finding : findings)
            lines += FindingLine(path, finding);
        PrintOutput(lines);
    }
    if (format == CheckFormat::Json)
        PrintOutput(QJsonDocument(json).toJson(QJsonDocument::Indented));
    return unreadable ? kExitFileError : found ? kExitFindings : kExitOk;
}
