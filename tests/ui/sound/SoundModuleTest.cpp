// The sound player is a module loaded on the first cue; without it the
// editor must stay silent and carry on. These tests never load the real
// module, so they need no audio device.
#include "sound/SoundModule.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <vector>

namespace {

#ifdef Q_OS_LINUX
// Whether Qt Multimedia is mapped into this process.
bool MultimediaLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}
#endif

TEST(SoundModuleTest, AModuleThatCannotBeUsedPlaysNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString notALibrary = dir.filePath(QStringLiteral("libtalvenor_sound.so"));
    {
        QFile file(notALibrary);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF, not a shared library");
    }
    struct Case {
        const char* what;
        QString path;
    };
    std::vector<Case> cases{{"no file", dir.filePath(QStringLiteral("talvenor_sound"))},
                            {"a file that is not a library", notALibrary}};
    // A real library that loads fine but has no such entry point.
    const QString qtCore = QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QStringLiteral("/libQt6Core.so.6");
    if (QFile::exists(qtCore))
        cases.push_back({"a library without the entry point", qtCore});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSoundModule module(c.path);
        EXPECT_FALSE(module.Play(QStringLiteral("qrc:/sounds/162.wav")));
        EXPECT_FALSE(module.GetErrorText().isEmpty());
        EXPECT_FALSE(module.Play(QStringLiteral("qrc:/sounds/159.wav"))) << "the second cue tries nothing new";
    }
}

TEST(SoundModuleTest, CuesWithoutTheModuleAreSkippedSilently)
{
    // The test program has no module beside it, like an editor whose module
    // went missing.
    ASSERT_TRUE(QDir(QCoreApplication::applicationDirPath())
                    .entryList({QStringLiteral("*talvenor_sound*")}, QDir::Files)
                    .isEmpty());
    PromptRecorder prompts;
    const SoundHandler recorder = SetSoundHandler({});
    for (int cue : {162, 159, 161})
        PlaySoundCue(cue);
    SetSoundHandler(recorder);
    EXPECT_TRUE(prompts.Log().isEmpty()) << prompts.Log().join(QLatin1Char('\n')).toStdString();
#ifdef Q_OS_LINUX
    EXPECT_FALSE(MultimediaLoaded()) << "the editor's own code must not need Qt Multimedia";
#endif
}

}   // namespace
