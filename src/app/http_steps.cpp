// The terminal's HTTP server, started and stopped with the program.

#include "app/startup_steps.h"
#include "interfaces/http_server.h"
#include "interfaces/object_server/object_server.h"

void StartHttpServer() { HttpServerStart(); }

// The production planning link is not part of this program.
void StopServers() {
  WServerStop();
  HttpServerStop();
}
