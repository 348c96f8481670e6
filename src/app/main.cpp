// talvenor [--] [GAME_DIR]: the save-game editor, started in the game's folder.
#include "app/RunEditor.h"

int main(int argc, char** argv)
{
    return RunEditor(argc, argv);
}
