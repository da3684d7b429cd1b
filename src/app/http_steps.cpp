// The terminal's HTTP server, started and stopped with the program.

#include "app/startup_steps.h"
#include "interfaces/http_server.h"
#include "interfaces/object_server/object_server.h"
#include "printing/production_planning.h"

void StartHttpServer() { HttpServerStart(); }

void StopServers() {
  StopProductionPlanning();
  WServerStop();
  HttpServerStop();
}
