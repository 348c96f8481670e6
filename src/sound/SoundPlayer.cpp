// talvenor_sound: the player behind CSoundModule, built as a loadable module.
#include <QCoreApplication>
#include <QSoundEffect>
#include <QUrl>

#include <type_traits>

#include "sound/SoundModule.h"

extern "C" Q_DECL_EXPORT void PlayTalvenorSound(const char* urlUtf8)
{
    // One player for all cues, so that a new cue cuts off the one before.
    // The application owns it; the module is never unloaded.
    static QSoundEffect* player = new QSoundEffect(QCoreApplication::instance());
    player->stop();
    player->setSource(QUrl(QString::fromUtf8(urlUtf8)));
    player->play();
}

static_assert(std::is_same_v<decltype(&PlayTalvenorSound), PlaySoundFunction>,
              "the entry point must match what the loader calls");
