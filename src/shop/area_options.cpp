/*
 * Translates signed option codes into reads and writes of an area's row or of its numbered
 * settings. The getter and the setter decode a code in the same way and both apply the
 * self-consumption rule first, so a change to the code layout must be made in both. The option and
 * type tables hold such codes, which lets a screen handle its rows without knowing where a value
 * is stored. Two independent helpers at the end check number ranges for overlap and order product
 * items.
 */
#include "shop/area_options.h"

#include <array>
#include <cstdint>

#include "core/text.h"

namespace {

// The values are the top byte of a negated code: the take-out tax code -0x02000001 becomes
// 0x02000001, whose top byte is 2. Renumbering them would detach the codes from their fields.
enum class OptionPlace : int {
  kSecondWord = 0,
  kEmployeeColour = 1,
  kTakeOutTax = 2,
  kSubtotalOnRemote = 3,
  kClosesOnRemote = 4,
  kSetting = 5,
};

// Strips the place byte from a negated code. Setting 36 has the code -0x05000024, and these bits
// give back 0x24, which is 36.
constexpr std::uint32_t kLowBits = 0xFFFFFF;

// The print-sub-total options, which a self-consumption area never has.
constexpr Flags<AreaOption> kSubtotalOptions = {
    AreaOption::kSubtotalOnRequest, AreaOption::kSubtotalOnCancellation,
    AreaOption::kSubtotalOnPartialPayment, AreaOption::kSubtotalOnClose};

bool IsSelfConsumption(const AreaRow& area) {
  return area.mloc_autf.Has(AreaOption::kSelfConsumptionArea);
}

// Tells whether the area's self-consumption type forces this option to 0. The remote option is
// compared by itself because its code is negative and lies outside the mask. The test for a
// positive code matters: a negative one cast to unsigned has many high bits set and could meet the
// mask by accident.
bool SelfConsumptionClears(AreaOptionCode code, const AreaRow& area) {
  if (!IsSelfConsumption(area)) return false;
  if (code == kSubtotalOnRemote) return true;
  return code > 0 && (static_cast<std::uint32_t>(code) & kSubtotalOptions.bits()) != 0;
}

// Sets or clears every bit of the mask and leaves the others alone. With the word 5 and the mask
// 2, on gives 7, and off on that 7 gives 5 again.
template <typename Flag>
Flags<Flag> WithBits(Flags<Flag> word, std::uint32_t mask, bool on) {
  const std::uint32_t bits = on ? word.bits() | mask : word.bits() & ~mask;
  return Flags<Flag>::FromBits(bits);
}

using enum AreaOption;

// The order is the order on screen, and a sub-option must stay below the row it belongs to. The
// size is written out: when a row is removed without lowering it, the array ends in an empty
// heading, and when one is added without raising it, the code does not compile.
constexpr std::array<AreaOptionEntry, 58> kOptionList = {{
    {0, "Print sub-total"},
    {AreaOptionCodeOf(kSubtotalOnRequest), "request"},
    {AreaOptionCodeOf(kSubtotalOnCancellation), "cancelation"},
    {AreaOptionCodeOf(kSubtotalOnPartialPayment), "partial payment"},
    {AreaOptionCodeOf(kSubtotalOnClose), "close"},
    {kSubtotalOnRemote, "on remote"},
    {0, "Print receipt"},
    {AreaOptionCodeOf(kReceiptOnPartialPayment), "partial payment"},
    {AreaOptionCodeOf(kReceiptOnClosing), "closing"},
    {0, "Request closes table"},
    {kRequestClosesTableOnRemote, "on remote"},
    {AreaOptionCodeOf(kRequestClosesTableOnTerminal), "on terminal"},
    {0, "VAT\aTax"},
    {kTakeOutTax, "take-out"},
    {AreaOptionCodeOf(kVatNotIncluded), "not included"},
    {0, "Miscelaneous"},
    {kEmployeeColourOnLists, "Employee color on lists"},
    {AreaOptionCodeOf(AreaOption2::kDirectRequestPrinter), "Direct Request Printer"},
    {AreaOptionCodeOf(kAskNewTableAfterClosing), "Ask new table after closing"},
    {AreaOptionCodeOf(kAskNewTableAfterRequest), "Ask new table after request"},
    {AreaOptionCodeOf(kPeopleCount), "Indicate number of people"},
    {AreaSettingCode(AreaSetting::kCloseWhenPaidEnough), "Close table when payed value is enough"},
    {AreaOptionCodeOf(kAllocateTablesDynamically), "Alocate tables dinamically"},
    {AreaOptionCodeOf(kCircularAllocation), "   Circular Alocation"},
    {AreaSettingCode(AreaSetting::kClientAllocation), "Client alocation"},
    {AreaSettingCode(AreaSetting::kTableNumberIsClientCard),
     "Use table number as client card number"},
    {AreaOptionCodeOf(kPricesIncludeDiscounts), "Prices include discounts"},
    {AreaOptionCodeOf(kAutomaticArticlesFree), "Automatic articles are free"},
    {AreaOptionCodeOf(kFastTableLoading), "Fast table loading"},
    {AreaOptionCodeOf(kPeopleWhenOpening), "Set number of clients when opening"},
    {AreaOptionCodeOf(kPeopleOnlyWhenOpening), "Input # clients only when opening"},
    {AreaOptionCodeOf(kZeroPersonsAllowed), "User can input \"zero persons\""},
    {AreaOptionCodeOf(kRequestsWithAddOnsOnly), "Print requests with add-ons only"},
    {AreaOptionCodeOf(kBigRequestList), "Big request list"},
    {AreaOptionCodeOf(kTablesOccupiedOnceADay), "Tables are only ocuppied once a day"},
    {AreaOptionCodeOf(kExternalSoftwareRecords), "Records treated with external software"},
    {AreaOptionCodeOf(kDoNotGroupDetails), "Do not group details"},
    {AreaOptionCodeOf(kSmartPromotionFit), "Allow \"smart promotion fit\""},
    {AreaOptionCodeOf(AreaOption2::kSplitBeforePromotionFit),
     "   Split products before promotion fit"},
    {AreaSettingCode(AreaSetting::kFitBeforeRequesting), "   Fit products before requesting"},
    {AreaSettingCode(AreaSetting::kExhaustiveFitSearch), "   Perform exaustive search"},
    {AreaSettingCode(AreaSetting::kFitUsesDatabasePrice), "   Use database price"},
    {AreaOptionCodeOf(AreaOption2::kOpenTablesAtDayClose), "Allows open tables at day close"},
    {AreaOptionCodeOf(kBookingButton), "Show booking button"},
    {AreaOptionCodeOf(kMustTypeValuePaid), "Must type in the value paid"},
    {AreaOptionCodeOf(AreaOption2::kSelectiveSubtotal), "Selective sub-total"},
    {AreaSettingCode(AreaSetting::kSetTableNameWhenRequesting), "Set table name when requesting"},
    {AreaSettingCode(AreaSetting::kClientFixedWhenRequesting),
     "Client can not change when requesting"},
    {AreaSettingCode(AreaSetting::kFiscalDataInTakeAway), "Request fiscal data in take-away"},
    {AreaSettingCode(AreaSetting::kUseLoyaltySystem), "Use loyalty system"},
    {AreaSettingCode(AreaSetting::kLoyaltyDoNotPrompt), "   Don't prompt user\aloyalty"},
    {AreaSettingCode(AreaSetting::kLoyaltyAtSubtotal), "   Process at subtotal\aloyalty"},
    {AreaSettingCode(AreaSetting::kLoyaltyAsksPeople), "   Ask for the number of people\aloyalty"},
    {AreaSettingCode(AreaSetting::kManualInvoiceImport), "Manual invoice import local"},
    {AreaSettingCode(AreaSetting::kMarkPurchaseOnRefund), "Mark purchase document on refund"},
    {AreaSettingCode(AreaSetting::kUseAssociatedClient), "Use associated client"},
    {AreaSettingCode(AreaSetting::kAlwaysAdvancedPayment), "Always use advanced payment"},
    {AreaSettingCode(AreaSetting::kReasonForAuxiliaryDocuments),
     "A reason must be specified for auxiliary documents"},
}};

// The order carries meaning twice: a position + 1 is the item value, and an earlier type wins when
// an area has several type bits. A new type inserted in the middle would shift the values of those
// after it.
constexpr std::array<AreaTypeEntry, 6> kAreaTypes = {{
    {AreaOptionCodeOf(kSelfConsumptionArea), "Self-consuption area"},
    {AreaOptionCodeOf(kTakeAway), "Take-Away"},
    {AreaOptionCodeOf(AreaOption2::kSafeTakeAway), "Safe Take-Away"},
    {AreaOptionCodeOf(kDeliveryArea), "Delivery Area"},
    {AreaOptionCodeOf(AreaOption2::kRefund), "Refund"},
    {AreaOptionCodeOf(AreaOption2::kPub), "Pub"},
}};

std::string_view AfterFirstTab(std::string_view text) {
  const std::size_t tab = text.find('\t');
  return tab == std::string_view::npos ? std::string_view() : text.substr(tab + 1);
}

}  // namespace

