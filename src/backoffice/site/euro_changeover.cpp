/*
 * Converts stored money from the national currency to the euro once the configured day has come.
 * ApplyEuroChangeoverIfDue checks the conditions, loads the settings, converts the shared cash
 * funds, the tables and GFMBOL, swaps the document file and sets BASCUR to 1, which keeps a later
 * start from converting again. Prices, employee amounts, promotion costs and funds go through
 * ConvertToEuro and its rounding, while balances, credit and transported values are only divided
 * by the rate. The shared values are put back by hand when a step fails.
 */
#include "backoffice/site/euro_changeover.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/text.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"
#include "tabledb/transaction.h"

namespace {

// Slack for comparing amounts held as doubles: it widens both ends of a band and decides whether a
// band's limit counts as zero.
constexpr double kTolerance = 0.000001;
constexpr double kSmallestPrecision = 0.01;
constexpr std::string_view kDocumentConfig = "config\\gtrlsc00.799";
constexpr std::string_view kDocumentConfigBackup = "backup.799";

double KeyNumber(std::string_view key, double absent) {
  const std::optional<std::string> text = FindConfigText(key);
  return text ? ParseDouble(*text) : absent;
}

// Each row is changed as a copy and reaches the table only through Update. A change that returns
// false leaves its row as it was.
template <typename Row, typename Change>
bool ConvertRows(Table<Row>& table, Change change) {
  for (Row row : table.Rows()) {
    if (change(row)) static_cast<void>(table.Update(row));
  }
  return table.Save();
}

std::array<double, 5> PricesOf(double p1, double p2, double p3, double p4, double p5) {
  return {p1, p2, p3, p4, p5};
}

template <typename Row>
bool ConvertPrices(Row& row, const EuroConversionSettings& settings, bool keep_price3) {
  const double price3 = row.price3;
  // All five national prices are gathered before a field is overwritten, so a price that draws on
  // another one sees its national amount and not a converted one.
  const std::array<double, 5> prices =
      EuroPrices(PricesOf(row.price1, row.price2, row.price3, row.price4, row.price5), settings);
  row.price1 = prices[0];
  row.price2 = prices[1];
  row.price3 = keep_price3 ? price3 : prices[2];
  row.price4 = prices[3];
  row.price5 = prices[4];
  return true;
}

bool Convert(const EuroConversionSettings& settings) {
  const double rate = settings.rate;
  const auto euro = [&settings](double value) { return ConvertToEuro(value, settings); };
  // The tables are chained with &&, so the first one that cannot be saved stops the rest and makes
  // the whole conversion fail.
  return ConvertRows(gtrlmart,
                     [&](ProductRow& row) {
                       // A service charge's or withholding's third price is a percentage.
                       const bool percentage = row.product_type == ProductType::kServiceTax ||
                                               row.product_type == ProductType::kWithholding;
                       return ConvertPrices(row, settings, percentage);
                     }) &&
         ConvertRows(gtrlmfam,
                     [&](FamilyRow& row) { return ConvertPrices(row, settings, false); }) &&
         ConvertRows(gtrlmcli,
                     [rate](ClientRow& row) {
                       // Running totals are divided without rounding to a precision, unlike
                       // prices, so the amounts of a client keep their relation to each other.
                       row.credit_limit /= rate;
                       row.total_credit /= rate;
                       row.total_debt /= rate;
                       row.balance /= rate;
                       return true;
                     }) &&
         ConvertRows(fcbalance,
                     [rate](FinancialBalanceRow& row) {
                       row.valor /= rate;
                       return true;
                     }) &&
         ConvertRows(
             gtrlmemp,
             [&](EmployeeRow& row) {
               // Only rows with an amount are rewritten. When just one of the two is set,
               // converting both is harmless, because 0 stays 0 under each rounding.
               if (!IsNonZeroAmount(row.base_offer) && !IsNonZeroAmount(row.base_consumption)) {
                 return false;
               }
               row.base_offer = euro(row.base_offer);
               row.base_consumption = euro(row.base_consumption);
               return true;
             }) &&
         ConvertRows(gtrltprm,
                     [rate](ParamRow& row) {
                       if (row.param_type != "NACS") return false;
                       row.param_value /= rate;
                       return true;
                     }) &&
         ConvertRows(gtrlprom,
                     [&](PromotionRow& row) {
                       if (!IsNonZeroAmount(row.cost)) return false;
                       row.cost = euro(row.cost);
                       return true;
                     }) &&
         ConvertRows(cashiertransport, [rate](CashierTransportRow& row) {
           row.value /= rate;
           return true;
         });
}

// The cash funds, converted here only; returns what they were.
std::vector<std::pair<std::string, double>> ConvertSharedValues(
    const EuroConversionSettings& settings) {
  // FCaixa is taken even when it is 0, the fund of an employee only when it is not. All amounts
  // are read before the first is written, and the list returned is what the caller needs to
  // restore them. Nothing is broadcast yet, since the transaction may still fail.
  std::vector<std::pair<std::string, double>> earlier = {{"FCaixa", GetSharedDouble("FCaixa")}};
  for (const EmployeeRow& employee : gtrlmemp) {
    const std::string name = Format("FME%06d", employee.code);
    const double fund = GetSharedDouble(name);
    if (IsNonZeroAmount(fund)) earlier.emplace_back(name, fund);
  }
  for (const auto& [name, value] : earlier) {
    SetSharedDouble(name, ConvertToEuro(value, settings), Broadcast::kNo);
  }
  return earlier;
}

}  // namespace

