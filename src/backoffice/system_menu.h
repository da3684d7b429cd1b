#pragma once

// Mode 6: the system menu.
void SystemMode();
