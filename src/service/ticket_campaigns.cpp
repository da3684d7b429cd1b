#include "service/ticket_campaigns.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/encoding.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/set.h"
#include "core/sml.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/lock_client.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/template_line.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/campaigns.h"
#include "tabledb/edit_session.h"
#include "tabledb/transaction.h"

namespace {

constexpr std::size_t kLongestTextLine = 55;
constexpr std::size_t kLongestValueRange = 63;
constexpr char32_t kEuroSign = 0x20AC;
constexpr char kLatin9Euro = '\xA4';
constexpr std::string_view kBitmapMark = "[BITMAP]";
constexpr std::string_view kReplyPattern = "files/ticket/*.rep";
// What stands for no last date: the campaign prints for ever.
constexpr PackedDate kNoLastDate{2999, 12, 31};

bool Has(int mask, int bit) { return bit >= 0 && bit < 31 && (mask >> bit & 1) != 0; }

// One line of the service's text, in the program's code page: the euro is kept, any other
// character beyond Latin-1 is dropped.
std::string CampaignLine(std::string_view utf8) {
  std::string latin9;
  while (!utf8.empty() && latin9.size() < kLongestTextLine) {
    const char32_t code_point = Utf8DecodeChar(utf8);
    if (code_point == kEuroSign) {
      latin9 += kLatin9Euro;
    } else if (code_point < 0x100) {
      latin9 += static_cast<char>(code_point);
    }
  }
  return Latin9TextToOwn(latin9);
}

// The first child of a member's "value", where XML-RPC keeps the value itself.
const SMLnode* MemberValue(const SMLnode& member) {
  const SMLnode* value = member.FindChild("value");
  return value != nullptr ? value->Child(0) : nullptr;
}

std::string MemberName(const SMLnode& member) { return member.GetText("name"); }

struct ImportedCampaign {
  TicketCampaignRow row;
  std::optional<std::string> text;
  std::string image;
};

ImportedCampaign ReadCampaign(const SMLnode& structure) {
  ImportedCampaign campaign;
  TicketCampaignRow& row = campaign.row;
  row.last_valid_date = DateToDayNumber(kNoLastDate);
  for (const SMLnode& member : structure) {
    if (!member.IsNamed("member")) continue;
    const SMLnode* value = MemberValue(member);
    if (value == nullptr) continue;
    const std::string name = ToLower(MemberName(member));
    if (name == "code") {
      row.code = value->Int();
    } else if (name == "text") {
      campaign.text = value->Text();
    } else if (name == "priority") {
      row.priority = value->Int();
    } else if (name == "count") {
      row.count = value->Int();
    } else if (name == "daily_limit") {
      row.daily_limit = value->Int();
    } else if (name == "last_valid_date") {
      const std::string date = StrTrim(value->Text());
      row.last_valid_date = date.empty() ? DateToDayNumber(kNoLastDate) : ParseIsoDate(date);
    } else if (name == "hour_mask") {
      row.hour_mask = value->Int();
    } else if (name == "print_mask") {
      row.print_mask = value->Int();
    } else if (name == "image_content") {
      campaign.image = value->Text();
    } else if (name == "value_range") {
      row.value_range = value->Text().substr(0, kLongestValueRange);
    }
  }
  return campaign;
}

// Whether the campaign takes part for a document of that kind, hour and value.
bool TakesPart(const TicketCampaignRow& row, int kind, int hour, std::int64_t cents) {
  if (row.disabled != CampaignState::kActive || row.cur_count >= row.daily_limit) return false;
  if (Has(row.hour_mask, hour) || !Has(row.print_mask, kind)) return false;
  if (StrIsBlank(row.value_range)) return true;
  return cents >= INT32_MIN && cents <= INT32_MAX &&
         Set(row.value_range).Contains(static_cast<int>(cents));
}

}  // namespace

bool TicketCampaignsActive() { return GetConfigInt("TCKACT") != 0; }

std::string CampaignImagePath(int code) { return Format("temp/tck%d.000", code); }

