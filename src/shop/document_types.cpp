/*
 * Holds the fixed traits of each document type in a constant table whose index is the type's code.
 * TraitsOfDocumentType is the one way in, and the small inline tests of the header read single
 * traits through it. The letters shown and the invoice type may differ, as for code 10, which has
 * FM and FT.
 */
#include "shop/document_types.h"

#include <array>

namespace {

// By type, from 0: letters, invoice type, kind, counter, then sale, archived, listed, credit and
// invoice.
constexpr std::array<DocumentTypeTraits, 19> kTraits{{
    {"CM", "DC", '0', 0, false, false, false, false, false},  // 0
    {"VD", "VD", 'V', 1, true, true, true, false, false},     // 1
    {"FT", "FT", 'F', 4, true, true, true, false, true},      // 2
    {"VD", "VD", 'V', 1, true, true, true, false, false},     // 3
    {"CS", "VD", 'C', 3, false, false, false, false, false},  // 4
    {"FT", "FT", 'F', 0, true, true, true, false, true},      // 5
    {"VD", "VD", 'V', 0, true, true, true, false, false},     // 6
    {"PT", "VD", 'P', 0, false, false, false, false, false},  // 7
    {"EX", "VD", 'X', 10, false, true, true, false, false},   // 8
    {"TD", "TD", 'R', 11, true, false, true, true, false},    // 9
    {"FM", "FT", 'M', 14, true, true, true, false, false},    // 10
    {"FT", "FT", 'V', 4, true, true, true, false, false},     // 11
    {"FS", "FS", 'F', 15, true, true, true, false, true},     // 12
    {"FS", "FS", 'V', 15, true, true, true, false, false},    // 13
    {"FT", "FT", 'V', 0, true, true, true, false, false},     // 14
    {"FS", "FS", 'F', 0, true, true, true, false, true},      // 15
    {"FS", "FS", 'V', 0, true, true, true, false, false},     // 16
    {"NC", "NC", 'R', 16, true, false, true, true, false},    // 17
    {"NC", "NC", 0, 16, true, false, true, true, false},      // 18
}};
// Checks the size alone: swapped rows would still compile, so each row must stay at the index of
// its code.
static_assert(kTraits.size() == static_cast<int>(DocumentType::kCreditNoteForInvoice) + 1);

constexpr DocumentTypeTraits kUnknown{};

}  // namespace

const DocumentTypeTraits& TraitsOfDocumentType(int doc_type) {
  // Array indexing checks no bounds, so both ends are tested first: 18 gives the last row, -1 and
  // 19 the unknown traits. Both results are static constants, so the reference stays valid.
  if (doc_type < 0 || doc_type >= static_cast<int>(kTraits.size())) return kUnknown;
  return kTraits[doc_type];
}
