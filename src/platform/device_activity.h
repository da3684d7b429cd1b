#pragma once

namespace platform {

// Whether the devices should be active: on a terminal that has no power-saving state of its own,
// always.
bool OsPollDriverStateFlag();

}  // namespace platform
