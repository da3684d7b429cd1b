#pragma once

#include <string>
#include <string_view>

#include "core/dates.h"
#include "screen/colour.h"
#include "screen/entry_dialog.h"
#include "screen/grob.h"

struct TextBoxOptions {
  FieldFormat format = FieldFormat::kText;
  bool editable = true;  // A press opens the entry dialog.
  CommandCode code = kNoCommand;
  KeyCode hotkey = key::kNone;
  int max_length = 0;  // 0 is no limit.
  bool masked = false;
  int caption_width = 0;  // Puts the caption at the left, in that many cells.
  int decimals = 2;       // Of the number format.
  bool face_values = false;
  std::string text;
};

// A field: 6 rows high under its caption, 4 with the caption at its side or none.
//
//   TextBox price(window, {2, 5, 20}, "Price", {.format = FieldFormat::kAmount, .code = kPrice});
class TextBox : public Grob {
 public:
  using Place = CellSpan;

  TextBox(ParentWindow parent, CellSpan place, std::string_view caption,
          TextBoxOptions options = {});

  void SetText(std::string_view text);
  // In the date format the value is a DayNumber, in the time format seconds since midnight.
  void SetInt(std::int64_t value);
  void SetNumber(double value);
  void SetNumber(double value, int decimals);
  void SetDate(DayNumber day);

  // An amount reads as money, with its symbol.
  std::string text() const;
  int GetInt() const;
  double GetNumber() const;
  // Today when it cannot be read.
  DayNumber GetDate() const;

  void SetFormat(FieldFormat format) { Change(options_.format, format); }
  void SetEditable(bool editable) { Change(options_.editable, editable); }
  void SetFaceValues(bool counted) { options_.face_values = counted; }
  void SetColour(Colour colour) { Change(colour_, colour); }
  void SetCaptionWidth(int cells);
  // Two rows more, and a larger text.
  void SetTall();

  FieldFormat format() const { return options_.format; }
  bool editable() const { return options_.editable; }

  // Opens the entry dialog; false when it was cancelled.
  bool Edit();
  // Its code after an edit, kNoCommand when cancelled. A field that only shows answers at once.
  CommandCode Press() override;
  std::string ShownText() const override;
  bool TextFits() const override;

 private:
  Role role() const override;
  void Draw(gtrl_bitmap& bitmap, PixelRect area) const override;
  bool StartsEntry(KeyEvent key) const override;
  bool WantsKey(KeyEvent key) const override;
  std::string ShownValue() const;
  void FitHeight();

  TextBoxOptions options_;  // Its text is the value; an amount is kept plain and unrounded.
  Colour colour_ = colour::kNormalField;
  bool tall_ = false;
};
