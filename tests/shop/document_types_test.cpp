/*
 * Pins down what `TraitsOfDocumentType` answers for a document type. The first test compares
 * letters, invoice type, kind and counter row by row; the second takes one yes-or-no trait at a
 * time and gathers the types that have it. Both also ask for numbers outside the known types,
 * which must still give traits that can be read.
 */
#include "shop/document_types.h"

#include <gtest/gtest.h>

#include <string>

#include <string_view>

namespace {

TEST(DocumentTypes, EachTypeHasItsLettersKindAndCounter) {
  struct Case {
    int type;
    std::string_view letters;
    std::string_view invoice_type;
    char kind;
    int counter;
  };
  // Kind is a character: type 0 has the digit '0', while 18, 19 and -1 have the null character.
  // The last two rows show the answer for an unknown type: letters "?" and invoice type "VD".
  const Case cases[] = {
      {0, "CM", "DC", '0', 0},   {1, "VD", "VD", 'V', 1},  {2, "FT", "FT", 'F', 4},
      {3, "VD", "VD", 'V', 1},   {4, "CS", "VD", 'C', 3},  {5, "FT", "FT", 'F', 0},
      {7, "PT", "VD", 'P', 0},   {8, "EX", "VD", 'X', 10}, {9, "TD", "TD", 'R', 11},
      {10, "FM", "FT", 'M', 14}, {11, "FT", "FT", 'V', 4}, {12, "FS", "FS", 'F', 15},
      {13, "FS", "FS", 'V', 15}, {16, "FS", "FS", 'V', 0}, {17, "NC", "NC", 'R', 16},
      {18, "NC", "NC", 0, 16},   {19, "?", "VD", 0, 0},    {-1, "?", "VD", 0, 0},
  };
  for (const Case& each : cases) {
    const DocumentTypeTraits& traits = TraitsOfDocumentType(each.type);
    EXPECT_EQ(traits.letters, each.letters) << each.type;
    EXPECT_EQ(traits.invoice_type, each.invoice_type) << each.type;
    EXPECT_EQ(traits.kind, each.kind) << each.type;
    EXPECT_EQ(traits.counter, each.counter) << each.type;
  }
}

// Which types count as a sale at the close, earn points, are listed, credit or may be owed.
TEST(DocumentTypes, SetsOfTypes) {
  const auto types_with = [](bool DocumentTypeTraits::*trait) {
    std::string found;
    // Runs from -1 to 20, so that a trait set by mistake on an unknown type shows up as an extra
    // number in the text.
    for (int type = -1; type <= 20; ++type) {
      if (TraitsOfDocumentType(type).*trait) found += std::to_string(type) + " ";
    }
    return found;
  };
  EXPECT_EQ(types_with(&DocumentTypeTraits::sale), "1 2 3 5 6 9 10 11 12 13 14 15 16 17 18 ");
  EXPECT_EQ(types_with(&DocumentTypeTraits::archived), "1 2 3 5 6 8 10 11 12 13 14 15 16 ");
  EXPECT_EQ(types_with(&DocumentTypeTraits::listed), "1 2 3 5 6 8 9 10 11 12 13 14 15 16 17 18 ");
  EXPECT_EQ(types_with(&DocumentTypeTraits::credit), "9 17 18 ");
  EXPECT_EQ(types_with(&DocumentTypeTraits::invoice), "2 5 12 15 ");
}

}  // namespace
