#pragma once

// Closes the drivers gently, leaves first. They get a second to finish quietly; after that the
// "Device Shutdown" window lists what is still busy until it stops or the operator aborts. A
// shutdown that nobody attends gives up after ten seconds, as an Abort would.
void ShowDeviceShutdown();
