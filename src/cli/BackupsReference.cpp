#include "BackupsReference.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

#include "ConsoleOutput.h"
#include "FileCommands.h"
#include "KeptCopy.h"
#include "model/EarlierContents.h"
#include "text/PathString.h"

namespace fs = std::filesystem;

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

}   // namespace

std::optional<HistoryReference> ParseHistoryReference(const QString& text)
{
    static const QRegularExpression kReference(QStringLiteral(R"(^(.+)@(first|[0-9]+)$)"));
    const QRegularExpressionMatch match = kReference.match(text);
    if (!match.hasMatch() || QFileInfo(text).isSymLink() || QFileInfo::exists(text))
        return std::nullopt;
    return HistoryReference{match.captured(1), match.captured(2)};
}

bool IsStateChoice(const QString& text)
{
    if (text == u"first")
        return true;
    static const QRegularExpression kDigits(QStringLiteral("^[0-9]+$"));
    bool isNumber = false;
    const qulonglong number = text.toULongLong(&isNumber);
    return kDigits.match(text).hasMatch() && isNumber && number >= 1 && number <= kLargestStateNumber;
}

QString FileOfReference(const QString& text)
{
    const std::optional<HistoryReference> reference = ParseHistoryReference(text);
    return reference ? reference->file : text;
}

bool ReadFileHistory(const QString& file, FileHistory& history, QString& errorText)
{
    // The same folder and name as the safe write takes: a link's target.
    std::string placeError;
    if (!earlier_contents::PlaceOf(PathFromQString(file), history.gameFolder, history.fileName, placeError)) {
        errorText = QStringLiteral("%1: its folder cannot be found (%2)").arg(file, Text(placeError));
        return false;
    }
    std::string error;
    if (!state_history::List(history.gameFolder, history.fileName, history.entries, error)) {
        errorText = QStringLiteral("%1: the history cannot be read: %2").arg(file, Text(error));
        return false;
    }
    return true;
}

bool ReadHistoryState(const QString& file, SaveKind kind, const QString& which, state_history::Entry& entry,
                      std::vector<std::uint8_t>& bytes, QString& errorText)
{
    FileHistory history;
    if (!ReadFileHistory(file, history, errorText))
        return false;
    if (history.entries.empty()) {
        errorText = QStringLiteral("%1: no earlier state is kept in %2")
                        .arg(file, QLatin1StringView(state_history::kFolderName));
        return false;
    }
    bool isNumber = false;
    const qulonglong number = which.toULongLong(&isNumber);
    const auto found =
        which == u"first" ? history.entries.begin()
                          : std::find_if(history.entries.begin(), history.entries.end(),
                                         [&](const state_history::Entry& e) { return isNumber && e.number == number; });
    if (found == history.entries.end()) {
        errorText =
            QStringLiteral("%1: there is no state %2; talvenor-cli backups %1 lists the states kept").arg(file, which);
        return false;
    }
    entry = *found;
    std::string error;
    if (!state_history::Read(history.gameFolder, entry, bytes, error)) {
        errorText = QStringLiteral("%1: state %2 %3").arg(file).arg(entry.number).arg(Text(error));
        return false;
    }
    QString reason;
    if (!LoadsAsKind(file, kind, bytes, reason)) {
        bytes.clear();
        errorText = QStringLiteral("%1: state %2 (%3) cannot be used: %4")
                        .arg(file)
                        .arg(entry.number)
                        .arg(QString::fromStdString(entry.name), reason);
        return false;
    }
    return true;
}

bool LoadFileOrState(const QString& text, SaveKind kind, SaveDocument& document)
{
    const std::optional<HistoryReference> reference = ParseHistoryReference(text);
    if (!reference)
        return LoadForCommand(text, kind, document);
    state_history::Entry entry;
    std::vector<std::uint8_t> bytes;
    QString errorText;
    if (!ReadHistoryState(reference->file, kind, reference->which, entry, bytes, errorText)) {
        PrintError(errorText);
        return false;
    }
    if (!LoadSaveDocumentFromBytes(reference->file, kind,
                                   QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                   document, errorText)) {
        PrintError(QStringLiteral("%1: %2").arg(text, errorText));
        return false;
    }
    return true;
}

QString ShownTime(const std::string& time)
{
    return Text(earlier_contents::ShownTime(time));
}
