#pragma once

// The small windows that the request screen opens while products are chosen: a product by its
// code, a count read from the scale, the add-ons of a product, and the column of products that
// are often ordered with the one chosen.

#include <array>
#include <optional>

#include "service/request/request_state.h"

class Botao;

struct ProductChoice {
  int product = 0;
  double quantity = 1;
};
// None when cancelled, or when the screen is being left.
std::optional<ProductChoice> ProductByCodeDialog(int area);

// 1 for a product without a unit weight; 0 when cancelled, when the screen is being left or when
// the scale has no weight; else the count confirmed.
int QuantityFromWeightDialog(double unit_weight, double tare);

// The add-on chosen among those of the product's size, or none.
std::optional<int> ExtrasScreen(int product, int area);

// Fills the suggestion column for the product, or puts it back to its empty state.
void ShowSuggestions(int product, std::array<Botao*, kSuggestionSlots>& buttons,
                     std::array<int, kSuggestionSlots>& codes);
void ResetSuggestions(std::array<Botao*, kSuggestionSlots>& buttons,
                      std::array<int, kSuggestionSlots>& codes);
