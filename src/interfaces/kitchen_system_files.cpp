#include "interfaces/kitchen_system_files.h"

#include <array>
#include <map>

#include "cash/daily_records.h"
#include "cash/reports/report_run.h"
#include "core/code_page.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "shop/day_close_participants.h"
#include "shop/param_table.h"
#include "shop/store_number.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/planning.h"

namespace {

constexpr int kSlots = 48;
constexpr int kSlotMinutes = 30;
constexpr int kFirstSlotOffset = 12;  // The day's slots start at 06:00.
constexpr int kNameLength = 35;
constexpr double kTolerance = 0.000001;

// Documents that are no sale: 0, 4 and 7, and for the parts also 8.
bool IsSale(int doc_type) { return doc_type != 0 && doc_type != 4 && doc_type != 7; }

std::string SlashDate(DayNumber day) { return DateToTextSep(day, '/').substr(0, 10); }

std::vector<std::string> HeaderLines() { return {"v5.4", Format("%d", GetStoreNumber())}; }

// A name inside double quotes, with its own double quotes doubled so that the line stays whole.
std::string QuotedName(std::string_view name) {
  std::string text = ToAscii(name).substr(0, kNameLength);
  std::string quoted;
  for (const char c : text) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted;
}

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (ReplaceFile(path, text)) return true;
  QueueErrorDialog(ErrorType::kFile, TranslateText("The file %s could not be written", path));
  return false;
}

const DayCloseParticipant kKitchenFiles{DayCloseStage::kTerminalsTold, "Kitchen system files",
                                        [](const DayClose& close) {
                                          ExportKitchenSystemFiles(close.day);
                                          return true;
                                        }};

}  // namespace

std::vector<std::string> KitchenPeriodSalesLines(const DailyRecords& day) {
  std::array<double, kSlots> amounts{};
  std::array<int, kSlots> counts{};
  int first = kSlots;
  int last = 0;
  if (const tabela* headers = day.fdocheader()) {
    for (const RowView header : *headers) {
      if (header.Int("canceled") != 0 || !IsSale(static_cast<int>(header.Int("doc_type"))))
        continue;
      int slot = ParseHmToMinutes(header.Text("closing_hour")) / kSlotMinutes - kFirstSlotOffset;
      if (slot < 0) slot += kSlots;
      if (slot < 0 || slot >= kSlots) continue;
      const double total = header.Double("total");
      amounts[slot] += total;
      ++counts[slot];
      if (total > kTolerance) {
        first = std::min(first, slot);
        last = std::max(last, slot);
      }
    }
  }
  std::vector<std::string> lines = HeaderLines();
  const std::string date = SlashDate(day.day());
  for (int slot = first; slot <= last; ++slot) {
    const int minutes = (slot + kFirstSlotOffset) * kSlotMinutes;
    const std::string start = Format("%02d:%02d", minutes / 60 % 24, minutes % 60);
    lines.push_back(Format("%10.10s,%10.10s %5.5s,%.2f,%d,%.2f,%d,%.2f,%d", date, date, start,
                           amounts[slot], counts[slot], 0.0, 0, 0.0, 0));
  }
  return lines;
}

std::vector<std::string> KitchenRawUsageLines(const DailyRecords& day) {
  std::vector<std::string> lines = HeaderLines();
  const tabela* headers = day.fdocheader();
  const tabela* details = day.fdocdetail();
  if (headers == nullptr || details == nullptr) return lines;

  std::map<int, bool> sold_processes;
  for (const RowView header : *headers) {
    const int type = static_cast<int>(header.Int("doc_type"));
    if (header.Int("canceled") == 0 && IsSale(type) && type != 8) {
      sold_processes[static_cast<int>(header.Int("process"))] = true;
    }
  }
  // The products known to production, and one level of what each is made of.
  std::map<int, double> waste_costs;
  for (const PlannedProductRow& row : prodproduct) waste_costs[row.code] = row.waste_cost;
  std::multimap<int, std::pair<int, double>> parts_of;
  for (const ProductChainRow& row : prodchain) {
    parts_of.emplace(row.product, std::pair{row.require, static_cast<double>(row.quantity)});
  }
  std::map<int, double> used;
  for (const RowView line : *details) {
    if ((line.Int("operation_type") & 0xf) != 1 ||
        !sold_processes.contains(static_cast<int>(line.Int("process")))) {
      continue;
    }
    const int product = static_cast<int>(line.Int("product_code"));
    if (!waste_costs.contains(product)) continue;
    const double quantity = line.Double("qnt");
    const auto [begin, end] = parts_of.equal_range(product);
    if (begin == end) used[product] += quantity;
    for (auto part = begin; part != end; ++part)
      used[part->second.first] += part->second.second * quantity;
  }
  const std::string date = SlashDate(day.day());
  for (const auto& [part, quantity] : used) {
    const ProductRow product = gtrlmart.RowOrEmpty(part);
    const std::string unit_name =
        gtrltprm.RowOrEmpty(std::string(param::kUnit), product.unit).description;
    lines.push_back(Format("%10.10s,%d,%.2f,%.4f,\"%s\",\"%s\",%d", date, part, quantity,
                           waste_costs.contains(part) ? waste_costs[part] : 0.0,
                           QuotedName(unit_name), QuotedName(product.name), 2));
  }
  return lines;
}

void ExportKitchenSystemFiles(DayNumber day) {
  if (ProgramSettings.GetInt("KitchenMinder") == 0) return;
  std::string folder = StrTrim(ProgramSettings.GetString("KitchenMinderFolder"));
  if (folder.empty()) folder = "files\\export";
  NetMakeDir(folder);
  DailyRecords records;
  records.Open(day);
  const int store = GetStoreNumber();
  const std::string dotted = DateToTextSep(day, '.');
  // Each file on its own: one that cannot be written does not keep the other back.
  WriteLines(Format("%s\\PeriodSales_%d_%10.10s.csv", folder, store, dotted),
             KitchenPeriodSalesLines(records));
  WriteLines(Format("%s\\RawUsage_%d_%10.10s.csv", folder, store, dotted),
             KitchenRawUsageLines(records));
  records.Close();
}

void ExportKitchenSystemDays(DayNumber first, DayNumber last,
                             const std::function<void(int percent)>& progress) {
  ReportDayList days;
  const int present = BuildReportDayList(days, first, last);
  // A range that was refused, or whose length the operator declined, exports nothing.
  if (present < 0) return;
  int done = 0;
  for (const DayNumber day : days) {
    // A day without records is listed negated.
    if (day > 0) {
      progress(present == 0 ? 0 : done * 100 / present);
      ExportKitchenSystemFiles(day);
      ++done;
    }
    RunScheduler({.timeout_ms = 0}, "PlugInKitchenMinder");
  }
}
