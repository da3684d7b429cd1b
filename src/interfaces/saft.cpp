/*
 * Writes the Portuguese SAF-T audit file as XML in two passes over a period of days: a scan first,
 * then the output. SetParameters fixes the period and the tax map, after which WriteStep is called
 * until it returns 0; WriteToFile does this for a file on disk. The caller's SaftState holds the
 * position between calls, while the counts, totals, rates and named products stay in the TSaft
 * object. Output passes through WriteText, which counts bytes for the final size check, and
 * element text through SaftText, which puts it in the file's code page.
 */
#include "interfaces/saft.h"

#include <algorithm>
#include <cctype>

#include "cash/daily_records.h"
#include "core/clock.h"
#include "core/code_page.h"
#include "core/company.h"
#include "core/digest.h"
#include "core/encoding.h"
#include "core/file.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"
#include "shop/business_day.h"
#include "shop/document_series.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/row_codec.h"

namespace {

// The position in this table is the class index; the tax map stores that index plus one, so that 0
// can mean "no class". The third field is the key that SetParameters reads, and the last the
// percentage used when that key is missing.
constexpr std::array<SaftTaxClassInfo, kSaftTaxClasses> kTaxClasses = {{
    {"INT", "Intermedia", "medium_tax", 13},
    {"NOR", "Normal", "normal_tax", 23},
    {"RED", "Reduzida", "reduced_tax", 6},
    {"ISE", "Isenta", "exempt_tax", 0},
    {"OUT", "Outras", "other_tax", 50},
}};

constexpr std::string_view kProgramVersion = "5.16.0.%s";
constexpr std::string_view kBuildNumber = "10250";
constexpr std::size_t kLeafBufferSize = 1023;

// ISO 3166-1 alpha-2, sorted.
constexpr std::array<std::string_view, 246> kIsoCountries = {
    "AD", "AE", "AF", "AG", "AI", "AL", "AM", "AN", "AO", "AQ", "AR", "AS", "AT", "AU", "AW", "AX",
    "AZ", "BA", "BB", "BD", "BE", "BF", "BG", "BH", "BI", "BJ", "BL", "BM", "BN", "BO", "BR", "BS",
    "BT", "BV", "BW", "BY", "BZ", "CA", "CC", "CD", "CF", "CG", "CH", "CI", "CK", "CL", "CM", "CN",
    "CO", "CR", "CU", "CV", "CX", "CY", "CZ", "DE", "DJ", "DK", "DM", "DO", "DZ", "EC", "EE", "EG",
    "EH", "ER", "ES", "ET", "FI", "FJ", "FK", "FM", "FO", "FR", "GA", "GB", "GD", "GE", "GF", "GG",
    "GH", "GI", "GL", "GM", "GN", "GP", "GQ", "GR", "GS", "GT", "GU", "GW", "GY", "HK", "HM", "HN",
    "HR", "HT", "HU", "ID", "IE", "IL", "IM", "IN", "IO", "IQ", "IR", "IS", "IT", "JE", "JM", "JO",
    "JP", "KE", "KG", "KH", "KI", "KM", "KN", "KP", "KR", "KW", "KY", "KZ", "LA", "LB", "LC", "LI",
    "LK", "LR", "LS", "LT", "LU", "LV", "LY", "MA", "MC", "MD", "ME", "MF", "MG", "MH", "MK", "ML",
    "MM", "MN", "MO", "MP", "MQ", "MR", "MS", "MT", "MU", "MV", "MW", "MX", "MY", "MZ", "NA", "NC",
    "NE", "NF", "NG", "NI", "NL", "NO", "NP", "NR", "NU", "NZ", "OM", "PA", "PE", "PF", "PG", "PH",
    "PK", "PL", "PM", "PN", "PR", "PS", "PT", "PW", "PY", "QA", "RE", "RO", "RS", "RU", "RW", "SA",
    "SB", "SC", "SD", "SE", "SG", "SH", "SI", "SJ", "SK", "SL", "SM", "SN", "SO", "SR", "ST", "SV",
    "SY", "SZ", "TC", "TD", "TF", "TG", "TH", "TJ", "TK", "TL", "TM", "TN", "TO", "TR", "TT", "TV",
    "TW", "TZ", "UA", "UG", "UM", "US", "UY", "UZ", "VA", "VC", "VE", "VG", "VI", "VN", "VU", "WF",
    "WS", "YE", "YT", "ZA", "ZM", "ZW"};

// Stands wherever the file needs a value and none is known: towns, postal codes, account numbers,
// product groups and countries.
constexpr std::string_view kUnknown = "Desconhecido";
constexpr std::string_view kFinalConsumerTaxId = "999999990";

// The limit is applied after the conversion. Since cp1252 has one byte per character, cutting at
// 1023 bytes cannot split one.
std::string SaftText(std::string_view text) {
  std::string converted = ConvertCodePage(text, "gastrel", "cp1252");
  if (converted.size() > kLeafBufferSize) converted.resize(kLeafBufferSize);
  for (char& character : converted) {
    // Control characters such as tabs and line breaks become spaces. Without the unsigned cast,
    // accented letters could count as negative and be blanked too.
    if (static_cast<unsigned char>(character) < 32) character = ' ';
  }
  return converted;
}

}  // namespace

