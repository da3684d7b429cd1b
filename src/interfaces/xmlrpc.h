#pragma once

// XML-RPC over the HTTP server, at "/RPC" and one character, the version (2 or 3). The route runs
// the method that the call names from the table of `core/xmlrpc_methods.h`, where each method's
// file registers it: queries on the program's tables (Query, QueryHash), ordering on tables
// ("RequestServer."), the report server, a table's state for hand-helds and opening a page in the
// web-browser plug-in. A name that nobody registered is fault 3, "Unknown method."; faults are
// answered with HTTP status 200.

#include "core/sml.h"
#include "core/xmlrpc_methods.h"

struct HTTP_client;
class HTTP_message;

// The route: 0 with the reply in the response, -405 for a method but GET or POST, -400 without a
// body.
int XmlRpcHandleRequest(HTTP_client& client, const HTTP_message& request, HTTP_message& response,
                        int version);

// The reply to a whole request document, as the route sends it.
SMLnode XmlRpcAnswer(const SMLnode& request, int version);
