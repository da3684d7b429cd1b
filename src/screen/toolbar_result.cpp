/*
 * Stores the choice first, then posts the event, so the woken window finds it set.
 */
#include "screen/toolbar_result.h"

#include "screen/input.h"

void PressToolbarButton(ToolbarChoice choice) {
  ToolbarResult = choice;
  PostRefreshEvent();
}
