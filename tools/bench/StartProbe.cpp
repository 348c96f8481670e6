// talvenor-startprobe [--] [GAME_DIR]: the editor, started exactly as the
// editor starts, quitting right after its main window's first paint. The
// start-up benchmark times it from process start to exit; the start-up
// tests run it to see the editor get as far as showing its window.
#include "QuitWhenShown.h"
#include "app/RunEditor.h"

int main(int argc, char** argv)
{
    return RunEditor(argc, argv, [](QWidget& mainWindow) { new CQuitWhenShown(mainWindow); });
}
