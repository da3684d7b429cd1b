// The settings of a Coffee Machine: what each of its buttons serves, by beverage class.

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "core/format.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_info.h"
#include "screen/icon.h"
#include "screen/message_dialog.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/dispensers/coffee_machine.h"

namespace {

enum Command {
  kOk = 1,
  kCancel = 2,
  kClass = 3,
  kExtraCredits = 4,
  // The command of kind k is kFirstAdd + k or kFirstRemove + k, so adds take 16 to 20 and removes
  // 32 to 36. A seventeenth kind would make the two ranges overlap.
  kFirstAdd = 16,  // One a kind of button, in the order of kKinds.
  kFirstRemove = 32,
};

// A kind of button: the key it is stored under and the value it has.
struct ButtonKind {
  const char* caption;
  bool of_class;  // "Match.<class>.<button>", else "<prefix>.<button>".
  const char* prefix;
  // The three kinds of a class share one key, so the value alone tells them apart: "Match.2.7"
  // holding 1 puts button 7 among "1 Unit" for class 2, and holding 0 among "Fill up".
  int value;
};
// The order counts: an index here gives both the commands of the kind and its place in the window,
// where the first three form the upper row.
constexpr std::array<ButtonKind, 5> kKinds = {{
    {"1 Unit", true, "Match", 1},
    {"2 Units", true, "Match", 2},
    {"Fill up", true, "Match", 0},
    {"Not used", false, "NUsed", 0},
    {"Free use", false, "Free", 1},
}};

std::string KeyOf(const ButtonKind& kind, int beverage_class, int button) {
  return kind.of_class ? Format("Match.%d.%d", beverage_class, button)
                       : Format("%s.%d", kind.prefix, button);
}

// The button named by a key of the kind, if it is one.
std::optional<int> ButtonOf(const ButtonKind& kind, int beverage_class, std::string_view key) {
  // The closing dot belongs to the prefix, so that class 1 does not take the keys of class 12.
  const std::string prefix =
      kind.of_class ? Format("Match.%d.", beverage_class) : Format("%s.", kind.prefix);
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = key.substr(prefix.size());
  int button = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), button);
  // The whole rest of the key must be a number. This is what keeps "Match.0.MaxCred" and
  // "Match.0.Fillup", which have the same prefix, out of the button lists.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return button;
}

// One list of buttons with its number box and its two buttons.
struct ButtonList {
  Lista* list = nullptr;
  TextBox* number = nullptr;
};

}  // namespace

// Works on a copy of the settings. Adding, removing and changing class write to the copy at once
// and the lists are rebuilt from it, so the copy and not the widgets holds the state. Only OK
// writes it back to info; Cancel drops it.
void CoffeeMachineDialog(DriverInfo& info) {
  DriverInfo edited = info;
  for (int c = 0; c < Device01010005::kBeverageClasses; ++c) {
    // Every class gets this mark on the copy, so it reaches the device's settings only with OK.
    edited.SetInt(Format("Match.%d.Fillup", c), 1);
  }
  Window window({1, 5, 61, 48}, "Coffee Machine");
  TextBox& name = AddDeviceNameField(window, {1, 1, 28}, info);
  TextBox extra(window, {1, 7, 28}, "Extra credits",
                {.format = FieldFormat::kInteger, .code = kExtraCredits, .max_length = 6});
  Lista classes(window, {31, 1, 28, 10}, "Product Class", kClass);
  for (int c = 0; c < Device01010005::kBeverageClasses; ++c) {
    classes.AddItem(Format("%d", c), ChoiceCode(c));
  }
  classes.SelectIndex(0);
  StandardButtons buttons(window, {49, 30}, kOk, kCancel);

  std::array<ButtonList, kKinds.size()> lists;
  for (std::size_t k = 0; k < kKinds.size(); ++k) {
    const bool upper = k < 3;
    // Kinds 0 to 2 stand at columns 1, 21 and 41 from row 13, kinds 3 and 4 at columns 1 and 21
    // from row 30.
    const int column = 1 + 20 * static_cast<int>(upper ? k : k - 3);
    const int top = upper ? 13 : 30;
    const int rows = upper ? 10 : 7;
    lists[k].list = &window.Add<Lista>(CellRect{column, top, 19, rows}, kKinds[k].caption);
    lists[k].number =
        &window.Add<TextBox>(CellSpan{column, top + rows, 9}, "Button nr",
                             TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 3});
    window.Add<Botao>(CellRect{column + 10, top + rows + 2, 4, 4}, "",
                      kFirstAdd + static_cast<int>(k), ButtonFace{Icon::kNew});
    window.Add<Botao>(CellRect{column + 15, top + rows + 2, 4, 4}, "",
                      kFirstRemove + static_cast<int>(k), ButtonFace{Icon::kDelete});
  }

  // The class whose buttons and credits are on show; the two lambdas below capture it by reference
  // and so follow each change.
  int current = 0;
  const auto refill = [&] {
    extra.SetInt(edited.GetInt(Format("Match.%d.MaxCred", current)));
    for (std::size_t k = 0; k < kKinds.size(); ++k) {
      std::vector<int> numbers;
      for (const DeviceProperty& property : edited.properties()) {
        // For the kinds without a class the current class plays no part, so "Not used" and "Free
        // use" list the same buttons whichever class is selected.
        const std::optional<int> button = ButtonOf(kKinds[k], current, property.name);
        if (button && property.value == kKinds[k].value) numbers.push_back(*button);
      }
      std::ranges::sort(numbers);
      // Two keys can give one number, as "Free.7" and "Free.07" do, and the button is listed once.
      // unique only drops neighbours, hence the sort before it.
      numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
      lists[k].list->Clear();
      for (const int button : numbers)
        lists[k].list->AddItem(Format("%d", button), ChoiceCode(button));
    }
  };
  const auto store_extra = [&] {
    edited.SetInt(Format("Match.%d.MaxCred", current), extra.GetInt());
  };
  refill();

  for (;;) {
    const CommandCode command = window.Run();
    if (command >= kFirstAdd && command < kFirstAdd + static_cast<int>(kKinds.size())) {
      const auto k = static_cast<std::size_t>(command - kFirstAdd);
      const int button = lists[k].number->GetInt();
      // Zero and negative numbers are refused here, before any key is built from them.
      if (button <= 0) {
        ShowWarningDialog("You must fill the button number.");
      } else if (IsButtonUsed(edited, button)) {
        ShowWarningDialog("Duplicate button number.");
      } else {
        edited.SetInt(KeyOf(kKinds[k], current, button), kKinds[k].value);
        lists[k].number->SetText("");
        refill();
      }
      continue;
    }
    if (command >= kFirstRemove && command < kFirstRemove + static_cast<int>(kKinds.size())) {
      const auto k = static_cast<std::size_t>(command - kFirstRemove);
      if (lists[k].list->SelectedItem()) {
        // The key is built again from the kind, the current class and the number in the list, so
        // for the first three lists the button goes from this class only.
        edited.Remove(KeyOf(kKinds[k], current, ChoiceValue(lists[k].list->SelectedCode())));
        refill();
      }
      continue;
    }
    switch (command) {
      case kClass:
        // The credits typed so far belong to the class being left, so they are stored before
        // current changes; the other way round they would land on the new class.
        store_extra();
        current = ChoiceValue(classes.SelectedCode());
        refill();
        break;
      case kExtraCredits: store_extra(); break;
      case kOk:
        // Takes in what the box holds for the class on show before the copy is handed back.
        store_extra();
        edited.SetText(kDeviceNameKey, name.text());
        info = edited;
        return;
      case kCancel: return;
      default: break;
    }
  }
}
