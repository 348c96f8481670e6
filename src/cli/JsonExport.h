// Every field the model knows of a save file, as a JSON object whose keys
// scripts rely on.
#pragma once

#include <QJsonObject>

#include "SaveDocument.h"

QJsonObject ExportSlotFile(const CSaveFile& file);
QJsonObject ExportBattleFile(const CSaveFile& file);
QJsonObject ExportCommonFile(const CCommonFile& common);
QJsonObject ExportSaveDocument(const SaveDocument& document);
