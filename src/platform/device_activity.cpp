/*
 * Reports the devices as active, whatever state the machine is in.
 */
#include "platform/device_activity.h"

namespace platform {

bool OsPollDriverStateFlag() { return true; }

}  // namespace platform
