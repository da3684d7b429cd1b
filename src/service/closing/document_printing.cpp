/*
 * Turns an open table into paper. PrintDocument drives the work: it picks a layout and a template,
 * fills one record with the document's data, writes header, details and footer into a job, and
 * sends the job to the printers of the area. It works on copies of the table's lines, which
 * PrepareForDocument reduces to what the paper shows and BuildVatSummary sums by tax rate.
 * PrintedFieldsMask is state shared with the template printing: it is cleared before the header
 * and read afterwards to learn which required fields the template has printed. The points slip
 * uses the same record and templates without any lines.
 */
#include "service/closing/document_printing.h"

#include <algorithm>
#include <cmath>

#include "core/clock.h"
#include "core/country.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_config.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "payterm/wallet/mobile_wallet.h"
#include "printing/current_date_time.h"
#include "printing/document_layout.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/system_printer.h"
#include "printing/template_line.h"
#include "service/closing/document_writer.h"
#include "service/closing/fiscal_doc_ref.h"
#include "service/lines/line_data.h"
#include "service/lines/product_facts.h"
#include "service/tables/mesa.h"
#include "service/ticket_campaigns.h"
#include "shop/business_day.h"
#include "shop/document_series.h"
#include "shop/document_types.h"
#include "shop/loyalty_points.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "shop/tax_numbers.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/printing.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/transaction.h"

namespace {

// One zone table answers two questions: under the negative zones zimp_cimp is a layout number,
// under the positive ones it is a printer.
constexpr int kLayoutZoneConsultation = -5;
constexpr int kLayoutZoneDocument = -6;
constexpr int kPrinterZoneDocument = 1;
constexpr int kPrinterZoneConsultation = 2;
// Bits of PrintedFieldsMask, meaningful only after a template section has printed. The
// certification marks are two bits, and one alone does not count as marked.
constexpr std::uint32_t kPrintedCompanyName = 0x2;
constexpr std::uint32_t kPrintedTaxpayerNumber = 0x800;
constexpr std::uint32_t kPrintedDocumentNumber = 0x8000000;
constexpr std::uint32_t kPrintedCertificationMarks = 0x20000000 | 0x40000000;
// Shares the order field of a detail row with the products' print_sort_doc, so changing it moves
// the discount among the products.
constexpr int kDiscountRowKey = 10;
constexpr std::int32_t kFreeTextRowKey = std::int32_t(1) << 30;  // Sorted after every product.
constexpr int kPointsTemplateKey = TemplateKey(kPointsTemplate, 0);
constexpr int kFiscalSaleMessage = 4;
constexpr int kFiscalCancellationMessage = 7;

bool Has(const DocumentPrint& print, DocumentPrintOption option) {
  return (print.options & static_cast<int>(option)) != 0;
}

// A document is dated by the business day that it belongs to, as its kitchen tickets are, with
// the time of day at which it was made: a reprint carries the original's date and time.
DocumentDateTime DocumentDateTimeOf(const DocumentPrint& print) {
  RefreshCurrentDateTime();
  const CurrentDateTime& current = CurrentDate();
  const DayNumber day = print.day != 0 ? print.day : current.business_date;
  const PackedDate date = DayNumberToDate(day);
  const HmsTime time = print.time.value_or(
      HmsTime{current.date_time.hour, current.date_time.minute, current.date_time.second});
  // Months count from 0 and years from 1900, as in C's tm: 15 March 2024 goes in as month 2 and
  // year 124. The weekday is that of the business day, even when the time of day is past midnight.
  return {.second = time.second,
          .minute = time.minute,
          .hour = time.hour,
          .day = date.day,
          .month = date.month - 1,
          .year = date.year - 1900,
          .weekday = WeekdayOfDayNumber(day)};
}

// An unknown code gives an empty text, which callers treat as nothing to print.
std::string ParamDescription(std::string_view type, int code) {
  const auto row = gtrltprm.FindByKey(std::string(type), Format("%d", code));
  return row ? row->description : std::string();
}

// A non-zero DOCOPM swaps the roles of the two currencies on paper: the main total comes out in
// the other currency, and the second total in the one that is shown.
Currency DocumentCurrency() {
  const Currency shown = Money.shown;
  return GetConfigInt("DOCOPM") != 0 ? OtherCurrency(shown) : shown;
}

// Right-aligned to 12 columns so that amounts line up: a text of five characters gets seven spaces
// before it.
std::string MoneyText(double amount, Currency currency) {
  return Format("%12s", FormatMoneyInCurrency(currency, amount));
}

// Inside the close's transaction the job comes out once the transaction is stored, so that no
// paper exists for a document that does not.
void SendWhenStored(const PrintJob& job, int printer, const DocumentPrintRecord& record) {
  // A copy is sent, because the caller goes on to send the same job to further printers.
  PrintJob sent = job;
  sent.Send(printer, &record);
}

// The bytes are moved into the callback, which owns them until the commit. The printer's device is
// looked up only when the callback runs.
void SendFiscalMessageWhenStored(int printer, Bytes message) {
  AfterCommit([printer, message = std::move(message)] {
    static_cast<void>(SendDeviceMessage(PrinterInstance(printer), message));
  });
}

// A printer with no known device counts as an ordinary one and receives the print job.
bool IsFiscalPrinter(int printer) {
  const DriverInfo* info = FindDeviceInfo(PrinterInstance(printer));
  return info && info->GetTypeCode() == kLegalPrinterType;
}

// The campaign ticket that a document offers: consultations, duplicates, invoices and receipts,
// each with or without a printed subtotal.
std::optional<int> CampaignKind(DocumentKind kind, int header_type, bool subtotal_printed) {
  // The numbers go in pairs, the odd one for a table whose subtotal was printed: a receipt gives 2
  // without it and 3 with it. Header types 5 and 6 are tested first, so they give 6 or 7 whatever
  // the kind is.
  const int printed = subtotal_printed ? 1 : 0;
  if (header_type == 5 || header_type == 6) return 6 + printed;
  switch (kind) {
    case DocumentKind::kConsultation: return printed;
    case DocumentKind::kInvoice: return 4 + printed;
    case DocumentKind::kReceipt:
    case DocumentKind::kWithoutDetails: return 2 + printed;
    default: return std::nullopt;
  }
}

// Gathered by print_item while it goes through the lines of one copy; the discount row and the tax
// texts of the footer are made from it afterwards.
struct Totals {
  double discount = 0;
  double tax = 0;
};

}  // namespace

