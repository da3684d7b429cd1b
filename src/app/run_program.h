#pragma once

#include "app/command_line.h"

// Starts every service of the terminal, step by step, up to where its screens begin.
void StartTerminal(const CommandLine& command_line);

// Starts the terminal step by step, runs the main mode loop and then shuts down. Never returns.
[[noreturn]] void RunProgram(const CommandLine& command_line);

// The steps that stop the terminal's services in order, run by ShutdownProgram.
void StopServices();
