// The settings of a Legal Printer: its name, its family and, for the family that programs an
// operator, the operator's passcode, which the box masks.

#include "devices/driver_info.h"
#include "devices/driver_type.h"
#include "printing/printers/fiscal/legal_printer.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"

namespace {

constexpr int kNameLength = 30;
constexpr int kPasscodeLength = 6;

// A family's list item: its number times 16, plus 1.
constexpr CommandCode FamilyCode(int family) { return family * 16 + 1; }

}  // namespace

// Edits the settings in place, and writes to them on OK alone. The codes of the list items start
// at 17, so Run can return them apart from commands 1 to 3.
void LegalPrinterDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2, kFamily = 3 };
  Window window({15, 10, 35, 37}, "Legal Printer");
  TextBox name(window, {1, 1, 33}, "Name", {.max_length = kNameLength});
  Lista printers(window, {1, 8, 33, 20}, "Printers", kFamily);
  TextBox passcode(
      window, {1, 30, 11}, "Passcode",
      {.max_length = kPasscodeLength, .masked = true, .text = info.GetText("OPERATORPW")});
  CancelButton cancel(window, {13, 30}, kCancel);
  OkButton ok(window, {24, 30}, kOk);

  name.SetText(info.GetText("NAME"));
  for (std::size_t i = 0; i < kFiscalFamilyNames.size(); ++i) {
    printers.AddItem(kFiscalFamilyNames[i], FamilyCode(static_cast<int>(i) + 1));
  }
  // PRINTERTYPE 3 selects code 49. Type 0 gives code 1, which no item has, so nothing is selected.
  if (!printers.SelectCode(FamilyCode(info.GetInt("PRINTERTYPE")))) printers.SelectNone();
  const auto chosen_family = [&] {
    // Undoes FamilyCode: (49 - 1) / 16 is 3. Without a selection the family is 0, which OK stores
    // and the driver starts without a protocol.
    return printers.SelectedItem() ? static_cast<int>((printers.SelectedCode() - 1) / 16) : 0;
  };
  passcode.SetEnabled(chosen_family() == kLegalPrinterFamilyWithPasscode);

  for (;;) {
    switch (window.Run()) {
      // The same rule as before the loop, applied again whenever the list reports a choice.
      case kFamily: passcode.SetEnabled(chosen_family() == kLegalPrinterFamilyWithPasscode); break;
      case kOk: {
        info.SetText("NAME", name.text());
        const int family = chosen_family();
        info.SetInt("PRINTERTYPE", family);
        // For other families a passcode stored earlier stays as it was.
        if (family == kLegalPrinterFamilyWithPasscode) info.SetText("OPERATORPW", passcode.text());
        return;
      }
      case kCancel: return;
      default: break;
    }
  }
}
