#pragma once

// The table of XML-RPC methods, and the replies they write. Each method registers itself in its
// own file, so that the route (`interfaces/xmlrpc.h`) names none of them and a room below the
// route offers methods without including it:
//
//   const XmlRpcMethodRegistration kOrder{"RequestServer.Order", RunOrder};
//
// A name is registered once; a second registration of it stops the program as it starts.

#include <functional>
#include <string_view>

#include "core/sml.h"

// One call as the route received it.
struct XmlRpcCall {
  const SMLnode& request;  // The whole "methodCall".
  const SMLnode& params;   // Its "params"; an empty element when it has none.
  int version = 3;         // The route's version, 2 or 3.
};

// Writes the method's answer, or a fault, into the "methodResponse".
using XmlRpcMethod = std::function<void(const XmlRpcCall& call, SMLnode& reply)>;

class XmlRpcMethodRegistration {
 public:
  // Before `since_version` the route does not know the name.
  XmlRpcMethodRegistration(std::string_view name, XmlRpcMethod method, int since_version = 0);
};

// Runs the method of that name; false, with nothing written, when the call's version has none.
bool RunXmlRpcMethod(std::string_view name, const XmlRpcCall& call, SMLnode& reply);

// Appends the fault element (faultCode, faultString) to the reply. Returns 0.
int XmlRpcWriteFault(SMLnode& reply, int code, std::string_view text);

// "params" / "param" / "value" under the reply, for a method's single result.
SMLnode& XmlRpcAddResultValue(SMLnode& reply);
