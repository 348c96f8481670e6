#include "app/EditorUsage.h"

std::string EditorUsageLine()
{
    return "Usage: talvenor [--] [GAME_DIR | FILE]";
}

std::string EditorHelp()
{
    return EditorUsageLine()
           + "\n"
             "\n"
             "Talvenor edits the save files of the game Velmora: money, items, officers and\n"
             "battles. It works on one game folder, the folder that holds the save files\n"
             "SV00D.E5S to SV09D.E5S, their battle files SV00S.E5S to SV09S.E5S and the\n"
             "common file SVCMN.E5S.\n"
             "\n"
             "The game folder is the first of these:\n"
             "  GAME_DIR, or the folder that holds FILE (any file in the game folder),\n"
             "    when one is named;\n"
             "  the current folder, when it holds save files;\n"
             "  the folder of the program, when it holds save files;\n"
             "  the game folder used last time, when it still holds save files;\n"
             "  the folder chosen in a folder dialog (Cancel keeps the current folder).\n"
             "A folder that holds save files is remembered for the next start.\n"
             "FILE may be a slot's save file (SV03D.E5S, its battle file SV03S.E5S, or a\n"
             "backup of either, also in talvenor-backups): the editor then opens that slot,\n"
             "asking first as File > Open does.\n"
             "\n"
             "Options:\n"
             "  -h, --help     print this help and exit\n"
             "  --version      print the version and exit\n"
             "  --             end of options: a folder whose name starts with '-' follows\n"
             "\n"
             "talvenor-cli lists, exports, imports and compares the same files without a\n"
             "window.\n";
}

std::string EditorVersion()
{
    return std::string("talvenor ") + TALVENOR_VERSION;
}
