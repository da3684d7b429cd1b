#pragma once

// Waits for employees to log in and runs the mode that each asks for, until the program ends.
void MainModeLoop();
