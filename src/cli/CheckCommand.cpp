#include "CheckCommand.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

#include "ConsoleOutput.h"
#include "ExitCode.h"
#include "SaveDocument.h"
#include "model/FieldCheck.h"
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

OtherFile LoadSibling(const Sibling& sibling, SaveKind kind, SaveDocument& document)
{
    const QFileInfo info(sibling.path);
    if (!info.exists() && !info.isSymLink())
        return OtherFile::Missing;
    QString errorText;
    return LoadSaveDocument(sibling.path, kind, document, errorText) ? OtherFile::Loaded : OtherFile::Unreadable;
}

// A battle under way must have its battle file beside the slot file.
void CheckBattleFilePresent(const CSaveFile& slot, const QString& path, FieldFindings& findings)
{
    if (!HasBattleUnderWay(slot))
        return;
    const std::optional<Sibling> sibling = SiblingOf(path);
    if (!sibling)
        return;
    SaveDocument battle;
    const OtherFile state = LoadSibling(*sibling, SaveKind::Battle, battle);
    if (state == OtherFile::Loaded || (sibling->backup && state == OtherFile::Missing))
        return;
    findings.push_back(MissingBattleFile(slot, sibling->path.toStdString(), state));
}

// A battle file is checked against the slot file of its number beside it.
FieldFindings CheckBattleDocument(const SaveDocument& battle, const QString& path)
{
    FieldFindings findings;
    SaveDocument slot;
    BattleOwner owner;
    if (const std::optional<Sibling> sibling = SiblingOf(path)) {
        const OtherFile state = LoadSibling(*sibling, SaveKind::Slot, slot);
        if (state == OtherFile::Loaded && HasBattleUnderWay(slot.file))
            owner = {&slot.file, sibling->path.toStdString()};
        else if (state == OtherFile::Loaded)
            findings.push_back(SlotWithoutBattle(slot.file, sibling->path.toStdString()));
        else if (!(sibling->backup && state == OtherFile::Missing))
            findings.push_back(MissingSlotFile(sibling->path.toStdString(), state));
    }
    const FieldFindings fields = CheckFields(battle, owner);
    findings.insert(findings.end(), fields.begin(), fields.end());
    return findings;
}

FieldFindings CheckDocument(const SaveDocument& document, const QString& path)
{
    switch (document.kind) {
    case SaveKind::Slot: {
        FieldFindings findings = CheckFields(document);
        CheckBattleFilePresent(document.file, path, findings);
        return findings;
    }
    case SaveKind::Battle:
        return CheckBattleDocument(document, path);
    case SaveKind::Common:
        break;
    }
    return CheckFields(document);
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

QString FindingLine(const QString& file, const FieldFinding& finding)
{
    const QString rule = QString::fromStdString(finding.rule);
    if (finding.path.empty())
        return QStringLiteral("%1: %2\n").arg(file, rule);
    return QStringLiteral("%1: %2: %3 is %4\n")
        .arg(file, QString::fromStdString(finding.path), QString::number(finding.value.value_or(0)), rule);
}

QJsonObject FindingObject(const QString& file, const FieldFinding& finding)
{
    const QJsonValue value = finding.value ? QJsonValue(qint64(*finding.value)) : QJsonValue(QJsonValue::Null);
    return {{"file", file},
            {"path", QString::fromStdString(finding.path)},
            {"value", value},
            {"rule", QString::fromStdString(finding.rule)}};
}

}   // namespace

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
        const FieldFindings findings = CheckDocument(document, path);
        found = found || !findings.empty();
        if (format == CheckFormat::Json) {
            for (const FieldFinding& finding : findings)
                json.append(FindingObject(path, finding));
            continue;
        }
        QString lines;
        for (const FieldFinding& finding : findings)
            lines += FindingLine(path, finding);
        PrintOutput(lines);
    }
    if (format == CheckFormat::Json)
        PrintOutput(QJsonDocument(json).toJson(QJsonDocument::Indented));
    return unreadable ? kExitFileError : found ? kExitFindings : kExitOk;
}
