/*
 * Keeps rows as fixed-size slots appended to one byte array, while `order_` lists the slots in key
 * order and `leads_` holds a number for each entry of `order_`. The two lists must change
 * together, index by index. A search first narrows the range by leads and then compares whole keys
 * where leads tie. Each change of rows takes a new version; one that is more than an added row
 * also takes a new epoch, which ends the use of older bookmarks.
 */
#include "tabledb/row_store.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numeric>

namespace {

// Versions and epochs of every store come from one count, so that two stores never share one by
// chance.
std::uint64_t NextStamp() {
  // Stamps start at 1, so a default RowBookmark, with epoch 0, matches no store and its reader has
  // to take all rows afresh.
  static std::uint64_t stamp = 0;
  return ++stamp;
}

constexpr std::int64_t kSignBit = std::numeric_limits<std::int64_t>::min();

// A number whose order is that of the first key field, as far as it goes.
std::int64_t LeadOf(RowView row) {
  const std::span<const int> keys = row.schema().keys();
  if (keys.empty()) return 0;
  const int field = keys.front();
  switch (row.schema().kind(field)) {
    case ValueKind::kInteger: return row.Int(field);
    case ValueKind::kDouble: {
      // As integers, the bits of positive doubles rise with the value, but those of negative ones
      // run backwards. The subtraction mirrors them below zero, so that -2.0 comes before -1.0,
      // and -1.0 before 0.0.
      const auto bits = std::bit_cast<std::int64_t>(row.Double(field));
      return bits < 0 ? kSignBit - bits - 1 : bits;
    }
    case ValueKind::kText: break;
  }
  const std::string_view bytes = row.FieldBytes(field);
  // Packs the first eight bytes with the first one highest, so "AB" gives 0x4142000000000000 and
  // sorts before "ABC". Flipping the sign bit at the end makes the signed order equal to the
  // unsigned byte order that CompareField uses.
  std::uint64_t lead = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    lead = lead << 8 | (i < bytes.size() ? static_cast<std::uint8_t>(bytes[i]) : 0);
  }
  return static_cast<std::int64_t>(lead ^ static_cast<std::uint64_t>(kSignBit));
}

// Whether the lead decides the order of two rows as far as their first key field goes.
bool LeadIsWhole(const Schema& schema) {
  if (schema.keys().empty()) return true;
  const int field = schema.keys().front();
  // The size includes the closing zero, so texts up to width 7 qualify. Longer ones can share a
  // lead and still differ.
  return schema.kind(field) != ValueKind::kText || schema.size(field) <= 8;
}

}  // namespace

RowStore::RowStore(SchemaPtr schema)
    : schema_(std::move(schema)),
      lead_is_whole_(LeadIsWhole(*schema_)),
      version_(NextStamp()),
      epoch_(NextStamp()) {}

RowStore::RowStore(const RowStore& other)
    : schema_(other.schema_),
      records_(other.records_),
      slots_(other.slots_),
      order_(other.order_),
      leads_(other.leads_),
      lead_is_whole_(other.lead_is_whole_),
      version_(NextStamp()),
      epoch_(NextStamp()) {}

RowStore& RowStore::operator=(const RowStore& other) {
  // Copies first and then moves the copy in, so the target gets fresh stamps and stays as it was
  // if copying throws.
  if (this != &other) *this = RowStore(other);
  return *this;
}

// Index of the first row whose leading key fields are not below the probe's, or size() when there
// is none.
int RowStore::LowerBound(RowView probe, std::size_t key_count) const {
  if (key_count == 0 || schema_->keys().empty()) return 0;
  const std::int64_t lead = LeadOf(probe);
  const auto first = std::ranges::lower_bound(leads_, lead);
  const int begin = static_cast<int>(first - leads_.begin());
  // With a single key field held whole in the lead, equal leads mean equal keys and no record need
  // be read.
  if (lead_is_whole_ && std::min(key_count, schema_->keys().size()) == 1) return begin;
  // Only rows with the same lead still need their records compared. With leads 3, 5, 5, 9 and a
  // probe of 5, that is indexes 1 and 2.
  const int end = static_cast<int>(std::upper_bound(first, leads_.end(), lead) - leads_.begin());
  const auto place = std::partition_point(
      order_.begin() + begin, order_.begin() + end,
      [&](std::uint32_t slot) { return CompareKeys(Slot(slot), probe, key_count) < 0; });
  return static_cast<int>(place - order_.begin());
}

RowRange RowStore::Range(RowView probe, std::size_t key_count) const {
  if (key_count == 0 || schema_->keys().empty()) return {0, size()};
  const int begin = LowerBound(probe, key_count);
  int end = begin;
  // Rows that share a key's start are few, except for the leading fields of a long key.
  const auto past = std::partition_point(order_.begin() + begin, order_.end(), [&](auto slot) {
    // From `begin` on no row is below the probe, so the matching rows come first and a binary
    // search finds where they stop.
    return CompareKeys(Slot(slot), probe, key_count) == 0;
  });
  end = static_cast<int>(past - order_.begin());
  return {begin, end};
}

