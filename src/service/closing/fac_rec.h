#pragma once

// One document part of a close. A table paid in several documents is an array of parts: element 0
// is the table itself, the rest that stays on it, and elements 1 to n are the parts, each with a
// detached copy of its share of the table and its own closing record.

#include <cstddef>
#include <vector>

#include "service/tables/mesa.h"
#include "shop/fecho_mesa.h"

inline constexpr std::size_t kMaxDocumentParts = 255;

struct fac_rec {
  Mesa table = EmptyPartTable();  // Number 0, area 0, no client.
  FechoMesa record;
  double wanted_value = 0;  // What bill division aims the part at.
  bool fixed = false;       // The user typed the wanted value; it is not shared out.

  static Mesa EmptyPartTable();
};

// `count` reset parts.
std::vector<fac_rec> MakeDocumentParts(std::size_t count);