// Plain yes/no options read as 0 or 1, but the take-out tax and the numbered settings return their
// stored number, so a caller should compare with 0 and not with 1. A code with several bits reads
// 1 as soon as one of them is set.
int GetAreaOptionFlag(AreaOptionCode code, const AreaRow& area) {
  if (code == 0 || SelfConsumptionClears(code, area)) return 0;
  if (code > 0) return (area.mloc_autf.bits() & static_cast<std::uint32_t>(code)) != 0 ? 1 : 0;
  // Widened before the negation, because negating the smallest int would overflow.
  const std::uint32_t m = -static_cast<std::int64_t>(code);
  switch (static_cast<OptionPlace>(m >> 24)) {
    // The top byte is 0 here, so m is itself the mask for the second word.
    case OptionPlace::kSecondWord: return (area.mloc_aut2.bits() & m) != 0 ? 1 : 0;
    case OptionPlace::kEmployeeColour: return area.mloc_celm ? 1 : 0;
    case OptionPlace::kTakeOutTax: return area.direct_tax;
    case OptionPlace::kSubtotalOnRemote: return area.mloc_cmco ? 1 : 0;
    case OptionPlace::kClosesOnRemote: return area.mloc_fcom ? 1 : 0;
    case OptionPlace::kSetting: return GetAreaOptionValue(area.code, m & kLowBits, 0);
  }
  return 0;
}

