/*
 * Takes the orders that an outside system drops as files into a folder and sends each as a
 * delivery message over the wide-area link. The scheduled task lists the folder, brings the record
 * of sent orders in line with it and hands the files in name order to ProcessGatewayFile, which
 * groups lines into orders, prices them and posts them. A file used up is deleted; one that is not
 * is kept under a name with a leading dot. The record on disk is the state that these steps share:
 * it is loaded afresh by each of them and keeps an order from going twice across restarts and
 * files put back.
 */
#include "service/delivery/delivery_gateway.h"

#include <algorithm>
#include <map>

#include "core/bytes.h"
#include "core/clock.h"
#include "core/digest.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/file_store.h"
#include "core/format.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/wan_link.h"
#include "service/delivery/wan_delivery_message.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/journal.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kGatewayPeriodMs = 10000;
constexpr std::size_t kShortestLine = 594;
constexpr std::size_t kLongestLine = 600;
constexpr std::size_t kMostRead = 1023;
// Lines belong to one order while their first 540 characters agree. Payment, time and the product
// fields lie beyond, so they may differ within an order; payment and time are taken from its first
// line.
constexpr std::size_t kOrderKeyLength = 540;
// Thousands of orders: a larger file is no drop of the outside system's and is not read.
constexpr std::int64_t kLargestFile = 4 << 20;
constexpr std::string_view kDefaultFolder = "files\\gateway";
constexpr std::string_view kProbe = "files\\gateway\\teste.dir";
constexpr std::int64_t kHalfDay = 43200;
constexpr int kAddonKind = 2;
// Which orders of the files in the folder went already, stored with each order's message.
constexpr std::string_view kPostedOrdersPath = "temp\\gateway.000";
// These two bound the loops when a damaged record gives an absurd count.
constexpr std::uint32_t kMostRecordedFiles = 10000;
constexpr std::uint32_t kMostRecordedOrders = 100000;

SchedulerTask& GatewayTask() {
  // Allocated once and never destroyed, so no destructor runs at program exit while other static
  // objects go away.
  static auto& task = *new SchedulerTask;
  return task;
}

std::string GatewayFolder() {
  const std::string folder = ProgramSettings.GetString("DELIVERYGATEWAY");
  return folder.empty() ? std::string(kDefaultFolder) : folder;
}

// A line as the outside system wrote it, and whether its length, the line end included, makes it
// a line of an order.
struct FileLine {
  std::string text;
  bool valid = false;
  bool blank = false;
};

std::vector<FileLine> SplitFileLines(std::string_view contents) {
  std::vector<FileLine> lines;
  while (!contents.empty()) {
    const std::size_t end = contents.find('\n');
    const std::size_t length = end == std::string_view::npos ? contents.size() : end + 1;
    std::string_view line = contents.substr(0, length);
    contents.remove_prefix(length);
    // Measured before the line end is removed: 598 characters with a carriage return and a line
    // feed make 600 and are valid, 599 make 601 and are not. A last line without a line feed is
    // measured as it is.
    const bool valid = line.size() >= kShortestLine && line.size() <= kLongestLine;
    line = line.substr(0, kMostRead);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    lines.push_back({std::string(line), valid, StrTrim(line).empty()});
  }
  return lines;
}

// Characters `first` to `first + length - 1`, counted from 1.
std::string_view Slice(const std::string& line, std::size_t first, std::size_t length) {
  // A start beyond the line gives an empty field, where substr would throw; a field that runs over
  // the end is just shorter.
  if (first - 1 >= line.size()) return {};
  return std::string_view(line).substr(first - 1, length);
}

std::string TextField(const std::string& line, std::size_t first, std::size_t length,
                      std::size_t kept) {
  std::string_view text = Slice(line, first, length);
  // Control characters count as blanks here, but a zero byte does not and ends the trimming.
  const auto is_blank = [](char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 1 && code <= 32;
  };
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return std::string(text.substr(0, kept));
}

