#include "screen/face_value_dialog.h"

#include <algorithm>
#include <memory>

#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "tabledb/dictionary/params.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2, kClear = 3, kAdd = 100, kRemove = 200 };

constexpr double kSmallestFaceValue = 0.000001;
constexpr int kRowsShown = 8;
constexpr int kRowStep = 5;

std::vector<double>& Values() {
  static std::vector<double> values;
  return values;
}

}  // namespace

void SetFaceValues(std::vector<double> values) {
  std::erase_if(values, [](double value) { return value <= kSmallestFaceValue; });
  std::ranges::sort(values, std::greater<>());
  Values() = std::move(values);
}

void UpdateFaceValuesConfigured() {
  std::vector<double> values;
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string("FCVL"))) {
    if (!row.deleted) values.push_back(row.param_value);
  }
  SetFaceValues(std::move(values));
}

bool FaceValuesConfigured() { return !Values().empty(); }
const std::vector<double>& FaceValues() { return Values(); }

std::optional<double> FaceValueDialog(double amount, bool editable, std::string_view subtitle) {
  const std::vector<double> values = Values();
  const int shown = std::min<int>(kRowsShown, static_cast<int>(values.size()));
  Window window({0, 0, 46, 6 + shown * kRowStep + 8}, TranslateText("Notes and coins"));
  window.Centre();
  Texto title(window, {1, 1}, subtitle, {.font = FontSize::kNormal});
  std::vector<int> counts(values.size(), 0);
  std::vector<std::unique_ptr<Botao>> buttons;
  std::vector<std::unique_ptr<Texto>> labels;
  for (int i = 0; i < shown; ++i) {
    const int top = 4 + i * kRowStep;
    buttons.push_back(std::make_unique<Botao>(
        window, CellRect{1, top, 14, 4}, FormatMoney(values[i]), kAdd + i, ButtonFace{Icon::kUp}));
    buttons.back()->SetEnabled(editable);
    buttons.push_back(std::make_unique<Botao>(window, CellRect{16, top, 6, 4}, "-", kRemove + i));
    buttons.back()->SetEnabled(editable);
    labels.push_back(std::make_unique<Texto>(window, CellPoint{23, top + 1}, "",
                                             TextoOptions{.font = FontSize::kNormal, .width = 22}));
  }
  const int bottom = 4 + shown * kRowStep;
  Texto total(window, {1, bottom + 1}, "", {.font = FontSize::kTwoRows, .width = 20});
  Botao clear(window, {1, bottom + 4, 10, 6}, TranslateText("Clear"), kClear, {Icon::kRemove});
  clear.SetEnabled(editable);
  StandardButtons finish(window, {23, bottom + 4}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  const auto sum = [&] {
    double counted = amount;
    for (std::size_t i = 0; i < values.size(); ++i) counted += counts[i] * values[i];
    return RoundMoneyAmount(counted);
  };
  int selected = 0;
  for (;;) {
    for (int i = 0; i < shown; ++i) {
      labels[i]->SetText(Format("x %d = %s", counts[i], FormatMoney(counts[i] * values[i])));
      buttons[2 * i]->SetDown(i == selected);
    }
    total.SetText(TranslateText("Total: %s", FormatMoney(sum())));
    // Every key comes here, the arrows too, which would otherwise move the focus.
    CommandCode pressed = window.Run({.pass = PassMode::kAllKeys});
    std::optional<KeyEvent> key;
    if (pressed == kNoCommand && KeyWaiting()) key = GetKey();
    if (key && key->code == key::kEnter) pressed = kOk;
    if (key && key->code == key::kEscape) pressed = kCancel;
    if (pressed == kOk) return sum();
    if (pressed == kCancel) return std::nullopt;
    if (!editable) continue;
    if (pressed == kClear) {
      std::ranges::fill(counts, 0);
      amount = 0;
    } else if (pressed >= kAdd && pressed < kAdd + shown) {
      selected = static_cast<int>(pressed - kAdd);
      ++counts[selected];
    } else if (pressed >= kRemove && pressed < kRemove + shown) {
      selected = static_cast<int>(pressed - kRemove);
      counts[selected] = std::max(0, counts[selected] - 1);
    } else if (key && shown > 0) {
      // The keyboard picks a face value with the arrows and counts it with + and -.
      if (key->code == key::kUp) selected = std::max(0, selected - 1);
      if (key->code == key::kDown) selected = std::min(shown - 1, selected + 1);
      if (key->character == '+' || key->code == key::kRight) ++counts[selected];
      if (key->character == '-' || key->code == key::kLeft) {
        counts[selected] = std::max(0, counts[selected] - 1);
      }
    }
  }
}
