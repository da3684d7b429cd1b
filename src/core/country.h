#pragma once

// The rules of the country that the site works in, as a set of features.

#include <cstdint>

#include "core/flags.h"

enum class CountryFeature : std::uint32_t {
  kListsDocumentsOfTypeZero = 0x1,
  kNoAutomaticDailyReport = 0x2,
  kTaxOnTopOfPrice = 0x8,
  kDaySerialsAndGrandTotals = 0x10,
  kAngolanRules = 0x20,
  kCompanyLineOnRecordReport = 0x40,
  kSelectiveSubtotal = 0x80,
  kServiceChargeWithoutTax = 0x100,
  kHideUndocumentedClosing = 0x200,
  // Documents and consultations numbered, chained and signed by the server, the simplified-invoice
  // rule, and production tickets without prices.
  kPortugueseRules = 0x400,
  kServiceChargeBeforeDiscounts = 0x800,
};

extern Flags<CountryFeature> CountryMask;

// The mask of the setting Country: a number, or a country's code such as "PT". An unknown or
// empty one has no features.
Flags<CountryFeature> CountryFeaturesOf(std::string_view setting);
// Sets CountryMask from ProgramSettings.
void ReadCountrySetting();

inline bool HasCountryFeature(CountryFeature feature) { return CountryMask.Has(feature); }
