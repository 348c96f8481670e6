#include "TalvenorResources.h"

#include <QtGlobal>

void InitTalvenorResources()
{
    Q_INIT_RESOURCE(talvenor);
}
