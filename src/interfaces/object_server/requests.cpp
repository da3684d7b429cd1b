// Requests and replies: what a reply holds of its request, and how a request finds its object and
// method.

#include "core/log.h"
#include "core/sml.h"
#include "interfaces/object_server/connection.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"

SMLnode* WServerBuildReply(SMLnode& reply, const SMLnode& request) {
  if (request.GetInt("data.void", 0) != 0) return nullptr;
  reply.Clear();
  reply.SetName("msg");
  if (const SMLnode* header = request.FindChild("header")) {
    SMLnode& added = reply.AddElement("header");
    added.AddText("from", "wserver");
    const SMLnode* from = header->FindChild("from");
    added.AddText("to", from ? from->Text() : "anonymous");
  }
  if (const SMLnode* command = request.FindChild("command")) {
    SMLnode& added = reply.AddElement("command");
    added.AddText("name", "smlpc");
    added.AddInt("reply", 1);
    const SMLnode* id = command->FindChild("id");
    added.AddText("id", id ? id->Text() : "id");
  }
  return &reply.AddElement("data");
}

void WServerReplyError(const SMLnode& request, WServerClient& client, std::string_view text) {
  SMLnode reply;
  SMLnode* data = WServerBuildReply(reply, request);
  if (data == nullptr) return;
  data->AddInt("status", -1);
  data->AddText("result", text);
  WServerSendMessage(reply, client);
}

void WServerDispatch(const SMLnode& request, WServerClient& client) {
  const int id = request.GetInt("data.object", -1);
  WServerResource* resource = nullptr;
  int type = object_type::kServer;
  if (id != 0) {
    resource = FindResource(id, client.number);
    if (resource == nullptr)
      return WServerReplyError(request, client, "Resource not found (invalid ID)");
    type = resource->type;
  }
  const SMLnode* method = request.Find("data.method");
  const std::string name = method ? method->Text() : std::string();
  const MethodLookup found = FindMethod(type, name);
  if (found.method == nullptr) {
    if (found.failure == "Object doesn't support method") {
      LogMessage(LogClass::kWServer, 3, "Object %d doesn't support method %s", id, name);
    }
    return WServerReplyError(request, client, found.failure);
  }
  WServerCallMethod(*found.method, resource, request, client);
}
