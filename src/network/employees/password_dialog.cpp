/*
 * Shows the PIN windows and compares PINs with the encoded one in the employee's row.
 * PasswordDialog checks nothing itself: it hands back a number for the caller to compare.
 * ChangePasswordDialog therefore reports through the same kind of number, so that a caller need
 * not know which window gave it.
 */
#include "network/employees/password_dialog.h"

#include <optional>

#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/stored_password.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode { kOk = 1, kChange = 2, kCancel = 3, kPin = 4 };

constexpr int kPinDigits = 4;
constexpr TextBoxOptions kPinField = {
    .format = FieldFormat::kInteger, .code = kPin, .max_length = kPinDigits, .masked = true};

// An empty field is told apart from a typed 0: it gives no value, and PasswordDialog stays open.
std::optional<int> TypedPin(const TextBox& field) {
  if (field.text().empty()) return std::nullopt;
  return field.GetInt();
}

}  // namespace

bool PinMatches(int employee, int typed) {
  const auto row = gtrlmemp.FindByKey(employee);
  // Negative numbers are refused before any comparison, which covers the -1 that PasswordDialog
  // gives when it is left.
  if (!row || typed < 0) return false;
  // The site's master password stands for any employee's.
  return DecodeEmployeePin(row->passwfo) == typed ||
         StoredPasswordMatches("PASSBD", std::to_string(typed));
}

int PasswordDialog(int employee) {
  Window window({0, 0, 30, 8}, "Password");
  window.Centre();
  TextBox field(window, {1, 1, 20}, "Password", kPinField);
  Botao change(window, {22, 1, 7, 6}, "", kChange, {Icon::kPassword});
  change.SetEnabled(employee > 0);

  // The field is edited before the window first runs, so a PIN entered here returns without a pass
  // through window.Run.
  bool typed = field.Edit();
  for (;;) {
    if (typed) {
      if (const std::optional<int> pin = TypedPin(field)) return *pin;
    }
    typed = false;
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return -1;
    }
    if (pressed == kChange) return ChangePasswordDialog(employee);
    typed = pressed == kPin;
  }
}

int ChangePasswordDialog(int employee) {
  std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  if (!row) return -1;
  Window window({0, 0, 34, 22}, "Change password");
  window.Centre();
  TextBox old_pin(window, {1, 1, 20}, "Old", kPinField);
  TextBox new_pin(window, {1, 8, 20}, "New", kPinField);
  TextBox repeated(window, {1, 15, 20}, "New (repeat)", kPinField);
  OkButton ok(window, {23, 1}, kOk);
  CancelButton cancel(window, {23, 8}, kCancel);

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == kCancel || ExitRequested()) {
      ClearEscape();
      return -1;
    }
    // Commands from the fields only continue the loop; the three values are judged together on OK.
    if (pressed != kOk) continue;
    const int old_value = old_pin.GetInt();
    // With 1234 stored and 1111 typed as old, the result is 1111, and nothing is changed.
    if (DecodeEmployeePin(row->passwfo) != old_value) return old_value;
    const int new_value = new_pin.GetInt();
    // This comes before the repetition is read, so an unchanged PIN succeeds whatever the third
    // field holds.
    if (new_value == old_value) return old_value;
    if (repeated.GetInt() != new_value) return -1;
    row->passwfo = EncodeEmployeePin(new_value);
    if (!gtrlmemp.Update(*row) || !gtrlmemp.Save()) return -1;
    ShowWarningDialog("Password successfuly updated.");
    return new_value;
  }
}
