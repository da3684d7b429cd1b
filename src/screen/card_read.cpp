#include "screen/card_read.h"

#include "core/log.h"
#include "core/text.h"
#include "screen/card_filter.h"
#include "screen/input.h"

bool CardFilterEnabled = true;

namespace {

constexpr std::size_t kMaxReadLength = 1024;

struct CardRead {
  bool ready = false;
  std::string text;
  CardKind kind = CardKind::kGeneric;
  int format_slot = kNoCardFormat;
};

CardRead last_read;
std::function<std::optional<KeyCode>(std::string_view)> card_key_lookup;

}  // namespace

void DeliverCardRead(std::string_view text, CardKind kind, int format_slot) {
  // The text itself may be an employee's login or a bank card's track.
  LogMessage(LogClass::kGui, 2, "card read: %d characters (%d %d)", text.size(),
             static_cast<int>(kind), format_slot);
  NoteUserActivity();
  std::optional<std::string> filtered(text);
  if (CardFilterEnabled && (kind == CardKind::kMagnetic || kind == CardKind::kBarCode)) {
    const CardFilters& filters = CurrentCardFilters();
    filtered =
        FilterCardData(text, kind == CardKind::kMagnetic ? filters.magnetic : filters.bar_code);
    if (!filtered) return LogMessage(LogClass::kGui, 2, "card read dropped by the filter");
  }
  if (card_key_lookup) {
    if (const std::optional<KeyCode> key = card_key_lookup(*filtered)) return PostKey(*key);
  }
  last_read = {true, filtered->substr(0, kMaxReadLength), kind, format_slot};
  PostRefreshEvent();
}

void SetCardKeyLookup(std::function<std::optional<KeyCode>(std::string_view text)> lookup) {
  card_key_lookup = std::move(lookup);
}

bool CardReadReady() { return last_read.ready; }
const std::string& CardReadText() { return last_read.text; }
CardKind CardReadKind() { return last_read.kind; }
int CardReadFormatSlot() { return last_read.format_slot; }

std::int64_t CardReadNumber() {
  const std::string_view text = last_read.text;
  std::size_t start = text.find_first_of("0123456789");
  if (start == text.npos) return 0;
  if (start > 0 && text[start - 1] == '-') --start;
  return ParseInt64(text.substr(start));
}

bool CardReadAccepts(Flags<CardKind> kinds) {
  return last_read.kind == CardKind::kGeneric || kinds.Has(last_read.kind);
}

bool CardReadFrom(Flags<CardKind> kinds) { return last_read.ready && kinds.Has(last_read.kind); }

void ClearCardRead() { last_read = {}; }
