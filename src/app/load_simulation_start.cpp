/*
 * Starts the load simulation, a step that StartTerminal takes only when SIMULATE is not zero.
 */
#include "app/startup_steps.h"
#include "interfaces/handhelds/load_simulation.h"

void InitSimulation() { StartLoadSimulation(); }
