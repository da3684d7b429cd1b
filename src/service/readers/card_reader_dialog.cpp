// The settings of the card and bar-code readers: "Generic Reader" for how codes are read, and
// "Generic Reader Advanced" for how they are validated.

#include <algorithm>

#include "core/translation.h"
#include "devices/device_lists.h"
#include "devices/driver_type.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "service/readers/card_reader.h"
#include "service/readers/code_validation.h"
#include "tabledb/dictionary/people.h"

namespace {

// The longest validity the advanced dialog stores in UIDVALIDITY, which Start() takes as the
// tolerance in days.
constexpr int kMostValidityDays = 190;

// The lists code a stored number n as n * 16 + 15.
CommandCode ItemCode(int value) { return value * 16 + 15; }
// Undoes ItemCode: 3 is listed as 63 and (63 - 15) / 16 gives 3 again, while 0 is listed as 15. A
// list with no selection counts as 0.
int ItemValue(CommandCode code) { return code == kNoCommand ? 0 : (code - 15) / 16; }

// A stored number that the list does not offer, such as that of a device no longer configured,
// shows as item 0.
void Select(Lista& list, int value) {
  if (!list.SelectCode(ItemCode(value))) list.SelectCode(ItemCode(0));
}

void AddDevices(Lista& list, std::uint32_t type) {
  for (const ListedDevice& device : ListDeviceInstancesOfDriver(type)) {
    list.AddItem(device.name, ItemCode(device.number));
  }
}

void AddDisplays(Lista& list) {
  for (const ListedDevice& device : ListDeviceInstances(kCustomerDisplayKind)) {
    list.AddItem(device.name, ItemCode(device.number));
  }
}

}  // namespace

// Prefix and terminator are edited in their escaped form, such as \x0A, and Start() converts them
// to bytes. The fields keep their own text while the advanced dialog is open, and go to `info`
// only under kOk.
void GenericReaderDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2, kAdvanced = 3 };
  // The advanced dialog writes straight into `info`, so Cancel here has to put this copy back to
  // undo it.
  const DriverInfo opened = info;
  Window window({20, 10, 40, 28}, "Generic Reader");
  TextBox name(window, {1, 1, 38}, "Name", {.max_length = 30, .caption_width = 16});
  TextBox prefix(window, {1, 5, 38}, "Prefix", {.max_length = 30, .caption_width = 16});
  TextBox terminator(window, {1, 9, 38}, "End of card sequence",
                     {.max_length = 30, .caption_width = 16});
  CheckBox numeric(window, {1, 13, 38}, "Accept numeric chars only");
  TextBox timeout(window, {1, 16, 38}, "Timeout (ms)",
                  {.format = FieldFormat::kInteger, .max_length = 6, .caption_width = 16});
  Botao advanced(window, {1, 21, 12, 6}, "Advanced", kAdvanced);
  StandardButtons buttons(window, {14, 21}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  name.SetText(info.GetText("NAME"));
  prefix.SetText(info.GetText("PREFIX"));
  terminator.SetText(info.GetText("TERMSTR"));
  numeric.SetChecked(info.GetInt("NUMERIC") != 0);
  timeout.SetInt(info.GetInt("TIMEOUT"));

  for (;;) {
    switch (window.Run()) {
      case kAdvanced: GenericReaderAdvancedDialog(info); break;
      case kOk:
        info.SetText("NAME", name.text());
        info.SetText("TERMSTR", terminator.text());
        info.SetText("PREFIX", prefix.text());
        info.SetInt("TIMEOUT", timeout.GetInt());
        info.SetInt("NUMERIC", numeric.checked() ? 1 : 0);
        return;
      case kCancel: info = opened; return;
      default: break;
    }
  }
}

