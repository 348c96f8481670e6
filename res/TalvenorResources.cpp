#include "TalvenorResources.h"

#include <QtGlobal>

void InitTalvenorResources()
{
    Q_INIT_RESOURCE(talvenor);
#ifdef TALVENOR_QT_TRANSLATIONS
    Q_INIT_RESOURCE(qt_translations);
#endif
}
