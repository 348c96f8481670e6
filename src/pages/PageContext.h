// What every tab page may read from the window that holds it: the icon lists
// and the number of the slot loaded last (the document's, read when needed).
#pragma once

class CIconLists;

struct CPageContext {
    const CIconLists& icons;
    const int& slot;   // 0..9
};
