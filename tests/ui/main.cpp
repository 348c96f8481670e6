// The UI tests run headless through the real widgets.
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

#if __has_include("TalvenorResources.h")
#include "TalvenorResources.h"
#define TALVENOR_HAS_RESOURCES 1
#endif

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#ifdef TALVENOR_HAS_RESOURCES
    InitTalvenorResources();
#endif
    InstallPromptGuards();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
