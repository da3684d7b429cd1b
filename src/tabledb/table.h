#pragma once

#include <array>
#include <optional>
#include <vector>

#include "tabledb/row_codec.h"
#include "tabledb/tabela.h"

// A `tabela` seen through its row struct. Everything that it returns is a copy.
//
//   if (const auto product = gtrlmart.FindByKey(code)) Sell(*product);
//   for (const FooterRow& payment : fdocfooter.RowsWithKey(process)) paid += payment.pay_value;
//   gtrlmcli.FindByFields(&ClientRow::phone, number, &ClientRow::deleted, false);
template <typename Row>
class Table : public tabela {
 public:
  // In memory only.
  Table() : tabela(SchemaOf<Row>()) {}
  // A table of the dictionary.
  explicit Table(TableInfo info) : tabela(SchemaOf<Row>(), std::move(info)) {}
  // The table stored under that name, such as a past day's.
  static Table OpenByName(std::string_view name) { return Table(name, Table()); }

  // Keys are given in field order. With only the leading ones, these find the first such row.
  template <typename... Keys>
  std::optional<Row> FindByKey(const Keys&... keys) const {
    return Decode(tabela::FindByKey(Values(keys...)));
  }
  // The zero-filled row when there is none.
  template <typename... Keys>
  Row RowOrEmpty(const Keys&... keys) const {
    return FindByKey(keys...).value_or(Row{});
  }
  template <typename... Keys>
  bool ExistsByKey(const Keys&... leading_keys) const {
    return tabela::FindByKey(Values(leading_keys...)).has_value();
  }
  template <typename... Keys>
  std::vector<Row> RowsWithKey(const Keys&... leading_keys) const {
    std::vector<Row> found;
    const RowRange range = KeyRange(Values(leading_keys...));
    for (int index = range.begin; index < range.end; ++index) found.push_back(GetRowCopyAt(index));
    return found;
  }
  std::optional<Row> FindByKeyRow(const Row& key) const {
    return Decode(tabela::FindByKeyRow(ToRecord(key)));
  }

  // Pairs of a member and its value. Texts match without regard to case. These read every row,
  // unless the first key is a number and among the pairs: see TableIndex.
  template <typename... Pairs>
  std::optional<Row> FindByFields(const Pairs&... pairs) const {
    return Decode(tabela::FindByFields(Matches(pairs...)));
  }
  template <typename... Pairs>
  bool ExistsByFields(const Pairs&... pairs) const {
    return tabela::FindByFields(Matches(pairs...)).has_value();
  }
  template <typename... Pairs>
  std::vector<Row> RowsByFields(const Pairs&... pairs) const {
    std::vector<Row> found;
    for (const int index : MatchingRows(Matches(pairs...))) found.push_back(GetRowCopyAt(index));
    return found;
  }

  std::vector<Row> Rows() const { return RowsWithKey(); }
  // Zero-filled past either end.
  Row GetRowCopyAt(int index) const {
    return index >= 0 && index < size() ? FromRecord<Row>(GetRowAt(index)) : Row{};
  }

  struct Iterator : RowIterator {
    Row operator*() const { return FromRecord<Row>(RowIterator::operator*()); }
  };
  Iterator begin() const { return {tabela::begin()}; }

  bool Insert(const Row& row) { return tabela::Insert(ToRecord(row)); }
  bool Update(const Row& row) { return tabela::Update(ToRecord(row)); }
  bool InsertOrUpdate(const Row& row, ChangedField changed = ChangedField::kSet) {
    return tabela::InsertOrUpdate(ToRecord(row), changed);
  }
  bool Erase(const Row& key) { return tabela::Erase(ToRecord(key)); }
  // Erases every row whose key begins with these values. False when there was none.
  template <typename Key, typename... Keys>
  bool EraseByKey(const Key& first_key, const Keys&... next_keys) {
    const RowRange range = KeyRange(Values(first_key, next_keys...));
    for (int index = range.end - 1; index >= range.begin; --index) tabela::Erase(GetRowAt(index));
    return range.begin < range.end;
  }

 private:
  Table(std::string_view name, const tabela& model) : tabela(name, model) {}

  static std::optional<Row> Decode(std::optional<RowView> record) {
    return record ? std::optional(FromRecord<Row>(*record)) : std::nullopt;
  }
  template <typename... Keys>
  static std::array<FieldValue, sizeof...(Keys)> Values(const Keys&... keys) {
    return {ToFieldValue(keys)...};
  }
  static std::vector<FieldMatch> Matches() { return {}; }
  template <typename Member, typename Value, typename... Pairs>
  static std::vector<FieldMatch> Matches(Member Row::*member, const Value& value,
                                         const Pairs&... others) {
    std::vector<FieldMatch> matches = Matches(others...);
    matches.push_back({FieldIndexOf(member), ToFieldValue(value)});
    return matches;
  }
};