// Fills the controls from `info`, loops until the user goes back, and stores everything at the
// end, including controls that are disabled. Its caller decides whether those changes last.
void GenericReaderAdvancedDialog(DriverInfo& info) {
  // The commands make Run() return when the mode, the check box or the rule changes, since these
  // three decide what is enabled.
  enum Command { kMode = 1, kReserved = 2, kRule = 3 };
  Window window({10, 4, 60, 47}, "Generic Reader Advanced");
  Lista mode(window, {1, 1, 28, 6}, "Validation Mode", kMode);
  TextBox code(window, {31, 1, 28}, "UID code",
               {.format = FieldFormat::kInteger, .max_length = 9, .caption_width = 10});
  Lista display(window, {31, 5, 28, 6}, "Validation display");
  Lista gate(window, {1, 9, 28, 6}, "Access Control Device");
  Texto beverage_heading(window, {31, 13}, "Beverage control");
  Relevo beverage_frame(window, {31, 15, 28, 12});
  Lista dispenser(window, {32, 16, 26, 6}, "Beverage dispenser device");
  TextBox product_class(window, {32, 23, 26}, "Product Class",
                        {.format = FieldFormat::kInteger, .max_length = 1, .caption_width = 16});
  Texto access_heading(window, {1, 17}, "Access control");
  Relevo access_frame(window, {1, 19, 28, 24});
  TextBox validity(window, {2, 20, 26}, "Validity period (days)",
                   {.format = FieldFormat::kInteger, .max_length = 3, .caption_width = 18});
  CheckBox reserved(window, {2, 24, 26}, "Automatically request reserved product", kReserved);
  TextBox table(window, {2, 28, 26}, "Table Code",
                {.format = FieldFormat::kInteger, .max_length = 4, .caption_width = 18});
  Lista employee(window, {2, 32, 26, 10}, "Requesting Employee");
  Lista rule(window, {31, 28, 28, 18}, "Validate tables that:", kRule);

  mode.AddItem(TranslateText("Normal"), ItemCode(0));
  mode.AddItem(TranslateText("UID for access control"), ItemCode(1));
  mode.AddItem(TranslateText("UID for beverage dispensers"), ItemCode(2));
  mode.AddItem(TranslateText("Table validation\achair"), ItemCode(3));
  // The same order as Device02010000::mode(): CARD_MODE first, then the older UIDCHECK and
  // UIDBEVCHK. The two must agree, or the dialog would show another mode than the reader runs in.
  // Once this dialog has stored CARD_MODE, the older keys no longer count.
  const int stored_mode = info.Has("CARD_MODE")           ? info.GetInt("CARD_MODE")
                          : info.GetInt("UIDCHECK") != 0  ? 1
                          : info.GetInt("UIDBEVCHK") != 0 ? 2
                                                          : 0;
  Select(mode, stored_mode);
  code.SetInt(info.GetInt("UIDCODE"));
  display.AddItem(TranslateText("(none)\adisplay"), ItemCode(0));
  AddDisplays(display);
  Select(display, info.GetInt("UIDDISPLAY"));
  gate.AddItem(TranslateText("(none)\adevice"), ItemCode(0));
  // Both types share one list because UIDDEV keeps just the instance number, and Act() builds the
  // device id from it in the same way for either.
  AddDevices(gate, kHwGroupAccessType);
  AddDevices(gate, kDimepAccessType);
  Select(gate, info.GetInt("UIDDEV"));
  dispenser.AddItem(TranslateText("(none)\adevice"), ItemCode(0));
  AddDevices(dispenser, kCoffeeMachineType);
  Select(dispenser, info.GetInt("UIDBEVDEV"));
  product_class.SetInt(info.GetInt("UIDBEVCLASS"));
  validity.SetInt(info.GetInt("UIDVALIDITY"));
  // The check box has no setting of its own: any TARGETTABLE but 0 means checked. Checking it with
  // table 0 therefore stores 0 and shows as unchecked the next time.
  reserved.SetChecked(info.GetInt("TARGETTABLE") != 0);
  table.SetInt(info.GetInt("TARGETTABLE"));
  for (const EmployeeRow& row : gtrlmemp.Rows()) {
    employee.AddItem(row.internal_name, ItemCode(row.code));
  }
  // No "(none)" item is added here, so an unknown employee shows as the first row, whose code is
  // then stored on leaving.
  if (!employee.SelectCode(ItemCode(info.GetInt("TARGETEMP")))) employee.SelectIndex(0);
  constexpr std::pair<TableCardRule, std::string_view> kRules[] = {
      {TableCardRule::kNotUsed, "Table not used"},
      {TableCardRule::kBeingUsed, "Table being used"},
      {TableCardRule::kFreeAlreadyUsed, "Table free, but already used"},
      {TableCardRule::kFree, "Table free"},
      {TableCardRule::kPaid, "Table already paid"},
      {TableCardRule::kActivate, "Activate table"},
  };
  // The item number is the enumerator's value, which TableCardRefusal() casts back, so the order
  // of kRules affects only the display.
  for (const auto& [value, label] : kRules) {
    rule.AddItem(TranslateText(label), ItemCode(static_cast<int>(value)));
  }
  Select(rule, info.GetInt("TABLE_MODE"));

  // Modes are 0 normal, 1 access control, 2 beverage and 3 tables. In mode 3, for instance, the
  // rule, display and gate are enabled, and the employee only with the Activate rule, as that rule
  // places a request in an employee's name.
  const auto enable = [&] {
    const int current = ItemValue(mode.SelectedCode());
    const bool activate =
        ItemValue(rule.SelectedCode()) == static_cast<int>(TableCardRule::kActivate);
    validity.SetEnabled(current == 1);
    reserved.SetEnabled(current == 1);
    table.SetEnabled(current == 1 && reserved.checked());
    employee.SetEnabled(current == 1 || (current == 3 && activate));
    dispenser.SetEnabled(current == 2);
    product_class.SetEnabled(current == 2);
    rule.SetEnabled(current == 3);
    display.SetEnabled(current != 0);
    code.SetEnabled(current == 1 || current == 2);
    gate.SetEnabled(current == 1 || current == 3);
  };
  enable();

  // The dialog has no buttons: going back stores what it shows.
  for (;;) {
    window.Run({.exitable = true});
    // Runs before the exit test, so a typed 365 becomes 190 whatever made Run() return.
    if (validity.GetInt() > kMostValidityDays) validity.SetInt(kMostValidityDays);
    if (ExitRequested()) break;
    enable();
  }
  // The exit that ended the loop has been answered, so it is cleared before control returns to the
  // caller's window.
  ClearEscape();
  info.SetInt("CARD_MODE", ItemValue(mode.SelectedCode()));
  info.SetInt("UIDCODE", code.GetInt());
  info.SetInt("UIDDISPLAY", ItemValue(display.SelectedCode()));
  info.SetInt("UIDDEV", ItemValue(gate.SelectedCode()));
  info.SetInt("UIDBEVDEV", ItemValue(dispenser.SelectedCode()));
  info.SetInt("UIDBEVCLASS", product_class.GetInt());
  info.SetInt("UIDVALIDITY", std::min(validity.GetInt(), kMostValidityDays));
  info.SetInt("TARGETTABLE", reserved.checked() ? table.GetInt() : 0);
  info.SetInt("TARGETEMP", ItemValue(employee.SelectedCode()));
  info.SetInt("TABLE_MODE", ItemValue(rule.SelectedCode()));
}