// The kind decides first, and the document type is asked only when the kind leaves the receipt
// template. A receipt of type 12 therefore prints as a simplified invoice, while a consultation of
// type 12 keeps the check template.
int DocumentTemplateType(DocumentKind kind, int doc_type) {
  int type = kReceiptTemplate;
  switch (kind) {
    case DocumentKind::kInvoice:
    case DocumentKind::kManualInvoice: type = kInvoiceTemplate; break;
    case DocumentKind::kConsultation: type = kCheckTemplate; break;
    case DocumentKind::kClientCopy: type = kClientValidationTemplate; break;
    case DocumentKind::kExternalSale: type = kExternalSaleTemplate; break;
    case DocumentKind::kCancellation: type = kCancellationTemplate; break;
    case DocumentKind::kRefund: type = kRefundTemplate; break;
    default: break;
  }
  if (type != kReceiptTemplate) return type;
  switch (doc_type) {
    case 2:
    case 5:
    case 11:
    case 14: return kInvoiceTemplate;
    case 12:
    case 13:
    case 15:
    case 16: return kSimpleInvoiceTemplate;
    case 9:
    case 17:
    case 18: return kRefundTemplate;
    default: return type;
  }
}

// For these kinds PrintDocument insists that the header prints both the company name and the
// taxpayer number. Consultations, client copies, cancellations and refunds are not held to that.
bool IsFiscalKind(DocumentKind kind) {
  switch (kind) {
    case DocumentKind::kReceipt:
    case DocumentKind::kInvoice:
    case DocumentKind::kReceiptPrint:
    case DocumentKind::kWithoutDetails:
    case DocumentKind::kWithoutDetailsToo:
    case DocumentKind::kExternalSale:
    case DocumentKind::kManualInvoice: return true;
    default: return false;
  }
}

std::string FormatSeriesNumber(std::string_view series, int number) {
  return Format("%s/%d", series, number);
}

// Sums value and included tax for each rate, in the order in which the rates first appear. Rates
// are compared with a tolerance, so two lines of 10.00 and 5.00 at the same rate make one entry of
// 15.00. Withholding and items without value are left out.
std::vector<VatSummaryEntry> ListaDetalhe::BuildVatSummary() const {
  std::vector<VatSummaryEntry> entries;
  const auto add = [&](const LineData& item, double value) {
    if (HasProductType(item.product_code, ProductType::kWithholding) || !IsNonZeroAmount(value)) {
      return;
    }
    auto entry = std::ranges::find_if(entries, [&](const VatSummaryEntry& candidate) {
      return !IsNonZeroAmount(candidate.rate - item.tax);
    });
    if (entry == entries.end()) {
      entries.push_back({.rate = item.tax});
      // Adding an entry may move the vector's storage, so the iterator is taken again before it is
      // used.
      entry = entries.end() - 1;
    }
    entry->amount += value;
    entry->tax += IncludedTaxOf(value, item.tax);
  };
  // Also a sub-total printed before the document is written splits a menu by its components.
  ListaDetalhe spread;
  spread.lines = lines;
  spread.SpreadMenuValues();
  for (const LinhaDetalhe& line : spread.lines) {
    add(line, line.NetValue());
    for (const LineData& addon : line.addons) {
      // An add-on's discount and offer are per unit: 2 of 1.50 with 0.20 off come to 2.60.
      add(addon, RoundMoneyAmount(addon.qnt * (addon.base_price - addon.discount - addon.offer)));
    }
  }
  return entries;
}