void SetAreaOptionFlag(AreaOptionCode code, int value, AreaRow& area) {
  if (code == 0) return;
  // The value is replaced instead of returning early, so a write to a print-sub-total option in
  // such an area also clears a bit left from before. Turning an area into self-consumption does
  // not touch those stored bits by itself; they are only hidden from reading until they are
  // written.
  if (SelfConsumptionClears(code, area)) value = 0;
  if (code > 0) {
    area.mloc_autf = WithBits(area.mloc_autf, static_cast<std::uint32_t>(code), value != 0);
    return;
  }
  const std::uint32_t m = -static_cast<std::int64_t>(code);
  switch (static_cast<OptionPlace>(m >> 24)) {
    case OptionPlace::kSecondWord: area.mloc_aut2 = WithBits(area.mloc_aut2, m, value != 0); return;
    case OptionPlace::kEmployeeColour: area.mloc_celm = value != 0; return;
    // Keeps the number as given, unlike the neighbouring fields, which keep only whether it is
    // zero.
    case OptionPlace::kTakeOutTax: area.direct_tax = value; return;
    case OptionPlace::kSubtotalOnRemote: area.mloc_cmco = value != 0; return;
    case OptionPlace::kClosesOnRemote: area.mloc_fcom = value != 0; return;
    case OptionPlace::kSetting:
      // The row is keyed by the area's code, so `area` must already carry the right code when a
      // setting is written. Dropping the caller's copy afterwards does not take this write back.
      localsetting.InsertOrUpdate(
          {.local_code = area.code, .conf_id = static_cast<int>(m & kLowBits), .value = value});
      return;
  }
}

// The fallback stands in for a missing row only; a row that holds 0 returns 0.
int GetAreaOptionValue(int area, int conf_id, int fallback) {
  const auto row = localsetting.FindByKey(area, conf_id);
  return row ? row->value : fallback;
}

std::span<const AreaOptionEntry> AreaOptionList() { return kOptionList; }

std::span<const AreaTypeEntry> AreaTypeList() { return kAreaTypes; }

// Returns the first type whose bit is set: an area that is both self-consumption and take-away
// gives 1, take-away alone gives 2, and no type bit gives 0.
int AreaTypeIndex(const AreaRow& area) {
  for (std::size_t i = 0; i < kAreaTypes.size(); ++i) {
    if (GetAreaOptionFlag(kAreaTypes[i].code, area) != 0) return static_cast<int>(i) + 1;
  }
  return 0;
}

int RangeOverlapsOther(const tabela& ranges, std::int64_t key, std::int64_t low,
                       std::int64_t high) {
  const int start = ranges.FieldIndex("start");
  const int end = ranges.FieldIndex("end");
  // A table without both fields has no ranges to compare, so nothing overlaps.
  if (start < 0 || end < 0) return 0;
  for (const RowView row : ranges) {
    // The row being edited must not collide with its own stored range. For a new row, pass a key
    // that no row has.
    if (row.Int(0) == key) continue;
    // Two closed ranges meet when each starts no later than the other ends. Against a row of 10 to
    // 20, the range 20 to 30 meets it and 21 to 30 does not.
    if (high >= row.Int(start) && low <= row.Int(end)) return 1;
  }
  return 0;
}

// Usable as a sort order: two items without a tab compare as equal, since both have an empty text
// after it. What stands before the tab never counts, so "9\tApple" comes before "1\tbread".
bool AutomaticProductItemBefore(std::string_view a, std::string_view b) {
  const bool a_tab = a.find('\t') != std::string_view::npos;
  const bool b_tab = b.find('\t') != std::string_view::npos;
  if (a_tab != b_tab) return a_tab;
  return CompareTextFolded(AfterFirstTab(a), AfterFirstTab(b)) < 0;
}
