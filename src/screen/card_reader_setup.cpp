// The window in which the technician finds which card formats the terminal's readers use.

#include <algorithm>
#include <utility>

#include "core/format.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/card_wedge.h"
#include "screen/message_dialog.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kFormats = 4 };

constexpr std::int64_t kFormatCodeBase = 1000;
constexpr std::int64_t kFormatCodeStep = 16;
constexpr std::size_t kReadsShown = 12;

// Puts the terminal's formats and filtering back however the window is left.
class AllFormatsTried {
 public:
  AllFormatsTried() : enabled_(EnabledCardFormats()), filtering_(CardFilterEnabled) {
    std::vector<int> all(CardWedgeFormats().size());
    for (std::size_t slot = 0; slot < all.size(); ++slot) all[slot] = static_cast<int>(slot);
    SetEnabledCardFormats(std::move(all));
    CardFilterEnabled = false;
  }
  AllFormatsTried(const AllFormatsTried&) = delete;
  ~AllFormatsTried() {
    SetEnabledCardFormats(enabled_);
    CardFilterEnabled = filtering_;
  }

 private:
  std::vector<int> enabled_;
  bool filtering_;
};

}  // namespace

std::optional<std::vector<int>> SelfConfigureCardReaders(const std::vector<int>& enabled) {
  const AllFormatsTried trying;
  Window window({0, 0, 60, 40}, TranslateText("Card readers"));
  window.Centre();
  Texto prompt(window, {1, 1}, TranslateText("Pass a card or a code through each reader."),
               {.font = FontSize::kNormal, .width = 58});
  Lista formats(window, {1, 4, 24, 28}, TranslateText("Formats"), kFormats);
  formats.SetStyle(ListStyle::kMarks);
  FillCardFormatList(formats, kFormatCodeBase);
  for (const int slot : enabled)
    formats.SetMarkedByCode(kFormatCodeBase + kFormatCodeStep * slot, true);
  Lista reads(window, {26, 4, 33, 28}, TranslateText("Reads"));
  HelpButton help(window, {1, 33}, kHelp);
  StandardButtons buttons(window, {37, 33}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  ClearCardRead();
  for (;;) {
    const CommandCode pressed = window.Run();
    if (CardReadReady()) {
      const int slot = CardReadFormatSlot();
      const std::vector<CardWedgeFormat>& all = CardWedgeFormats();
      const std::string format = slot >= 0 && slot < static_cast<int>(all.size())
                                     ? TranslateText(all[slot].name)
                                     : TranslateText("no format");
      // Only the length: the read may be somebody's card.
      reads.AddItem(Format("%s: %d %s", format, CardReadText().size(), TranslateText("characters")),
                    reads.size());
      if (reads.size() > static_cast<int>(kReadsShown)) reads.RemoveAt(0);
      reads.SelectIndex(reads.size() - 1);
      if (slot >= 0) formats.SetMarkedByCode(kFormatCodeBase + kFormatCodeStep * slot, true);
      ClearCardRead();
      continue;
    }
    if (pressed == kCancel) return std::nullopt;
    if (pressed == kHelp) {
      ShowCardFormatHelp(
          static_cast<int>((formats.SelectedCode() - kFormatCodeBase) / kFormatCodeStep));
    }
    if (pressed == kOk) {
      std::vector<int> chosen;
      for (const ListItem& item : formats.items()) {
        if (item.marked)
          chosen.push_back(static_cast<int>((item.code - kFormatCodeBase) / kFormatCodeStep));
      }
      return chosen;
    }
  }
}

void ShowCardFormatHelp(int slot) {
  const std::vector<CardWedgeFormat>& formats = CardWedgeFormats();
  if (slot < 0 || slot >= static_cast<int>(formats.size())) return;
  ShowWarningDialog(TranslateText(formats[slot].help));
}
