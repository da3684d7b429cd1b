#include "platform/device_activity.h"

namespace platform {

bool PollDriverStateFlag() { return true; }

}  // namespace platform