int CampaignDocumentCount(int kind) { return ParseInt(GetTerminalConfigText("TCKCNT", "0", kind)); }

void SetCampaignText(int code, std::optional<std::string_view> text) {
  for (const CampaignTextRow& line : tickettx.Rows()) {
    if (line.code == code) static_cast<void>(tickettx.Erase(line));
  }
  if (!text || text->empty()) return;
  int number = 0;
  for (std::string line : Split(*text, '\n')) {
    if (line.ends_with('\r')) line.pop_back();
    static_cast<void>(tickettx.InsertOrUpdate(CampaignTextRow{code, ++number, CampaignLine(line)}));
  }
}

void DeleteCampaign(int code) {
  SetCampaignText(code, std::nullopt);
  static_cast<void>(ticket.Erase(TicketCampaignRow{.code = code}));
  NetRemoveFile(CampaignImagePath(code));
}

bool SaveCampaignImage(int code, std::string_view base64) {
  const std::string picture = Base64Decode(base64);
  if (picture.starts_with("BM") && ReplaceFile(CampaignImagePath(code), picture)) return true;
  NetRemoveFile(CampaignImagePath(code));
  return false;
}

namespace {

// Counts the document and picks its campaign on the counters and campaigns as stored, storing both
// in one transaction. Nothing when that could not be stored; then no campaign is printed either, so
// that none prints beyond what its counts say.
std::optional<TicketCampaignRow> CountCampaignDocument(int kind, double total, bool& stored) {
  Transaction transaction;
  if (!SetTerminalConfigText("TCKCNT", Format("%d", CampaignDocumentCount(kind) + 1), kind)) {
    return std::nullopt;
  }
  const int hour = static_cast<int>(Now() / 3600 % 24);
  const auto cents = static_cast<std::int64_t>(RoundToWhole(total * 100));
  const DayNumber today = GetLogicDate();
  std::vector<TicketCampaignRow> candidates;
  std::vector<TicketCampaignRow> finished;
  for (TicketCampaignRow row : ticket.Rows()) {
    if (!TakesPart(row, kind, hour, cents)) continue;
    if (row.cur_count >= row.count || row.last_valid_date < today) {
      row.disabled = CampaignState::kFinished;
      finished.push_back(row);
    } else {
      candidates.push_back(row);
    }
  }
  std::optional<std::size_t> winner;
  if (!candidates.empty()) {
    int priorities = 0;
    for (const TicketCampaignRow& row : candidates) priorities += row.priority;
    const bool equal = priorities == 0;
    const double sum = equal ? static_cast<double>(candidates.size()) : priorities;
    for (std::size_t index = 0; index < candidates.size(); ++index) {
      TicketCampaignRow& row = candidates[index];
      row.din_prio += (equal ? 1 : row.priority) / sum;
      if (!winner || row.din_prio > candidates[*winner].din_prio) winner = index;
    }
    TicketCampaignRow& chosen = candidates[*winner];
    chosen.din_prio -= 1;
    chosen.cur_count += 1;
    if (chosen.cur_count >= chosen.count) chosen.disabled = CampaignState::kFinished;
  }
  {
    EditSession edit(ticket);
    for (const TicketCampaignRow& row : candidates) static_cast<void>(ticket.Update(row));
    for (const TicketCampaignRow& row : finished) static_cast<void>(ticket.Update(row));
    if (!edit.Commit()) return std::nullopt;
  }
  stored = transaction.Commit();
  if (!stored || !winner) return std::nullopt;
  return candidates[*winner];
}

}  // namespace

