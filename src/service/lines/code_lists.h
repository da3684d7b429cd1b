#pragma once

// Order lines from the flat lists of {product, quantity} pairs that hand-held terminals and other
// remote sources send, in which a menu is followed by the codes of its components. The components
// go to the menu's positions at the lowest total extra price.

#include <optional>
#include <span>
#include <vector>

class ListaDetalhe;
class PromoData;
struct Mesa;

struct CodePair {
  int product_code = 0;
  int quantity = 0;
};

// Replaces the list's lines; answers the number of errors, with the list empty when there was one.
int BuildFromCodeList(ListaDetalhe& lines, std::span<CodePair> pairs, int employee_code,
                      const Mesa& table);

// Builds the menus of `pairs.front()` from the pairs after it and answers the index of the last
// menu line. `consumed` is the number of pairs used, menu pair included, negative when the menu
// could not be built; a pair used in part is lowered by that part and not counted.
std::optional<int> BuildMenuFromCodes(ListaDetalhe& lines, std::span<CodePair> pairs,
                                      int employee_code, const Mesa& table, int& consumed);

// Puts the codes whose position is still open (-1) where the sum of extra prices is lowest, in
// positions 0..choices - 1 with room for `units` codes. Equal codes are counted together, so a
// long list costs no more than its few products. False when they cannot all be placed.
bool FindCheapestAssignment(const PromoData& menu, int choices, int units,
                            const std::vector<int>& codes, std::vector<int>& assignment);
