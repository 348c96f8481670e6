#include "sound/SoundModule.h"

#include <QCoreApplication>

CSoundModule::CSoundModule(const QString& fileName) : m_library(fileName) {}

bool CSoundModule::Play(const QString& url)
{
    if (!m_bTried) {
        m_bTried = true;
        m_play = reinterpret_cast<PlaySoundFunction>(m_library.resolve(kPlaySoundEntry));
        if (!m_play)
            m_errorText = m_library.errorString();
    }
    if (!m_play)
        return false;
    m_play(url.toUtf8().constData());
    return true;
}

QString SoundModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/talvenor_sound");
}
