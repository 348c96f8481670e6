#include "SaveDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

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

} // namespace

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
    const QString name = QFileInfo(path).fileName();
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
    document.kind = kind;
    const std::string nativePath = QFile::encodeName(path).toStdString();
    switch (kind) {
    case SaveKind::Slot:
        if (document.file.LoadSlotFile(nativePath) == kLoadOk)
            return true;
        errorText = FromModelText(document.file.GetErrorText());
        return false;
    case SaveKind::Battle:
        if (document.file.LoadBattleFileFrom(nativePath))
            return true;
        errorText = FromModelText(document.file.GetErrorText());
        return false;
    case SaveKind::Common:
        if (document.common.Load(nativePath) == 0)
            return true;
        errorText = FromModelText(document.common.GetErrorText());
        return false;
    }
    return false;
}

bool StoreSaveDocument(SaveDocument& document, QString& errorText)
{
    const bool saved = document.kind == SaveKind::Common ? document.common.Save() : document.file.Save();
    if (!saved)
        errorText = FromModelText(document.kind == SaveKind::Common ? document.common.GetErrorText()
                                                                    : document.file.GetErrorText());
    return saved;
}
