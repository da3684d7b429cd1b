/*
 * Keeps one shared ranking that holds, for each product, at most 16 scored add-ons, strongest
 * first. A new order changes a list through RankAssociation, which then sends the whole list out;
 * a list that arrives in a message replaces the local one and is not sent on from here. Both mark
 * the ranking as changed, which decides whether a save writes anything. Suggestions only read the
 * sorted lists.
 */
#include "tabledb/association_ranking.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "core/file.h"
#include "core/log.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/record_file.h"
#include "tabledb/replication.h"

namespace {

constexpr std::string_view kRankingFile = "files\\data\\ranking.dat";

struct Association {
  int product = 0;
  int score = 0;
};

// Strongest first.
using Associations = std::vector<Association>;

struct Ranking {
  std::map<int, Associations> products;
  bool changed = false;
};

Ranking& TheRanking() {
  static Ranking ranking;
  return ranking;
}

// The form of a message body, which is also a record of the file.
Bytes Encode(int product, const Associations& associations) {
  ByteWriter writer;
  writer.I32(product).U8(static_cast<std::uint8_t>(associations.size()));
  for (const Association& association : associations) {
    writer.I32(association.product).I32(association.score);
  }
  return writer.Take();
}

struct ProductRecord {
  int product = 0;
  Associations associations;
};

std::optional<ProductRecord> Decode(ByteReader& reader) {
  ProductRecord record{reader.I32(), {}};
  const int count = reader.U8();
  if (count > kMaxAssociations) return std::nullopt;
  for (int index = 0; index < count; ++index) {
    // Braces make the two reads run left to right, product before score; as function arguments
    // their order would be open.
    const Association association{reader.I32(), reader.I32()};
    if (association.score <= 0) return std::nullopt;
    record.associations.push_back(association);
  }
  if (!reader.ok()) return std::nullopt;
  // Pruning and suggesting both rely on this order, so it is restored here whatever order the
  // sender used.
  std::stable_sort(record.associations.begin(), record.associations.end(),
                   [](const Association& a, const Association& b) { return a.score > b.score; });
  return record;
}

// An empty list removes the product, so the map holds no empty entries.
void Replace(Ranking& ranking, ProductRecord record) {
  if (record.associations.empty()) {
    ranking.products.erase(record.product);
  } else {
    ranking.products.insert_or_assign(record.product, std::move(record.associations));
  }
  ranking.changed = true;
}

const Associations& AssociationsOf(int product) {
  static const Associations none;
  const auto& products = TheRanking().products;
  const auto found = products.find(product);
  return found == products.end() ? none : found->second;
}

bool IsOnSale(int product) {
  const auto row = gtrlmart.FindByKey(product);
  return row && !row->deleted;
}

}  // namespace

void RankAssociation(int product, int addon) {
  Ranking& ranking = TheRanking();
  Associations& associations = ranking.products[product];
  for (Association& association : associations) {
    // Fading comes before the new step is added, so the present order counts in full: 1024 fades
    // to 1008, and ordering the same add-on again makes it 2032. The division rounds down, so an
    // add-on that is no longer ordered reaches 0 in the end and is erased.
    association.score = static_cast<int>(static_cast<std::int64_t>(association.score) *
                                         kAssociationFadeNumerator / kAssociationFadeDenominator);
  }
  auto found =
      std::find_if(associations.begin(), associations.end(),
                   [&](const Association& association) { return association.product == addon; });
  if (found == associations.end()) {
    // Fading has kept the list sorted, so the last entry is the weakest. It must go before the
    // newcomer is added, whose score of 0 would put it last.
    if (associations.size() >= kMaxAssociations) associations.pop_back();
    associations.push_back({addon, 0});
    found = associations.end() - 1;
  }
  found->score += kAssociationScoreStep;
  std::erase_if(associations,
                [](const Association& association) { return association.score <= 0; });
  std::stable_sort(associations.begin(), associations.end(),
                   [](const Association& a, const Association& b) { return a.score > b.score; });
  ranking.changed = true;
  if (Replication().send_ranking) Replication().send_ranking(Encode(product, associations));
}

std::vector<SuggestedProduct> SuggestAssociated(int product, int total_height) {
  std::vector<SuggestedProduct> suggestions;
  std::vector<int> scores;
  // Each suggestion takes at least one cell, so a height of 2 allows two at most, and 0 or less
  // gives none.
  const int most = std::min(kMaxSuggestions, total_height);
  for (const Association& association : AssociationsOf(product)) {
    if (static_cast<int>(suggestions.size()) >= most) break;
    // Ten orders in a row with the same add-on bring it from nothing to 9545, just enough; nine
    // leave it at 8657.
    if (association.score < kSuggestionScore || !IsOnSale(association.product)) continue;
    suggestions.push_back({association.product, 1});
    scores.push_back(association.score);
  }
  if (suggestions.empty()) return suggestions;

  // Each has one cell; the rest is shared out by score, and what rounding leaves goes to the
  // strongest.
  const int rest = total_height - static_cast<int>(suggestions.size());
  std::int64_t score_sum = 0;
  for (const int score : scores) score_sum += score;
  int given = 0;
  for (std::size_t index = 0; index < suggestions.size(); ++index) {
    // With 10 cells and scores of 30000, 20000 and 10000, 7 cells remain to share: 3, 2 and 1
    // after rounding down. The loop below gives the last one to the strongest, so the heights are
    // 5, 3 and 2.
    const int share = static_cast<int>(rest * static_cast<std::int64_t>(scores[index]) / score_sum);
    suggestions[index].height += share;
    given += share;
  }
  for (std::size_t index = 0; given < rest; index = (index + 1) % suggestions.size(), ++given) {
    ++suggestions[index].height;
  }
  return suggestions;
}

std::vector<int> CopyAssociations(int product, int maximum) {
  std::vector<int> codes;
  for (const Association& association : AssociationsOf(product)) {
    if (static_cast<int>(codes.size()) >= maximum) break;
    codes.push_back(association.product);
  }
  return codes;
}

void OnRankingMessage(ByteSpan body) {
  ByteReader reader(body);
  auto record = Decode(reader);
  // A message is exactly one record, so leftover bytes condemn it. Decode cannot check this
  // itself, because in the file another record may follow.
  if (!record || reader.remaining() != 0) {
    LogMessage(LogClass::kNet, 1, "Malformed association ranking of %d bytes", body.size());
    return;
  }
  Replace(TheRanking(), std::move(*record));
}

bool LoadAssociationRanking() {
  Ranking& ranking = TheRanking();
  const bool sound = ReadRecordFile(kRankingFile, [&](ByteReader& reader) {
    auto record = Decode(reader);
    if (record) Replace(ranking, std::move(*record));
    return record.has_value();
  });
  // Replace has set the flag for the records read; clearing it keeps a mere load from causing a
  // save.
  ranking.changed = false;
  return sound;
}

bool SaveAssociationRanking() {
  Ranking& ranking = TheRanking();
  if (!ranking.changed) return true;
  ByteWriter writer;
  for (const auto& [product, associations] : ranking.products) {
    writer.Append(Encode(product, associations));
  }
  if (!ReplaceFile(kRankingFile, AsText(writer.bytes()))) return false;
  // Cleared only after the write succeeds, so a failed save is tried again at the next call.
  ranking.changed = false;
  return true;
}
