// The terminal's HTTP server, started and stopped with the program.

#include "app/startup_steps.h"
#include "interfaces/http_server.h"

void StartHttpServer() { HttpServerStart(); }

// The production planning link and the object server are not part of this program; the HTTP
// server is the one server to stop.
void StopServers() { HttpServerStop(); }
