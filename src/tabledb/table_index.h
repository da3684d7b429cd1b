#pragma once

// Values derived from a table that keep themselves up to date. A new row costs one step; any other
// change costs one pass over the table at the next use. The table must outlive them.

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "core/text.h"
#include "tabledb/table.h"

//   TableDigest<DetailRow, std::map<int, double>> sold(fdocdetail, [](auto& sums, const auto& line)
//   {
//     sums[line.product_code] += line.quantity;
//   });
template <typename Row, typename Value>
class TableDigest {
 public:
  // `add` is given each row once, in no particular order.
  TableDigest(const Table<Row>& table, std::function<void(Value&, const Row&)> add)
      : table_(table), add_(std::move(add)) {}

  // Good until the next call.
  const Value& Get() const {
    const RowStore& rows = table_.rows();
    if (const auto added = rows.AddedSince(bookmark_)) {
      for (const RowView row : *added) add_(value_, FromRecord<Row>(row));
    } else {
      value_ = {};
      for (const Row& row : table_) add_(value_, row);
    }
    bookmark_ = rows.bookmark();
    return value_;
  }

 private:
  const Table<Row>& table_;
  std::function<void(Value&, const Row&)> add_;
  mutable Value value_{};
  mutable RowBookmark bookmark_;
};

// Finds rows by a text or whole-number field that is not the key. Texts match without regard to
// case.
//
//   static const TableIndex by_order_code(gtrlmart, &ProductRow::order_code);
template <typename Row, typename Member>
class TableIndex {
 public:
  TableIndex(const Table<Row>& table, Member Row::*member)
      : groups_(table, [member](Groups& groups, const Row& row) {
          std::vector<Record>& group = groups[Folded(row.*member)];
          Record record = ToRecord(row);
          const auto place = std::partition_point(group.begin(), group.end(), [&](RowView other) {
            return CompareKeys(other, record) <= 0;
          });
          group.insert(place, std::move(record));
        }) {}

  // In key order.
  std::vector<Row> Rows(const Member& value) const {
    std::vector<Row> rows;
    for (const Record& record : Group(value)) rows.push_back(FromRecord<Row>(record));
    return rows;
  }
  std::optional<Row> Find(const Member& value) const {
    const std::span<const Record> group = Group(value);
    return group.empty() ? std::nullopt : std::optional(FromRecord<Row>(group.front()));
  }

 private:
  using Groups = std::map<Member, std::vector<Record>>;

  static Member Folded(const Member& value) {
    if constexpr (std::is_same_v<Member, std::string>) {
      return ToUpper(value);
    } else {
      return value;
    }
  }
  std::span<const Record> Group(const Member& value) const {
    const Groups& groups = groups_.Get();
    const auto group = groups.find(Folded(value));
    return group == groups.end() ? std::span<const Record>() : group->second;
  }

  TableDigest<Row, Groups> groups_;
};
