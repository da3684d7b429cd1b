#pragma once

// The sale that table service sends a fiscal printer (FiscalSaleMessage): {i32 kind 4, or 7 for
// a refund; the document's 828-byte print record; its order lines, packed; the print job of the
// template's footer}. Every family reads it through the rules here, so that a sale comes to the
// same items, discounts, taxes, payments and buyer on every printer.
//
// The packed lines belong to table service, which registers their reading once in its own file
// (service/closing/fiscal_sale_lines.cpp):
//
//   const FiscalSaleLinesRegistration kRegistration{{ReadLines, TableExists}};

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/printers/printer_driver.h"

// The most that the footer's print job may take.
inline constexpr std::size_t kMaxFiscalFooterSize = 1'000'000;

// An order line or one of its add-ons, as the printers are sent it.
struct FiscalSaleLine {
  int process = 0;
  int product_code = 0;
  int order_code = 0;       // The request code.
  std::string description;  // The product's short name.
  double qnt = 0;
  double base_price = 0;  // Per unit, as are the discount and the offer.
  double discount = 0;
  double offer = 0;
  double tax = 0;        // The rate in percent.
  double net_value = 0;  // Of the line or the add-on alone, rounded.
  bool addon = false;
};

struct FiscalSaleLinesSource {
  // The packed line list at the reader, each line followed by its add-ons; empty when the bytes
  // are not a whole list.
  std::function<std::optional<std::vector<FiscalSaleLine>>(ByteReader&)> read_lines;
  std::function<bool(int table_number)> table_exists;
};
class FiscalSaleLinesRegistration {
 public:
  explicit FiscalSaleLinesRegistration(FiscalSaleLinesSource source);
};

struct FiscalPayment {
  double value = 0;
  int method = 0;
};

struct FiscalSaleMessage {
  PrinterMessage kind = PrinterMessage::kFiscalSale;
  DocumentPrintRecord record;  // Its references are not carried: only the counts are known.
  std::vector<FiscalSaleLine> lines;
  PrintJob footer;
  bool table_found = false;  // Without the table no product or tax is looked up.
  // The document's payments, in seq_number order: those of the queued work (legal_printer.h).
  std::vector<FiscalPayment> payments;

  // The process of the first line; 0 without lines.
  int process() const { return lines.empty() ? 0 : lines.front().process; }
  // The document is paid in one payment.
  bool single_payment() const { return record.stored_payment_count == 1; }
  // What was paid, change included.
  double document_total() const { return record.amount_paid; }
  int area_code() const { return record.area; }
  // Of every line and add-on.
  double NetTotal() const;
};

// Empty for a message that is not a whole sale of either kind.
std::optional<FiscalSaleMessage> ReadFiscalSaleMessage(ByteSpan message);

// The percentage of discount and offer of the line; 0 for a line without price.
double LineDiscountPercentage(const FiscalSaleLine& line);
// The percentage that every priced line shares within 0.0099 of the first; none when they do
// not, or when no line has a price.
std::optional<double> UniformDiscount(const std::vector<FiscalSaleLine>& lines);

// The VAT code of the product in the area: its take-out code where the area sells take-out.
// Empty when the product is unknown.
std::optional<int> LineVatCode(int product_code, int area_code);
// The description of the "TIVA" parameter of the VAT code; empty without the row.
std::optional<std::string> TaxRowDescription(int vat_code);
// Its first two characters, the tax code that the printer knows; empty without the row.
std::optional<std::string> PrinterTaxCode(int vat_code);

// round((`base_price` - `discount` - `offer`) x `qnt` x 100): a line of 0 or less has no place on
// the receipt.
std::int64_t LineNetCents(const FiscalSaleLine& line);

// What a line goes to a printer of the VAT-code families as: the product's name and VAT code when
// the table and the product are found; else the line's own description and the VAT code whose
// "TIVA" rate is the line's tax, 0 when no code has that rate.
struct FiscalItemName {
  std::string description;
  int vat_code = 0;
};
FiscalItemName SaleItemName(const FiscalSaleMessage& sale, const FiscalSaleLine& line);

// The rows of the process's payments, seq_number 0, 1, 2 ... up to the first one missing.
std::vector<FiscalPayment> SalePayments(int process);
// Printers take "the rest" as method 0, so a payment of method 0 goes out as 9.
int SentPaymentMethod(int method);

struct FiscalBuyer {
  std::string name;
  std::string tax_number;
  std::string address;
  std::string city;
};
// The client's own data when it has a tax number, else what the record carries.
FiscalBuyer SaleBuyer(const FiscalSaleMessage& sale);

// A text from the site as it goes inside a command: control characters, and each character of
// `also`, become blanks, so that a name can neither end the command nor start another.
std::string CommandText(std::string_view text, std::string_view also = {});

// Money as whole cents, quantities as thousandths, percentages as hundredths, rounded half away
// from zero.
std::int64_t Cents(double amount);
std::int64_t Thousandths(double quantity);
std::int64_t Hundredths(double percentage);

// The number, written in a field of that many characters, takes no more of them: a number below
// 0 takes one for its sign. A number that does not fit is not cut, since the printer would take
// another amount.
bool FitsDigits(std::int64_t number, int digits);
// The largest hundredths of a percentage that four digits say: 99.99 %. A discount of more is
// a line, or a sale, given away, which the families that speak percentages alone send at 0.
inline constexpr std::int64_t kMostFourDigitDiscount = 9999;
// A discount in hundredths of a percentage, at most 100 %: a discount beyond the price gives
// the line away, and takes nothing off the rest of the sale.
std::int64_t DiscountHundredths(double percentage);