// Reads digits up to the first other character, so a blank field gives 0. The longest field read
// here has 11 characters, which cannot overflow 64 bits.
std::int64_t NumberField(const std::string& line, std::size_t first, std::size_t length) {
  std::string_view text = Slice(line, first, length);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::string Halves(const std::string& line, std::size_t first) {
  // Each half is trimmed by itself and a blank is set between them. Two full halves make 121
  // characters, so the last one is cut.
  const std::string text =
      TextField(line, first, 60, 60) + " " + TextField(line, first + 60, 60, 60);
  return text.substr(0, 120);
}

ClientRow ClientOfLine(const std::string& line) {
  // Columns 208 to 211 are absent here because they hold the destination network, which
  // ProcessGatewayFile reads itself. The birth date does not come from the line: it is fixed at 1
  // January 1970.
  return {.code = static_cast<int>(NumberField(line, 1, 6)),
          .name = TextField(line, 7, 40, 40),
          .address = TextField(line, 47, 35, 35),
          .city = TextField(line, 82, 30, 30),
          .postal_code = TextField(line, 112, 25, 25),
          .phone = TextField(line, 137, 20, 20),
          .fax = TextField(line, 157, 20, 20),
          .tax_number = TextField(line, 177, 20, 20),
          .discount_group = static_cast<int>(NumberField(line, 197, 1)),
          .birth_date = DateToDayNumber({1970, 1, 1}),
          .obs = TextField(line, 212, 50, 43),
          .address_obs = TextField(line, 262, 40, 40)};
}

DeliveryOrderRow OrderOfLine(const std::string& line) {
  const std::int64_t hhmmss = NumberField(line, 548, 6);
  const std::int64_t now = Now();
  // The line gives a time without a day, so it is set on today: 183000 becomes 18 * 3600 + 30 * 60
  // = 66600 seconds after the day's start.
  std::int64_t hora =
      now - now % 86400 + hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
  // A time more than half a day back is taken as tomorrow's. At 23:50, second 85800, an order for
  // 00:15 is at 900, which is below 85800 - 43200 = 42600, so a day is added.
  if (hora < now - kHalfDay) hora += 86400;
  const int payment = static_cast<int>(NumberField(line, 542, 2));
  return {.obsf = Halves(line, 302),
          .obsp = Halves(line, 422),
          .mpag = payment == 0 ? 1 : payment,
          .hora = hora};
}

// Adds the file line's product to the order; false when the product is not in the catalogue.
bool AddFileLine(ListaDetalhe& lines, std::optional<int>& main_line, const std::string& line,
                 const Mesa& prices) {
  const int product_code = static_cast<int>(NumberField(line, 554, 6));
  const std::optional<ProductRow> product = gtrlmart.FindByKey(product_code);
  if (!product) return false;
  // The file holds whole numbers: quantity 0001500 is 1.5 and price 00000001250 is 12.50.
  const double quantity = static_cast<double>(NumberField(line, 560, 7)) / 1000;
  const double unit_price = static_cast<double>(NumberField(line, 567, 11)) / 100;
  const int kind = static_cast<int>(NumberField(line, 594, 1));
  // An add-on goes to the order's latest main line, which the caller carries from one file line to
  // the next. An add-on that comes before any main line is added as a product of its own.
  if (kind == kAddonKind && main_line) {
    static_cast<void>(
        lines.lines[*main_line].AddAddon(product_code, quantity, unit_price, 0, &prices, true));
  } else {
    LineSelection selection;
    main_line = lines.AddProduct(product_code, quantity, unit_price, 0, selection, &prices, true);
  }
  // The product is known but no line came of it, so there is nothing to set and nothing to report.
  if (!main_line) return true;
  LinhaDetalhe& main = lines.lines[*main_line];
  LineData* target = &main;
  // A product of the add-on type can land among the main line's add-ons even when the file gives
  // another kind, so the row to complete is looked up by its code. If it is not there, the main
  // line is left alone rather than given the add-on's discount and tax.
  if (kind == kAddonKind || product->product_type == ProductType::kAddOn) {
    const auto addon = std::ranges::find(main.addons, product_code, &LineData::product_code);
    target = addon == main.addons.end() ? nullptr : &*addon;
  }
  if (target != nullptr) {
    target->discount = static_cast<double>(NumberField(line, 578, 11)) / 100;
    target->tax = static_cast<double>(NumberField(line, 589, 5)) / 100;
    // Kind 2 only says that the line is an add-on, so it is not stored as the promotion; other
    // kinds are stored as they are.
    target->promotion = kind == kAddonKind ? 1 : kind;
  }
  // Comes last because discount and tax were written straight into the line after it was added.
  lines.Recompute();
  return true;
}

void WriteGatewayLog(File& log, std::string_view path, const ClientRow& client) {
  const std::string name = ExtractFileName(path);
  // The name is parted at its first dot; without one, the whole name is the stem and the extension
  // is blank.
  const std::size_t dot = name.find('.');
  const std::string stem = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
  const DayAndTime now = GetNowSplit();
  const PackedDate date = DayNumberToDate(now.day);
  // Fixed columns: 8 for the stem, 3 for the extension and 12 for the phone, padded or cut to fit,
  // then 14 digits of date and time and a blank. ORDERS01.TXT starts its line as ORDERS01TXT.
  const std::string text =
      Format("%8.8s%3.3s%12.12s%04d%02d%02d%02d%02d%02d ", stem, extension, client.phone, date.year,
             date.month, date.day, now.time.hour, now.time.minute, now.time.second);
  static_cast<void>(log.WriteLine(text));
}

// Per file name, the fingerprints of the orders of that file that went on the link, in the order
// they went. The outside system's file numbers no order, so an order is known by its text; two
// orders of one text are told apart by how many of that text went before.
using PostedOrders = std::map<std::string, std::vector<std::string>>;

// Reads what PostedOrdersWrite lays down, so the two must change together: a count of files, then
// for each its name, a count of orders and their fingerprints. No stored record gives an empty
// one, and a file entry that breaks off is left out while those before it stay.
PostedOrders LoadPostedOrders() {
  PostedOrders posted;
  const std::optional<std::string> contents = ReadAcknowledgedFile(kPostedOrdersPath);
  if (!contents) return posted;
  ByteReader reader(AsBytes(*contents));
  const std::uint32_t files = reader.U32();
  for (std::uint32_t file = 0; reader.ok() && file < std::min(files, kMostRecordedFiles); ++file) {
    std::string name = reader.ZeroEndedText();
    const std::uint32_t orders = reader.U32();
    std::vector<std::string> fingerprints;
    for (std::uint32_t order = 0; reader.ok() && order < std::min(orders, kMostRecordedOrders);
         ++order) {
      fingerprints.push_back(reader.ZeroEndedText());
    }
    if (reader.ok()) posted[std::move(name)] = std::move(fingerprints);
  }
  return posted;
}

// Holds the whole record, not a change to it, and only prepares the write: StorePostedOrders
// passes it to the journal, while a sent order stores it together with its message.
FileWrite PostedOrdersWrite(const PostedOrders& posted) {
  ByteWriter file;
  file.U32(static_cast<std::uint32_t>(posted.size()));
  for (const auto& [name, fingerprints] : posted) {
    file.ZeroEndedText(name).U32(static_cast<std::uint32_t>(fingerprints.size()));
    for (const std::string& fingerprint : fingerprints) file.ZeroEndedText(fingerprint);
  }
  return {.path = std::string(kPostedOrdersPath), .data = file.Take()};
}

void StorePostedOrders(const PostedOrders& posted) {
  if (!RecordJournalChange(PostedOrdersWrite(posted))) {
    LogMessage(LogClass::kDeliv, 1, "The record of the delivery files' sent orders was not stored");
  }
}

// Adds to `into` each fingerprint of `from` that `into` holds fewer times.
void MergeFingerprints(std::vector<std::string>& into, const std::vector<std::string>& from) {
  for (const std::string& fingerprint : from) {
    // Counts are levelled, not added up. With A in `into` and A, A, B in `from`, the first A is
    // added, the second finds two on each side and is not, and B is added, which leaves A, A, B.
    if (std::ranges::count(into, fingerprint) < std::ranges::count(from, fingerprint)) {
      into.push_back(fingerprint);
    }
  }
}

// The record follows the files: a file kept under a leading "." that is gone while the name
// without it is in the folder was put back, and its orders that went are that file's; the record
// of any other file that is gone is forgotten.
void FollowFiles(const std::vector<platform::FolderEntry>& entries) {
  const auto present = [&](std::string_view name) {
    return std::ranges::any_of(entries, [&](const platform::FolderEntry& entry) {
      return !entry.is_folder && entry.name == name;
    });
  };
  // The loop walks this unchanged copy while entries are added to and erased from `posted`; the
  // copy also shows afterwards whether anything needs storing.
  const PostedOrders before = LoadPostedOrders();
  PostedOrders posted = before;
  for (const auto& [name, fingerprints] : before) {
    if (present(name)) continue;
    if (name.starts_with('.') && present(std::string_view(name).substr(1))) {
      MergeFingerprints(posted[name.substr(1)], fingerprints);
    }
    posted.erase(name);
  }
  if (posted != before) StorePostedOrders(posted);
}

std::string OrderFingerprint(const std::vector<FileLine>& lines, std::size_t first,
                             std::size_t end) {
  std::string text;
  // Each line is joined with a plain line feed instead of its own line end, so a file put back
  // with other line ends keeps its fingerprints.
  for (std::size_t line = first; line < end; ++line) text += lines[line].text + "\n";
  return Md5Hex(text);
}

// Gives the table whose prices the orders are reckoned with, the first that ForEachMesa visits, or
// null when there is none.
const Mesa* FirstTableRecord() {
  const Mesa* first = nullptr;
  ForEachMesa([&](Mesa& table) {
    if (first == nullptr) first = &table;
  });
  return first;
}

// Keeps the file for whoever looks into the folder: the listing passes over its new name, which is
// none that an earlier kept file holds, and the record of its orders that went goes with it. The
// operator puts it back by taking away the leading ".".
void KeepFile(std::string_view path, std::string_view why) {
  const std::string folder = ExtractFolder(path);
  const std::string name = ExtractFileName(path);
  std::string kept_name = "." + name;
  // For orders.txt the names tried are .orders.txt, .orders.txt.1, .orders.txt.2 and so on.
  for (int copy = 1; NetFileExists(folder + "\\" + kept_name); ++copy) {
    kept_name = Format(".%s.%d", name, copy);
  }
  const std::string kept = folder + "\\" + kept_name;
  PostedOrders posted = LoadPostedOrders();
  const auto went = posted.find(name);
  const bool recorded = went != posted.end();
  if (recorded) {
    // Under both names until the file has its new one: a stop in between loses no record.
    posted[kept_name] = went->second;
    StorePostedOrders(posted);
  }
  const bool renamed = NetRenameFile(path, kept);
  if (recorded) {
    // Drops whichever name the file does not have. After a failed rename the record stays under
    // the old name, so when the next pass reads the file again, the orders that went are still
    // skipped.
    posted.erase(renamed ? name : kept_name);
    StorePostedOrders(posted);
  }
  QueueErrorDialog(ErrorType::kInvalidInput,
                   TranslateText("The delivery file %s was not used whole (%s) and was kept as %s.",
                                 ExtractFileName(path), TranslateText(why),
                                 renamed ? ExtractFileName(kept) : std::string(path)));
}

}  // namespace

