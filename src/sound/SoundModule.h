// The sound player lives in a module that is loaded on the first cue, so
// that starting the editor never loads Qt Multimedia (see CMakeLists.txt).
// On Windows the system plays the cues, and the player is built into the
// program.
#pragma once

#include <QLibrary>
#include <QString>

// The module's one entry point: starts the sound at the URL ("qrc:/..." or
// "file:..."), without waiting for it, and cuts off one still playing.
extern "C" {
using PlaySoundFunction = void (*)(const char* urlUtf8);
}
inline constexpr char kPlaySoundEntry[] = "PlayTalvenorSound";

// The player module, loaded from its file on the first Play.
class CSoundModule {
public:
    // fileName as QLibrary takes it: the platform's prefix and suffix may be
    // left out. An empty name stands for the player built into the program
    // (BuiltInSoundPlayer).
    explicit CSoundModule(const QString& fileName);

    // Plays the sound at the URL. False, and nothing played, when the module
    // cannot be loaded or lacks its entry point; loading is tried only once,
    // so a missing module costs nothing on later cues.
    bool Play(const QString& url);

    // Why the module could not be loaded, empty when it was or was not tried.
    QString GetErrorText() const { return m_errorText; }

private:
    QLibrary m_library;
    bool m_bBuiltIn;
    PlaySoundFunction m_play = nullptr;
    bool m_bTried = false;
    QString m_errorText;
};

// The module beside the running program; empty on Windows, where the player
// is built in.
QString SoundModulePath();

// The player built into the program: the system's on Windows
// (SoundPlayerWindows.cpp), none elsewhere.
PlaySoundFunction BuiltInSoundPlayer();
