// The player on Windows: the system's own (winmm) plays the WAVE data of the
// program's resources, without waiting, with no default sound in place of a
// cue it cannot play; a new cue cuts off one still playing.
#include <QHash>
#include <QResource>
#include <QUrl>

#include <string>
#include <type_traits>

#include <windows.h>

#include <mmsystem.h>

#include "sound/SoundModule.h"

namespace {

// The WAVE data of a resource, kept until the program ends: the system reads
// it while the cue plays, after PlaySoundW has returned, perhaps even while
// the program exits. A resource stored as it is is the program's own bytes;
// one stored compressed is unpacked once, into a table never freed.
const QByteArray& WaveData(const QString& resourcePath)
{
    static auto* const kept = new QHash<QString, QByteArray>;
    auto found = kept->find(resourcePath);
    if (found == kept->end())
        found = kept->insert(resourcePath, QResource(resourcePath).uncompressedData());
    return *found;
}

}   // namespace

extern "C" void PlayTalvenorSound(const char* urlUtf8)
{
    const QUrl url(QString::fromUtf8(urlUtf8));
    const DWORD flags = SND_ASYNC | SND_NODEFAULT;
    if (url.isLocalFile()) {
        const std::wstring path = url.toLocalFile().toStdWString();
        PlaySoundW(path.c_str(), nullptr, flags | SND_FILENAME);
        return;
    }
    const QByteArray& wave = WaveData(u':' + url.path());
    if (!wave.isEmpty())
        PlaySoundW(reinterpret_cast<const wchar_t*>(wave.constData()), nullptr, flags | SND_MEMORY);
}

static_assert(std::is_same_v<decltype(&PlayTalvenorSound), PlaySoundFunction>,
              "the player must match what the loader calls");

PlaySoundFunction BuiltInSoundPlayer()
{
    return &PlayTalvenorSound;
}
