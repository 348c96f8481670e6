#include "sound/SoundModule.h"

#include <QCoreApplication>

CSoundModule::CSoundModule(const QString& fileName) : m_library(fileName), m_bBuiltIn(fileName.isEmpty()) {}

bool CSoundModule::Play(const QString& url)
{
    if (!m_bTried) {
        m_bTried = true;
        if (m_bBuiltIn) {
            m_play = BuiltInSoundPlayer();
            if (!m_play)
                m_errorText = QStringLiteral("this program has no sound player of its own");
        } else {
            m_play = reinterpret_cast<PlaySoundFunction>(m_library.resolve(kPlaySoundEntry));
            if (!m_play)
                m_errorText = m_library.errorString();
        }
    }
    if (!m_play)
        return false;
    m_play(url.toUtf8().constData());
    return true;
}

#ifdef Q_OS_WIN

QString SoundModulePath()
{
    return QString();
}

#else

QString SoundModulePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/talvenor_sound");
}

PlaySoundFunction BuiltInSoundPlayer()
{
    return nullptr;
}

#endif
