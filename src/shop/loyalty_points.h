#pragma once

// Points that clients earn with their purchases and may pay with. The scheme lives in global
// configuration keys: PNTACT (active), PNTVAL (amount per point earned), PNTRND (rounding),
// PNTIMP (the printer of the points ticket), PNTCCC (points accumulate and may pay) and PNTVPT
// (amount that one point pays). The two amounts are kept as "%.2f" texts.

enum class PointsRounding { kRound = 0, kFloor = 1, kCeil = 2 };

struct PointsScheme {
  bool active = false;
  double value_per_point = 0;     // 0 when the key is absent.
  double discount_per_point = 0;  // 0 when the key is absent.
  bool has_rounding = false;      // No points are earned until the scheme has been saved.
  PointsRounding rounding = PointsRounding::kRound;
  int printer = 0;  // 0 none, 99 the terminal's system printer, else a printer.
  bool allow_discount = false;
};

inline constexpr int kNoPointsPrinter = 0;
inline constexpr int kSystemPointsPrinter = 99;

PointsScheme LoadPointsScheme();
// Writes every key, as one change of the configuration table.
[[nodiscard]] bool SavePointsScheme(const PointsScheme& scheme);

// The points that a purchase of `amount` earns; 0 unless the scheme is active with a value per
// point of at least 0.001 and a rounding.
int PointsForValue(double amount);
// The points needed to pay `amount`; 0 unless the scheme is active with a discount per point of
// at least 0.001.
int PointsNeededForValue(double amount);
