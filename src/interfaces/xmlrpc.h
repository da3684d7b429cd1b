#pragma once

// XML-RPC over the HTTP server, at "/RPC" and one character, the version (2 or 3): queries on the
// program's tables (Query, QueryHash), the report server, ordering on tables ("RequestServer."),
// a table's state for hand-helds and opening a page in the web-browser plug-in. Faults are
// answered with HTTP status 200.

#include <string_view>

#include "core/sml.h"

struct HTTP_client;
class HTTP_message;

// The route: 0 with the reply in the response, -405 for a method but GET or POST, -400 without a
// body.
int XmlRpcHandleRequest(HTTP_client& client, const HTTP_message& request, HTTP_message& response,
                        int version);

// Appends the fault element (faultCode, faultString) to the reply. Returns 0.
int XmlRpcWriteFault(SMLnode& reply, int code, std::string_view text);

// The reply to a whole request document, as the route sends it.
SMLnode XmlRpcAnswer(const SMLnode& request, int version);

// "params" / "param" / "value" under the reply, for a method's single result.
SMLnode& XmlRpcAddResultValue(SMLnode& reply);