SMLnode& SaftAddText(SMLnode& element, std::string_view name, std::string_view text) {
  return element.AddText(name, SaftText(text));
}
// Text of spaces alone counts as missing. The fallback goes through the same conversion as
// ordinary text.
SMLnode& SaftAddTextOr(SMLnode& element, std::string_view name, std::string_view text,
                       std::string_view fallback) {
  return SaftAddText(element, name, StrIsBlank(text) ? fallback : text);
}
// The cut comes before the conversion, so the count is in bytes of the program's own code page.
SMLnode& SaftAddTextMax(SMLnode& element, std::string_view name, std::string_view text,
                        std::size_t count) {
  return SaftAddText(element, name, text.substr(0, count));
}
SMLnode& SaftAddTextOrMax(SMLnode& element, std::string_view name, std::string_view text,
                          std::string_view fallback, std::size_t count) {
  return SaftAddText(element, name, (StrIsBlank(text) ? fallback : text).substr(0, count));
}

// Reports the whole length or -1, never a partial count.
int file_stream_t::write(const char* bytes, int length) {
  return file_->Write(
             {reinterpret_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(length)})
             ? length
             : -1;
}

// Takes the index from 0, so a result of TaxClassOfRate needs 1 taken off first. An index outside
// the table throws.
const SaftTaxClassInfo& SaftTaxClassOf(int class_index) { return kTaxClasses.at(class_index); }

bool IsValidNif(std::string_view text) {
  if (text.size() != 9 || text[0] == '0') return false;
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // The first eight digits are weighted 9 down to 2, and the ninth must be 11 less the remainder
  // by 11, or 0 when that remainder is below 2. For 999999990 the sum is 9 * 44 = 396, the
  // remainder 0 and the check digit 0, so the final consumer's number passes.
  int sum = 0;
  for (int i = 0; i < 8; ++i) sum += (text[i] - '0') * (9 - i);
  const int rest = sum % 11;
  const int check = rest < 2 ? 0 : 11 - rest;
  return text[8] - '0' == check;
}

// Keeps the digits alone, fills up with zeros to seven and ignores those past the seventh: "1000"
// gives "1000-000", "1250-096 Lisboa" gives "1250-096" and an empty text "0000-000".
std::string FormatPostalCode(std::string_view text) {
  std::string digits;
  for (const char character : text) {
    if (character >= '0' && character <= '9') digits += character;
  }
  digits.resize(std::max<std::size_t>(digits.size(), 7), '0');
  return digits.substr(0, 4) + "-" + digits.substr(4, 3);
}

// The binary search needs the table kept in byte order. It tells case apart, so "pt" is not found.
bool IsIsoCountryCode(std::string_view code) {
  return std::binary_search(kIsoCountries.begin(), kIsoCountries.end(), code);
}

// Each Base64 character carries 6 bits, so the 12 kept come from the first 9 random bytes, 72 bits
// in all, and never reach the padding.
std::string GenerateZipPassword() {
  const Bytes random = RandomBytes(32);
  return Base64Encode({reinterpret_cast<const char*>(random.data()), random.size()}).substr(0, 12);
}

// The schema follows the business day on which the object is made, not the exported period. A
// non-zero TestMode selects the newest schema whatever the day.
TSaft::TSaft() {
  const DayNumber today = GetLogicDate();
  if (today >= DateToDayNumber({2013, 7, 1})) version_ = 1;
  if (today >= DateToDayNumber({2013, 10, 1}) || ProgramSettings.GetInt("TestMode") != 0) {
    version_ = 2;
  }
}

