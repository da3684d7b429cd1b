#include "shop/loyalty_points.h"

#include <cmath>

#include "core/format.h"
#include "core/money.h"
#include "tabledb/config_keys.h"
#include "tabledb/edit_session.h"

namespace {

constexpr double kSmallestValue = 0.001;
constexpr double kEdge = 0.000001;  // Keeps an exact multiple on its own point.

void WriteKey(std::string_view key, std::string_view description, int value) {
  gtrlsc01.InsertOrUpdate({kWholeSite, std::string(key), std::string(description), value});
}

}  // namespace

PointsScheme LoadPointsScheme() {
  PointsScheme scheme;
  scheme.active = GetConfigInt("PNTACT") != 0;
  scheme.value_per_point = FindConfigNumber("PNTVAL").value_or(0);
  scheme.discount_per_point = FindConfigNumber("PNTVPT").value_or(0);
  const std::optional<int> rounding = FindConfigInt("PNTRND");
  scheme.has_rounding = rounding.has_value();
  scheme.rounding = static_cast<PointsRounding>(rounding.value_or(0));
  scheme.printer = GetConfigInt("PNTIMP");
  scheme.allow_discount = GetConfigInt("PNTCCC") != 0;
  return scheme;
}

bool SavePointsScheme(const PointsScheme& scheme) {
  EditSession edit(gtrlsc01);
  WriteKey("PNTVAL", Format("%.2f", scheme.value_per_point), 0);
  WriteKey("PNTVPT", Format("%.2f", scheme.discount_per_point), 0);
  WriteKey("PNTRND", "", static_cast<int>(scheme.rounding));
  WriteKey("PNTIMP", "", scheme.printer);
  WriteKey("PNTACT", "", scheme.active ? 1 : 0);
  WriteKey("PNTCCC", "", scheme.allow_discount ? 1 : 0);
  return edit.Commit();
}

int PointsForValue(double amount) {
  const PointsScheme scheme = LoadPointsScheme();
  if (!scheme.active || !FindConfigText("PNTVAL") || scheme.value_per_point < kSmallestValue ||
      !scheme.has_rounding) {
    return 0;
  }
  const double v = scheme.value_per_point;
  switch (scheme.rounding) {
    case PointsRounding::kRound: return RoundToInt((amount + kEdge) / v);
    case PointsRounding::kFloor: return RoundToInt(std::floor((amount + kEdge) / v));
    default: return RoundToInt(std::ceil((amount - kEdge) / v));
  }
}

int PointsNeededForValue(double amount) {
  const PointsScheme scheme = LoadPointsScheme();
  if (!scheme.active || scheme.discount_per_point < kSmallestValue) return 0;
  return RoundToInt(std::ceil((amount - kEdge) / scheme.discount_per_point));
}
