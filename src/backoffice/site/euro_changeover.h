#pragma once

// The change of the base currency to the euro on a chosen business day. On that day the server,
// started with no session open, converts the money of the master tables and of a few stored values
// from the national currency, with a precision per band of national amounts, switches to the
// euro's document configuration and records the euro as the base currency: all in one
// transaction, so that every price is converted exactly once whatever stops it.

#include <array>

struct EuroBand {
  double lower = 0;
  double upper = 0;
  double precision = 0.01;
  bool enabled = false;
};

enum class EuroRounding { kRound = 0, kFloor = 1, kCeil = 2 };

struct EuroConversionSettings {
  std::array<EuroBand, 3> bands;
  double default_precision = 0.01;
  int rounding = 0;  // EURRND: 0 round, 1 floor, any other ceil.
  double rate = 200.482;
  // For each price, the price (0 to 4) that supplies it, and whether that one is converted.
  std::array<int, 5> price_map = {0, 1, 2, 3, 4};
  std::array<bool, 5> price_converted = {true, true, true, true, true};
};

inline constexpr double kDefaultEuroRate = 200.482;

EuroConversionSettings LoadEuroConversionSettings();
double ConvertToEuro(double national, const EuroConversionSettings& settings);
// The new price (0 to 4) of a record's five national prices.
double EuroPrice(int price, const std::array<double, 5>& prices,
                 const EuroConversionSettings& settings);
// A record's five new prices, each from the old national prices; a price copied unchanged from an
// earlier price takes that one's new value.
std::array<double, 5> EuroPrices(const std::array<double, 5>& prices,
                                 const EuroConversionSettings& settings);

enum class EuroChangeover { kNotDue, kRefused, kDone, kNotStored };
// On the server during the start: converts when EURDAT has come, BASCUR is 0 and no session is
// open. An unreadable date or a rate that is not above 0 converts nothing, and is logged.
EuroChangeover ApplyEuroChangeoverIfDue();
// The euro's document configuration (EURFCD under config) takes the place of the current one,
// which is kept as backup.799, when that file exists; then BASCUR is 1. Running it again after a
// stop between the two renames finishes the swap.
bool SwitchDocumentConfigOnChangeover();
