#include "core/country.h"

#include <array>

#include "core/settings.h"
#include "core/text.h"

Flags<CountryFeature> CountryMask;

namespace {

constexpr std::array<NamedCode, 8> kCountries = {{
    {0x13, "SE"},
    {0x4, "TR"},
    {0x23b, "BR"},
    {0x420, "PT"},
    {0x140, "ES"},
    {0x80, "GR"},
    {0x800, "GB"},
    {0x20, "AO"},
}};

}  // namespace

Flags<CountryFeature> CountryFeaturesOf(std::string_view setting) {
  const std::string text = StrTrim(setting);
  const bool is_number =
      !text.empty() && (StrIsAllDigits(text) || StartsWithIgnoringCase(text, "0x"));
  const int bits = is_number ? ParseIntAnyBase(text) : NameToCode(kCountries, text);
  return Flags<CountryFeature>::FromBits(static_cast<std::uint32_t>(bits));
}

void ReadCountrySetting() { CountryMask = CountryFeaturesOf(ProgramSettings.GetString("Country")); }
