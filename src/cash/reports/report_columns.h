#pragma once

// What the cash reports print alike: the 40-column lines of a label and an amount, titles and
// report times, listings with their underlined heading, the pay methods' names and conversion
// factors, and the receipts, outgoings and till totals of a set of cashiers.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_job.h"
#include "shop/cashier_movements.h"

// "%s%*s": the label, then the value right-aligned at the end of the line; a label that fills the
// line leaves the value right after it.
std::string ColumnLine(std::string_view label, std::string_view value, int columns = kPrintColumns);

// Right-aligned on the line. A text longer than the line first gives up the blanks that pad its
// amount, so that the amount is never cut off.
void PrintRightLine(PrintJob& job, std::string text);

// The translated format filled with today's date, hour and minute.
std::string ReportTimeText(std::string_view format);

// Start Document, and End Document with the send.
void StartReport(PrintJob& job);
void EndAndSendReport(PrintJob& job, int printer);

// The translated title in double size, centred, and a rule of dashes under it.
void PrintReportTitle(PrintJob& job, std::string_view title);
// The translated title centred, then the heading underlined with a rule under it; the rows follow
// through AddTableRow.
void PrintListingHeading(PrintJob& job, std::string_view title, std::string_view heading);
// The translated heading alone.
void PrintColumnHeading(PrintJob& job, std::string_view heading);

// The pay method's name; empty when it has no row.
std::optional<std::string> PayMethodName(int method);

// Per pay method, what one unit counts for in a converted block: 1 / rate for a method whose rate
// differs from 1, else 0. Ordinary blocks count every method at 1.
struct ConversionFactors {
  PayMethodAmounts factor{};
  bool any = false;
};
ConversionFactors LoadConversionFactors();
ConversionFactors UnitFactors();

// The counterpart categories of the receipts and outgoings of a till.
inline constexpr int kTillCategoryCount = 8;
inline constexpr int kSalesCategory = 4;
// The category of the other side of a movement, -1 for none of them.
int TillCategory(CashierEntity type, int number);

// The texts that a totals block prints; they are the keys of the translation dictionary.
struct TillTotalsTexts {
  std::string_view heading;    // "PARTIAL TOTALS\aLEN 40"
  std::string_view receipts;   // "RECEIPTS%12s\aLEN 20"
  std::string_view outgoings;  // "OUTGNG %13s\aLEN 20"
  std::string_view others;     // "OTHER %32s\aLEN 40"
  bool others_right_aligned = false;
  std::string_view on_till;            // "ON TILL %12s\aLEN 20"
  bool on_till_right_aligned = false;  // In the 20 double-size columns.
  std::string_view invalid_method;     // "Invalid method %23s\aLEN 40"
};

// Whether a cashier side of a movement is counted, for the cashier's number and the movement's
// abs_number.
using TillMembership = std::function<bool(int cashier, int abs_number)>;

// Prints the receipts and outgoings of the tills by counterpart category, and what is left in them
// per pay method. A converted block whose pay methods all count 1 prints nothing.
void PrintTillTotals(PrintJob& job, const std::vector<CashierMovement>& movements,
                     const TillMembership& member, const TillTotalsTexts& texts, bool converted,
                     bool itemize);
