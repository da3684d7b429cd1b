#include "service/ticket_campaign_report.h"

#include <vector>

#include "core/clock.h"
#include "core/digest.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/sml.h"
#include "network/lock_client.h"
#include "service/ticket_campaigns.h"
#include "shop/day_close_participants.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/campaigns.h"
#include "tabledb/edit_session.h"

namespace {

// The business day of a report whose file may be saved while its resets are not stored yet.
constexpr std::string_view kReportBegunKey = "TCKRPT";

SMLnode& AddParamValue(SMLnode& params) { return params.AddElement("param").AddElement("value"); }

void AddMember(SMLnode& structure, std::string_view name, int value) {
  SMLnode& member = structure.AddElement("member");
  member.AddText("name", name);
  member.AddElement("value").AddInt("i4", value);
}

// The texts of the leaves in document order: the values and the members' names.
void AppendLeafTexts(const SMLnode& node, std::string& texts) {
  for (const SMLnode& child : node) {
    if (child.is_element()) {
      AppendLeafTexts(child, texts);
    } else {
      texts += child.Text();
    }
  }
}

}  // namespace

std::string TicketCampaignReportPath(DayNumber day) {
  return Format("files/ticket/%s.xml", DateToYymmdd(day));
}

std::string TicketCampaignSignature(const SMLnode& params, std::string_view nonce,
                                    std::string_view key) {
  std::string signed_text;
  AppendLeafTexts(params, signed_text);
  signed_text += nonce;
  signed_text += key;
  return Format("%s:%s", nonce, Md5Hex(signed_text));
}

namespace {

bool WriteReportAndReset(DayNumber day) {
  const std::string path = TicketCampaignReportPath(day);
  // A report is marked as begun before its file is saved, and the mark goes with the resets: a
  // file whose resets were never stored is written again over the same counts, never reported
  // beside them.
  const std::string begun = DateToYymmdd(day);
  const bool unconfirmed = GetConfigText(kReportBegunKey) == begun;
  if (NetFileExists(path) && !unconfirmed) return true;
  const std::string key = ProgramSettings.GetString(kTicketCampaignKeySetting);
  if (key.empty()) {
    LogMessage(LogClass::kDebug, 1,
               "Ticket campaigns: no report written, as %s names no key to sign it with",
               kTicketCampaignKeySetting);
    return false;
  }
  if (!unconfirmed && !SetConfigText(kReportBegunKey, begun)) return false;

  SMLnode call("methodCall");
  call.AddText("methodName", "UpdateCampaignData");
  SMLnode& params = call.AddElement("params");
  AddParamValue(params).AddInt("i4", GetConfigInt("INSTNR", 0));
  AddParamValue(params).AddText("string", DateToIsoText(day));
  SMLnode& counters = AddParamValue(params).AddElement("array").AddElement("data");
  for (int kind = 0; kind < kCampaignDocumentKinds; ++kind) {
    counters.AddElement("value").AddInt("i4", CampaignDocumentCount(kind));
  }
  SMLnode& campaigns = AddParamValue(params).AddElement("array").AddElement("data");
  const std::vector<TicketCampaignRow> rows = ticket.Rows();
  for (const TicketCampaignRow& row : rows) {
    SMLnode& structure = campaigns.AddElement("value").AddElement("struct");
    AddMember(structure, "code", row.code);
    AddMember(structure, "count", row.cur_count);
    AddMember(structure, "remaining", row.count - row.cur_count);
    AddMember(structure, "disabled", static_cast<int>(row.disabled));
  }
  const std::string nonce = Format("%08x%08x", static_cast<std::uint32_t>(Now()), HighResCounter());
  const std::string signature = TicketCampaignSignature(params, nonce, key);
  AddParamValue(params).AddText("string", signature);

  // The day's counts are reset only once the file that reports them is saved.
  if (!NetMakeDir(kTicketFolder) || !call.SaveFile(path, SmlForm::kXml, {SmlSave::kCommit})) {
    LogMessage(LogClass::kDebug, 1, "Ticket campaigns: the report %s could not be saved", path);
    return false;
  }
  EditSession edit(gtrlsc01, ticket, tickettx);
  for (int kind = 0; kind < kCampaignDocumentKinds; ++kind) {
    static_cast<void>(SetTerminalConfigText("TCKCNT", "0", kind));
  }
  static_cast<void>(SetConfigText(kReportBegunKey, ""));
  for (TicketCampaignRow row : rows) {
    if (row.disabled != CampaignState::kActive) {
      DeleteCampaign(row.code);
      continue;
    }
    row.din_prio = 0;
    row.count -= row.cur_count;
    row.cur_count = 0;
    static_cast<void>(ticket.Update(row));
  }
  return edit.Commit();
}

}  // namespace

bool WriteTicketCampaignReport(DayNumber day) {
  if (!TicketCampaignsActive()) return true;
  // The counts are read, reported and reset under the lock, so that a document that another
  // terminal counts meanwhile is left for the next report and never reset unreported.
  bool written = false;
  if (!ChangeUnderLock(kTicketCampaignsLock, [&] { written = WriteReportAndReset(day); })) {
    LogMessage(LogClass::kDebug, 1,
               "Ticket campaigns: no report written, as another terminal was counting");
    return false;
  }
  return written;
}

namespace {
const DayCloseParticipant kCampaignReport{DayCloseStage::kTerminalsTold, "Ticket campaign report",
                                          [](const DayClose& close) {
                                            static_cast<void>(WriteTicketCampaignReport(close.day));
                                            return true;
                                          }};
}  // namespace
