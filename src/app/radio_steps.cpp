/*
 * Starts and stops the two handheld links together, the antenna requests first both times.
 */
#include "app/startup_steps.h"
#include "interfaces/handhelds/first_generation_requests.h"
#include "interfaces/handhelds/second_generation_link.h"

void StartRadio() {
  StartAntennaRequestsTask();
  StartRadioTerminalProcess();
}

void StopRadio() {
  StopAntennaRequestsTask();
  StopRadioTerminalProcess();
}
