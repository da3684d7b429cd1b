#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tabledb/record.h"

struct RowRange {
  int begin = 0;
  int end = 0;
};

// How far a reader has followed a store that, since then, may only have gained rows.
struct RowBookmark {
  std::uint64_t epoch = 0;
  std::uint32_t slots = 0;
};

// Packed rows, listed in key order, or in order of arrival when there is no key. Tables share a
// store until one of them writes.
class RowStore {
 public:
  explicit RowStore(SchemaPtr schema);
  // A copy starts an epoch of its own: the two may gain different rows from here on.
  RowStore(const RowStore& other);
  RowStore(RowStore&&) = default;
  RowStore& operator=(const RowStore& other);
  RowStore& operator=(RowStore&&) = default;

  const SchemaPtr& schema() const { return schema_; }
  int size() const { return static_cast<int>(order_.size()); }
  RowView operator[](int index) const { return Slot(order_[index]); }

  // The rows that share their first `key_count` key fields with `probe`.
  RowRange Range(RowView probe, std::size_t key_count) const;
  std::optional<int> Find(RowView key) const;

  // Adds the row, or replaces the one that has its key.
  void Put(RowView row);
  void EraseAt(int index);
  // Replaces every row with these packed records, read in this order. Of rows with one key, the
  // last one stands.
  void Assign(std::vector<char> records);

  // Differs whenever the rows may.
  std::uint64_t version() const { return version_; }
  RowBookmark bookmark() const { return {epoch_, slots_}; }
  // The rows added since the bookmark; nothing when others were changed or erased as well.
  std::optional<std::vector<RowView>> AddedSince(RowBookmark bookmark) const;

 private:
  RowView Slot(std::uint32_t slot) const {
    return {*schema_, records_.data() + slot * schema_->record_size()};
  }
  int LowerBound(RowView probe, std::size_t key_count) const;
  void Compact();

  SchemaPtr schema_;
  std::vector<char> records_;  // In order of arrival, with gaps where rows were erased.
  std::uint32_t slots_ = 0;
  std::vector<std::uint32_t> order_;
  // Beside `order_`: the start of each key as one number, so that a search touches few records.
  std::vector<std::int64_t> leads_;
  bool lead_is_whole_;  // The lead alone orders the first key field.
  std::uint64_t version_;
  std::uint64_t epoch_;
};
