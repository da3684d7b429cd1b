#include "screen/entry_dialog.h"

#include <array>
#include <memory>
#include <vector>

#include "core/dates.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/face_value_dialog.h"
#include "screen/input.h"
#include "screen/keyboard_layout.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "screen/window_stack.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel,
  kBackspace,
  kClear,
  kShift,
  kCount,
  kCharacter = 1000,  // Plus the character's byte.
};

constexpr int kKeyHeight = 6;
constexpr int kPadKeyWidth = 10;
constexpr int kPadStep = 11;
constexpr int kRowStep = 7;
constexpr int kFieldTop = 1;
constexpr int kKeysTop = 8;

// The keys of the on-screen keyboard, row by row, as scan codes of the current layout.
constexpr std::array<std::array<KeyCode, 11>, 4> kKeyboardRows = {{
    {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
    {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26},
    {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40},
    {44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 86},
}};

bool IsNumeric(FieldFormat format) { return format != FieldFormat::kText; }

// The one character besides digits that a number pad types.
char SeparatorOf(FieldFormat format) {
  switch (format) {
    case FieldFormat::kNumber:
    case FieldFormat::kAmount: return '.';
    case FieldFormat::kDate: return '/';
    case FieldFormat::kTime: return ':';
    default: return '-';
  }
}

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
      const std::optional<DayNumber> day = ParseDmyDate(text);
      if (!day) return std::nullopt;
      return DateToText(*day);
    }
    case FieldFormat::kTime: {
      const std::vector<std::string> parts = Split(text, ':');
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
      if (pressed >= kCharacter) {
        Type(static_cast<char>(pressed - kCharacter));
      } else if (pressed == kBackspace) {
        Erase();
      } else if (pressed == kClear) {
        Edit({});
      } else if (pressed == kCount) {
        if (const std::optional<double> counted = FaceValueDialog(0, true, request_.title)) {
          Edit(FormatDoubleShort(*counted));
        }
      } else if (pressed == kShift) {
        shift_ = !shift_;
        LabelKeys();
      } else if (pressed == kNoCommand && KeyWaiting()) {
        TakeKey(GetKey());
      }
    }
  }

 private:
  static CellRect Place(const EntryRequest& request) {
    const CellRect room = WorkArea();
    if (IsNumeric(request.format)) return {0, 0, 4 * kPadStep + 1, kKeysTop + 4 * kRowStep};
    return {0, 0, std::min(room.width - 2, 71), kKeysTop + 5 * kRowStep};
  }

  void BuildNumberPad() {
    const auto at = [](int column, int row) {
      return CellRect{1 + column * kPadStep, kKeysTop + row * kRowStep, kPadKeyWidth, kKeyHeight};
    };
    for (int digit = 1; digit <= 9; ++digit) {
      AddKey(at((digit - 1) % 3, 2 - (digit - 1) / 3), std::string(1, '0' + digit),
             kCharacter + '0' + digit);
    }
    const char separator = SeparatorOf(request_.format);
    AddKey(at(0, 3), std::string(1, separator), kCharacter + separator);
    AddKey(at(1, 3), "0", kCharacter + '0');
    buttons_.push_back(std::make_unique<Botao>(window_, at(2, 3), TranslateText("Erase"),
                                               kBackspace, ButtonFace{Icon::kLeft}));
    buttons_.push_back(std::make_unique<Botao>(window_, at(3, 0), TranslateText("OK"), kOk,
                                               ButtonFace{Icon::kOk}, key::kEnter));
    buttons_.push_back(std::make_unique<Botao>(window_, at(3, 1), TranslateText("Cancel"), kCancel,
                                               ButtonFace{Icon::kCancel}, key::kEscape));
    buttons_.push_back(std::make_unique<Botao>(window_, at(3, 2), TranslateText("Clear"), kClear,
                                               ButtonFace{Icon::kRemove}));
    if (request_.face_values && request_.format == FieldFormat::kAmount && FaceValuesConfigured()) {
      buttons_.push_back(std::make_unique<Botao>(window_, at(3, 3), TranslateText("Count"), kCount,
                                                 ButtonFace{Icon::kPayment}));
    }
  }

  void BuildKeyboard() {
    const int step = (window_.width() - 1) / 11;
    const int width = step - 1;
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 11; ++column) {
        const CellRect place = {1 + column * step + (row % 2) * (step / 3),
                                kKeysTop + row * kRowStep, width, kKeyHeight};
        if (place.right() > window_.width()) continue;
        keyboard_.push_back({kKeyboardRows[row][column], AddKey(place, " ", kNoCommand)});
      }
    }
    // Shift, Space, Erase, Cancel and OK share the bottom row: 2, 3, 2, 2 and 2 key widths.
    const int bottom = kKeysTop + 4 * kRowStep;
    const auto bottom_key = [&](int first, int keys) {
      return CellRect{1 + first * step, bottom, keys * step - 1, kKeyHeight};
    };
    buttons_.push_back(std::make_unique<Botao>(window_, bottom_key(0, 2), TranslateText("Shift"),
                                               kShift, ButtonFace{Icon::kUp}));
    AddKey(bottom_key(2, 3), TranslateText("Space"), kCharacter + ' ');
    buttons_.push_back(std::make_unique<Botao>(window_, bottom_key(5, 2), TranslateText("Erase"),
                                               kBackspace, ButtonFace{Icon::kLeft}));
    buttons_.push_back(std::make_unique<Botao>(window_, bottom_key(7, 2), TranslateText("Cancel"),
                                               kCancel, ButtonFace{Icon::kCancel}, key::kEscape));
    // A text of several lines takes Enter as a new line, and Ctrl+Enter to accept.
    const KeyCode accept = request_.multiline ? key::kEnter | key::kCtrl : key::kEnter;
    buttons_.push_back(std::make_unique<Botao>(window_, bottom_key(9, 2), TranslateText("OK"), kOk,
                                               ButtonFace{Icon::kOk}, accept));
    LabelKeys();
  }

  Botao* AddKey(CellRect place, const std::string& caption, CommandCode code) {
    buttons_.push_back(std::make_unique<Botao>(window_, place, caption, code));
    buttons_.back()->SetFont(FontSize::kTwoRows);
    return buttons_.back().get();
  }

  // The on-screen keys type what the keyboard's keys type, in the layout in use.
  void LabelKeys() {
    const KeyboardLayout& layout = CurrentKeyboardLayout();
    for (const auto& [scan, button] : keyboard_) {
      char character = layout.Character(
          scan, shift_ ? KeyboardLayout::Level::kShift : KeyboardLayout::Level::kPlain);
      if (character == 0) character = layout.Character(scan, KeyboardLayout::Level::kPlain);
      // A backslash would break the key's caption.
      const bool typed = static_cast<unsigned char>(character) > ' ' && character != '\\';
      button->SetCaption(typed ? std::string(1, character) : std::string());
      button->SetCode(typed ? kCharacter + static_cast<unsigned char>(character) : kNoCommand);
      button->SetVisible(typed);
    }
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
    if (shift_) {
      shift_ = false;
      LabelKeys();
    }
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
  bool shift_ = false;
  Window window_;
  std::unique_ptr<TextBox> field_;
  std::vector<std::unique_ptr<Botao>> buttons_;
  std::vector<std::pair<KeyCode, Botao*>> keyboard_;
};

}  // namespace

std::optional<std::string> RunEntryDialog(const EntryRequest& request) {
  EntryDialog dialog(request);
  return dialog.Run();
}
