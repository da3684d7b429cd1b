/*
 * Returns the rows of a table in the order of one or more keys, each with its own direction. The
 * keys are first resolved to field positions and kinds, then a list of row indexes is sorted, and
 * the rows are copied out in that order through a ResultBuilder. The source table itself is not
 * reordered.
 */
#include <algorithm>
#include <numeric>

#include "core/text.h"
#include "tabledb/query/operations.h"
#include "tabledb/query/result_builder.h"

QueryResult SortTable(const tabela& table, std::string_view field, bool ascending) {
  const SortKey key{std::string(field), ascending};
  return SortTable(table, std::span(&key, 1));
}

QueryResult SortTable(const tabela& table, std::span<const SortKey> keys) {
  constexpr std::string_view kSort = "SORT";
  struct Order {
    int field;
    ValueKind kind;
    bool ascending;
  };
  std::vector<Order> orders;
  for (const SortKey& key : keys) {
    const FieldLookup found = FindQueryField(table, key.field, kSort);
    if (found.refusal) return *found.refusal;
    orders.push_back({found.index, table.schema()->kind(found.index), key.ascending});
  }

  const RowStore& rows = table.rows();
  std::vector<int> indexes(rows.size());
  std::iota(indexes.begin(), indexes.end(), 0);
  // Stable, so rows that tie on all the keys keep their table order.
  std::ranges::stable_sort(indexes, [&](int a, int b) {
    const RowView first = rows[a];
    const RowView second = rows[b];
    for (const Order& order : orders) {
      int comparison = 0;
      switch (order.kind) {
        case ValueKind::kInteger: {
          const std::int64_t x = first.Int(order.field);
          const std::int64_t y = second.Int(order.field);
          // Compared rather than subtracted, since a difference of two 64-bit values can overflow.
          comparison = x < y ? -1 : (y < x ? 1 : 0);
          break;
        }
        case ValueKind::kDouble: {
          // Exactly: an order needs transitive ties.
          const double x = first.Double(order.field);
          const double y = second.Double(order.field);
          comparison = x < y ? -1 : (y < x ? 1 : 0);
          break;
        }
        case ValueKind::kText:
          comparison = CompareTextFolded(first.TextView(order.field), second.TextView(order.field));
          break;
      }
      // The first key that differs decides. With city ascending and age descending, (A, 30)
      // against (A, 40) ties on city, then -1 on age gives false, so 40 comes first.
      if (comparison != 0) return order.ascending ? comparison < 0 : comparison > 0;
    }
    return false;
  });

  ResultBuilder result(table.fields());
  for (const int index : indexes) {
    if (!result.Add(rows[index])) break;
  }
  return result.Finish(kSort);
}
