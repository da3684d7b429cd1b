// The name that a table shows, and the card series that a table's number belongs to.

#include <string>

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "service/tables/mesa.h"
#include "service/tables/table_names.h"
#include "tabledb/dictionary/people.h"

namespace {

// Where an area's name pattern puts the table's count within the area.
constexpr std::string_view kNumberMarker = "\\nm";

}  // namespace

std::string TableDisplayName(int table, int area) {
  if (const auto own = gtrltali.FindByKey(table)) return own->nome;
  if (const auto pattern = gtrltali.FindByKey(-area); pattern && !pattern->nome.empty()) {
    std::string shown = pattern->nome;
    // As "%.d" prints it: nothing for 0.
    const int within = table - pattern->offset;
    const std::string count = within == 0 ? std::string() : Format("%d", within);
    for (std::size_t at = shown.find(kNumberMarker); at != std::string::npos;
         at = shown.find(kNumberMarker, at + count.size())) {
      shown.replace(at, kNumberMarker.size(), count);
    }
    return shown;
  }
  return Format("%d", table);
}

std::string Mesa::DisplayName(bool generic) const {
  if (state.open && !name.empty() && !generic) return name;
  if (self_consumption) {
    const std::string consumption = TranslateText("Consumption");
    const auto owner = gtrlmemp.FindByKey(SelfConsumptionOwner(*this));
    return owner ? consumption + " " + owner->name : consumption;
  }
  return TableDisplayName(number(), area());
}

std::optional<CardSeriesRow> Mesa::FindCardSeries() const {
  for (const CardSeriesRow& series : cardseries) {
    if (number() >= series.start && number() <= series.end) return series;
  }
  return std::nullopt;
}
