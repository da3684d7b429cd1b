// A terminal without API devices has nobody to tell of its events.

#include "devices/api_events.h"

void SendApiEvent(std::string_view) {}
