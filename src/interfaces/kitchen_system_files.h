#pragma once

// The files of a day that the kitchen system takes, written at the day close.

#include "core/dates.h"

void ExportKitchenSystemFiles(DayNumber day);
