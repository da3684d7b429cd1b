#include "screen/entry_dialog.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "core/dates.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/face_value_dialog.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/keyboard.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "screen/window_stack.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel, kClear, kCount };

constexpr int kKeyHeight = 6;
constexpr int kPadKeyWidth = 10;
constexpr int kPadStep = 11;
constexpr int kRowStep = 7;
constexpr int kFieldTop = 1;
constexpr int kKeysTop = 8;
constexpr int kPadHeight = 34;
constexpr int kLettersHeight = 30;

bool IsNumeric(FieldFormat format) { return format != FieldFormat::kText; }

// Whether `character` may follow `text` in a field of this format.
bool Accepts(FieldFormat format, std::string_view text, char character) {
  const bool digit = character >= '0' && character <= '9';
  switch (format) {
    case FieldFormat::kText: return static_cast<unsigned char>(character) >= ' ';
    case FieldFormat::kInteger: return digit || (character == '-' && text.empty());
    case FieldFormat::kNumber:
    case FieldFormat::kAmount:
      return digit || (character == '-' && text.empty()) ||
             (character == '.' && text.find('.') == text.npos);
    case FieldFormat::kDate: return digit || character == '/';
    case FieldFormat::kTime: return digit || character == ':';
  }
  return false;
}

// The entry as the field keeps it, or nothing when it cannot be read.
std::optional<std::string> Finished(FieldFormat format, const std::string& text) {
  switch (format) {
    case FieldFormat::kText: return text;
    case FieldFormat::kInteger:
      if (text.empty()) return std::string("0");
      if (text == "-") return std::nullopt;
      return text;
    case FieldFormat::kNumber:
    case FieldFormat::kAmount: {
      if (text.empty()) return std::string("0");
      if (text == "-" || text == "." || text == "-.") return std::nullopt;
      std::string plain = text;
      if (plain.ends_with('.')) plain.pop_back();
      return plain;
    }
    case FieldFormat::kDate: {
      // A number pad has no "/": "140326" and "14032026" are dates as well.
      std::string date = text;
      if (StrIsAllDigits(date) && (date.size() == 6 || date.size() == 8)) {
        date = date.substr(0, 2) + "/" + date.substr(2, 2) + "/" + date.substr(4);
      }
      const std::optional<DayNumber> day = ParseDmyDate(date);
      if (!day) return std::nullopt;
      return DateToText(*day);
    }
    case FieldFormat::kTime: {
      // Nor a ":": "0930" and "093015" are times.
      std::string time = text;
      if (StrIsAllDigits(time) && (time.size() == 4 || time.size() == 6)) {
        time = time.substr(0, 2) + ":" + time.substr(2, 2) +
               (time.size() == 6 ? ":" + time.substr(4) : "");
      }
      const std::vector<std::string> parts = Split(time, ':');
      if (parts.empty() || parts.size() > 3) return std::nullopt;
      int values[3] = {0, 0, 0};
      for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].empty() || parts[i].size() > 2 || !StrIsAllDigits(parts[i])) {
          return std::nullopt;
        }
        values[i] = ParseInt(parts[i]);
      }
      if (values[0] > 23 || values[1] > 59 || values[2] > 59) return std::nullopt;
      return Format("%02d:%02d:%02d", values[0], values[1], values[2]);
    }
  }
  return std::nullopt;
}

class EntryDialog {
 public:
  explicit EntryDialog(const EntryRequest& request)
      : request_(request),
        text_(request.text),
        fresh_(!request.text.empty()),
        window_(Place(request), request.title) {
    window_.Centre();
    field_ = std::make_unique<TextBox>(window_, CellSpan{1, kFieldTop, window_.width() - 2},
                                       std::string_view{},
                                       TextBoxOptions{.editable = false, .masked = request.masked});
    field_->SetTall();
    if (IsNumeric(request.format)) {
      BuildNumberPad();
    } else {
      BuildKeyboard();
    }
    Show();
  }

  std::optional<std::string> Run() {
    for (;;) {
      const CommandCode pressed = window_.Run({.pass = PassMode::kUnboundKeys});
      if (pressed == kOk || (pressed == kNoCommand && TakeAccept())) {
        if (std::optional<std::string> done = Finished(request_.format, text_)) return done;
        field_->SetColour(colour::kInvalidField);
        continue;
      }
      if (pressed == kCancel) return std::nullopt;
      if (pressed == kClear) {
        Edit({});
      } else if (pressed == kCount) {
        if (const std::optional<double> counted = FaceValueDialog(0, true, request_.title)) {
          Edit(FormatDoubleShort(*counted));
        }
      } else if (pressed == kNoCommand && KeyWaiting()) {
        TakeKey(GetKey());
      }
    }
  }

 private:
  static CellRect Place(const EntryRequest& request) {
    const CellRect room = WorkArea();
    if (IsNumeric(request.format)) return {0, 0, 4 * kPadStep + 1, kKeysTop + kPadHeight + 1};
    return {0, 0, std::min(room.width - 2, 71), kKeysTop + kLettersHeight + kKeyHeight + 2};
  }