std::string_view TSaft::SchemaVersionText() const {
  switch (version_) {
    case 0: return "1.01_01";
    case 1: return "1.02_01";
    default: return "1.03_01";
  }
}

void TSaft::SetParameters(const SMLnode& parameters) {
  for (int index = 0; index < kSaftTaxClasses; ++index) {
    const SaftTaxClassInfo& info = kTaxClasses[index];
    MapTaxRate(index, parameters.GetDouble(info.parameter_key, info.default_rate));
  }
  // With both dates missing, the end lies before the start: the period is empty, the day loops do
  // nothing, and the file has just its header and master files.
  const DayNumber start = ParseIsoDate(parameters.GetText("start_date", "2001-01-01"));
  const DayNumber end = ParseIsoDate(parameters.GetText("end_date", "2000-12-31"));
  simple_ = parameters.GetInt("simple_version", 0) != 0;
  region_ = parameters.GetText("tax_region", "PT");
  SetPeriod(start, end);
  // Spreading must wait until every class has its own cell, as it fills the empty cells between
  // them.
  SpreadTaxMap();
}

// One cell stands for half a percent: 23 goes to cell 46 and 6 to cell 12. When two classes share
// a rate, the later one in the table takes the cell. A rate outside the map is not stored, yet its
// cell number is still returned.
int TSaft::MapTaxRate(int class_index, double rate) {
  const int cell = RoundToInt(rate * 2);
  if (cell >= 0 && cell < kSaftTaxMapCells) tax_map_[cell] = class_index + 1;
  return cell;
}

// Gives empty cells the class of the nearest mapped rate, one cell further in each pass, until a
// pass changes nothing. The end cells are filled but do not spread themselves, so with the default
// rates the exempt class keeps cell 0 alone and 0.5 percent counts as reduced.
void TSaft::SpreadTaxMap() {
  for (bool changed = true; changed;) {
    changed = false;
    // Reading from a copy holds each class to one step per pass; otherwise the lower rates would
    // run upwards over the whole gap in a single pass.
    const std::array<int, kSaftTaxMapCells> before = tax_map_;
    for (int cell = 1; cell < kSaftTaxMapCells - 1; ++cell) {
      const int tax_class = before[cell];
      if (tax_class == 0) continue;
      for (const int neighbour : {cell - 1, cell + 1}) {
        // When two classes reach an empty cell in the same pass, the higher rate wins, as it
        // writes last. Between 6 and 13 percent they meet at cell 19, so 9.5 becomes the
        // intermediate class.
        if (before[neighbour] == 0 && tax_map_[neighbour] != tax_class) {
          tax_map_[neighbour] = tax_class;
          changed = true;
        }
      }
    }
  }
}

// Returns the class index plus one, or 0 for a rate outside the map or a cell without a class.
int TSaft::TaxClassOfRate(double rate) const {
  const int cell = RoundToInt(rate * 2);
  return cell >= 0 && cell < kSaftTaxMapCells ? tax_map_[cell] : 0;
}

// Only the start is limited. An end before it is kept, and simply means that there are no days.
void TSaft::SetPeriod(DayNumber start, DayNumber end) {
  start_ = std::max(start, DayNumber{25202});
  end_ = end;
}

// The count rises by what was handed over, whatever the stream answers; WriteToFile compares it
// with the file's size afterwards.
void TSaft::WriteText(std::string_view text) {
  stream_->write(text.data(), static_cast<int>(text.size()));
  bytes_written_ += static_cast<int>(text.size());
}

void TSaft::WriteNode(const SMLnode& node) {
  const std::string xml = node.Serialize(SmlForm::kXml);
  // Everything up to the first ">" is dropped, as WriteHeader has already written the XML
  // declaration. The serialised text must therefore start with one, or the node's own opening tag
  // would be lost.
  const std::size_t header_end = xml.find('>');
  WriteText(header_end == std::string::npos ? std::string_view(xml)
                                            : std::string_view(xml).substr(header_end + 1));
}

void TSaft::ShowProgress(int value) {
  if (progress_) progress_(value);
}

