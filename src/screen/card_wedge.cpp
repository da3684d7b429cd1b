#include "screen/card_wedge.h"

#include "core/translation.h"
#include "screen/widgets/lista.h"

namespace {

// A bar code is short; four characters are the least that no person types in one burst.
constexpr std::size_t kShortestRead = 4;

std::vector<int>& Enabled() {
  static std::vector<int> slots = {0, 1};
  return slots;
}

}  // namespace

const std::vector<CardWedgeFormat>& CardWedgeFormats() {
  static const std::vector<CardWedgeFormat> formats = {
      {"Magnetic card", CardKind::kMagnetic, "%;", '?', kShortestRead,
       "A magnetic card reader that types its tracks like a keyboard: a read begins with % (track "
       "1) or ; (track 2), ends with ? and Enter, and comes faster than anybody types."},
      {"Bar code", CardKind::kBarCode, "", 0, kShortestRead,
       "A bar-code scanner that types the code like a keyboard: at least 4 characters and Enter, "
       "faster than anybody types."},
  };
  return formats;
}

void SetEnabledCardFormats(std::vector<int> slots) { Enabled() = std::move(slots); }
const std::vector<int>& EnabledCardFormats() { return Enabled(); }

std::optional<WedgeMatch> MatchCardReaders(std::string_view burst) {
  const std::vector<CardWedgeFormat>& formats = CardWedgeFormats();
  for (const int slot : Enabled()) {
    if (slot < 0 || slot >= static_cast<int>(formats.size())) continue;
    const CardWedgeFormat& format = formats[slot];
    if (burst.size() < format.min_length) continue;
    if (!format.start_sentinels.empty() &&
        format.start_sentinels.find(burst.front()) == burst.npos) {
      continue;
    }
    if (format.end_sentinel != 0 && burst.back() != format.end_sentinel) continue;
    return WedgeMatch{format.kind, slot};
  }
  return std::nullopt;
}

void FillCardFormatList(Lista& list, std::int64_t code_base) {
  constexpr std::int64_t kCodeStep = 16;
  const std::vector<CardWedgeFormat>& formats = CardWedgeFormats();
  for (std::size_t slot = 0; slot < formats.size(); ++slot) {
    list.AddItem(TranslateText(formats[slot].name),
                 code_base + kCodeStep * static_cast<std::int64_t>(slot));
  }
}