// Reduces the list to what the paper shows, changing it in place, so callers pass a copy. The
// order matters: prices of hidden add-ons are folded into their line first, then add-ons go, then
// lines, and only what remains is merged.
void ListaDetalhe::PrepareForDocument(bool extras_with_price, bool extras_without_price,
                                      bool no_prices, bool group, bool keep_charges) {
  for (LinhaDetalhe& line : lines) {
    const bool priced_addon = std::ranges::any_of(
        line.addons, [](const LineData& addon) { return IsNonZeroAmount(addon.base_price); });
    // Folding keeps the value of the line although its add-ons lose their prices. With quantity 2,
    // a net value of 11.00 and discounts of 1.00, the price becomes 6.00 and the discount 0.50,
    // which gives 11.00 again. A line without quantity is skipped, as it would divide by zero.
    if (priced_addon && (!extras_with_price || no_prices) && IsNonZeroAmount(line.qnt)) {
      const double discount = line.DiscountTotalWithAddons();
      line.base_price = (line.NetValueWithAddons() + discount) / line.qnt;
      line.discount = discount / line.qnt;
      line.offer = 0;
      for (LineData& addon : line.addons) addon.base_price = addon.discount = addon.offer = 0;
    }
    // An add-on folded above now has no price, so it stays or goes by extras_without_price. With
    // no_prices every add-on stays, stripped of its amounts, except the information ones.
    std::erase_if(line.addons, [&](LineData& addon) {
      if (HasProductType(addon.product_code, ProductType::kInformation)) return true;
      if (no_prices) {
        addon.base_price = addon.discount = addon.offer = 0;
        return false;
      }
      return IsNonZeroAmount(addon.base_price) ? !extras_with_price : !extras_without_price;
    });
  }
  // This has to follow the add-on pass, because an information line goes only once it has no
  // add-ons left. A line whose product is no longer found stays. Withholding always goes:
  // PrintDocument reads it beforehand and prints it under the details.
  std::erase_if(lines, [&](const LinhaDetalhe& line) {
    const auto product = gtrlmart.FindByKey(line.product_code);
    if (!product) return false;
    switch (product->product_type) {
      case ProductType::kInformation: return line.addons.empty();
      case ProductType::kConsumption: return !IsNonZeroAmount(line.NetValue());
      case ProductType::kServiceTax: return !keep_charges;
      case ProductType::kWithholding: return true;
      default: return false;
    }
  });
  Recompute();
  // The setting overrides the group argument by merely existing, even with the value 0 or in an
  // area that does not group.
  if (ProgramSettings.Exists("MERGE_CHECK")) {
    MergeEqualLines(MergeFlags::FromBits(ProgramSettings.GetInt("MERGE_CHECK")));
  } else if (group) {
    MergeEqualLines(MergeFlags::FromBits(15));
  }
}

// Area and origin share one key: area 12 with origin 2 is location 2012, which stays unambiguous
// while area codes are below 1000. The list is not empty on return, as the terminal's system
// printer stands in when the zone has no rows.
std::vector<int> Mesa::DocumentPrinters(DocumentKind kind, int terminal, int origin) const {
  const int location = area() + origin * 1000;
  const int zone =
      kind == DocumentKind::kConsultation ? kPrinterZoneConsultation : kPrinterZoneDocument;
  std::vector<int> printers;
  for (const PrintingZoneRow& row : gtrltzon.RowsWithKey(zone, location)) {
    printers.push_back(row.zimp_cimp);
  }
  if (printers.empty()) printers.push_back(GetSystemPrinter(terminal));
  return printers;
}

