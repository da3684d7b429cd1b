// "Query" and "QueryHash": the rows of queries on the program's tables, or a hash of each.

#include "core/clock.h"
#include "core/code_page.h"
#include "core/digest.h"
#include "core/xmlrpc_methods.h"
#include "tabledb/query/run_query.h"

namespace {

enum class QueryReply { kRows, kHash };

// What one call's queries may take together, so that no call holds the terminal, the screen and
// every other client for long, nor answers more than a client should have to take: their work, as
// one query may do it and within this time, and their answer.
constexpr std::int64_t kCallWorkMs = 3000;
constexpr std::size_t kMostAnswerBytes = 16 << 20;
// What the tags of a row and of each value add to the texts in the answer, as it is sent.
constexpr std::size_t kRowOverhead = 200;
constexpr std::size_t kValueOverhead = 100;
constexpr int kQueryTooLargeFault = 6;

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

// False once the answer holds more than a call may answer.
bool AppendRows(const tabela& table, SMLnode& container, std::size_t& answered) {
  SMLnode& rows = AddArrayData(container);
  SMLnode& names = AddArrayData(rows);
  SMLnode& types = AddArrayData(rows);
  for (int field = 0; field < table.field_count(); ++field) {
    names.AddElement("value").AddText("string", OwnTextToUtf8(table.GetFieldShortName(field)));
    types.AddElement("value").AddText("string", FieldTypeName(table.GetFieldDef(field)));
  }
  for (const RowView row : table) {
    answered += kRowOverhead;
    SMLnode& values = AddArrayData(rows);
    for (int field = 0; field < table.field_count(); ++field) {
      std::string text = OwnTextToUtf8(row.Text(field));
      answered += text.size() + kValueOverhead;
      if (answered > kMostAnswerBytes) return false;
      values.AddElement("value").AddText(FieldValueElement(table.GetFieldDef(field)),
                                         std::move(text));
    }
  }
  return true;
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
  QueryAllowance allowance{.deadline_ms = MillisecondClock() + kCallWorkMs};
  std::size_t answered = 0;
  for (const SMLnode& value : *data) {
    const SMLnode* text = value.FindChild("string");
    const std::string query = text == nullptr ? std::string() : text->Text();
    if (query.empty()) {
      reply.Clear(true);
      XmlRpcWriteFault(reply, 5, "Invalid query or invalid query type (must be 'string').");
      return;
    }
    // Each query gets a table of its own, so a refused one answers no rows of another. One that
    // would cost or make too much is no empty table: the call fails.
    const QueryResult result = RunQuery(query, nullptr, {}, {}, &allowance);
    const bool whole = !result.over_limit() && (kind == QueryReply::kHash ||
                                                AppendRows(result.table(), container, answered));
    if (!whole) {
      reply.Clear(true);
      XmlRpcWriteFault(reply, kQueryTooLargeFault,
                       result.over_limit() ? result.error() : "Query answer too large.");
      return;
    }
    if (kind == QueryReply::kHash) AppendHash(result.table(), container);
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
