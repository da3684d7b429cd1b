/*
 * Remembers the last reported drawer state; a body under two bytes changes nothing and posts no
 * refresh.
 */
#include "devices/drawer_state.h"

#include "screen/input.h"

namespace {

bool drawer_open = false;

}  // namespace

bool DrawerState() { return drawer_open; }

void SetDrawerState(bool open) { drawer_open = open; }

void HandleDrawerStatus(ByteSpan body) {
  if (body.size() < 2) return;
  SetDrawerState(body[1] != 0);
  PostRefreshEvent();
}
