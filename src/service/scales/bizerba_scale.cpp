/*
 * Turns the sale files that scales leave in a folder into requests on tables. Poll lists the
 * folder at intervals and hands the files to ImportScaleSaleFile, which reads one, locks the
 * table, renames the file, adds the request, unlocks the table and then deletes the file. A
 * refused sale is kept under a .bad name and the operator is told. StuckFiles holds, for the life
 * of the program, the names that could not be renamed, so that they are not taken again.
 */
#include "service/scales/bizerba_scale.h"

#include <set>

#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/path.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "printing/request_origins.h"
#include "service/tables/mesa.h"
#include "service/tables/request_result.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr Ticks kScanInterval = 200;
constexpr std::size_t kMostLineLength = 255;
constexpr std::size_t kShortestFirstLine = 80;
constexpr std::size_t kFirstLineHeader = 12;
constexpr std::size_t kShortestSaleLine = 70;

const DriverRegistration kRegistration{
    0x04010002,
    MakeDriver<Device04010002>,
    {.settings_dialog = BizerbaScaleDialog, .defaults = [](DriverInfo& info) {
       if (!info.Has("DIR")) info.SetText("DIR", "scale");
     }}};

// The decimal digits at a 1-based position of the line; 0 where it is short.
std::int64_t Field(std::string_view line, std::size_t position, std::size_t length) {
  // Also keeps substr from throwing on a position beyond the end; a field cut short by the end is
  // read from what there is.
  if (line.size() < position) return 0;
  return ParseInt64(line.substr(position - 1, length));
}

struct SaleLine {
  int order_code = 0;
  double quantity = 0;
  double price = 0;
};

SaleLine ReadSaleLine(std::string_view line) {
  // Quantity is in thousandths and price in hundredths: 000001250 reads 1.25 and 000399 reads
  // 3.99.
  return {.order_code = static_cast<int>(Field(line, 19, 6)),
          .quantity = static_cast<double>(Field(line, 39, 9)) * 0.001,
          .price = static_cast<double>(Field(line, 48, 6)) * 0.01};
}

// Tells sale files from those already dealt with: b01.001 passes, while b01.001.run and
// b01.001.bad do not.
bool EndsInThreeDigits(std::string_view name) {
  if (name.size() < 3) return false;
  for (std::size_t i = name.size() - 3; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return false;
  }
  return true;
}

// The files that could not be set aside or deleted, by name, so that none is taken again while
// the program runs.
std::set<std::string>& StuckFiles() {
  static std::set<std::string> stuck;
  return stuck;
}

// Keeps the file (now at `current`) beside the others under its own name with ".bad" appended,
// and says why. Scales use their file names again, so a name kept before gets a number before the
// ".bad" rather than being written over.
void SetAside(const std::string& path, const std::string& current, std::string_view cause) {
  const std::string real = ResolveLocalPath(path);
  const std::string folder = ExtractFolder(path);
  const std::string base = (folder.empty() ? std::string() : folder + "/") + ExtractFileName(real);
  const std::string kept = FreeSetAsideName(base);
  LogMessage(LogClass::kDevice, 1, "scale sale file %s kept as %s: %s", path, kept, cause);
  QueueErrorDialog(ErrorType::kAccess, TranslateText("The scale's sale %s was not registered: %s",
                                                     ExtractFileName(real), cause));
  if (!NetRenameFile(current, kept)) {
    LogMessage(LogClass::kDevice, 1, "scale sale file %s could not be renamed", current);
    StuckFiles().insert(current);
  }
}

}  // namespace

void Device04010002::Start() {
  // Lets the first Poll after a start scan at once.
  last_scan_.reset();
  state = device_state::kReady;
}

bool Device04010002::Stop(bool) {
  state = device_state::kBusy;
  return true;
}

bool Device04010002::Poll() {
  const Ticks now = TickClock();
  if (last_scan_ && now - *last_scan_ < kScanInterval) return true;
  last_scan_ = now;
  const std::string folder = settings.GetText("DIR");
  const bool price_from_scale = settings.GetInt("SCALEPRICE") != 0;
  bool imported = false;
  for (const std::string& path : NetListDirectory(
           Format("%s\\b*.*", folder), Flags<EntryKind>{EntryKind::kFiles, EntryKind::kFolders})) {
    if (!EndsInThreeDigits(path)) continue;
    if (ImportScaleSaleFile(path, price_from_scale) == SaleFileOutcome::kRegistered) {
      imported = true;
    }
  }
  // False tells that this pass registered at least one sale file.
  return !imported;
}