// Options let a caller build one job from several calls. kFilledByCaller skips the record and the
// header, kNoDetails and kNoTotals leave out those sections, and kKeepJob neither clears the job
// nor sends it to the area's printers. An explicit printer in the request is used even with
// kKeepJob.
void Mesa::PrintDocument(DocumentKind kind, const DocumentPrint& print) {
  const PaperLanguage paper;
  PrintJob own_job;
  PrintJob& job = print.job ? *print.job : own_job;
  const int kind_number = static_cast<int>(kind);
  // Nothing is printed for a closed table, an unknown employee or a kind outside 1 to 11. An
  // external sale is refused where documents are signed.
  if (!state.open || kind_number < 1 || kind_number > 11 || !gtrlmemp.ExistsByKey(print.employee) ||
      (kind == DocumentKind::kExternalSale && AreDocumentsSigned())) {
    if (!print.job) own_job.Clear();
    return;
  }
  RecomputeTotal();
  // An empty table still prints a consultation, a client copy or a canceled document.
  if (lines.empty() && kind != DocumentKind::kConsultation && kind != DocumentKind::kClientCopy &&
      !opening.canceled) {
    return;
  }

  DocumentPrintRecord record;
  const Currency currency = DocumentCurrency();
  const double amount = std::max(print.amount, 0.0);
  record.document_kind = print.doc_type;
  record.process_number = opening.process;
  record.origin = print.origin;
  record.terminal = print.terminal;
  record.area = area();
  std::string hash = print.fiscal ? print.fiscal->hash : std::string();
  // Without a fiscal record from the caller, the hash of the invoice stored for this process is
  // used, if there is one.
  if (!print.fiscal) {
    if (const auto row = fdochash.FindByKey(FiscalDocKind::kInvoice, opening.process)) {
      hash = row->hash;
    }
  }
  // The printed signature is the 1st, 11th, 21st and 31st character of the hash. A shorter hash
  // gives fewer: one of 25 characters gives three, and an empty one gives none.
  for (const std::size_t position : {0u, 10u, 20u, 30u}) {
    if (position < hash.size()) record.signature += hash[position];
  }

  const AreaRow area_row = Area();
  // A client copy takes its layout from the consultation's zone, yet DocumentPrinters sends it to
  // the printers of documents.
  const bool consultation_or_copy =
      kind == DocumentKind::kConsultation || kind == DocumentKind::kClientCopy;
  const auto zone_row =
      gtrltzon.RowsWithKey(consultation_or_copy ? kLayoutZoneConsultation : kLayoutZoneDocument,
                           area() + print.origin * 1000);
  // An area with no layout zone uses layout 1. If that layout is not found either, the options are
  // empty, the template index is 0 and the layout counts for one copy.
  const int layout_number = zone_row.empty() ? 1 : zone_row.front().zimp_cimp;
  const int template_type = DocumentTemplateType(kind, print.doc_type);
  const std::optional<DocumentLayout> layout = FindDocumentLayout(LayoutType::kBill, layout_number);
  const Flags<LayoutOption> layout_options = layout ? layout->options : Flags<LayoutOption>{};
  const int template_key = TemplateKey(template_type, layout ? layout->template_index : 0);
  // A client copy says what it is only through its template: without one it would come out as
  // bare lines beside the document.
  if (kind == DocumentKind::kClientCopy && TemplateOrIndexZero(template_key) == nullptr) return;
  // The two settings multiply: 2 copies in the layout and 2 in the template print 4, and a 0 in
  // either prints none.
  const int copies = (layout ? layout->copies : 1) * GetTemplateCopies(template_key);
  const bool signed_documents = AreDocumentsSigned();
  const bool no_price = layout_options.Has(LayoutOption::kNoPrice);

  for (int copy = 1; copy <= copies; ++copy) {
    if (!Has(print, DocumentPrintOption::kKeepJob)) job.Clear();
    job.settings.process_number = opening.process;
    job.settings.document_flag = kind == DocumentKind::kConsultation ? 0 : 1;
    record.copy_number = copy;

    // The service charge is added to a copy, so printing does not put it on the table. The
    // withholding line and the total are read here, before PrepareForDocument takes lines out.
    ListaDetalhe document = lines;
    document.AddServiceCharge(true);
    const std::optional<LineData> withholding = document.PeekDiscountLine();
    double total = document.TotalValue();
    if (kind == DocumentKind::kRefund) total = -total;

    if (!Has(print, DocumentPrintOption::kFilledByCaller)) {
      record.date_time = DocumentDateTimeOf(print);
      // A signed document prints its number as the audit file lists it, with its type's letters.
      record.number = print.fiscal
                          ? FormatFiscalDocNumber(*print.fiscal)
                          : Format("%s%s", kind == DocumentKind::kManualInvoice ? "M" : "",
                                   FormatSeriesNumber(print.counter.doc_series,
                                                      static_cast<int>(print.counter.value)));
      record.document_type = kind == DocumentKind::kConsultation
                                 ? TranslateText("CHECK\acontrol data")
                                 : TranslateText("RECEIPT\acontrol data");
      record.employee_code = print.employee;
      record.table_number = number();
      record.table_name = DisplayName();
      record.client_name.clear();
      record.client_address.clear();
      if (const auto client =
              print.client != kNoClient ? gtrlmcli.FindByKey(print.client) : std::nullopt) {
        record.client_number = client->code;
        record.client_town = client->city;
      }
      if (!print.payments.empty() && !StrIsBlank(print.payments.front().nif)) {
        // A buyer remembered without a tax number stands under the document's pseudo number
        // ("#" and a reference): the paper names the buyer and prints no tax number.
        std::string tax_number = print.payments.front().nif;
        // The lookup may clear the number it is given, so it works on a copy, and the record takes
        // the number only after the call.
        const TaxNumberLookup found = LookupTaxNumber(tax_number, PseudoTaxNumber::kClear);
        record.client_tax_number = tax_number;
        record.client_name = found.name;
        record.client_address = found.address;
      }
      // For Angola the configured texts fill a blank name or address first, also where documents
      // are signed. The general fallbacks below apply only to what is still blank.
      if (ProgramSettings.GetString("Country") == "AO") {
        const std::string name = ProgramSettings.GetString("NoClientNameText");
        const std::string address = ProgramSettings.GetString("NoClientAddressText");
        if (StrIsBlank(record.client_name) && !StrIsBlank(name)) record.client_name = name;
        if (StrIsBlank(record.client_address) && !StrIsBlank(address)) {
          record.client_address = address;
        }
      }
      const std::string underscores(31, '_');
      if (StrIsBlank(record.client_name)) {
        // With signed documents, a buyer without a tax number is the final consumer, while one who
        // gave a number that has no name gets a row of dashes.
        if (signed_documents) {
          record.client_name =
              record.client_tax_number.empty() ? "Consumidor final" : std::string(31, '-');
        } else {
          const std::string name = ProgramSettings.GetString("NoClientNameText");
          record.client_name = StrIsBlank(name) ? underscores : name;
        }
      }
      if (StrIsBlank(record.client_address) && !signed_documents) {
        const std::string address = ProgramSettings.GetString("NoClientAddressText");
        record.client_address = StrIsBlank(address) ? underscores : address;
      }
      if (gtrltloc.ExistsByKey(area())) record.area_description = area_row.description;
      record.payments.clear();
      for (const PaymentLine& line : print.payments) {
        record.payments.push_back({.amount = line.amount,
                                   .payment_method = line.method,
                                   .client = line.client,
                                   .description = line.dscr,
                                   .tax_number = line.nif});
      }
      record.total_text = MoneyText(total, currency);
      record.other_total_text = MoneyText(total, OtherCurrency(currency));
      // The amount of the request is the change: a total of 17.50 with 2.50 gives 20.00 paid. A
      // negative amount was already raised to 0.
      record.change = amount;
      record.amount_paid = total + amount;
      const double service = document.ChargeLinesValue();
      record.service_text = MoneyText(service, currency);
      record.total_without_service_text = MoneyText(total - service, currency);
      const double rate = paymentmethod.RowOrEmpty(print.payment_method).rate;
      // The total is divided by the payment method's rate: 100.00 at a rate of 1.25 prints 80.00.
      // A rate of 0 would divide by zero and a rate of 1 would change nothing, so both leave the
      // text out.
      if (rate != 0 && rate != 1) record.converted_total_text = Format("%12.2f", total / rate);
      // No persons counts as one, which keeps the division below valid: 30.00 prints as 30.00 each
      // for 0 or 1 persons, and as 7.50 for 4.
      record.people = opening.persons != 0 ? opening.persons : 1;
      record.total_per_person_text = MoneyText(total / record.people, currency);
      const int attributes[] = {opening.atr1, opening.atr2, opening.atr3};
      for (int index = 0; index < 3; ++index) {
        record.attributes[index] =
            ParamDescription(Format("ATR%d", index + 1), attributes[index]).substr(0, 32);
      }
      record.first_request_session = lines.empty() ? 0 : lines.lines.front().abs_number;
      record.business_day = print.day != 0 ? print.day : GetLogicDate();
      // A refund prints its lines, its total and so its taxes with the sign turned.
      const double sign = kind == DocumentKind::kRefund ? -1 : 1;
      // The taxes are summed before PrepareForDocument runs, while the service charge and the
      // lines that the paper hides are still in the list.
      for (const VatSummaryEntry& entry : document.BuildVatSummary()) {
        record.tax_lines.push_back({.rate = entry.rate,
                                    .amount_with_tax = sign * entry.amount,
                                    .tax_amount = sign * entry.tax});
      }

      job.AddCode(PrintJobCode::kStartDocument);
      // Must be cleared right before the header, or fields printed by an earlier document would
      // satisfy the checks below.
      PrintedFieldsMask = 0;
      PrintTemplateSection(job, template_key, TemplateSection::kHeader, record);
      // Both bits must be set. Otherwise the user gets an error and the whole print ends here,
      // further copies included; a job passed in by the caller is emptied too.
      if (IsFiscalKind(kind) &&
          (PrintedFieldsMask & (kPrintedTaxpayerNumber | kPrintedCompanyName)) !=
              (kPrintedTaxpayerNumber | kPrintedCompanyName)) {
        QueueErrorDialog(ErrorType::kAccess,
                         TranslateText("You need to use the 'taxing number' and the 'company "
                                       "name' flags on the document header"));
        job.Clear();
        return;
      }
      // This is the type in the table's header, not the one in the request: the duplicate mark
      // follows the former, the reference to the original document the latter.
      const int header_type = opening.doc_type;
      if (signed_documents && print.fiscal && IsCreditDocumentType(print.doc_type)) {
        job.AddCodeByte(PrintJobCode::kLineFeed);
        job.AddLine(Format("Referente ao documento %s/%d", print.fiscal->manual_series,
                           print.fiscal->manual_number));
      }
      if (header_type == 5 || header_type == 6 || (header_type >= 14 && header_type <= 16)) {
        job.AddCodeByte(PrintJobCode::kLineFeed);
        job.AddCentredLine(TranslateText("DUPLICATED\asecond print"));
      }
      // The number is added in a line of its own only when the header template has not printed it.
      if (signed_documents && kind == DocumentKind::kConsultation &&
          (PrintedFieldsMask & kPrintedDocumentNumber) == 0) {
        job.AddCodeByte(PrintJobCode::kLineFeed);
        PrintTemplateLine(job, "Consulta de Mesa n.\\nd \\dt", record);
      }
    }

    // Runs after the totals and taxes are known, because from here on the list holds only what the
    // details show.
    document.PrepareForDocument(layout_options.Has(LayoutOption::kExtrasWithPrice),
                                layout_options.Has(LayoutOption::kExtrasWithoutPrice), no_price,
                                !area_row.mloc_autf.Has(AreaOption::kDoNotGroupDetails), false);

    Totals totals;
    std::vector<DetailRecord> rows;
    const bool without_details =
        kind == DocumentKind::kWithoutDetails || kind == DocumentKind::kWithoutDetailsToo;
    const bool vat_not_included = area_row.mloc_autf.Has(AreaOption::kVatNotIncluded);
    // Starts again for each copy, so a second copy gives its lines the same numbers.
    int subdetail_line = 0;
    // Adds one item to the totals and, where details are printed, makes its row. The value comes
    // in net of discounts and includes tax.
    const auto print_item = [&](const LineData& item, double item_value, double item_discount,
                                bool is_addon) {
      const auto product = gtrlmart.FindByKey(item.product_code);
      double value = item_value;
      double quantity = item.qnt;
      if (kind == DocumentKind::kRefund) {
        value = -value;
        quantity = -quantity;
      }
      const bool is_consumption = product && product->product_type == ProductType::kConsumption;
      double discount = 0;
      // Here the row shows the price before discount, and the discounts gather into one row at the
      // end: a net value of 9.00 with 1.00 off prints as 10.00 and counts 1.00 towards that row.
      // Consumption products keep their net value.
      if (!area_row.mloc_autf.Has(AreaOption::kPricesIncludeDiscounts) && !is_consumption) {
        discount = item_discount;
        value += discount;
        totals.discount += discount;
      }
      const double rate = item.tax * 0.01;
      if (IsNonZeroAmount(quantity)) {
        if (vat_not_included) {
          // The tax is taken off per unit and rounded there, so that the printed unit price times
          // the quantity gives the printed value. At 23 %, 2 units for 12.30 become 5.00 each,
          // 10.00 net and 2.30 of tax.
          const double net = RoundMoneyAmount(value / quantity / (1 + rate)) * quantity;
          const double net_discount = RoundMoneyAmount(discount / quantity / (1 + rate)) * quantity;
          totals.tax += value - net;
          // The discount row must be without tax as well: a discount of 1.23 at 23 % is lowered by
          // 0.23 to 1.00.
          totals.discount -= discount - net_discount;
          value = net;
        } else {
          // Prices include the tax, so it is worked out from within the value: 12.30 at 23 % holds
          // 2.30.
          totals.tax += RoundMoneyAmount(rate / (1 + rate) * value);
        }
      }
      // The return comes after the totals on purpose: a document without details, or an item whose
      // product is gone, prints no row but still counts in the taxes of the footer.
      if (without_details || !product) return;
      DetailRecord row;
      row.order = product->print_sort_doc;
      // Only add-ons hide their price in a layout without prices, and then a quantity of 1 is left
      // out too.
      const bool hide_price = is_addon && no_price;
      if (!(hide_price && item.qnt == 1)) {
        row[LayoutField::kQuantity] = FormatProductQuantity(quantity, *product);
      }
      row[LayoutField::kShortName] = Format(is_addon ? "  %s" : "%s", item.description);
      row[LayoutField::kProduct] = Format(is_addon ? "  %s" : "%s", product->name);
      row[LayoutField::kCode] = Format("%d", product->order_code);
      if (!hide_price) {
        // A priced item that comes to nothing was given away. Normal and series products say so in
        // the total column, and the others leave both price columns empty.
        if (!IsNonZeroAmount(value) && item.base_price > 1e-6) {
          if (product->product_type == ProductType::kNormal ||
              product->product_type == ProductType::kSeries) {
            row[LayoutField::kTotalPrice] = TranslateText("offer");
          }
        } else {
          double unit = item.base_price;
          // The base price would not match the total when a discount is hidden in it or the tax is
          // taken off, so the unit price is worked back from the value: 2 of 5.00 with 1.00 off in
          // all show 4.50 each and 9.00.
          if ((IsNonZeroAmount(item_discount) &&
               (area_row.mloc_autf.Has(AreaOption::kPricesIncludeDiscounts) || is_consumption)) ||
              vat_not_included) {
            unit = IsNonZeroAmount(quantity) ? value / quantity : 0;
          }
          row[LayoutField::kUnitPrice] = FormatMoneyInCurrency(currency, unit);
          row[LayoutField::kTotalPrice] = FormatMoneyInCurrency(currency, value);
        }
      }
      // An area with direct tax reads the product's other tax code. An item whose own rate is 0
      // prints the rate of that code, or 0.0 when the code is unknown.
      const int tax_code = area_row.direct_tax != 0 ? product->direct_tax : product->table_tax;
      row[LayoutField::kTaxCode] = Format("%d", tax_code);
      row[LayoutField::kTax] =
          Format("%4.1f", item.tax != 0 ? item.tax : FindTaxRate(tax_code).value_or(0));
      rows.push_back(std::move(row));
      // The lines of a signed consultation are recorded as they were printed, after grouping and
      // tax handling. PrintConsultation saves them once the printing is done.
      if (signed_documents && kind == DocumentKind::kConsultation && print.fiscal) {
        static_cast<void>(subdetail.InsertOrUpdate({.number = print.fiscal->number,
                                                    .line = subdetail_line++,
                                                    .quantity = quantity,
                                                    .product = item.product_code,
                                                    .total = value,
                                                    .short_name = item.description.substr(0, 20)}));
      }
      // An item without tax brings along the MIVA text of its tax code, if there is one, as a
      // free-text row.
      if (rate == 0) {
        const std::string reason = ParamDescription("MIVA", tax_code);
        if (!StrIsBlank(reason)) {
          DetailRecord free_text;
          free_text.order = kFreeTextRowKey;
          free_text.special = true;
          free_text[LayoutField::kProduct] = reason;
          rows.push_back(std::move(free_text));
        }
      }
    };
    for (const LinhaDetalhe& line : document.lines) {
      print_item(line, line.NetValue(), line.DiscountTotal(), false);
      for (const LineData& addon : line.addons) {
        const double value =
            RoundMoneyAmount(addon.qnt * (addon.base_price - addon.discount - addon.offer));
        // Add-on amounts are rounded after multiplying: 3 of 1.00 with 0.10 off give a value of
        // 2.70 and a discount of 0.30.
        print_item(addon, value, RoundMoneyAmount(addon.qnt * (addon.discount + addon.offer)),
                   true);
      }
    }

    if (!without_details) {
      if (totals.discount > 1e-6) {
        DetailRecord row;
        row.order = kDiscountRowKey;
        row[LayoutField::kShortName] = row[LayoutField::kProduct] = TranslateText("Discount");
        row[LayoutField::kTotalPrice] = FormatMoneyInCurrency(currency, -totals.discount);
        rows.push_back(std::move(row));
      }
      if (!Has(print, DocumentPrintOption::kNoDetails)) {
        PrintDocumentLayoutFields(LayoutType::kBill, layout_number, rows, job, true);
      }
    } else if (!Has(print, DocumentPrintOption::kNoDetails)) {
      job.AddLine(TranslateText("  %d Meals", record.people));
      job.AddCodeByte(PrintJobCode::kLineFeed);
    }

    if (withholding) {
      if (const auto product = gtrlmart.FindByKey(withholding->product_code)) {
        // Printed with the sign turned: a withholding line worth -25.00 shows as 25.00, next to
        // the percentage held in the product's price3.
        const double value =
            RoundMoneyAmount(withholding->qnt * (withholding->base_price - withholding->discount -
                                                 withholding->offer));
        job.AddText(TranslateText("IRS withholding"));
        job.AddLine(
            Format("  %.2lf%% %12s", product->price3, FormatMoneyInCurrency(currency, -value)));
      }
    }

    if (!Has(print, DocumentPrintOption::kNoTotals)) {
      // These texts can be made only now, because the tax total is complete once print_item has
      // seen each line.
      record.total_without_tax_text = MoneyText(total - totals.tax, currency);
      record.tax_total_text = MoneyText(totals.tax, currency);
      if (HasCountryFeature(CountryFeature::kServiceChargeWithoutTax)) {
        record.total_without_service_text =
            MoneyText(total - totals.tax - document.ChargeLinesValue(), currency);
      }
      PrintTemplateSection(job, template_key, TemplateSection::kFooter, record);
      if (area_row.mloc_autf.Has(AreaOption::kDeliveryArea)) {
        const auto order = gtrldlvr.FindByKey(opening.process);
        const auto client = order ? gtrlmcli.FindByKey(order->ccli) : std::nullopt;
        // The client is found only through the order, so the order is present wherever the client
        // is.
        if (client) {
          job.AddCodeByte(PrintJobCode::kLineFeed);
          job.AddCodeByte(PrintJobCode::kLineFeed);
          job.AddLine(client->address);
          if (!StrIsBlank(client->city)) job.AddLine(client->city);
          job.AddLine(Format("%s %s", client->postal_code, client->phone));
          if (!StrIsBlank(client->address_obs)) job.AddLine(client->address_obs);
          if (!StrIsBlank(order->obsf)) job.AddLine(order->obsf);
        }
      }
      if (!StrIsBlank(print.reserved_text)) {
        for (const std::string& line : SplitLines(print.reserved_text)) {
          PrintTemplateLine(job, line, record);
        }
      }
      // The campaign ticket goes only on a document built whole by this call, not on one assembled
      // in a caller's job.
      if (!Has(print, DocumentPrintOption::kFilledByCaller) &&
          !Has(print, DocumentPrintOption::kKeepJob)) {
        if (const std::optional<int> campaign =
                CampaignKind(kind, opening.doc_type, state.subtotal_printed)) {
          PrintCampaignTicket(job, *campaign, total);
        }
      }
    }

    // A wallet payment is offered only while there is something to pay. The same reference is
    // printed as a barcode and as text.
    if (kind == DocumentKind::kConsultation && IsWalletPaymentEnabled() && total > 1e-6) {
      job.AddCodeByte(PrintJobCode::kLineFeed);
      job.AddDoubleCentredLine("Pagamento MEO Wallet");
      job.AddCodeByte(PrintJobCode::kLineFeed);
      job.AddCodeByte(PrintJobCode::kLineFeed);
      const std::string reference = FormatWalletReference(opening.process, total);
      job.AddCodeByte(PrintJobCode::kBarcode);
      job.AddText(reference);
      job.AddCodeByte(PrintJobCode::kLineFeed);
      job.AddCentredLine(reference);
      const std::string label = GetWalletLabel();
      if (!StrIsBlank(label)) {
        job.AddCentredLine(Format("Envie %s para n. %s",
                                  FormatWalletShortReference(opening.process, total), label));
      }
    }

    // The marks may stand in the header or the footer, so this test has to follow both. If either
    // of the two bits is missing, the whole certification text is printed here.
    if (signed_documents &&
        (kind_number <= 3 || (kind_number >= 5 && kind_number <= 7) || kind_number == 10 ||
         kind_number == 11) &&
        (PrintedFieldsMask & kPrintedCertificationMarks) != kPrintedCertificationMarks) {
      if (kind == DocumentKind::kConsultation) {
        job.AddCentredLine("Este documento nao serve de factura");
      }
      PrintTemplateLine(job, "      \\dh-Processado por programa", record);
      PrintTemplateLine(job, "         certificado n. \\sc", record);
      if (kind == DocumentKind::kManualInvoice && print.fiscal) {
        job.AddLine(Format("Copia do doc. original-FTM %s/%d", print.fiscal->manual_series,
                           print.fiscal->manual_number));
      }
    }
    // A call without totals leaves the document open, so that a later call can continue it in the
    // same job.
    if (!Has(print, DocumentPrintOption::kNoTotals)) job.AddCode(PrintJobCode::kEndDocument);

    if (print.printer >= 0) {
      SendWhenStored(job, print.printer, record);
    } else if (!Has(print, DocumentPrintOption::kKeepJob)) {
      for (const int printer : DocumentPrinters(kind, print.terminal, print.origin)) {
        // A fiscal printer receives the sale as data, not as a finished print job. It gets only
        // the first copy, and only of a receipt, an invoice or a cancellation; ordinary printers
        // of the zone are passed over for a cancellation.
        if (IsFiscalPrinter(printer)) {
          if (copy != 1 || (kind != DocumentKind::kReceipt && kind != DocumentKind::kInvoice &&
                            kind != DocumentKind::kCancellation)) {
            continue;
          }
          // Prepared again from the table's lines with the charges kept, because here the service
          // charge must arrive as a line of its own.
          ListaDetalhe fiscal_lines = lines;
          fiscal_lines.AddServiceCharge(true);
          fiscal_lines.PrepareForDocument(
              layout_options.Has(LayoutOption::kExtrasWithPrice),
              layout_options.Has(LayoutOption::kExtrasWithoutPrice), no_price,
              !area_row.mloc_autf.Has(AreaOption::kDoNotGroupDetails), true);
          PrintJob footer;
          PrintTemplateSection(footer, template_key, TemplateSection::kFooter, record);
          // The parts have no separators here, so their order is part of the format: message type,
          // record, lines, footer.
          ByteWriter message;
          message.I32(kind == DocumentKind::kCancellation ? kFiscalCancellationMessage
                                                          : kFiscalSaleMessage);
          message.Append(record.ToBytes());
          static_cast<void>(fiscal_lines.Serialize(message));
          message.Append(footer.Serialize());
          SendFiscalMessageWhenStored(printer, message.Take());
        } else if (kind != DocumentKind::kCancellation) {
          SendWhenStored(job, printer, record);
        }
      }
    }
  }
}

