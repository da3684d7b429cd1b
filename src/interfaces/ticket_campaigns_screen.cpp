// The "Ticket" window: the campaign service's information, the campaigns with what is left of
// each, the censoring of one, and, during maintenance, the switch of the whole mode. Its texts are
// the service's own and are shown as they stand.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/code_page.h"
#include "core/file.h"
#include "core/format.h"
#include "interfaces/internal_plugins.h"
#include "network/lock_client.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "service/ticket_campaign_report.h"
#include "service/ticket_campaigns.h"
#include "shop/business_day.h"
#include "shop/startup_defaults.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/campaigns.h"
#include "tabledb/edit_session.h"

namespace {

constexpr Colour kCensoredRow = 172;

enum Command : CommandCode {
  kOk = -2,
  kCancel = -3,
  kCensor = -4,
  kModeSwitch = -5,
  kCampaigns = 1,
};

std::string StateName(CampaignState state) {
  switch (state) {
    case CampaignState::kActive: return "Activa";
    case CampaignState::kFinished: return "Terminada";
    case CampaignState::kWithdrawn: return "Desactivada";
    default: return "Censurada";
  }
}

std::string CampaignText(int code) {
  std::vector<std::string> lines;
  for (const CampaignTextRow& line : tickettx.Rows()) {
    if (line.code == code) lines.push_back(line.text);
  }
  return JoinLines(lines);
}

}  // namespace

void TicketCampaignsScreen() {
  Window window({6, 3, 54, 49}, "Ticket");
  Memo& information = window.Add<Memo>(CellRect{1, 1, 52, 11}, "Informação"_own);
  Lista& list = window.Add<Lista>(CellRect{1, 14, 24, 28}, "N.\tEstado", kCampaigns);
  Memo& text = window.Add<Memo>(CellRect{26, 14, 27, 28}, "Texto");
  window.Add<Botao>(CellRect{1, 43, 12, 5}, "Censurar", kCensor);
  CheckBox& mode = window.Add<CheckBox>(CellSpan{14, 44, 15}, "Modo Activo", kModeSwitch);
  window.Add<Botao>(CellRect{31, 43, 10, 5}, "OK", kOk, ButtonFace{Icon::kOk});
  window.Add<Botao>(CellRect{42, 43, 11, 5}, "Cancel", kCancel, ButtonFace{Icon::kCancel});
  list.SetColumns({{.stop = 0}, {.stop = 9 * 8}});
  mode.SetChecked(TicketCampaignsActive());
  mode.SetVisible(StartupDefaults.maintenance_open);
  information.SetText(CampaignText(0));

  const std::vector<TicketCampaignRow> campaigns = ticket.Rows();
  // The marks of the list, kept apart from what is stored until OK.
  std::map<int, bool> censored;
  const auto fill = [&] {
    const ListPosition position = list.SavePosition();
    list.Clear();
    for (const TicketCampaignRow& row : campaigns) {
      const bool marked = censored[row.code];
      const CampaignState shown =
          marked
              ? CampaignState::kCensored
              : (row.disabled == CampaignState::kCensored ? CampaignState::kActive : row.disabled);
      list.AddItem({.text = Format("%d\t%s", row.count - row.cur_count, StateName(shown)),
                    .code = row.code,
                    .colour = marked ? kCensoredRow : colour::kNormalRow});
    }
    list.RestorePosition(position);
  };
  for (const TicketCampaignRow& row : campaigns) {
    censored[row.code] = row.disabled != CampaignState::kActive &&
                         row.disabled != CampaignState::kFinished &&
                         row.disabled != CampaignState::kWithdrawn;
  }
  fill();

  for (;;) {
    text.SetText(list.empty() ? std::string() : CampaignText(list.SelectedCode()));
    const CommandCode pressed = window.Run();
    if (pressed == kCensor && !list.empty()) {
      censored[list.SelectedCode()] = !censored[list.SelectedCode()];
      fill();
    } else if (pressed == kCancel || ExitRequested()) {
      ClearEscape();
      return;
    } else if (pressed == kOk) {
      break;
    }
  }

  // The rows are read under the lock, as the tills that count their tickets read them.
  bool stored = false;
  const bool held = ChangeUnderLock(kTicketCampaignsLock, [&] {
    EditSession edit(ticket, gtrlsc01);
    for (const TicketCampaignRow& shown : campaigns) {
      // The row as it is now: documents printed while the window was open count their tickets,
      // and a campaign reported and deleted meanwhile stays deleted.
      std::optional<TicketCampaignRow> row = ticket.FindByKey(shown.code);
      if (!row) continue;
      const bool stored_censored = row->disabled == CampaignState::kCensored;
      if (censored[row->code] == stored_censored) continue;
      row->disabled = censored[row->code] ? CampaignState::kCensored : CampaignState::kActive;
      static_cast<void>(ticket.Update(*row));
    }
    static_cast<void>(SetConfigInt("TCKACT", mode.checked() ? 1 : 0, kWholeSite));
    stored = edit.Commit();
  });
  if (!held) {
    ShowErrorDialog(ErrorType::kTableInUse,
                    "The ticket campaigns were being counted on another terminal: nothing was "
                    "stored.");
  }
  if (!stored) return;
  if (mode.checked() && !NetFileExists(kTicketFolder)) {
    NetMakeDir(kTicketFolder);
    static_cast<void>(WriteTicketCampaignReport(GetLogicDate()));
  }
}