// Does one day's work per call and returns 1 while there is more, or 0 once the file is complete.
// Phases without a day loop run straight on into the next. The stream is taken anew in each call,
// but the state must be the same one throughout.
int TSaft::WriteStep(stream_t& stream, SaftState& state) {
  stream_ = &stream;
  for (;;) {
    switch (state.phase) {
      case 0:
        bytes_written_ = 0;
        ShowProgress(1);
        PrepareScan();
        state.day = start_;
        state.phase = 1;
        break;
      case 1:
        // The whole period is scanned before any output, because the counts, totals and master
        // files stand ahead of the documents they describe.
        if (state.day <= end_) {
          ScanDay(state.day++);
          return 1;
        }
        state.phase = 2;
        break;
      case 2:
        WriteHeader();
        state.phase = 3;
        break;
      case 3:
        WriteMasterFiles();
        state.day = start_;
        // Phase 9 closes this element under the same condition, so the counts must not change once
        // the scan is over; the same holds for the two sections inside it.
        if (total_entries() > 0) WriteText("<SourceDocuments>\n");
        if (invoice_count_ > 0) {
          WriteText("<SalesInvoices>\n");
          WriteText(Format("<NumberOfEntries>%d</NumberOfEntries>\n", invoice_count_));
          WriteText(Format("<TotalDebit>%0.2f</TotalDebit>\n", invoice_debit_));
          WriteText(Format("<TotalCredit>%0.2f</TotalCredit>\n", invoice_credit_));
        }
        state.phase = 4;
        break;
      case 4:
        if (state.day <= end_) {
          if (invoice_count_ > 0) WriteInvoicesOfDay(state.day);
          // Invoices take the first half of the progress and working documents the second: over 30
          // days this runs from 1 to 48, and phase 8 from 50 to 98. The divisor is at least 1,
          // since this point is reached only with a day inside the period.
          ShowProgress((state.day - start_) * 49 / (end_ - start_ + 1) + 1);
          ++state.day;
          return 1;
        }
        state.phase = 5;
        break;
      case 5:
        if (invoice_count_ > 0) WriteText("</SalesInvoices>\n");
        state.day = start_;
        if (working_count_ > 0) {
          WriteText("<WorkingDocuments>\n");
          WriteText(Format("<NumberOfEntries>%d</NumberOfEntries>\n", working_count_));
          WriteText(Format("<TotalDebit>%0.2f</TotalDebit>\n", working_debit_));
          WriteText(Format("<TotalCredit>%0.2f</TotalCredit>\n", working_credit_));
        }
        state.phase = 8;
        break;
      case 8:
        if (state.day <= end_) {
          if (working_count_ > 0) WriteWorkDocumentsOfDay(state.day);
          ShowProgress((state.day - start_) * 50 / (end_ - start_ + 1) + 50);
          ++state.day;
          return 1;
        }
        state.phase = 9;
        break;
      case 9:
        if (working_count_ > 0) WriteText("</WorkingDocuments>\n");
        if (total_entries() > 0) WriteText("</SourceDocuments>\n");
        WriteText("</AuditFile>\n");
        // No case has this phase, so the loop ends in the default branch, and a further call with
        // the same state returns 0 without writing.
        state.phase = -1;
        break;
      default: return 0;
    }
  }
}

// Returns 0 when the file is complete, 1 when it cannot be created, and 4 when the commit fails or
// the size read back differs from the bytes counted.
int TSaft::WriteToFile(std::string_view path, bool gzip) {
  Flags<FileFlag> flags;
  if (gzip) flags = FileFlag::kGzip;
  {
    // The inner block ends the writing file's life before the same path is opened again for
    // reading.
    File file(path, FileMode::kCreate, flags);
    if (!file.is_open()) return 1;
    file_stream_t stream(file);
    SaftState state;
    while (WriteStep(stream, state) != 0) {
    }
    if (!file.Commit()) return 4;
  }
  File check(path, FileMode::kRead);
  if (!check.is_open() || check.size() != bytes_written_) return 4;
  return 0;
}

