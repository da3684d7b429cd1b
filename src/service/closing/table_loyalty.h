#pragma once

// The loyalty step on a table: the table as the loyalty system reads and changes it.

#include <optional>

#include "payterm/loyalty/loyalty.h"
#include "service/lines/lista_detalhe.h"

struct Mesa;

class TableLoyalty : public LoyaltySale {
 public:
  explicit TableLoyalty(Mesa& table) : table_(table) {}

  DocumentHeaderRow& header() override;
  int area() const override;
  int table_number() const override;
  std::vector<LoyaltyLine> Lines(bool promotions_apart) const override;
  void ApplyDiscounts(const LoyaltyAnswer& answer, bool promotions_apart) override;
  void TakeDiscountsBack() override;
  void ShowOnCustomerDisplay(std::optional<std::pair<std::string, std::string>> lines) override;

 private:
  Mesa& table_;
  std::optional<ListaDetalhe> lines_before_;  // As ApplyDiscounts found them.
};

// ProcessLoyaltyForTable on the table.
[[nodiscard]] LoyaltyOutcome ProcessLoyaltyForTable(Mesa& table, FechoMesa* record,
                                                    LoyaltyEvent event, LoyaltyAsked& asked,
                                                    bool refund, bool forced);
