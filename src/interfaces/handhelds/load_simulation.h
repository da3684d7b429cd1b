#pragma once

// The load simulator: a terminal plays radio hand-helds from the script `simulate.ini`, sending
// orders of random products to random tables and employee commands at random intervals through
// the code that serves real hand-helds. The file gives a start delay and a duration in seconds,
// then a section "[n]" for each terminal n, of entries of five lines: a letter ('P' an order, 'O'
// an employee command, any other a table request of that letter), a set of tables, a set of
// products, a count and a period in seconds, in which the entry runs count times on average.
// While it runs, the answers to the simulated hand-held go nowhere.

#include <string>
#include <vector>

#include "core/set.h"

inline constexpr std::string_view kSimulationFile = "simulate.ini";

// One entry of this terminal's section.
struct SimPar {
  int letter = 0;
  Set tables;
  Set products;
  int count = 0;
  int period = 0;        // Seconds.
  std::int64_t due = 0;  // Ticks; 0 now.
};

// Reads the file and starts the task "Simulation Process"; nothing without the file, or with an
// empty one. An entry that cannot run (no table of its set, a count or a mean interval of 0, an
// order without products) is shown as error 178 "Simulation Parameters" and left out.
void StartLoadSimulation();
// Runs every entry that is due, and ends the simulation with "Simulation over." once its duration
// has passed.
bool SimulationTask();
void RunSimulatedCommand(const SimPar& entry);
// The entries still to run, for the tests; empty once the simulation is over.
const std::vector<SimPar>& SimulationEntries();
