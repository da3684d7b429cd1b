#include "core/xmlrpc_methods.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

struct Entry {
  XmlRpcMethod method;
  int since_version = 0;
};

// Built on first use, so that registrations from any file's static objects find it.
std::map<std::string, Entry, std::less<>>& Methods() {
  static std::map<std::string, Entry, std::less<>> methods;
  return methods;
}

}  // namespace

XmlRpcMethodRegistration::XmlRpcMethodRegistration(std::string_view name, XmlRpcMethod method,
                                                   int since_version) {
  const bool added =
      Methods().try_emplace(std::string(name), Entry{std::move(method), since_version}).second;
  if (!added) {
    // Two files answer one name: a fault of the build, found by the first start.
    std::fprintf(stderr, "XML-RPC method %.*s is registered twice\n", static_cast<int>(name.size()),
                 name.data());
    std::abort();
  }
}

bool RunXmlRpcMethod(std::string_view name, const XmlRpcCall& call, SMLnode& reply) {
  const auto found = Methods().find(name);
  if (found == Methods().end() || call.version < found->second.since_version) return false;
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
  if (params == nullptr) params = &reply.AddElement("params");
  return params->AddElement("param").AddElement("value");
}
