#include "backoffice/documents/document_attributes.h"

#include <algorithm>
#include <sstream>

#include "core/format.h"
#include "core/translation.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"
#include "tabledb/transaction.h"

namespace {

std::string LayoutKey(int attribute) { return Format("ATRIB%d", attribute); }

}  // namespace

AttributeLayout ReservedAttributeArea() {
  return {.left = 1, .top = 1, .width = 46, .height = 27, .name = TranslateText("Reserved Area")};
}

AttributeName GetAttributeName(int attribute) {
  if (const auto row = FindParamRow(param::kAttribute, attribute)) {
    return {row->description, row->param_value != 0};
  }
  return {TranslateText("Atribute %d", attribute), false};
}

int CountActiveAttributeValues(int attribute) {
  const IndependentWork live;
  const auto values = gtrltprm.RowsWithKey(AttributeValueType(attribute));
  return static_cast<int>(std::ranges::count_if(
      values, [](const ParamRow& value) { return !value.deleted && value.param_value != 0; }));
}

bool LoadAttributeLayout(AttributeLayout& layout, int attribute) {
  layout = {};
  layout.name = GetAttributeName(attribute).name;
  const auto text = FindConfigText(LayoutKey(attribute));
  if (!text) return false;
  std::istringstream numbers(*text);
  int type = 0;
  numbers >> layout.left >> layout.top >> layout.width >> layout.height >> type;
  layout.type = static_cast<AttributeLook>(std::clamp(type, -1, 2));
  return true;
}

void SaveAttributeLayout(const AttributeLayout& layout, int attribute) {
  gtrlsc01.InsertOrUpdate({kWholeSite, LayoutKey(attribute),
                           Format("%d %d %d %d %d", layout.left, layout.top, layout.width,
                                  layout.height, static_cast<int>(layout.type)),
                           0});
}

AttributeArea LoadAttributeArea() {
  AttributeArea area;
  if (const auto text = FindConfigText("ATRIBJ")) {
    std::istringstream numbers(*text);
    numbers >> area.width >> area.height;
  }
  return area;
}

void SaveAttributeArea(const AttributeArea& area) {
  gtrlsc01.InsertOrUpdate({kWholeSite, "ATRIBJ", Format("%d %d", area.width, area.height), 0});
}