EuroConversionSettings LoadEuroConversionSettings() {
  EuroConversionSettings settings;
  for (int band = 0; band < 3; ++band) {
    EuroBand& b = settings.bands[band];
    b.lower = KeyNumber(Format("EURP%d0", band), 0);
    b.upper = KeyNumber(Format("EURP%d1", band), 0);
    b.precision = KeyNumber(Format("EURP%d2", band), 0);
    // A band with both limits at 0 or absent is off. One non-zero limit is enough to turn it on,
    // and limits entered in reverse are swapped, so 500 to 100 works as 100 to 500.
    b.enabled = std::fabs(b.lower) > kTolerance || std::fabs(b.upper) > kTolerance;
    if (b.enabled && b.lower > b.upper) std::swap(b.lower, b.upper);
    if (b.precision < kSmallestPrecision) b.precision = kSmallestPrecision;
  }
  settings.default_precision = KeyNumber("EURRV0", kSmallestPrecision);
  settings.rounding = FindConfigInt("EURRND").value_or(0);
  settings.rate = KeyNumber("FCEURO", kDefaultEuroRate);
  for (int price = 0; price < 5; ++price) {
    const std::optional<int> source = FindConfigInt(Format("EURPV%d", price + 1));
    // A source outside the five prices is the price itself.
    settings.price_map[price] = source && *source >= 1 && *source <= 5 ? *source - 1 : price;
    settings.price_converted[price] = FindConfigInt(Format("EURPT%d", price + 1)).value_or(1) != 0;
  }
  return settings;
}

double ConvertToEuro(double national, const EuroConversionSettings& settings) {
  double precision = settings.default_precision;
  // The first enabled band that holds the amount wins, and both limits belong to it. With bands 0
  // to 100 and 100 to 500, an amount of 100 takes the precision of the first.
  for (const EuroBand& band : settings.bands) {
    if (band.enabled && band.lower - kTolerance <= national &&
        national <= band.upper + kTolerance) {
      precision = band.precision;
      break;
    }
  }
  // Keeps the division below from meeting a precision of 0, as the default precision is not
  // limited when it is loaded.
  if (precision < kSmallestPrecision) precision = kSmallestPrecision;
  // The amount is counted in steps of the precision and the count is made whole. At a rate of
  // 200.482 and a precision of 0.01, 1000 gives about 498.80 steps: 4.99 when rounded or raised,
  // 4.98 when floored.
  const double steps = national / settings.rate / precision;
  switch (settings.rounding) {
    case 0: return precision * std::round(steps);
    case 1: return precision * std::floor(steps);
    default: return precision * std::ceil(steps);
  }
}

