// Every field of a save file as the field table (model/FieldTable.h) has it,
// as a JSON object whose keys scripts rely on, with the file's kind and size.
#pragma once

#include <QJsonObject>

#include "SaveDocument.h"

QJsonObject ExportSaveDocument(const SaveDocument& document);