bool StartDeliveryGateway() {
  // Only the default folder is made and tried out with a probe file; a folder from the settings is
  // used as it is.
  if (ProgramSettings.GetString("DELIVERYGATEWAY").empty()) {
    NetMakeDir(kDefaultFolder);
    {
      File file(kProbe, FileMode::kCreate);
      if (!file.is_open()) {
        LogMessage(LogClass::kDeliv, 1, "The delivery gateway's folder %s cannot be written",
                   kDefaultFolder);
        return false;
      }
      static_cast<void>(file.Close());
    }
    // Comes after the inner block, where the probe file was closed and its object ended.
    NetRemoveFile(kProbe);
  }
  GatewayTask() = SchedulerTask("Delivery Gateway", DeliveryGatewayTask, {}, kGatewayPeriodMs);
  return true;
}

void StopDeliveryGateway() { GatewayTask().Remove(); }

// Gives false when there was nothing to do, with no file waiting or the lock file present, and
// true after a pass over the files.
bool DeliveryGatewayTask() {
  const std::string folder = GatewayFolder();
  std::vector<std::string> names;
  const std::vector<platform::FolderEntry> entries = SiteFiles().List(folder);
  // Runs before the early returns, so the record follows the folder even when no file waits or the
  // lock is set.
  FollowFiles(entries);
  for (const platform::FolderEntry& entry : entries) {
    // Sub-folders are no order files, and a name with a leading "." was kept by an earlier pass.
    if (entry.is_folder || entry.name.starts_with('.')) continue;
    names.push_back(entry.name);
  }
  if (names.empty()) return false;
  std::ranges::sort(names);
  // While a file of this name, in capitals or not, lies in the folder, the whole pass is put off
  // and no file is touched.
  const std::string lock = ProgramSettings.GetString("DELIVERYLOCK");
  if (!lock.empty() && std::ranges::any_of(names, [&](const std::string& name) {
        return ToLower(name) == ToLower(lock);
      })) {
    return false;
  }
  for (const std::string& name : names) {
    const std::string path = folder + "\\" + name;
    // A kept file was dealt with already. If a used file cannot be deleted, its record stays on
    // purpose: the next pass reads the file again and finds each order as sent.
    if (ProcessGatewayFile(path) != GatewayFileResult::kRead || !NetRemoveFile(path)) continue;
    // Loaded again because ProcessGatewayFile has stored new entries since.
    PostedOrders posted = LoadPostedOrders();
    if (posted.erase(name) != 0) StorePostedOrders(posted);
  }
  return true;
}

