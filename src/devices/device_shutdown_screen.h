#pragma once

// Closes the drivers gently, leaves first. They get a second to finish quietly; after that the
// "Device Shutdown" window lists what is still busy until it stops or the operator aborts.
void ShowDeviceShutdown();
