#include "SaveDocument.h"

#include <QFileInfo>
#include <QRegularExpression>

#include "model/FileRead.h"
#include "text/PathString.h"

namespace {

struct KindPattern {
    SaveKind kind;
    const char* name;
    const char* fileName;   // a regular expression for the file's name
};

constexpr KindPattern kKinds[] = {
    {SaveKind::Slot, "slot", R"(SV0\dD\.E5S)"},
    {SaveKind::Battle, "battle", R"(SV0\dS\.E5S)"},
    {SaveKind::Common, "common", R"(SVCMN\.E5S)"},
};

QString FromModelText(const std::string& text)
{
    return QString::fromStdString(text);
}

}   // namespace

QString SaveKindName(SaveKind kind)
{
    for (const KindPattern& pattern : kKinds)
        if (pattern.kind == kind)
            return QString::fromLatin1(pattern.name);
    return {};
}

std::optional<SaveKind> SaveKindFromName(const QString& name)
{
    for (const KindPattern& pattern : kKinds)
        if (name == QLatin1StringView(pattern.name))
            return pattern.kind;
    return std::nullopt;
}

std::optional<SaveKind> SaveKindFromFileName(const QString& path)
{
    // A backup the safe write or restore made keeps its file's name in front.
    static const QRegularExpression backupSuffix(QStringLiteral(R"(\.bak(\.\d+)?$)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    QString name = QFileInfo(path).fileName();
    name.remove(backupSuffix);
    for (const KindPattern& pattern : kKinds) {
        const QRegularExpression expression(QRegularExpression::anchoredPattern(QLatin1StringView(pattern.fileName)),
                                            QRegularExpression::CaseInsensitiveOption);
        if (expression.match(name).hasMatch())
            return pattern.kind;
    }
    return std::nullopt;
}

bool LoadSaveDocument(const QString& path, SaveKind kind, SaveDocument& document, QString& errorText)
{
    std::vector<std::uint8_t> bytes;
    std::string modelError;
    CFileStamp stamp;
    if (ReadWholeFile(PathFromQString(path), 0, bytes, modelError, &stamp) != kLoadOk) {
        errorText = FromModelText(modelError);
        return false;
    }
    return LoadSaveDocumentFromBytes(path, kind,
                                     QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                     document, errorText, stamp);
}

bool LoadSaveDocumentFromBytes(const QString& path, SaveKind kind, const QByteArray& bytes, SaveDocument& document,
                               QString& errorText, const CFileStamp& stamp)
{
    document.kind = kind;
    document.bytes.clear();
    const std::filesystem::path nativePath = PathFromQString(path);
    std::vector<std::uint8_t> content(bytes.begin(), bytes.end());
    const bool loaded =
        kind == SaveKind::Common
            ? document.common.LoadFromBytes(nativePath, std::move(content), stamp) == 0
            : document.file.LoadFromBytes(nativePath, kind == SaveKind::Slot ? kSlotHeadSize : kBattleHeadSize,
                                          std::move(content), stamp)
                  == kLoadOk;
    if (!loaded) {
        errorText =
            FromModelText(kind == SaveKind::Common ? document.common.GetErrorText() : document.file.GetErrorText());
        return false;
    }
    document.bytes = bytes;
    return true;
}

CommitResult StoreSaveDocument(SaveDocument& document, ChangedFiles changed, QString& errorText,
                               QString& recoveryNotice)
{
    CWriteGroup group;
    if (document.kind == SaveKind::Common)
        document.common.AddTo(group);
    else
        document.file.AddTo(group);
    const CommitResult result = group.Commit(changed);
    errorText = FromModelText(group.GetErrorText());
    recoveryNotice = FromModelText(group.GetRecoveryNotice());
    return result;
}
