#pragma once

// The columns of the detail lines of production tickets (a request's products) and of bills (a
// table's documents), as each site lays them out in `gtrltcdc`: a layout row (field 0) with the
// line's width, copies and options, and a row for every field that is printed.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/flags.h"
#include "printing/print_job.h"

enum class LayoutType { kRequest = 0, kBill = 1 };

enum class LayoutField {
  kQuantity = 1,
  kShortName = 2,
  kProduct = 3,
  kCode = 4,
  kUnitPrice = 5,
  kTotalPrice = 6,
  kTaxCode = 7,
  kTax = 8,
  kSubtotal = 9,
};
inline constexpr int kLayoutFieldCount = 9;

// Options of a layout row. Its low four bits hold the template index + 1 ("H/F").
enum class LayoutOption {
  kExtrasWithoutPrice = 0x10,
  kExtrasWithPrice = 0x20,
  kNoPrice = 0x40,
  kNoDetails = 0x80,
  kNoFieldNames = 0x100,
  kCopiesSet = 0x200,
};
inline constexpr int kTemplateIndexMask = 0xF;

// Options of a field row: the alignment in bits 1 and 2, then the attributes.
inline constexpr int kAlignmentMask = 0x06;
inline constexpr int kAlignLeft = 2;
inline constexpr int kAlignCentred = 6;
inline constexpr int kAlignRight = 4;
inline constexpr int kFieldBold = 0x08;
inline constexpr int kFieldDoubleSize = 0x10;

struct LayoutFieldInfo {
  std::string_view name;
  std::string_view short_name;
  int default_width;
};
const LayoutFieldInfo& GetLayoutFieldInfo(LayoutField field);

// Whether the layouts of the type offer the field.
bool IsLayoutFieldEnabled(LayoutType type, LayoutField field);
// Run once at start-up: where Portuguese rules apply, production tickets carry no prices.
void ApplyCountryDocumentRules();

struct DocumentLayout {
  int columns = 0;
  int copies = 1;
  Flags<LayoutOption> options;
  int template_index = 0;  // From the "H/F" value, which is the index + 1.
};
std::optional<DocumentLayout> FindDocumentLayout(LayoutType type, int number);

// One detail line, filled by the caller. A special line (a note, or an extra printed as free
// text) prints only its product text.
struct DetailRecord {
  int order = 0;
  bool special = false;
  std::array<std::string, kLayoutFieldCount> fields;  // By field number - 1.

  std::string& operator[](LayoutField field) { return fields[static_cast<int>(field) - 1]; }
  const std::string& operator[](LayoutField field) const {
    return fields[static_cast<int>(field) - 1];
  }
};

// Prints the column headings (when the layout allows and `framed`) and one line per record in
// their order. The records are used up: the list is empty on return, also when the layout is
// missing, which queues an error and prints nothing.
void PrintDocumentLayoutFields(LayoutType type, int number, std::vector<DetailRecord>& records,
                               PrintJob& job, bool framed);
// One record as one line of `columns` (at most 127), without the Line Feed.
void FormatLayoutLine(PrintJob& job, LayoutType type, int number, const DetailRecord& record,
                      int columns, bool special);
// The headings, underlined, then a rule.
void PrintLayoutHeadings(LayoutType type, int number, PrintJob& job, int columns);
