// What every tab page may read from the shell: the icon lists and the number
// of the slot loaded last.
#pragma once

class CIconLists;
class CTalvenorDoc;

struct CPageContext {
    const CIconLists& icons;
    const CTalvenorDoc& doc;
};
