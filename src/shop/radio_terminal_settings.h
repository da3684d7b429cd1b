#pragma once

// The site's settings of the first-generation radio hand-helds: which of them get the control
// byte, the features it switches on, the daily window of the display light, and three options of
// their texts and requests. They are global configuration keys: the control byte and the light
// window keep their numbers in the key's text, the options in its value.

#include <cstdint>
#include <string>

#include "core/dates.h"
#include "core/flags.h"

// The bits of the control byte. Two of them are always on.
enum class HandheldFeature : std::uint8_t {
  kDisplayLight = 0x01,
  kAlwaysOn2 = 0x02,
  kPersons = 0x04,
  kAlwaysOn8 = 0x08,
  kPaymentMethod = 0x10,
  kPrint = 0x20,
  kWaste = 0x40,
  kCancellationEditsTable = 0x80,
};
using HandheldFeatures = Flags<HandheldFeature>;
inline constexpr HandheldFeatures kAlwaysOnFeatures = {HandheldFeature::kAlwaysOn2,
                                                       HandheldFeature::kAlwaysOn8};

inline constexpr int kMostHandheldSetLength = 20;

struct RadioTerminalSettings {
  std::string handhelds = "1:9999";  // COMAUT: the set of hand-helds that get the control byte.
  HandheldFeatures features;         // CMHARD: none when the key is missing.
  int light_from = 0;                // LIGHT1: seconds after midnight.
  int light_until = kSecondsPerDay;  // LIGHT2: 86400 is midnight at the end of the day.
  bool ask_employee = false;         // PEDEMP: the employee's number instead of the persons.
  bool upload_texts = true;          // AUTOUP: the texts go to a hand-held at its clock-in.
  bool card_not_table = false;       // CMCRMS: the hand-held asks for a card, not a table.
};

RadioTerminalSettings LoadRadioTerminalSettings();
// Writes every key, the features with the two bits that are always on, and saves. False when the
// configuration could not be stored (the failure has been queued).
[[nodiscard]] bool StoreRadioTerminalSettings(const RadioTerminalSettings& settings);
