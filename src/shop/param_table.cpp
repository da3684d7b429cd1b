#include "shop/param_table.h"

#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

constexpr std::size_t kTypeLength = 4;

bool IsOfType(const ParamRow& row, std::string_view type) {
  return EqualsIgnoringCase(std::string_view(row.param_type).substr(0, kTypeLength),
                            type.substr(0, kTypeLength));
}

std::optional<int> PaddedWidth(std::string_view type) {
  if (type == param::kPrintingZone) return 2;
  if (type == param::kZone) return 3;
  return std::nullopt;
}

}  // namespace

std::string AttributeValueType(int attribute) { return Format("ATR%d", attribute); }

std::string ParamCode(std::string_view type, int code) {
  const std::optional<int> width = PaddedWidth(type);
  return width ? Format("%*d", *width, code) : Format("%d", code);
}

std::optional<ParamRow> FindParamRow(std::string_view type, int code) {
  if (auto row = gtrltprm.FindByKey(std::string(type), ParamCode(type, code))) return row;
  if (!PaddedWidth(type)) return std::nullopt;
  return gtrltprm.FindByKey(std::string(type), Format("%d", code));
}

std::optional<ParamRow> FindParamRow(std::string_view type, std::string_view code) {
  return gtrltprm.FindByKey(std::string(type), std::string(code));
}

std::optional<double> FindTaxRate(int code) {
  const auto row = gtrltprm.FindByKey(std::string(param::kTaxRate), Format("%d", code));
  if (!row) return std::nullopt;
  return row->param_value;
}

std::optional<ParamRow> FindTaxRateRow(double rate) {
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(param::kTaxRate))) {
    if (!IsNonZeroAmount(row.param_value - rate)) return row;
  }
  return std::nullopt;
}

std::optional<ParamRow> FindParamRowByType(std::string_view type, int n) {
  if (n < 0) return std::nullopt;
  for (const ParamRow& row : gtrltprm) {
    if (IsOfType(row, type) && n-- == 0) return row;
  }
  return std::nullopt;
}

int FindParamRowIndex(std::string_view type, std::string_view code) {
  int index = 0;
  for (const ParamRow& row : gtrltprm) {
    if (!IsOfType(row, type)) continue;
    if (StartsWithIgnoringCase(row.code, code)) return index;
    ++index;
  }
  return -1;
}

std::string FormatMatrixCellCode(int row_code, int column_code) {
  const char column =
      column_code <= 9 ? static_cast<char>('0' + column_code) : static_cast<char>(58 + column_code);
  return Format("%d", row_code) + column;
}

std::string GetMealName(int index) {
  if (const auto row = FindParamRow(param::kMealName, index + 1)) return row->description;
  return TranslateText("Meal %d", index + 1);
}

std::optional<ParamRow> FindZoneParam(int zone) { return FindParamRow(param::kZone, zone); }