void TSaft::WriteHeader() {
  const std::string_view version = SchemaVersionText();
  // The root element stays open here; the last phase of WriteStep closes it. The declared encoding
  // must match the code page that SaftText converts to.
  WriteText(
      Format("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"
             "<AuditFile xmlns='urn:OECD:StandardAuditFile-Tax:PT_%s' "
             "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' "
             "xsi:schemaLocation='urn:OECD:StandardAuditFile-Tax:PT_%s SAF-T-PT.XSD' "
             "xmlns:doc='urn:schemas-basda-org:schema-extensions:documentation'>",
             version, version));
  SMLnode header("Header");
  SaftAddText(header, "AuditFileVersion", version);
  SaftAddText(header, "CompanyID", StrTrim(Company.taxpayer_number.substr(0, 127)));
  SaftAddText(header, "TaxRegistrationNumber", Company.taxpayer_number);
  SaftAddText(header, "TaxAccountingBasis", "F");
  SaftAddText(header, "CompanyName", Company.legal_name);
  SMLnode& address = header.AddElement("CompanyAddress");
  SaftAddText(address, "AddressDetail", Company.address);
  SaftAddTextOr(address, "City", Company.town, kUnknown);
  SaftAddText(address, "PostalCode", FormatPostalCode(Company.postal_code));
  SaftAddText(address, "Country", "PT");
  const std::string start = DateToIsoText(start_);
  // A period that crosses a new year is filed under the year of its start, after the limit that
  // SetPeriod applies.
  SaftAddText(header, "FiscalYear", start.substr(0, 4));
  SaftAddText(header, "StartDate", start);
  SaftAddText(header, "EndDate", DateToIsoText(end_));
  SaftAddText(header, "CurrencyCode", "EUR");
  SaftAddText(header, "DateCreated", DateToIsoText(SecondsToDayNumber(Now())));
  SaftAddText(header, "TaxEntity", Format("Loja %d", GetStoreNumber()));
  SaftAddText(header, "ProductCompanyTaxID", ProgramSettings.GetString("SAFTProductCompanyTaxID"));
  // The oldest schema reads its certificate from a setting of its own, so both settings matter as
  // long as version 0 can be chosen.
  SaftAddText(
      header, "SoftwareCertificateNumber",
      ProgramSettings.GetString(version_ == 0 ? "SAFTCertificate" : "SAFTCertificateNumber"));
  SaftAddText(header, "ProductID", ProgramSettings.GetString("SAFTProductID"));
  SaftAddText(header, "ProductVersion", Format(kProgramVersion, kBuildNumber));
  WriteNode(header);
}

namespace {

// Two leading letters are taken as the country, in either case, and anything else as Portugal:
// "es123" gives "ES". An unlisted code gives the unknown text, and so does a Portuguese number
// that fails IsValidNif.
std::string CustomerCountry(std::string_view tax_number) {
  std::string country = "PT";
  if (tax_number.size() >= 2 && std::isalpha(static_cast<unsigned char>(tax_number[0])) &&
      std::isalpha(static_cast<unsigned char>(tax_number[1]))) {
    country = {static_cast<char>(std::toupper(static_cast<unsigned char>(tax_number[0]))),
               static_cast<char>(std::toupper(static_cast<unsigned char>(tax_number[1])))};
  }
  if (!IsIsoCountryCode(country)) return std::string(kUnknown);
  if (country == "PT" && !IsValidNif(tax_number)) return std::string(kUnknown);
  return country;
}

std::string FamilyName(int code) {
  const auto family = gtrlmfam.FindByKey(code);
  return family ? family->name : std::string();
}

}  // namespace

void TSaft::WriteCustomer(SMLnode& master, std::string_view id, std::string_view tax_number,
                          std::string_view name, std::string_view address) {
  SMLnode& customer = master.AddElement("Customer");
  SaftAddText(customer, "CustomerID", id);
  // The set keeps the identifier as converted for the file, so a look-up must convert its text in
  // the same way.
  written_customers_.insert(SaftText(id));
  SaftAddText(customer, "AccountID", kUnknown);
  SaftAddTextOr(customer, "CustomerTaxID", tax_number, kFinalConsumerTaxId);
  SaftAddTextOr(customer, "CompanyName", name, "Consumidor final");
  SMLnode& billing = customer.AddElement("BillingAddress");
  SaftAddTextOr(billing, "AddressDetail", address, kUnknown);
  SaftAddText(billing, "City", kUnknown);
  SaftAddText(billing, "PostalCode", kUnknown);
  SaftAddText(billing, "Country", CustomerCountry(StrTrim(tax_number)));
  customer.AddInt("SelfBillingIndicator", 0);
}