std::optional<int> RowStore::Find(RowView key) const {
  // Without a key, a row is found by all its bytes, and the first such row is returned.
  if (schema_->keys().empty()) {
    for (int index = 0; index < size(); ++index) {
      if ((*this)[index] == key) return index;
    }
    return std::nullopt;
  }
  const int index = LowerBound(key, SIZE_MAX);
  // LowerBound may stop at a greater key or at the end, so the hit has to be confirmed.
  if (index < size() && CompareKeys((*this)[index], key) == 0) return index;
  return std::nullopt;
}

void RowStore::Put(RowView row) {
  const std::size_t width = schema_->record_size();
  // A row of this very store would move as the store grows.
  std::string own_row;
  if (!records_.empty() && row.bytes().data() >= records_.data() &&
      row.bytes().data() < records_.data() + records_.size()) {
    own_row = row.bytes();
    row = RowView(*schema_, own_row.data());
  }
  int index = size();
  if (!schema_->keys().empty()) {
    // Rows mostly come in key order: try the end first.
    if (!order_.empty() && CompareKeys((*this)[size() - 1], row) >= 0) {
      index = LowerBound(row, SIZE_MAX);
      if (index < size() && CompareKeys((*this)[index], row) == 0) {
        // Overwrites the slot in place; order and lead stay right because the key is the same. The
        // epoch must change, since AddedSince looks at new slots and would miss this row.
        std::copy_n(row.bytes().data(), width, records_.data() + order_[index] * width);
        version_ = NextStamp();
        epoch_ = NextStamp();
        return;
      }
    }
  }
  // The bytes go to the end whatever the key, and only the two lists shift to make room. The epoch
  // stays, so bookmarks can still pick up the new row. Growth may move the array, which ends the
  // life of views taken earlier.
  records_.insert(records_.end(), row.bytes().begin(), row.bytes().end());
  order_.insert(order_.begin() + index, slots_++);
  leads_.insert(leads_.begin() + index, LeadOf(row));
  version_ = NextStamp();
}

// `index` must be a valid position in key order. The row's bytes stay behind as a gap.
void RowStore::EraseAt(int index) {
  order_.erase(order_.begin() + index);
  leads_.erase(leads_.begin() + index);
  version_ = NextStamp();
  epoch_ = NextStamp();
  // Packs once fewer than half the slots are in use: with 100 slots, 50 rows stay as they are and
  // 49 are packed. Small stores are left alone.
  if (slots_ > 64 && order_.size() < slots_ / 2) Compact();
}

void RowStore::Assign(std::vector<char> records) {
  const std::size_t width = schema_->record_size();
  records_ = std::move(records);
  slots_ = width == 0 ? 0 : static_cast<std::uint32_t>(records_.size() / width);
  order_.resize(slots_);
  std::iota(order_.begin(), order_.end(), 0u);
  if (!schema_->keys().empty()) {
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
      return CompareKeys(Slot(a), Slot(b)) < 0;
    };
    // The sort must be stable: rows with equal keys stay in reading order, and the pass below
    // relies on that to keep the last.
    if (!std::ranges::is_sorted(order_, before)) std::ranges::stable_sort(order_, before);
    // Of rows with one key, the last one read stands.
    std::vector<std::uint32_t> unique;
    unique.reserve(order_.size());
    for (const std::uint32_t slot : order_) {
      if (!unique.empty() && CompareKeys(Slot(unique.back()), Slot(slot)) == 0) {
        unique.back() = slot;
      } else {
        unique.push_back(slot);
      }
    }
    order_ = std::move(unique);
  }
  leads_.resize(order_.size());
  std::ranges::transform(order_, leads_.begin(), [&](auto slot) { return LeadOf(Slot(slot)); });
  version_ = NextStamp();
  epoch_ = NextStamp();
  // Duplicates that were dropped have left gaps.
  if (order_.size() < slots_) Compact();
}

// Rewrites the rows in key order without gaps, so each slot number becomes its index. `leads_`
// stays valid because the order does not change, but slot counts in old bookmarks do not, hence
// the new epoch.
void RowStore::Compact() {
  const std::size_t width = schema_->record_size();
  std::vector<char> packed;
  packed.reserve(order_.size() * width);
  for (std::uint32_t& slot : order_) {
    const char* start = records_.data() + slot * width;
    packed.insert(packed.end(), start, start + width);
    // The old slot number has served to find the bytes above, so it can now be replaced.
    slot = static_cast<std::uint32_t>(&slot - order_.data());
  }
  records_ = std::move(packed);
  slots_ = static_cast<std::uint32_t>(order_.size());
  epoch_ = NextStamp();
}

std::optional<std::vector<RowView>> RowStore::AddedSince(RowBookmark bookmark) const {
  // An unchanged epoch means that slots were only appended. A bookmark at 10 slots in a store that
  // now has 13 yields slots 10, 11 and 12, in order of arrival.
  if (bookmark.epoch != epoch_ || bookmark.slots > slots_) return std::nullopt;
  std::vector<RowView> added;
  added.reserve(slots_ - bookmark.slots);
  for (std::uint32_t slot = bookmark.slots; slot < slots_; ++slot) added.push_back(Slot(slot));
  return added;
}
