#include "interfaces/xmlrpc.h"

#include "core/bytes.h"
#include "interfaces/http_server.h"

SMLnode XmlRpcAnswer(const SMLnode& request, int version) {
  SMLnode reply("methodResponse");
  if (request.ChildCount() == 0) {
    XmlRpcWriteFault(reply, 1, "Error parsing XML.");
    return reply;
  }
  const std::string method = request.GetText("methodName");
  const SMLnode empty_params("params");
  const SMLnode* params = request.FindChild("params");
  const XmlRpcCall call{
      .request = request, .params = params ? *params : empty_params, .version = version};
  if (!RunXmlRpcMethod(method, call, reply)) XmlRpcWriteFault(reply, 3, "Unknown method.");
  return reply;
}

int XmlRpcHandleRequest(HTTP_client&, const HTTP_message& request, HTTP_message& response,
                        int version) {
  if (request.method != HttpMethod::kGet && request.method != HttpMethod::kPost) return -405;
  if (request.body.empty()) return -400;
  SMLnode document;
  // Only XML: another form of tree document is not a call.
  if (!request.body.starts_with("<?") ||
      !document.Parse(AsBytes(request.body), SmlErrors::kReport)) {
    document = SMLnode();
  }
  response.SetStatus(200);
  response.SetCacheControl(false);
  response.SetContentType("text/xml");
  response.body = XmlRpcAnswer(document, version).Serialize(SmlForm::kXml);
  return 0;
}
