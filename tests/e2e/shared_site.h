#pragma once

// What the real terminals of a shared test site left in its files.

#include "core/file.h"
#include "core/format.h"
#include "service/tables/mesa.h"

// The table as its stored image in the working folder has it; a table that stays closed when
// there is no sound image.
inline Mesa StoredTable(int number) {
  Mesa table;
  table.Reset(number, 1, true);
  const auto image = ReadWholeFile(Format("temp/gtrl%04d.000", number));
  if (image && !table.LoadFromPacked(AsBytes(*image))) table.Reset(number, 1, true);
  return table;
}
