// The lists that the commands walk, the warehouse as the warehouse page lists
// it and the treasure codes of the catalogue, are the field table's
// (model/FieldTable.h).
#pragma once

#include "model/FieldTable.h"