double EuroPrice(int price, const std::array<double, 5>& prices,
                 const EuroConversionSettings& settings) {
  const int source = settings.price_map[price];
  // Always from the national value, even when the source was converted before.
  if (settings.price_converted[price]) return ConvertToEuro(prices[source], settings);
  // An unconverted price that copies an earlier one takes that one's new value. The recursion ends
  // because the source is strictly lower each time. A price that is its own source, or copies a
  // later one, keeps the national amount. If price 2 copies price 1 and price 1 is converted from
  // 1000, both become 4.99 under the default settings.
  return source < price ? EuroPrice(source, prices, settings) : prices[source];
}

std::array<double, 5> EuroPrices(const std::array<double, 5>& prices,
                                 const EuroConversionSettings& settings) {
  std::array<double, 5> converted{};
  for (int price = 0; price < 5; ++price) converted[price] = EuroPrice(price, prices, settings);
  return converted;
}

bool SwitchDocumentConfigOnChangeover() {
  const std::string euro_file = Format("config\\%s", StrTrim(GetConfigText("EURFCD")));
  // Without the euro's own file the site keeps its document templates.
  if (!StrTrim(GetConfigText("EURFCD")).empty() && NetFileExists(euro_file)) {
    // The current file may already be gone if an earlier run stopped after this rename; then only
    // the second rename is left to do.
    if (NetFileExists(kDocumentConfig) && !NetRenameFile(kDocumentConfig, kDocumentConfigBackup)) {
      return false;
    }
    if (!NetRenameFile(euro_file, kDocumentConfig)) return false;
  }
  // Recorded after the renames, so a failed rename does not leave the site marked as changed.
  return SetConfigTextAndInt("BASCUR", "", 1);
}

EuroChangeover ApplyEuroChangeoverIfDue() {
  const std::optional<int> base = FindConfigInt("BASCUR");
  const std::optional<std::string> date_text = FindConfigText("EURDAT");
  // A site without BASCUR or EURDAT is left alone, as is one whose base is already the euro.
  if (!base || *base == 1 || !date_text) return EuroChangeover::kNotDue;
  const std::optional<DayNumber> date = ParseDmyDate(StrTrim(*date_text));
  if (!date) {
    LogMessage(LogClass::kFlow, 1,
               "The euro change-over date \"%s\" cannot be read: nothing is converted", *date_text);
    return EuroChangeover::kRefused;
  }
  if (GetLogicDate() < *date || !session.empty()) return EuroChangeover::kNotDue;
  const EuroConversionSettings settings = LoadEuroConversionSettings();
  // Written as a negated comparison so that a rate that is not a number is refused along with zero
  // and negative ones.
  if (!(settings.rate > 0)) {
    LogMessage(LogClass::kFlow, 1, "The euro rate %g is not above 0: nothing is converted",
               settings.rate);
    return EuroChangeover::kRefused;
  }
  LogMessage(LogClass::kFlow, 1, "Changing the base currency to the euro");
  Transaction transaction;
  const double fund = ConvertToEuro(ParseDouble(GetConfigText("GFMBOL", "0.0")), settings);
  // The cash funds are stored with the tables, so that a stop converts both or neither.
  const std::vector<std::pair<std::string, double>> earlier = ConvertSharedValues(settings);
  if (!Convert(settings) || !SetConfigTextAndInt("GFMBOL", Format("%.2f", fund), 0) ||
      !RecordSharedValues() || !SwitchDocumentConfigOnChangeover() || !transaction.Commit()) {
    // The transaction does not cover the shared values already overwritten, so they are set back
    // here, again without a broadcast.
    for (const auto& [name, value] : earlier) SetSharedDouble(name, value, Broadcast::kNo);
    return EuroChangeover::kNotStored;
  }
  // Only after the commit are the converted funds announced: each is written again with its
  // present value, this time with the broadcast.
  for (const auto& [name, value] : earlier) {
    SetSharedDouble(name, GetSharedDouble(name), Broadcast::kYes);
  }
  return EuroChangeover::kDone;
}
