// The methods of tables. An operation that makes a table puts it into the "result" resource.

#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "screen/table_lists.h"
#include "tabledb/query/operations.h"
#include "tabledb/tabela.h"
#include "tabledb/xml_table.h"

namespace {

// Gives the result resource the operation's table; a refused operation has told the operator and
// leaves a table without fields. A table too large for what the server may hold changes nothing.
MethodAnswer Store(WServerResource& result, const QueryResult& made) {
  if (!TableFits(result, made.table())) return MethodAnswer::Fail(kNotEnoughMemory);
  made.table().CopyTo(*result.table, true);
  return {};
}

Record RowFromXml(const tabela& table, const SMLnode& element) {
  Record record = table.NewRecord();
  XmlToRow(table, element, record);
  return record;
}

}  // namespace

MethodAnswer InvokeTableMethod(MethodCall& call) {
  tabela& table = *call.resource->table;
  MethodParameters& p = call.parameters;
  const int code = call.method.code;
  // Every operation that makes a table takes its result resource first.
  WServerResource* result = nullptr;
  if (code >= kTableCopyTo && code <= kTableCast) {
    result = ResourceParameter(call, 0, object_type::kTable);
    if (result == nullptr) return MethodAnswer::Fail(kInvalidResource);
  }
  const auto other = [&](int index) { return TableParameter(call, index); };
  switch (code) {
    case kTableInit:
      static_cast<void>(table.CreateFromXmlFields(p.texts[0], *p.trees[0]));
      return {};
    case kTableSize: return {.integer = table.size()};
    case kTableFetchRecord:
      if (p.ints[0] >= 0 && p.ints[0] < table.size()) {
        table.RowToXml(table.GetRowAt(p.ints[0]), *call.result);
      }
      return {};
    // Both answer 0 and change the table in memory; ApplyChanges stores a table.
    case kTableDeleteRecord:
      static_cast<void>(table.Erase(RowFromXml(table, *p.trees[0])));
      return {};
    case kTableUpdateRecord:
      static_cast<void>(table.InsertOrUpdate(RowFromXml(table, *p.trees[0]), ChangedField::kSet));
      return {};
    case kTableCopyTo:
      if (result->table.get() != &table) table.CopyTo(*result->table, true);
      return {};
    case kTableJoin: {
      const tabela* master = other(1);
      if (master == nullptr) return MethodAnswer::Fail(kInvalidResource);
      return Store(*result, p.ints[0] != 0
                                ? JoinTablesInner(table, *master, p.texts[0], p.texts[1])
                                : JoinTablesLeft(table, *master, p.texts[0], p.texts[1]));
    }
    case kTableFilter: {
      const std::optional<FilterOperator> op = FilterOperatorFromCode(p.ints[0]);
      if (!op) return {};
      return Store(*result, FilterTableByText(table, p.texts[0], *op, p.texts[1]));
    }
    case kTableFilterIn:
    case kTableFilterNotIn: {
      const tabela* master = other(1);
      if (master == nullptr) return MethodAnswer::Fail(kInvalidResource);
      return Store(*result, code == kTableFilterIn
                                ? FilterTableInTable(table, p.texts[0], *master, p.texts[1])
                                : FilterTableNotInTable(table, p.texts[0], *master, p.texts[1]));
    }
    case kTableUnion:
    case kTableUnite:
    case kTableCast: {
      const tabela* second = other(1);
      if (second == nullptr) return MethodAnswer::Fail(kInvalidResource);
      return Store(*result, code == kTableUnion   ? UnionTables(table, *second)
                            : code == kTableUnite ? UniteTwoTables(table, *second)
                                                  : CastTable(table, *second));
    }
    case kTableSelect: return Store(*result, SelectFields(table, p.texts[0]));
    case kTableSort: return Store(*result, SortTable(table, p.texts[0], p.ints[0] != 0));
    case kTableFirst: return Store(*result, TakeFirstRows(table, p.ints[0]));
    case kTableGroup: return Store(*result, GroupTable(table, p.texts[0]));
    case kTableNameFields: return Store(*result, NameFields(table, p.texts[0]));
    case kTableApplyChanges: {
      const tabela* original = other(0);
      const tabela* final = other(1);
      if (original == nullptr || final == nullptr) return MethodAnswer::Fail(kInvalidResource);
      // Copies, as either may be this table.
      const tabela before = *original;
      const tabela after = *final;
      if (table.MergeEdits(before, after)) static_cast<void>(table.Save());
      return {};
    }
    case kTableGenID: return {.integer = table.NewKey().value_or(0)};
    case kTableAddToListBox:
    case kTableAddToListBoxWithColor: {
      Lista* list = ListParameter(call, 0);
      if (list == nullptr) return MethodAnswer::Fail(kInvalidResource);
      FillListaFromTable(table, *list, code == kTableAddToListBoxWithColor, false);
      return {};
    }
    case kTableFetchKey:
      static_cast<void>(FindRowAsXml(table, *p.trees[0], *call.result));
      return {};
    default: return MethodAnswer::Fail("Object doesn't support method");
  }
}
