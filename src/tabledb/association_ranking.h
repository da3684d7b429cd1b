#pragma once

// Which add-ons are ordered with each product, so that the request screens can offer the usual
// ones first. Recent orders weigh more: each new one fades the product's older scores. Every
// terminal keeps the same ranking, and the server keeps it across restarts.

#include <vector>

#include "core/bytes.h"

// Scores of a product's associations.
inline constexpr int kAssociationScoreStep = 1024;     // Added to the add-on's score.
inline constexpr int kAssociationFadeNumerator = 252;  // The others keep 252/256 of theirs.
inline constexpr int kAssociationFadeDenominator = 256;
inline constexpr int kSuggestionScore = 9500;  // What a suggestion needs at least.
inline constexpr int kMaxSuggestions = 4;
inline constexpr int kMaxAssociations = 16;  // Kept for each product; the weakest goes first.

// Records that the add-on was ordered with the product, and tells the other terminals.
void RankAssociation(int product, int addon);

struct SuggestedProduct {
  int code = 0;
  int height = 0;  // In cells; the more it is ordered, the taller.

  bool operator==(const SuggestedProduct&) const = default;
};

// The strongest associations that products still on sale have, with heights that add up to
// `total_height`.
std::vector<SuggestedProduct> SuggestAssociated(int product, int total_height);

// The products stored for the product, strongest first.
std::vector<int> CopyAssociations(int product, int maximum);

// A product's associations sent by another terminal (SC_NEW_RANKING after its type byte). They
// replace those of that product.
void OnRankingMessage(ByteSpan body);

// False when the file is damaged; the sound records are loaded.
bool LoadAssociationRanking();
// Writes the ranking when it has changed since it was loaded or saved.
[[nodiscard]] bool SaveAssociationRanking();
