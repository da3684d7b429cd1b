#include "interfaces/xmlrpc.h"

#include "cash/reports/report_server.h"
#include "core/code_page.h"
#include "core/digest.h"
#include "core/text.h"
#include "interfaces/http_server.h"
#include "interfaces/plugins.h"
#include "printing/request_server.h"
#include "screen/input.h"
#include "tabledb/query/run_query.h"

namespace {

constexpr std::string_view kRequestServerPrefix = "RequestServer.";

enum class QueryReply { kRows, kHash };

std::string_view FieldTypeName(const FieldDef& field) {
  if (field.spec.type == FieldType::kText) return "string";
  if (field.spec.type == FieldType::kDate) return "date";
  return field.spec.decimals > 0 ? "double" : "integer";
}

std::string_view FieldValueElement(const FieldDef& field) {
  if (field.spec.type == FieldType::kText || field.spec.type == FieldType::kDate) return "string";
  return field.spec.decimals > 0 ? "double" : "i4";
}

SMLnode& AddArrayData(SMLnode& parent) {
  return parent.AddElement("value").AddElement("array").AddElement("data");
}

void AppendRows(const tabela& table, SMLnode& container) {
  SMLnode& rows = AddArrayData(container);
  SMLnode& names = AddArrayData(rows);
  SMLnode& types = AddArrayData(rows);
  for (int field = 0; field < table.field_count(); ++field) {
    names.AddElement("value").AddText("string", OwnTextToUtf8(table.GetFieldShortName(field)));
    types.AddElement("value").AddText("string", FieldTypeName(table.GetFieldDef(field)));
  }
  for (const RowView row : table) {
    SMLnode& values = AddArrayData(rows);
    for (int field = 0; field < table.field_count(); ++field) {
      values.AddElement("value").AddText(FieldValueElement(table.GetFieldDef(field)),
                                         OwnTextToUtf8(row.Text(field)));
    }
  }
}

void AppendHash(const tabela& table, SMLnode& container) {
  Md5Context context = Md5Init();
  for (const RowView row : table) {
    for (int field = 0; field < table.field_count(); ++field) {
      Md5Update(context, AsBytes(row.Text(field)));
    }
  }
  container.AddElement("value").AddText("string", Md5DigestToHex(Md5Final(context)));
}

void RunQueries(const SMLnode& request, SMLnode& reply, int version, QueryReply kind) {
  const SMLnode* data = request.Find("params.param.value.array.data");
  if (data == nullptr) {
    XmlRpcWriteFault(reply, 4, "Could not find array parameter.");
    return;
  }
  SMLnode& params = reply.AddElement("params");
  SMLnode& container = (version == 3 ? params.AddElement("param") : params)
                           .AddElement("value")
                           .AddElement("array")
                           .AddElement("data");
  for (const SMLnode& value : *data) {
    const SMLnode* text = value.FindChild("string");
    const std::string query = text == nullptr ? std::string() : text->Text();
    if (query.empty()) {
      reply.Clear(true);
      XmlRpcWriteFault(reply, 5, "Invalid query or invalid query type (must be 'string').");
      return;
    }
    // Each query gets a table of its own, so a refused one answers no rows of another.
    const QueryResult result = RunQuery(query);
    if (kind == QueryReply::kRows) {
      AppendRows(result.table(), container);
    } else {
      AppendHash(result.table(), container);
    }
  }
}

void OpenInBrowser(const SMLnode& request, SMLnode& reply) {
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

}  // namespace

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

SMLnode XmlRpcAnswer(const SMLnode& request, int version) {
  SMLnode reply("methodResponse");
  if (request.ChildCount() == 0) {
    XmlRpcWriteFault(reply, 1, "Error parsing XML.");
    return reply;
  }
  const std::string method = request.GetText("methodName");
  const SMLnode empty_params("params");
  const SMLnode* params = request.FindChild("params");
  if (method == "Query") {
    RunQueries(request, reply, version, QueryReply::kRows);
  } else if (method == "QueryHash") {
    RunQueries(request, reply, version, QueryReply::kHash);
  } else if (method == "Radio.Table.GetState" && version == 3) {
    RpcRadioTableGetState(request, reply);
  } else if (method == "ReportServer.GetReportList") {
    RpcGetReportList(request, reply);
  } else if (method == "ReportServer.GetReportParams") {
    RpcGetReportParams(request, reply);
  } else if (method == "ReportServer.GetReport") {
    RpcGetReport(request, reply);
  } else if (method == "Wbrowser.Open") {
    OpenInBrowser(request, reply);
  } else if (!method.starts_with(kRequestServerPrefix) ||
             !RunRequestServerMethod(method, params ? *params : empty_params, reply)) {
    XmlRpcWriteFault(reply, 3, "Unknown method.");
  }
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
