// Reading an import JSON against the loaded file of each kind: every member
// is checked and every change planned; nothing is applied here.
#pragma once

#include <QJsonObject>

#include "ImportPlan.h"
#include "SaveDocument.h"
#include "model/CommonFile.h"
#include "model/SaveFile.h"

void PlanSlotImport(const QJsonObject& root, CSaveFile& file, CImportPlan& plan);
void PlanBattleImport(const QJsonObject& root, CSaveFile& file, CImportPlan& plan);
void PlanCommonImport(const QJsonObject& root, CCommonFile& common, CImportPlan& plan);
// The plan of the document's own kind.
void PlanDocumentImport(const QJsonObject& root, SaveDocument& document, CImportPlan& plan);