SaleFileOutcome ImportScaleSaleFile(const std::string& path, bool price_from_scale) {
  if (StuckFiles().contains(path)) return SaleFileOutcome::kUnreadable;
  std::vector<std::string> lines;
  {
    File file(path, FileMode::kRead);
    if (!file.is_open()) return SaleFileOutcome::kUnreadable;
    while (const std::optional<std::string> line = file.ReadLine()) {
      // An empty line can be the sign of a failed read rather than a line of the file.
      if (line->empty() && file.read_failed()) break;
      lines.push_back(line->substr(0, kMostLineLength));
    }
    if (file.read_failed()) return SaleFileOutcome::kUnreadable;
  }
  // The 12 characters of header come off below, so at least 69 remain, enough for the last field
  // read, which ends at 53.
  if (lines.empty() || lines[0].size() <= kShortestFirstLine) {
    NetRemoveFile(path);
    return SaleFileOutcome::kTooShort;
  }
  // Without its header the first line has its sale fields at the same positions as the others, so
  // ReadSaleLine serves both.
  lines[0].erase(0, kFirstLineHeader);
  const int employee = static_cast<int>(Field(lines[0], 35, 2));
  // The hundreds come from one field and the last two digits from another: 03 and 000000125 give
  // 300 + 25 = 325.
  const int table_number =
      static_cast<int>(Field(lines[0], 37, 2) * 100 + Field(lines[0], 1, 9) % 100);
  Mesa* table = FindMesa(table_number);
  if (table == nullptr) {
    SetAside(path, path, TranslateText("unknown table %d", table_number));
    return SaleFileOutcome::kRefused;
  }
  // The file has not been touched yet, so a later scan can try it again.
  if (table->RetryLockWhileShort(0) != 0) return SaleFileOutcome::kTableBusy;
  // The wait for the lock may have loaded the table again.
  table = FindMesa(table_number);
  // Taken out of the scan before its sale is registered, so that a file that cannot be deleted or
  // set aside afterwards is never registered twice.
  const std::string taken = path + ".run";
  if (!NetRenameFile(path, taken)) {
    table->Unlock(false);
    LogMessage(LogClass::kDevice, 1, "scale sale file %s could not be taken: it is left", path);
    StuckFiles().insert(path);
    return SaleFileOutcome::kUnreadable;
  }

  ListaDetalhe request;
  LineSelection selection;
  std::string refusal;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    // The first line was measured before its header came off and may now be as short as 69, so
    // this limit is not applied to it.
    if (index > 0 && lines[index].size() <= kShortestSaleLine) continue;
    const SaleLine sale = ReadSaleLine(lines[index]);
    // This also keeps the division by the quantity below from dividing by zero.
    if (!IsNonZeroAmount(sale.quantity)) continue;
    const std::optional<ProductRow> product =
        gtrlmart.FindByFields(&ProductRow::order_code, sale.order_code);
    if (!product) {
      QueueErrorDialog(ErrorType::kAccess, TranslateText("Invalid articles on request."));
      refusal = TranslateText("unknown product %d", sale.order_code);
      break;
    }
    // The scale gives the price of the whole line: 3.99 for a quantity of 1.25 makes 3.192 for
    // one.
    const double price = price_from_scale ? sale.price / sale.quantity
                                          : table->ProductPrice(employee, product->code);
    request.AddProduct(product->code, sale.quantity, price, employee, selection, table, false);
  }
  std::optional<RequestResult> result;
  if (!request.empty()) {
    request.Recompute();
    result = table->AddRequestRedirect(request, employee, 0, FindOriginForTerminal(false, POSTO), 0,
                                       true);
  }
  // The table is given back whatever became of the request.
  const bool stored = table->Unlock(true);
  // The request's own refusal comes first; a failed store counts only when the request was
  // accepted.
  if (result && *result != RequestResult::kOk) {
    refusal = RequestResultText(*result);
  } else if (result && !stored) {
    refusal = RequestResultText(RequestResult::kNotStored);
  }
  if (!refusal.empty()) {
    SetAside(path, taken, refusal);
    return SaleFileOutcome::kRefused;
  }
  // The .run name fails the three-digit test of the scan, so a file left here is not registered
  // again.
  if (!NetRemoveFile(taken)) {
    LogMessage(LogClass::kDevice, 1, "scale sale file %s registered and left as %s", path, taken);
  }
  return SaleFileOutcome::kRegistered;
}
