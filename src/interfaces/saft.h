#pragma once

// The tax authority's audit file: the documents of a range of business days, with the company, its
// customers, products and tax rates. One export is one TSaft, written in small steps into a byte
// sink, so that a download can send the file while it is produced.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

class DailyRecords;
class File;
class SMLnode;

class stream_t {
 public:
  virtual ~stream_t() = default;
  virtual int write(const char* bytes, int length) = 0;
};

class file_stream_t : public stream_t {
 public:
  explicit file_stream_t(File& file) : file_(&file) {}
  int write(const char* bytes, int length) override;

 private:
  File* file_;
};

enum class SaftTaxClass { kIntermediate = 1, kNormal, kReduced, kExempt, kOther };

// The customer of the documents that name no client: its code, as the file writes it.
inline const std::string kFinalConsumer = std::to_string(kNoClient);

inline constexpr int kSaftTaxMapCells = 200;
inline constexpr int kSaftTaxClasses = 5;

// The class's TaxCode, Description, parameter key and default rate, by class index 0..4.
struct SaftTaxClassInfo {
  std::string_view code;
  std::string_view description;
  std::string_view parameter_key;
  double default_rate;
};
const SaftTaxClassInfo& SaftTaxClassOf(int class_index);

// The position of an export between two steps: {0, 0} before the first.
struct SaftState {
  int phase = 0;
  int day = 0;
};

class TSaft {
 public:
  // 0 is "1.01_01", 1 "1.02_01", 2 "1.03_01".
  using SchemaVersion = int;

  TSaft();

  void SetParameters(const SMLnode& parameters);
  // Marks the cell of the rate with the class index; returns the cell.
  int MapTaxRate(int class_index, double rate);
  void ClearTaxMap() { tax_map_.fill(0); }
  void SpreadTaxMap();
  void SetPeriod(DayNumber start, DayNumber end);
  void SetRegion(std::string_view region) { region_ = region; }
  void SetSimple(bool simple) { simple_ = simple; }
  // Told 1..100 as the days are written.
  void SetProgress(std::function<void(int)> progress) { progress_ = std::move(progress); }
  void SetSchemaVersion(SchemaVersion version) { version_ = version; }

  SchemaVersion schema_version() const { return version_; }
  std::string_view SchemaVersionText() const;
  int bytes_written() const { return bytes_written_; }
  int total_entries() const { return invoice_count_ + working_count_; }
  // The class index + 1 of the rate, or 0.
  int TaxClassOfRate(double rate) const;

  // Writes the next piece; 1 while the file is not complete, 0 once it is.
  int WriteStep(stream_t& stream, SaftState& state);
  // 0 written and verified, 1 the file could not be created, 4 its size differs.
  int WriteToFile(std::string_view path, bool gzip);

 private:
  struct CustomerKey {
    int operation = 0;
    std::string series;
    int number = 0;
    bool operator<(const CustomerKey& other) const {
      return std::tie(operation, series, number) <
             std::tie(other.operation, other.series, other.number);
    }
  };

  void WriteText(std::string_view text);
  void WriteNode(const SMLnode& node);
  void ShowProgress(int value);

  void PrepareScan();
  void ScanDay(DayNumber day);
  void WriteHeader();
  void WriteMasterFiles();
  void WriteCustomer(SMLnode& master, std::string_view id, std::string_view tax_number,
                     std::string_view name, std::string_view address);
  void WriteInvoicesOfDay(DayNumber day);
  void WriteInvoice(const DocumentHeaderRow& header, const FiscalDocRef& record,
                    const std::vector<DetailRow>& lines, const DailyRecords& records,
                    bool has_record);
  void WriteWorkDocumentsOfDay(DayNumber day);
  void WriteWorkDocument(const FiscalDocRef& record, const DailyRecords& records,
                         const std::map<std::pair<std::int64_t, int>, double>& sold_rates);
  void WriteProduct(SMLnode& master, int code);
  void AddTax(SMLnode& line, double rate, int direct_tax, int table_tax);
  std::string CustomerIdOf(const DocumentHeaderRow& header, std::string_view series) const;

  SchemaVersion version_ = 0;
  bool simple_ = false;
  DayNumber start_ = 0;
  DayNumber end_ = -1;
  std::function<void(int)> progress_;
  stream_t* stream_ = nullptr;
  int bytes_written_ = 0;
  std::string region_ = "PT";
  std::array<int, kSaftTaxMapCells> tax_map_{};
  std::set<double> tax_rates_;
  // The products that the file's lines name, which its master files must list.
  std::set<int> named_products_;
  // The tax number of each document paid by a movement that names one, rebuilt for every day.
  using DocumentCustomerMap = std::map<CustomerKey, std::string>;
  DocumentCustomerMap customers_of_documents_;
  std::set<std::string> written_customers_;
  std::map<std::string, FiscalDataRow> fiscal_entities_;
  int invoice_count_ = 0;
  int working_count_ = 0;
  double invoice_debit_ = 0;
  double invoice_credit_ = 0;
  double working_debit_ = 0;
  double working_credit_ = 0;
};

// The product's name, or its other names when that is blank; "Desconhecido" for a product that
// is no longer in the catalogue.
std::string SaftProductDescription(const std::optional<ProductRow>& product);

// A valid Portuguese tax number: nine digits, not starting with 0, with its check digit.
bool IsValidNif(std::string_view text);
// "1234-567" from the digits of the text, padded with zeros.
std::string FormatPostalCode(std::string_view text);
bool IsIsoCountryCode(std::string_view code);
// 12 characters to note down and type in.
std::string GenerateZipPassword();

// Leaves of the file's texts: converted to windows-1252, control characters made blanks. The
// second form writes `fallback` for a blank text, the last two cut the text to `count` characters.
SMLnode& SaftAddText(SMLnode& element, std::string_view name, std::string_view text);
SMLnode& SaftAddTextOr(SMLnode& element, std::string_view name, std::string_view text,
                       std::string_view fallback);
SMLnode& SaftAddTextMax(SMLnode& element, std::string_view name, std::string_view text,
                        std::size_t count);
SMLnode& SaftAddTextOrMax(SMLnode& element, std::string_view name, std::string_view text,
                          std::string_view fallback, std::size_t count);

// The export window: the period, the tax rates, the region and the download's password.
void SaftExportDialog(TSaft& saft);
void RunSaftExport();
