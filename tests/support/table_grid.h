#pragma once

// Touching a table's button on the number grid of the table choice.

#include <gtest/gtest.h>

#include "screen/grob.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "support/operator.h"

// The grid's buttons answer table x 1600, give or take their place.
inline void PressTable(Operator& person, int table) {
  for (Grob* widget : ShownWindows().back()->widgets()) {
    if (widget->visible() && widget->code() > 0 && (widget->code() & 15) == 14 &&
        widget->code() / 1600 == table) {
      person.Touch(widget->area().centre());
      return;
    }
  }
  ADD_FAILURE() << "No button shows table " << table;
}
