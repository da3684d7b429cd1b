// "Wbrowser.Open": opens an address in the web-browser plug-in, from an idle pass. Answers 1 when
// the opening was queued.

#include "core/xmlrpc_methods.h"
#include "interfaces/plugins.h"
#include "screen/input.h"

namespace {

void XmlRpcWbrowserOpen(const SMLnode& request, SMLnode& reply) {
  SMLnode& answer = XmlRpcAddResultValue(reply).AddInt("int", 0);
  const SMLnode* params = request.FindChild("params");
  if (params == nullptr || params->ChildCount() != 1) return;
  const SMLnode& param = *params->Child(0);
  if (param.ChildCount() != 1 || param.Child(0)->ChildCount() != 1) return;
  const SMLnode& text = *param.Child(0)->Child(0);
  if (!text.IsNamed("string") || text.is_element()) return;
  const std::string address = text.Text();
  // The address is the plug-in's one argument; one that reads as an option is no address.
  if (address.starts_with('-')) return;
  const bool queued = QueueIdleCall("Wbrowser.Open", [address] {
    RunPluginFolder("plugins\\wbrowser", false, true, address, nullptr, true);
  });
  if (queued) answer.SetText("1");
}

const XmlRpcMethodRegistration kOpen{"Wbrowser.Open", [](const XmlRpcCall& call, SMLnode& reply) {
                                       XmlRpcWbrowserOpen(call.request, reply);
                                     }};

}  // namespace