  void BuildNumberPad() {
    keys_ = std::make_unique<Keyboard>(window_, CellRect{1, kKeysTop, 3 * kPadStep - 1, kPadHeight},
                                       KeyboardLayout::kNumberPad);
    const auto at = [](int row) {
      return CellRect{1 + 3 * kPadStep, kKeysTop + row * kRowStep, kPadKeyWidth, kKeyHeight};
    };
    AddButton(at(0), "OK", kOk, Icon::kOk, key::kEnter);
    AddButton(at(1), "Cancel", kCancel, Icon::kCancel, key::kEscape);
    AddButton(at(2), "Clear", kClear, Icon::kRemove);
    if (request_.face_values && request_.format == FieldFormat::kAmount && FaceValuesConfigured()) {
      AddButton(at(3), "Count", kCount, Icon::kPayment);
    }
  }

  void BuildKeyboard() {
    keys_ = std::make_unique<Keyboard>(window_,
                                       CellRect{1, kKeysTop, window_.width() - 2, kLettersHeight},
                                       KeyboardLayout::kLetters);
    const int bottom = kKeysTop + kLettersHeight + 1;
    const int right = window_.width() - 1;
    // A text of several lines takes Enter as a new line, and Ctrl+Enter to accept.
    const KeyCode accept = request_.multiline ? key::kEnter | key::kCtrl : key::kEnter;
    AddButton({right - kPadKeyWidth, bottom, kPadKeyWidth, kKeyHeight}, "OK", kOk, Icon::kOk,
              accept);
    AddButton({right - kPadStep - kPadKeyWidth, bottom, kPadKeyWidth, kKeyHeight}, "Cancel",
              kCancel, Icon::kCancel, key::kEscape);
    AddButton({1, bottom, kPadKeyWidth, kKeyHeight}, "Clear", kClear, Icon::kRemove);
  }

  void AddButton(CellRect place, std::string_view caption, CommandCode code, Icon icon,
                 KeyCode hotkey = key::kNone) {
    buttons_.push_back(std::make_unique<Botao>(window_, place, TranslateText(caption), code,
                                               ButtonFace{icon}, hotkey));
  }

  // Enter, unless the text has lines, in which case Ctrl+Enter.
  bool TakeAccept() {
    if (!KeyWaiting()) return false;
    const KeyCode accept = request_.multiline ? key::kEnter | key::kCtrl : key::kEnter;
    if (PeepKey()->code != accept) return false;
    GetKey();
    return true;
  }

  void TakeKey(const KeyEvent& key) {
    if (key.code == key::kBackspace) return Erase();
    if (key.code == key::kDelete) return Edit({});
    if (request_.multiline && key.code == key::kEnter) return Type('\n');
    if ((key.code & (key::kCtrl | key::kAlt)) != 0 && key.character == 0) return;
    char character = key.character;
    // The keypad's decimal key and a comma both mean the point of a number.
    if ((request_.format == FieldFormat::kNumber || request_.format == FieldFormat::kAmount) &&
        character == ',') {
      character = '.';
    }
    if (character != 0) Type(character);
  }

  void Type(char character) {
    const std::string base = fresh_ ? std::string() : text_;
    if (character == '\n' ? !request_.multiline : !Accepts(request_.format, base, character)) {
      return;
    }
    if (request_.max_length > 0 && static_cast<int>(base.size()) >= request_.max_length) return;
    Edit(base + character);
  }

  void Erase() {
    std::string shorter = text_;
    if (!shorter.empty()) shorter.pop_back();
    Edit(shorter);
  }

  void Edit(std::string text) {
    fresh_ = false;
    text_ = std::move(text);
    field_->SetColour(colour::kNormalField);
    Show();
  }

  void Show() { field_->SetText(text_); }

  EntryRequest request_;
  std::string text_;
  bool fresh_;  // The first key typed replaces the text that was there.
  Window window_;
  std::unique_ptr<TextBox> field_;
  std::unique_ptr<Keyboard> keys_;  // It posts what is touched, as if it had been typed.
  std::vector<std::unique_ptr<Botao>> buttons_;
};

}  // namespace

std::optional<std::string> RunEntryDialog(const EntryRequest& request) {
  EntryDialog dialog(request);
  return dialog.Run();
}

int AskInteger(std::string_view title, int max_digits) {
  const std::optional<std::string> typed = RunEntryDialog(
      {.title = std::string(title), .format = FieldFormat::kInteger, .max_length = max_digits});
  return typed ? ParseInt(*typed) : 0;
}

double AskAmount(std::string_view title, int max_length, int decimals) {
  const std::optional<std::string> typed = RunEntryDialog(
      {.title = std::string(title), .format = FieldFormat::kAmount, .max_length = max_length});
  return typed ? RoundToDecimals(ParseDouble(*typed), decimals) : 0;
}

std::string AskText(std::string_view title, int max_length, std::string_view initial) {
  return RunEntryDialog(
             {.title = std::string(title), .text = std::string(initial), .max_length = max_length})
      .value_or(std::string());
}
