#pragma once

// The last card, tag or code that any reader has read, kept until a screen takes it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/flags.h"
#include "screen/keys.h"

enum class CardKind {
  kGeneric = 1,
  kTag = 2,
  kMagnetic = 4,
  kBarCode = 8,
  kOtherReader = 16,
  kIdentificationKey = 32,
  kPinPad = 64,
};

inline constexpr int kNoCardFormat = -1;

// While set, magnetic cards and bar codes pass through this terminal's filters.
extern bool CardFilterEnabled;

// Fills the buffer and posts a refresh event; a card that is assigned to a key posts that key.
// While CardFilterEnabled, magnetic cards and bar codes pass through the terminal's filters first,
// which may drop the read.
void DeliverCardRead(std::string_view text, CardKind kind, int format_slot = kNoCardFormat);

// The key that this terminal assigns to a card's text, if any.
void SetCardKeyLookup(std::function<std::optional<KeyCode>(std::string_view text)> lookup);

bool CardReadReady();
const std::string& CardReadText();
// From the first digit, with a "-" before it.
std::int64_t CardReadNumber();
CardKind CardReadKind();
int CardReadFormatSlot();
// Every mask accepts a generic read.
bool CardReadAccepts(Flags<CardKind> kinds);
// Only a waiting read of exactly these kinds.
bool CardReadFrom(Flags<CardKind> kinds);
void ClearCardRead();
