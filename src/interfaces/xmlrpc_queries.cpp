// "Query" and "QueryHash": the rows of queries on the program's tables, or a hash of each.

#include "core/code_page.h"
#include "core/digest.h"
#include "core/xmlrpc_methods.h"
#include "tabledb/query/run_query.h"

namespace {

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

void RunRowQueries(const XmlRpcCall& call, SMLnode& reply) {
  RunQueries(call.request, reply, call.version, QueryReply::kRows);
}

void RunHashQueries(const XmlRpcCall& call, SMLnode& reply) {
  RunQueries(call.request, reply, call.version, QueryReply::kHash);
}

const XmlRpcMethodRegistration kQuery{"Query", RunRowQueries};
const XmlRpcMethodRegistration kQueryHash{"QueryHash", RunHashQueries};

}  // namespace