// Prints the loyalty points of a table on a slip with header and footer but no details. Without a
// client row the name, address and tax number stay blank, though the client's code still comes
// from the table.
void PrintPointsSlip(const Mesa& table, const std::optional<ClientRow>& client, int points,
                     int printer, int terminal) {
  DocumentPrintRecord record;
  record.date_time = DocumentDateTimeOf({});
  // The slip carries the number of the signed invoice of this process. Without one it is made from
  // the default series and the document number, so series A and number 57 give A/57.
  const auto fiscal = fdochash.FindByKey(FiscalDocKind::kInvoice, table.opening.process);
  record.number = fiscal ? FormatFiscalDocNumber(*fiscal)
                         : FormatSeriesNumber(GetDefaultDocumentSeries(), table.opening.doc_number);
  record.employee_code = table.opening.closing_emp;
  record.table_number = table.number();
  record.table_name = table.DisplayName().substr(0, 32);
  record.client_number = table.opening.client_code;
  if (client) {
    record.client_name = client->name.substr(0, 32);
    record.client_address = client->address.substr(0, 36);
    record.client_town = client->city.substr(0, 36);
    record.client_tax_number = client->tax_number.substr(0, 21);
  }
  // The points travel in the record's note, the field through which the template gets them.
  record.note = Format("%d", points);
  record.area_description = table.Area().description.substr(0, 32);
  record.people = table.opening.persons;
  record.process_number = table.opening.process;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  PrintTemplateSection(job, kPointsTemplateKey, TemplateSection::kHeader, record);
  PrintTemplateSection(job, kPointsTemplateKey, TemplateSection::kFooter, record);
  job.AddCode(PrintJobCode::kEndDocument);
  // kSystemPointsPrinter is a marker, not a printer number, and is replaced by the terminal's
  // system printer before sending.
  SendWhenStored(job, printer == kSystemPointsPrinter ? GetSystemPrinter(terminal) : printer,
                 record);
}
