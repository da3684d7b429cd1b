#pragma once

// Waits for somebody to log in and runs the mode asked for, until the program is to end.
void RunModeLoop();
