#pragma once

// An area's yes/no options and small values, each reached by one signed option code.
//
// A code of 0 or more is a mask of bits in `mloc_autf`; 0 itself is a heading, which reads 0 and
// writes nothing. For a negative code, m = -code: its top byte says where the option lives and its
// low 24 bits give the number: 0 bits of `mloc_aut2`; 1 to 4 the fields `mloc_celm`, `direct_tax`,
// `mloc_cmco` and `mloc_fcom`; 5 the `localsetting` row of that number. Any other top byte reads
// 0 and writes nothing.
//
// All three read and write the tables as their edit sessions show them, so a screen sees its own
// unsaved changes.

#include <span>
#include <string_view>

#include "tabledb/dictionary/site.h"

using AreaOptionCode = int;

// The option codes of the fields and of the numbered settings.
inline constexpr AreaOptionCode kEmployeeColourOnLists = -0x01000001;
inline constexpr AreaOptionCode kTakeOutTax = -0x02000001;
inline constexpr AreaOptionCode kSubtotalOnRemote = -0x03000001;
inline constexpr AreaOptionCode kRequestClosesTableOnRemote = -0x04000001;
constexpr AreaOptionCode AreaSettingCode(int conf_id) { return -(0x05000000 + conf_id); }
constexpr AreaOptionCode AreaOptionCodeOf(AreaOption option) {
  return static_cast<AreaOptionCode>(option);
}
constexpr AreaOptionCode AreaOptionCodeOf(AreaOption2 option) {
  return -static_cast<AreaOptionCode>(option);
}

// The numbered settings of `localsetting`.
enum class AreaSetting : int {
  kSetTableNameWhenRequesting = 36,
  kUseLoyaltySystem = 37,
  kLoyaltyDoNotPrompt = 38,
  kClientAllocation = 39,
  kFitBeforeRequesting = 40,
  kExhaustiveFitSearch = 41,
  kLoyaltyAtSubtotal = 42,
  kCloseWhenPaidEnough = 43,
  kClientFixedWhenRequesting = 44,
  kFiscalDataInTakeAway = 45,
  kManualInvoiceImport = 46,
  kMarkPurchaseOnRefund = 47,
  kLoyaltyAsksPeople = 48,
  kFitUsesDatabasePrice = 49,
  kTableNumberIsClientCard = 50,
  kUseAssociatedClient = 51,
  kAlwaysAdvancedPayment = 52,
  kNoPaymentOption = 53,  // Set when the area's payment option is "None".
  kReasonForAuxiliaryDocuments = 54,
};
constexpr AreaOptionCode AreaSettingCode(AreaSetting setting) {
  return AreaSettingCode(static_cast<int>(setting));
}

// What the self-consumption rule leaves of an option: print-sub-total options read and write 0 in
// a self-consumption area.
int GetAreaOptionFlag(AreaOptionCode code, const AreaRow& area);
// Changes `area` only in the caller's copy, which the caller writes back to `gtrltloc`; a
// numbered setting is written to `localsetting` at once, also when it is 0.
void SetAreaOptionFlag(AreaOptionCode code, int value, AreaRow& area);
int GetAreaOptionValue(int area, int conf_id, int fallback);
inline int GetAreaOptionValue(int area, AreaSetting setting, int fallback) {
  return GetAreaOptionValue(area, static_cast<int>(setting), fallback);
}

// One row of the area configuration screen's option list. A code of 0 is a heading, and a text
// that begins with three blanks a sub-option of the row above.
struct AreaOptionEntry {
  AreaOptionCode code = 0;
  std::string_view text;  // A translation key.
};
// The 58 rows in the order of the screen.
std::span<const AreaOptionEntry> AreaOptionList();

// The kinds of area. Normal has no type bit; the others have one each.
inline constexpr std::string_view kNormalAreaTypeText = "Normal";
struct AreaTypeEntry {
  AreaOptionCode code = 0;
  std::string_view text;
};
// Self-consumption, take-away, safe take-away, delivery, refund and pub, in the order of the
// configuration screen's list, whose item value is the position + 1; 0 is Normal.
std::span<const AreaTypeEntry> AreaTypeList();
// The list's item value for the area's type.
int AreaTypeIndex(const AreaRow& area);

// 1 when a row of the table other than the one with that key has a range [start, end] that meets
// [low, high], both ends included. The table's first field is its key, and it has the number
// fields `start` and `end`.
int RangeOverlapsOther(const tabela& ranges, std::int64_t key, std::int64_t low, std::int64_t high);

// The order of an area's automatic products in its lists: by the text after the first tab,
// without regard to case or accents; an item without a tab comes after those with one.
bool AutomaticProductItemBefore(std::string_view a, std::string_view b);
