#include "interfaces/erp_daily_accounts.h"

#include <cmath>
#include <map>

#include "cash/daily_records.h"
#include "core/code_page.h"
#include "core/company.h"
#include "core/file.h"
#include "core/format.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/sml.h"
#include "service/lines/line_data.h"
#include "tabledb/row_codec.h"

namespace {

constexpr std::array<const char*, 5> kTypeLetters = {"VD", "FA", "OF", "RC", "NC"};
constexpr int kReceiptOperation = 19;
constexpr int kOperationKindMask = 0xf;

bool IsCreditType(int doc_type) { return doc_type == 9 || doc_type == 17 || doc_type == 18; }

void Add(ErpDayAmounts& amounts, ErpRowType type, double rate, double amount) {
  std::vector<ErpRateAmount>& list = amounts[static_cast<int>(type)];
  for (ErpRateAmount& entry : list) {
    if (!IsNonZeroAmount(entry.rate - rate)) {
      entry.amount += amount;
      return;
    }
  }
  list.push_back({rate, amount});
}

bool Counts(const DetailRow& line) {
  const int kind = line.operation_type & kOperationKindMask;
  return kind == 1 || ((kind == 2 || kind == 3) && line.relation_seq_number == line.seq_number);
}

void AddMetadata(SMLnode& element,
                 std::initializer_list<std::pair<const char*, const char*>> fields) {
  SMLnode& metadata = element.AddElement("METADATA");
  for (const auto& [name, type] : fields) metadata.AddText(name, type);
}

}  // namespace

ErpDayAmounts DailyAccountAmounts(const DailyRecords& day) {
  ErpDayAmounts amounts;
  const tabela* headers = day.fdocheader();
  const tabela* details = day.fdocdetail();
  if (headers != nullptr && details != nullptr) {
    std::multimap<int, DetailRow> lines_of;
    for (const RowView row : *details) {
      const DetailRow line = FromRecord<DetailRow>(row);
      lines_of.emplace(line.process, line);
    }
    for (const RowView row : *headers) {
      const DocumentHeaderRow header = FromRecord<DocumentHeaderRow>(row);
      const auto [begin, end] = lines_of.equal_range(header.process);
      for (auto found = begin; found != end; ++found) {
        const DetailRow& line = found->second;
        if (!Counts(line)) continue;
        const double value = NetValueOf(ToLineData(line));
        if (IsNonZeroAmount(value)) {
          ErpRowType type = ErpRowType::kSales;
          if (header.canceled || IsCreditType(header.doc_type)) {
            type = ErpRowType::kCredits;
          } else if (header.doc_type == 2 || header.doc_type == 5) {
            type = ErpRowType::kInvoices;
          }
          double amount = value;
          // The ERP takes a credit off the day's sales and shows it as a positive credit.
          if (IsCreditType(header.doc_type)) {
            Add(amounts, ErpRowType::kSales, line.tax, value);
            amount = -value;
          }
          Add(amounts, type, line.tax, amount);
        } else if (IsNonZeroAmount(line.base_price)) {
          // What was given away is worth its price for each unit.
          Add(amounts, ErpRowType::kOffers, line.tax, line.base_price * line.qnt);
        } else {
          Add(amounts, ErpRowType::kSales, line.tax, 0);
        }
      }
      QuickScheduler();
    }
  }
  if (const tabela* cashier = day.cashier()) {
    for (const RowView row : *cashier) {
      // The operation is the cashier row's `doc_type`, 100 more for a variant.
      int operation = static_cast<int>(row.Int("doc_type"));
      if (operation >= 100) operation -= 100;
      if (operation == kReceiptOperation) {
        Add(amounts, ErpRowType::kReceipts, 0, row.Double("cashier_value"));
      }
      QuickScheduler();
    }
  }
  return amounts;
}

void AddDailyAccounts(const DailyRecords& day, SMLnode& rowset) {
  const ErpDayAmounts amounts = DailyAccountAmounts(day);
  for (int type = 0; type < static_cast<int>(amounts.size()); ++type) {
    for (const ErpRateAmount& entry : amounts[type]) {
      const double tax = IncludedTaxOf(entry.amount, entry.rate);
      SMLnode& row = rowset.AddElement("ROW");
      row.AddText("DOCDATE", DateToIsoText(day.day()));
      row.AddText("TYPE", kTypeLetters[type]);
      row.AddDouble("TAX", entry.rate);
      row.AddDouble("BASE", entry.amount - tax);
      row.AddDouble("TAX_VALUE", tax);
    }
  }
}

SMLnode BuildErpDataPacket(DayNumber first, DayNumber last,
                           const std::function<void(int percent)>& progress) {
  SMLnode packet;
  packet.SetName("DATAPACKET");
  packet.AddElement("FILEVERSION").AddText("VERSION", "1.0");
  SMLnode& info = packet.AddElement("ACCOUNT_INFO");
  AddMetadata(info, {{"STORECODE", "INTEGER"},
                     {"NAME", "STRING(64)"},
                     {"TAX_NUMBER", "STRING(16)"},
                     {"DATE_START", "DATE"},
                     {"DATE_END", "DATE"}});
  SMLnode& company = info.AddElement("ROWSET").AddElement("ROW");
  company.AddText("STORECODE", Company.store_code);
  company.AddText("NAME", OwnTextToLatin9(Company.name.substr(0, 127)));
  company.AddText("TAX_NUMBER", Company.taxpayer_number);
  company.AddText("DATE_START", DateToIsoText(first));
  company.AddText("DATE_END", DateToIsoText(last));
  SMLnode& daily = packet.AddElement("ACCOUNT_DAILY");
  AddMetadata(daily, {{"DOCDATE", "DATE"},
                      {"TYPE", "STRING(2)"},
                      {"TAX", "FLOAT"},
                      {"BASE", "FLOAT"},
                      {"TAX_VALUE", "FLOAT"}});
  SMLnode& rowset = daily.AddElement("ROWSET");
  const int days = last - first + 1;
  for (int index = 0; index < days; ++index) {
    progress(index * 100 / days);
    DailyRecords records;
    records.Open(first + index);
    AddDailyAccounts(records, rowset);
    RunScheduler({.timeout_ms = 0}, "PluginPrimavera");
  }
  return packet;
}

std::string ErpExportPath(DayNumber first, DayNumber last) {
  return Format("files\\export\\prim_%s_%d_%d.xml", Company.store_code, first, last);
}

bool WriteErpDailyAccounts(DayNumber first, DayNumber last,
                           const std::function<void(int percent)>& progress) {
  const SMLnode packet = BuildErpDataPacket(first, last, progress);
  NetMakeDir("files\\export");
  return packet.SaveFile(ErpExportPath(first, last));
}
