#pragma once

// A client that does not know the server's address asks the network by UDP broadcast, until a
// server answers or the operator gives up with Escape.

void FindServerAddr();
