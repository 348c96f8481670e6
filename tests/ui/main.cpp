// The UI tests run headless through the real widgets.
#include "TalvenorResources.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitTalvenorResources();
    InstallPromptGuards();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
