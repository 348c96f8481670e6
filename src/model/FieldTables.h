// The roots of the field table, one per kind of file (FieldTable.h).
#pragma once

#include "model/FieldTable.h"

extern const FieldNode kSlotFields;
extern const FieldNode kBattleFields;
extern const FieldNode kCommonFields;
