/*
 * Runs the refund window until it has a complete entry or a cancel. After each other event the
 * loop tests the four boxes again and sets Ok accordingly. On Ok the formatted texts are cut at
 * fixed positions into the numbers of a RefundEntry.
 */
#include "payterm/link/refund_entry_dialog.h"

#include "core/money.h"
#include "core/sml.h"
#include "core/text.h"
#include "screen/keys.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

// The digits of a text at its positions, as a number: "31/12/2026" gives 2026 at 6 for 4.
int DigitsAt(std::string_view text, std::size_t at, std::size_t length) {
  // substr throws when it starts past the end, so a missing part gives 0 instead: "10:45" has 5
  // characters, and its seconds would start at 6.
  return at < text.size() ? ParseInt(text.substr(at, length)) : 0;
}

}  // namespace

std::optional<RefundEntry> AskRefundEntry(const RefundWindowLayout& layout, const SMLnode* data) {
  enum Command : CommandCode { kOk = 1, kCancel, kEdited };
  const int buttons_at = layout.place.height - layout.button_height - 1;
  Window window(layout.place, layout.title);
  TextBox amount(
      window, {1, 1, 23}, "Amount",
      {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 6, .caption_width = 8});
  TextBox pinpad(
      window, {1, 5, 23}, "Pinpad's Id\aTPA",
      {.format = FieldFormat::kInteger, .code = kEdited, .max_length = 8, .caption_width = 12});
  TextBox date(window, {1, 9, 11}, "Date",
               {.format = FieldFormat::kDate, .code = kEdited, .max_length = 8});
  TextBox time(window, {13, 9, 11}, "Time",
               {.format = FieldFormat::kTime, .code = kEdited, .max_length = 6});
  Botao ok(window, {13, buttons_at, 11, layout.button_height}, "Ok", kOk, {Icon::kOk});
  Botao cancel(window, {1, buttons_at, 11, layout.button_height}, "Cancel", kCancel,
               {Icon::kCancel}, key::kEscape);
  if (data) {
    date.SetText(data->GetText("original_receipt_date"));
    time.SetText(data->GetText("original_receipt_time"));
    amount.SetNumber(data->GetDouble("original_amount"));
  }
  const auto complete = [&] {
    return amount.GetNumber() > 0 && !StrIsBlank(date.text()) && !StrIsBlank(time.text()) &&
           !StrIsBlank(pinpad.text());
  };
  // The PIN pad's number is not filled in from the data, so even a prefilled window starts
  // incomplete.
  ok.SetEnabled(false);
  for (;;) {
    switch (window.Run()) {
      case kOk:
        // Tested again here, so that an Ok on an incomplete form only goes back to the loop.
        if (!complete()) break;
        {
          const std::string day = date.text();
          // Seconds that the hour lacks ("hh:mm") count as 00.
          const std::string hour = time.text();
          // Rounded, not truncated, because 19.99 * 100 is slightly under 1999 in binary floating
          // point and would lose a cent.
          return RefundEntry{.cents = RoundToInt(amount.GetNumber() * 100),
                             .pinpad = pinpad.GetInt(),
                             .year = DigitsAt(day, 6, 4),
                             .month = DigitsAt(day, 3, 2),
                             .day = DigitsAt(day, 0, 2),
                             .hour = DigitsAt(hour, 0, 2),
                             .minute = DigitsAt(hour, 3, 2),
                             .second = DigitsAt(hour, 6, 2)};
        }
      case kCancel: return std::nullopt;
      default: break;
    }
    ok.SetEnabled(complete());
  }
}
