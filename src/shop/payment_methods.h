#pragma once

// The payment methods as the payment screens receive them: a tree of groups.

#include "core/sml.h"
#include "screen/icon.h"

inline constexpr int kPaymentSymbolCount = 12;
inline constexpr char kFirstPaymentSymbol = 'A';
inline constexpr char kTextPaymentSymbol = '@';  // The method is shown by its name.

// The picture of symbol 'A' + position.
Icon PaymentSymbolIcon(int position);

// Adds under `node` one element "mp" per group head in code order, each with a leaf per field of
// the method and an element "childs" that holds the methods of its group the same way. Only
// methods offered when selling, not deleted and with a code take part.
void BuildPaymentMethodTree(SMLnode& node);
// The heads of the groups for -1, else the methods of group `group` but its head.
void AddPaymentMethodNodes(SMLnode& node, int group);
