/*
 * Presents a table to the loyalty process as a list of lines, puts the offers and discounts of the
 * answer on those lines, and can restore them. The answer names lines by position, so Lines and
 * ApplyDiscounts must walk the table in the same order and with the same `promotions_apart`.
 * ApplyDiscounts keeps a copy of the lines, which TakeDiscountsBack uses up.
 */
#include "service/closing/table_loyalty.h"

#include <array>
#include <utility>

#include "core/format.h"
#include "service/customer_display.h"
#include "service/tables/mesa.h"

namespace {

// A group promotion stands for itself and its add-ons, unless promotions are described apart.
bool StandsForItsAddons(const LinhaDetalhe& line, bool promotions_apart) {
  return line.promotion != 0 && !promotions_apart;
}

LoyaltyLine Described(const LineData& part, double net, double discount) {
  return {.product_code = part.product_code,
          .quantity = part.qnt,
          .net = net,
          .discount = discount,
          .tax = part.tax,
          .order_code = part.order_code};
}

// An add-on takes an amount as a line of its own does.
void SetAddonAmount(LineData& addon, double amount, bool offer) {
  // The amount setters belong to a whole line, so the add-on is put in a temporary line, changed
  // there and copied back.
  LinhaDetalhe line;
  line.data() = addon;
  if (offer) {
    line.SetOfferAmount(amount);
  } else {
    line.SetDiscountAmount(amount);
  }
  addon = line.data();
}

}  // namespace

DocumentHeaderRow& TableLoyalty::header() { return table_.opening; }

int TableLoyalty::area() const { return table_.area(); }

int TableLoyalty::table_number() const { return table_.number(); }

std::vector<LoyaltyLine> TableLoyalty::Lines(bool promotions_apart) const {
  std::vector<LoyaltyLine> described;
  for (const LinhaDetalhe& line : table_.lines.lines) {
    // The promotion's figures already include its add-ons; describing these as well would count
    // them twice.
    if (StandsForItsAddons(line, promotions_apart)) {
      described.push_back(
          Described(line, line.NetValueWithAddons(), line.DiscountTotalWithAddons()));
      continue;
    }
    described.push_back(Described(line, line.NetValue(), line.DiscountTotal()));
    for (const LineData& addon : line.addons) {
      described.push_back(Described(addon, NetValueOf(addon), DiscountTotalOf(addon)));
    }
  }
  return described;
}

void TableLoyalty::ApplyDiscounts(const LoyaltyAnswer& answer, bool promotions_apart) {
  ListaDetalhe& lines = table_.lines;
  // Copied before the first change, the group's rates included. A second call replaces the copy,
  // so only the latest answer can be taken back.
  lines_before_ = lines;
  if (const int group = answer.Int("client_group"); group != 0) {
    lines.ApplyDiscountRates(LoadDiscountGroupRates(group), 0);
  }
  bool line_offers = false;
  bool line_discounts = false;
  // Counts from 1 and includes add-ons: a line with two add-ons takes 1, 2 and 3, and the next
  // line is 4. A promotion standing for its add-ons takes a single number.
  int number = 0;
  for (LinhaDetalhe& line : lines.lines) {
    const std::string offer_key = Format("offer_l%d", ++number);
    const std::string discount_key = Format("discount_l%d", number);
    const bool whole = StandsForItsAddons(line, promotions_apart);
    if (answer.Has(offer_key)) {
      line_offers = true;
      if (whole) {
        line.OfferAmount(answer.Double(offer_key));
      } else {
        line.SetOfferAmount(answer.Double(offer_key));
      }
    }
    if (answer.Has(discount_key)) {
      line_discounts = true;
      if (whole) {
        static_cast<void>(line.AddDiscountAmount(answer.Double(discount_key)));
      } else {
        line.SetDiscountAmount(answer.Double(discount_key));
      }
    }
    if (whole) continue;
    for (LineData& addon : line.addons) {
      const std::string addon_offer = Format("offer_l%d", ++number);
      const std::string addon_discount = Format("discount_l%d", number);
      if (answer.Has(addon_offer)) {
        line_offers = true;
        SetAddonAmount(addon, answer.Double(addon_offer), true);
      }
      if (answer.Has(addon_discount)) {
        line_discounts = true;
        SetAddonAmount(addon, answer.Double(addon_discount), false);
      }
    }
  }
  double discounts = 0;
  for (const LinhaDetalhe& line : lines.lines) discounts += line.DiscountTotalWithAddons();
  const double gross = discounts + table_.total();
  // Turns an amount into a share of the gross: 5 on 50 gives 0.1. An amount above the gross is
  // held at 1.0, and so is a gross of zero, which avoids dividing by it.
  const auto share = [&](double amount) {
    return amount > gross || gross == 0 ? 1.0 : amount / gross;
  };
  // An offer for the whole bill counts only if no line had its own. The discount below follows the
  // same rule, separately.
  if (const double offer = answer.Double("offer"); !line_offers && offer != 0) {
    lines.SetOfferShare(share(offer));
  }
  if (const double discount = answer.Double("discount"); !line_discounts && discount != 0) {
    std::array<double, 100> rates;
    // All the rates are equal, so each line gets the same share whichever rate applies to it.
    rates.fill(share(discount));
    lines.ApplyDiscountRates(rates, answer.Int("pvp"));
  }
  lines.Recompute();
  table_.RecomputeTotal();
}

void TableLoyalty::TakeDiscountsBack() {
  // Does nothing without a copy. The exchange below empties it, so a second call changes nothing.
  if (!lines_before_) return;
  table_.lines = *std::exchange(lines_before_, std::nullopt);
  table_.RecomputeTotal();
}

void TableLoyalty::ShowOnCustomerDisplay(std::optional<std::pair<std::string, std::string>> lines) {
  if (!lines) {
    CustomerDisplaySetContent(kDefaultDisplay, nullptr);
    return;
  }
  CustomerDisplayShowItem(0, lines->first, 0, false, lines->second, 0, false);
}

LoyaltyOutcome ProcessLoyaltyForTable(Mesa& table, FechoMesa* record, LoyaltyEvent event,
                                      LoyaltyAsked& asked, bool refund, bool forced) {
  // The adapter lives for this one call, and the copy of the lines it may keep ends with it.
  TableLoyalty sale(table);
  return ProcessLoyaltyForTable(sale, record, event, asked, refund, forced);
}
