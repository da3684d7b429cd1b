// Production planning runs on the server, from the start-up to the shutdown.

#include "app/startup_steps.h"
#include "printing/production_planning.h"

void InitProductionPlanning() { StartProductionPlanning(); }
