/*
 * Keeps XML-RPC methods in a table by name, runs them, and builds the common parts of their
 * replies. Registrations fill the table. RunXmlRpcMethod looks a name up and hands the reply to
 * the method found, which can write its result or fault through the helpers at the end.
 */
#include "core/xmlrpc_methods.h"

#include <string>

#include "core/registry.h"

namespace {

struct Entry {
  XmlRpcMethod method;
  int since_version = 0;
};

// A local static, because registrations in other files may run before a global of this file would
// be built.
Registry<std::string, Entry>& Methods() {
  static Registry<std::string, Entry> methods;
  return methods;
}

}  // namespace

XmlRpcMethodRegistration::XmlRpcMethodRegistration(std::string_view name, XmlRpcMethod method,
                                                   int since_version) {
  Methods().Add(std::string(name), Entry{std::move(method), since_version}, "XML-RPC method", name);
}

bool RunXmlRpcMethod(std::string_view name, const XmlRpcCall& call, SMLnode& reply) {
  const auto found = Methods().entries().find(name);
  // A method that is too new counts as unknown: with since_version 3, a version 2 call gets false.
  if (found == Methods().entries().end() || call.version < found->second.since_version)
    return false;
  found->second.method(call, reply);
  return true;
}

int XmlRpcWriteFault(SMLnode& reply, int code, std::string_view text) {
  SMLnode& fault = reply.AddElement("fault").AddElement("value").AddElement("struct");
  SMLnode& code_member = fault.AddElement("member");
  code_member.AddText("name", "faultCode");
  code_member.AddElement("value").AddInt("int", code);
  SMLnode& text_member = fault.AddElement("member");
  text_member.AddText("name", "faultString");
  text_member.AddElement("value").AddText("string", text);
  return 0;
}

SMLnode& XmlRpcAddResultValue(SMLnode& reply) {
  SMLnode* params = reply.FindChild("params");
  // An existing "params" is reused, so a second call adds another "param" to it.
  if (params == nullptr) params = &reply.AddElement("params");
  return params->AddElement("param").AddElement("value");
}
