/*
 * Shows the order's attributes on the payment window and keeps the value chosen for each. The
 * constructor reads definitions, places and values from the parameters, creates the buttons or
 * lists and picks a starting value. The window's owner passes each command to Press, which changes
 * the choice, and calls Save at the end to write the choices to the table. Every button and list
 * row carries its attribute and value inside its command code, so Press needs no other table to
 * find them.
 */
#include "service/closing/order_attributes_screen.h"

#include "core/format.h"
#include "core/text.h"
#include "screen/widgets.h"
#include "service/tables/mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/params.h"

namespace {

constexpr int kAttributes = 3;
constexpr CommandCode kCommandTag = 13;

enum class Style { kSideBySide = 0, kStacked = 1, kList = 2 };

}  // namespace

// Has either buttons or a list, never both. `values` runs parallel to the buttons, so the two must
// be filled in the same order.
struct OrderAttributes::Attribute {
  int number = 0;
  std::vector<int> values;
  std::vector<std::unique_ptr<Botao>> buttons;
  std::unique_ptr<Lista> list;
  int chosen = 0;

  void Show() {
    for (std::size_t index = 0; index < buttons.size(); ++index) {
      buttons[index]->SetDown(values[index] == chosen);
    }
    if (list) list->SelectCode(CommandOf(chosen, number));
  }
};

OrderAttributes::OrderAttributes(Window& window, const Mesa& table) {
  for (int number = 1; number <= kAttributes; ++number) {
    const auto definition = gtrltprm.FindByKey(std::string("ATRD"), std::to_string(number));
    // A definition that is deleted or has the value 0 switches the attribute off; nothing is shown
    // or saved for it.
    if (!definition || definition->param_value == 0 || definition->deleted) continue;
    const std::vector<std::string> place = Split(GetConfigText(Format("ATRIB%d", number)), ' ');
    if (place.size() < 5) continue;
    const CellRect area{ParseInt(place[0]), ParseInt(place[1]), ParseInt(place[2]),
                        ParseInt(place[3])};
    // A number outside the three styles falls through to buttons side by side.
    const auto style = static_cast<Style>(ParseInt(place[4]));
    auto attribute = std::make_unique<Attribute>();
    attribute->number = number;
    std::vector<ParamRow> rows;
    for (const ParamRow& row : gtrltprm.RowsWithKey(Format("ATR%d", number))) {
      if (!row.deleted && row.param_value != 0) rows.push_back(row);
    }
    // Past this point there is at least one value, which the divisions by the count and the choice
    // of the first value rely on.
    if (rows.empty() || area.width <= 0 || area.height <= 0) continue;
    if (style == Style::kList) {
      attribute->list = std::make_unique<Lista>(window, area, definition->description);
      for (const ParamRow& row : rows) {
        attribute->values.push_back(ParseInt(row.code));
        attribute->list->AddItem(row.description, CommandOf(ParseInt(row.code), number));
      }
    } else {
      const int count = static_cast<int>(rows.size());
      for (int index = 0; index < count; ++index) {
        CellRect place_of = area;
        if (style == Style::kStacked) {
          // Whole cells only: a height of 10 for 3 values gives buttons of 3 and leaves the last
          // row free.
          place_of.height = area.height / count;
          place_of.y = area.y + index * place_of.height;
        } else {
          place_of.width = area.width / count;
          place_of.x = area.x + index * place_of.width;
        }
        const int value = ParseInt(rows[index].code);
        attribute->values.push_back(value);
        attribute->buttons.push_back(std::make_unique<Botao>(
            window, place_of, rows[index].description, CommandOf(value, number)));
      }
    }
    // The first value starts chosen, unless the table has one of them.
    const int kept = number == 1   ? table.opening.atr1
                     : number == 2 ? table.opening.atr2
                                   : table.opening.atr3;
    attribute->chosen = attribute->values.front();
    for (const int value : attribute->values) {
      // 0 on the table means that nothing was chosen yet. A kept value that is no longer among the
      // rows also leaves the first one chosen.
      if (value == kept && kept != 0) attribute->chosen = value;
    }
    attribute->Show();
    attributes_.push_back(std::move(attribute));
  }
}

OrderAttributes::~OrderAttributes() = default;

CommandCode OrderAttributes::CommandOf(int value, int attribute) {
  // Value 2 of attribute 1 gives 512 + 16 + 13 = 541. The attribute number has to stay below 16 to
  // keep clear of the value.
  return static_cast<CommandCode>(value) * 256 + attribute * 16 + kCommandTag;
}

bool OrderAttributes::Press(CommandCode command) {
  if (command < 0 || command % 16 != kCommandTag) return false;
  for (auto& attribute : attributes_) {
    for (const int value : attribute->values) {
      // The remainder alone does not prove that a command belongs here: the payment screen's sixth
      // method button is 125, which also leaves 13. Only a match with a value on show counts.
      if (CommandOf(value, attribute->number) != command) continue;
      attribute->chosen = value;
      attribute->Show();
      return true;
    }
  }
  return false;
}

void OrderAttributes::Save(Mesa& table) const {
  // Only attributes on show are written; the others keep what the table had.
  for (const auto& attribute : attributes_) {
    int& slot = attribute->number == 1   ? table.opening.atr1
                : attribute->number == 2 ? table.opening.atr2
                                         : table.opening.atr3;
    slot = attribute->chosen;
  }
}