GatewayFileResult ProcessGatewayFile(std::string_view path) {
  // Taken as the outside system wrote it, never unpacked.
  if (const File file(path, FileMode::kRead, FileFlag::kAsStored);
      file.is_open() && file.size() > kLargestFile) {
    KeepFile(path, "it is too large");
    return GatewayFileResult::kKept;
  }
  const std::optional<std::string> contents = ReadWholeFile(path, FileFlag::kAsStored);
  if (!contents) {
    KeepFile(path, "it could not be read");
    return GatewayFileResult::kKept;
  }
  const std::vector<FileLine> lines = SplitFileLines(*contents);
  // An empty file, or one whose first line is not an order's, is reported and counts as read, so
  // the task deletes it. One that goes wrong further down is kept.
  if (lines.empty() || !lines[0].valid) {
    QueueErrorDialog(ErrorType::kInvalidInput, "Invalid file format.");
    return GatewayFileResult::kRead;
  }
  const Mesa* prices = FirstTableRecord();
  if (prices == nullptr) {
    KeepFile(path, "there is no table to price its orders");
    return GatewayFileResult::kKept;
  }
  const std::string log_path = ProgramSettings.GetString("DELIVERYLOG");
  std::optional<File> log;
  if (!log_path.empty()) {
    log.emplace(log_path, FileMode::kAppend);
    // The log is optional: if it cannot be opened, the orders go without it.
    if (!log->is_open()) log.reset();
  }

  PostedOrders posted = LoadPostedOrders();
  const std::string name = ExtractFileName(path);
  // Counts, for this reading of the file, how many orders of each text have come by, sent or
  // skipped.
  std::map<std::string, std::size_t> seen;
  bool all_posted = true;
  bool invalid_articles = false;
  std::size_t current = 0;
  while (current < lines.size() && lines[current].valid) {
    const std::size_t order_start = current;
    const std::string& first = lines[current].text;
    auto message = std::make_unique<WAN_Message_Delivery>();
    message->destination_network = static_cast<int>(NumberField(first, 208, 4));
    const ClientRow client = ClientOfLine(first);
    const DeliveryOrderRow order = OrderOfLine(first);
    ListaDetalhe order_lines;
    std::optional<int> main_line;
    const std::string_view key = std::string_view(first).substr(0, kOrderKeyLength);
    // The first line is taken without comparing, so each turn of the outer loop moves on by at
    // least one line.
    do {
      ++current;
    } while (current < lines.size() && lines[current].valid &&
             std::string_view(lines[current].text).substr(0, kOrderKeyLength) == key);
    // An order that went before this file was kept, or before the program stopped, goes no more.
    const std::string fingerprint = OrderFingerprint(lines, order_start, current);
    const std::vector<std::string>& went = posted[name];
    // With one sending recorded and the same order twice in the file, the first compares 1 > 0 and
    // is skipped, the second 1 > 1 and is sent. The count rises in both cases, which keeps the two
    // apart.
    if (static_cast<std::size_t>(std::ranges::count(went, fingerprint)) > seen[fingerprint]++) {
      continue;
    }
    for (std::size_t line = order_start; line < current; ++line) {
      // A product missing from the catalogue is left out and the rest of the order still goes; the
      // operator gets one message for the whole file.
      if (!AddFileLine(order_lines, main_line, lines[line].text, *prices)) {
        LogMessage(LogClass::kDeliv, 1,
                   "Product %d of the delivery file %s is not in the catalogue",
                   NumberField(lines[line].text, 554, 6), path);
        invalid_articles = true;
      }
    }

    // Copied now, like the size below, because Post takes the message over and both are still
    // needed for the log.
    const int destination = message->destination_network;
    const bool packed = message->SetLines(order_lines);
    message->SetClient(client);
    message->SetDeliveryRecord(order);
    const int size = message->payload_size();
    // The order is added to a copy, which replaces `posted` only after the message went, so an
    // order that failed is not carried into the next one's record.
    PostedOrders with_this = posted;
    with_this[name].push_back(fingerprint);
    bool sent = packed;
    if (sent) {
      // Stored in the transaction that files the message, so that the order goes once whenever the
      // program stops.
      CommitCompanion record(PostedOrdersWrite(with_this), CompanionReach::kIndependentWorkWithin);
      sent = WAN_Message::Post(std::move(message));
      // The message has gone by now, so a failure to record it is logged and the order still
      // counts as sent for the rest of this file.
      if (sent && !record.Store()) {
        LogMessage(LogClass::kDeliv, 1, "The sent order of the delivery file %s was not recorded",
                   path);
      }
    }
    // One failure does not hold up the orders after it. It makes the file be kept, and once that
    // is put back only the orders not yet recorded are sent.
    if (!sent) {
      all_posted = false;
      continue;
    }
    posted = std::move(with_this);
    // Looked up for the log line alone; a network not in the table shows message 0.
    const auto network = gtrltwan.FindByKey(destination);
    LogMessage(LogClass::kDeliv, 1, "Remote message %d (size %d) to wan %d, client %d %s phone %s",
               network ? static_cast<int>(network->last_msg_sent) : 0, size, destination,
               client.code, client.name, client.phone);
    if (log) WriteGatewayLog(*log, path, client);
  }
  if (log) static_cast<void>(log->Close());
  if (invalid_articles) {
    QueueErrorDialog(ErrorType::kAccess, TranslateText("Invalid articles on request."));
  }
  // Blank lines at the end are no orders; any other line that ended the reading cut the file.
  const bool cut_short = std::any_of(lines.begin() + static_cast<std::ptrdiff_t>(current),
                                     lines.end(), [](const FileLine& line) { return !line.blank; });
  if (!all_posted || cut_short) {
    KeepFile(path, all_posted ? "a line is not an order's" : "an order could not be sent");
    return GatewayFileResult::kKept;
  }
  return GatewayFileResult::kRead;
}

namespace {
// The comma expression lets a constant's initialiser set the hook, so the gateway is in place
// before the link starts. The result of the start is dropped there; a folder that cannot be
// written has been logged by then.
const bool kGatewayHooked =
    (SetWanStartHook([] { static_cast<void>(StartDeliveryGateway()); }), true);
}  // namespace