std::string SaftProductDescription(const std::optional<ProductRow>& product) {
  if (!product) return std::string(kUnknown);
  // The first name that is not blank wins, from the full name down to the one on the button.
  for (const std::string* name : {&product->name, &product->short_name, &product->button_name}) {
    if (!StrIsBlank(*name)) return StrTrim(*name);
  }
  return std::string(kUnknown);
}

// A code no longer in the catalogue still gets an entry: type "P", with unknown group and
// description, and the code itself as its number.
void TSaft::WriteProduct(SMLnode& master, int code) {
  const std::optional<ProductRow> product = gtrlmart.FindByKey(code);
  const ProductType kind = product ? product->product_type : ProductType::kNormal;
  SMLnode& element = master.AddElement("Product");
  const char* type = kind == ProductType::kServiceTax    ? "S"
                     : kind == ProductType::kInformation ? "O"
                                                         : "P";
  SaftAddText(element, "ProductType", type);
  SaftAddText(element, "ProductCode", Format("%d", code));
  // The group is the family whose code is rounded down to a hundred: family 305 belongs to group
  // 300. If either name is missing, the whole text becomes unknown.
  const std::string group = product ? FamilyName(product->family_code / 100 * 100) : "";
  const std::string family = product ? FamilyName(product->family_code) : "";
  SaftAddTextMax(
      element, "ProductGroup",
      group.empty() || family.empty() ? std::string(kUnknown) : Format("%s/%s", group, family), 50);
  SaftAddTextMax(element, "ProductDescription", SaftProductDescription(product), 60);
  SaftAddTextOr(element, "ProductNumberCode", product ? product->bar_code : "", Format("%d", code));
}

void TSaft::WriteMasterFiles() {
  SMLnode master("MasterFiles");
  for (const auto& [number, entity] : fiscal_entities_) {
    if (StrIsBlank(number)) continue;
    const std::string trimmed = StrTrim(number);
    // A number that starts with "#" is no tax number: "#12" is listed as "ETN#12" under the final
    // consumer's tax number, while "501" becomes "ETI#501" and keeps its own.
    const bool by_process = trimmed.starts_with('#');
    WriteCustomer(master, Format(by_process ? "ETN%s" : "ETI#%s", trimmed),
                  by_process ? kFinalConsumerTaxId : std::string_view(trimmed),
                  entity.name.substr(0, 40), entity.address.substr(0, 35));
  }
  WriteCustomer(master, kFinalConsumer, kFinalConsumerTaxId, "Consumidor final", "");
  // The simple version lists only the products that its lines name: every line's product code
  // must be in the master files, or the tax authority refuses the file. So must a product taken
  // out of the catalogue since it was sold.
  std::set<int> products = named_products_;
  if (!simple_) {
    for (const ProductRow& product : gtrlmart) {
      // Withholding products are left out of the full list, but one that a line names is already
      // in the set and stays. The set also keeps a product from being written twice.
      if (product.product_type != ProductType::kWithholding) products.insert(product.code);
    }
  }
  for (const int code : products) WriteProduct(master, code);
  SMLnode& table = master.AddElement("TaxTable");
  bool any = false;
  for (const double rate : tax_rates_) {
    const int tax_class = TaxClassOfRate(rate);
    // A rate without a class gets no entry. The others are written with their actual percentage,
    // not the class's default.
    if (tax_class == 0) continue;
    const SaftTaxClassInfo& info = kTaxClasses[tax_class - 1];
    SMLnode& entry = table.AddElement("TaxTableEntry");
    SaftAddText(entry, "TaxType", "IVA");
    SaftAddText(entry, "TaxCountryRegion", region_);
    SaftAddText(entry, "TaxCode", info.code);
    SaftAddText(entry, "Description", info.description);
    entry.AddDouble("TaxPercentage", rate);
    any = true;
  }
  // Keeps the tax table from being empty when none of the rates has a class.
  if (!any) {
    SMLnode& entry = table.AddElement("TaxTableEntry");
    SaftAddText(entry, "TaxType", "IVA");
    SaftAddText(entry, "TaxCountryRegion", region_);
    SaftAddText(entry, "TaxCode", "NOR");
    SaftAddText(entry, "Description", "Normal");
    entry.AddDouble("TaxPercentage", 23);
  }
  WriteNode(master);
}
