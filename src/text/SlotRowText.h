// The three texts of a save slot's row in the slot list: its number, its
// level and its description.
#pragma once

#include <QStringList>

#include "model/SlotSummary.h"

QString SlotNumberText(int slot);   // "No. %2d" with slot + 1
// {number, level, description}; an unused slot reads "--", "미사용저장데이터".
QStringList SlotRowTexts(int slot, const SlotSummary& summary);