void PrintCampaignTicket(PrintJob& job, int kind, double total) {
  if (!TicketCampaignsActive() || kind < 0 || kind >= kCampaignDocumentKinds) return;
  std::optional<TicketCampaignRow> chosen;
  bool stored = false;
  // Under the lock the counts are read as stored: two tills printing at once both count. Inside the
  // close's transaction they are stored with the document, so a document that is not stored, and
  // so never printed, counts nothing.
  if (!ChangeUnderLockWithOpenWork(kTicketCampaignsLock,
                                   [&] { chosen = CountCampaignDocument(kind, total, stored); })) {
    QueueErrorDialog(ErrorType::kPrinter,
                     TranslateText("The ticket campaigns were being counted on another terminal: "
                                   "this document was not counted and printed no campaign."));
    return;
  }
  if (!chosen) return;
  const DocumentPrintRecord record;
  for (const CampaignTextRow& line : tickettx.Rows()) {
    if (line.code != chosen->code) continue;
    if (StartsWithIgnoringCase(line.text, kBitmapMark)) {
      if (chosen->has_image != 0) {
        job.AddCodeByte(PrintJobCode::kBitmapFile);
        job.AddLine(CampaignImagePath(chosen->code));
      }
      continue;
    }
    PrintTemplateLine(job, line.text, record);
  }
}

void ImportTicketCampaigns() {
  if (!TicketCampaignsActive()) return;
  const std::vector<std::string> replies = NetListDirectory(kReplyPattern);
  if (replies.empty()) return;
  // The names are listed lower-cased and sorted, so the last is the newest.
  const std::string& newest = replies.back();
  SMLnode reply;
  const SMLnode* answer = nullptr;
  if (reply.LoadFile(newest)) answer = reply.Find("params.param.value.struct");
  if (answer == nullptr) {
    // Half written, or a fault: the campaigns stay as they are until a whole answer comes.
    LogMessage(LogClass::kDebug, 1, "Ticket campaigns: %s holds no answer and was not imported",
               newest);
    return;
  }

  std::optional<std::string> freetext;
  std::vector<ImportedCampaign> imported;
  for (const SMLnode& member : *answer) {
    if (!member.IsNamed("member")) continue;
    const std::string name = ToLower(MemberName(member));
    if (name == "freetext") {
      freetext = member.GetText("value.string");
    } else if (name == "campaigns") {
      const SMLnode* data = member.Find("value.array.data");
      if (data == nullptr) continue;
      for (const SMLnode& element : *data) {
        if (const SMLnode* structure = element.FindChild("struct")) {
          imported.push_back(ReadCampaign(*structure));
        }
      }
    }
  }

  // The printed counts that the import keeps are read under the lock, so that a document that
  // another terminal counts meanwhile is not written over.
  bool committed = false;
  const bool held = ChangeUnderLock(kTicketCampaignsLock, [&] {
    EditSession edit(ticket, tickettx);
    if (freetext) SetCampaignText(0, *freetext);
    std::set<int> codes;
    for (ImportedCampaign& campaign : imported) {
      TicketCampaignRow& row = campaign.row;
      codes.insert(row.code);
      if (campaign.text) SetCampaignText(row.code, *campaign.text);
      row.has_image = SaveCampaignImage(row.code, campaign.image) ? 1 : 0;
      if (const std::optional<TicketCampaignRow> stored = ticket.FindByKey(row.code)) {
        row.cur_count = stored->cur_count;
        row.din_prio = stored->din_prio;
        row.disabled = stored->disabled;
      }
      static_cast<void>(ticket.InsertOrUpdate(row));
    }
    for (TicketCampaignRow row : ticket.Rows()) {
      if (codes.contains(row.code)) continue;
      if (row.cur_count != 0) {
        // Its printed tickets are still to be reported.
        if (row.disabled == CampaignState::kActive) {
          row.disabled = CampaignState::kWithdrawn;
          static_cast<void>(ticket.Update(row));
        }
      } else {
        DeleteCampaign(row.code);
      }
    }
    // Both tables are stored as one transaction.
    committed = edit.Commit();
  });
  if (!held) {
    LogMessage(LogClass::kDebug, 1,
               "Ticket campaigns: %s was not imported, as another terminal was counting", newest);
  }
  if (!committed) return;
  for (const std::string& path : replies) NetRemoveFile(path);
}
