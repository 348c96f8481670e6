// talvenor [--] [GAME_DIR | FILE]: the save-game editor, started in the game's
// folder (talvenor --help tells how it is found).
#include "app/RunEditor.h"

int main(int argc, char** argv)
{
    return RunEditor(argc, argv);
}
