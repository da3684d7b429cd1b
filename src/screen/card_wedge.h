#pragma once

// Card and bar-code readers that type like a keyboard. A reader types a whole read in one quick
// burst ended by Enter; a person never types that fast. Each format says which bursts are its
// reads; the terminal enables some of them (configuration keys CARD00 to CARD99).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "screen/card_read.h"

struct CardWedgeFormat {
  std::string name;
  CardKind kind = CardKind::kGeneric;
  std::string start_sentinels;  // The read begins with one of them; empty: with anything.
  char end_sentinel = 0;        // The last character before Enter; 0: anything.
  std::size_t min_length = 0;
  std::string help;  // For the technician: what the format takes.
};

// By slot.
const std::vector<CardWedgeFormat>& CardWedgeFormats();
// In the order in which they are tried. Both formats start enabled.
void SetEnabledCardFormats(std::vector<int> slots);
const std::vector<int>& EnabledCardFormats();

// Characters that follow one another within this time belong to one burst.
inline constexpr int kWedgeBurstGapMs = 50;

struct WedgeMatch {
  CardKind kind = CardKind::kGeneric;
  int slot = kNoCardFormat;
};
// The first enabled format that takes this burst (without its Enter) as a read.
std::optional<WedgeMatch> MatchCardReaders(std::string_view burst);

class Lista;
// One item a format, in slot order, with the code `code_base` + 16 x slot.
void FillCardFormatList(Lista& list, std::int64_t code_base);

// The technician's window: every card read while it is open is shown, with the format that took it;
// on OK the formats that took a read are the terminal's. Nothing when cancelled. While it is open
// every format is tried and reads pass unfiltered.
std::optional<std::vector<int>> SelfConfigureCardReaders(const std::vector<int>& enabled);
// The format's help lines, until touched.
void ShowCardFormatHelp(int slot);
