/*
 * Runs two modal windows over the reservation table gtrlrsv: a dialog that builds and inserts one
 * row, and a list whose detail boxes edit the stored rows in place. Each is a loop around
 * window.Run that acts on the command code it returns. The list opens the dialog for a new row and
 * reselects that row by the key it answers. The detail boxes are written back to whichever row is
 * selected, so they must be loaded again whenever the selection changes.
 */
#include "core/dates.h"
#include "core/format.h"
#include "core/text.h"
#include "screen/card_read.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/reservations/reservations.h"
#include "service/screens_above.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/edit_session.h"

namespace {

constexpr int kNewReservationHelp = 5102;
constexpr int kReservationListHelp = 5101;

// Item codes are the client keys, so a selected client can be looked up again with FindByKey.
void FillClients(Lista& list) {
  list.Clear();
  for (const ClientRow& client : gtrlmcli) {
    if (!client.deleted) list.AddItem(client.name, client.code);
  }
  list.SortByText();
}

}  // namespace

// Answers the key of the inserted reservation, or -1 when the operator cancels or leaves. A
// refused row does not end the dialog: the loop goes on with the boxes as typed.
int NewReservationDialog() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kHelp = 3,
    kNewClient = 4,
    kThisClient = 5,
    kClients = 6,
    kStartDate = 7,
  };
  Window window({14, 2, 46, 42}, "New reservation");
  // The box has a code so that Run returns when it answers. No case handles the code: the pass
  // through the loop is enough to set the OK button and fill a blank end date.
  TextBox& start_date =
      window.Add<TextBox>(CellSpan{1, 1, 15}, "Start Date",
                          TextBoxOptions{.format = FieldFormat::kDate, .code = kStartDate});
  TextBox& end_date = window.Add<TextBox>(CellSpan{17, 1, 15}, "End Date",
                                          TextBoxOptions{.format = FieldFormat::kDate});
  TextBox& start_hour =
      window.Add<TextBox>(CellSpan{1, 8, 15}, "Start Hour", TextBoxOptions{.max_length = 5});
  TextBox& end_hour =
      window.Add<TextBox>(CellSpan{17, 8, 15}, "End Hour", TextBoxOptions{.max_length = 5});
  TextBox& client_name =
      window.Add<TextBox>(CellSpan{1, 15, 31}, "Client's name", TextBoxOptions{.max_length = 40});
  TextBox& phone =
      window.Add<TextBox>(CellSpan{1, 22, 31}, "Phone Number", TextBoxOptions{.max_length = 20});
  Lista& clients = window.Add<Lista>(CellRect{1, 29, 31, 12}, "Client", kClients);
  StandardButtons buttons(window, {35, 1}, kOk, kCancel, kHelp);
  window.Add<Botao>(CellRect{33, 29, 12, 5}, "This client", kThisClient);
  window.Add<Botao>(CellRect{33, 35, 12, 6}, "New client", kNewClient, ButtonFace{Icon::kNew});
  FillClients(clients);
  start_date.SetDate(GetLogicDate());

  for (;;) {
    buttons.ok.SetEnabled(!StrIsBlank(start_date.text()));
    ClearCardRead();
    const CommandCode pressed = window.Run({.exitable = true});
    // A blank end date takes the start date after any answer of the window; one already filled is
    // left alone.
    if (StrIsBlank(end_date.text())) end_date.SetText(start_date.text());
    switch (pressed) {
      case kHelp: ShowHelp(kNewReservationHelp); break;
      case kThisClient:
        if (const auto client = gtrlmcli.FindByKey(static_cast<int>(clients.SelectedCode()))) {
          client_name.SetText(client->name);
          phone.SetText(client->phone);
        }
        break;
      case kNewClient:
        // Both kNoClient and 0 count as no new client. The list is filled again first, since the
        // new client is not yet among its items.
        if (const int code = OpenScreen(kNewClientForm, phone.text()).value_or(kNoClient);
            code != kNoClient && code != 0) {
          FillClients(clients);
          clients.SelectCode(code);
        }
        break;
      case kOk: {
        if (StrIsBlank(start_date.text())) break;
        // One person is a starting value, as the dialog has no box for it, nor for the tables;
        // both can be edited in the list screen.
        ReservationRow row{.Rsv_diai = start_date.GetDate(),
                           .Rsv_horai = ReadHourAndMinute(start_hour.text()),
                           .Rsv_pessoas = 1,
                           .Rsv_cliente = client_name.text(),
                           .Rsv_telefone = phone.text()};
        row.Rsv_diaf = StrIsBlank(end_date.text()) ? row.Rsv_diai : end_date.GetDate();
        // A blank end hour makes the reservation a single moment: a start of 2030 gives 73800 for
        // both ends.
        row.Rsv_horaf =
            StrIsBlank(end_hour.text()) ? row.Rsv_horai : ReadHourAndMinute(end_hour.text());
        // ReservationConflict skips the stored row with the same key, so the row is checked under
        // -1 and takes a real key only once it has passed. When no key is to be had, the dialog
        // stays open.
        row.Rsv_codigo = -1;
        if (!ValidateReservation(row)) break;
        const std::optional<int> code = gtrlrsv.NewKey();
        if (!code) break;
        row.Rsv_codigo = *code;
        gtrlrsv.Insert(row);
        return row.Rsv_codigo;
      }
      case kCancel: return -1;
      case kNoCommand:
        if (ExitRequested()) {
          ClearEscape();
          return -1;
        }
        // The card only moves the selection; the boxes are filled when This client is pressed.
        if (CardReadReady() && CardReadAccepts({CardKind::kMagnetic, CardKind::kBarCode})) {
          if (const auto client =
                  gtrlmcli.FindByFields(&ClientRow::card_number, CardReadNumber())) {
            clients.SelectCode(client->code);
          }
        }
        break;
      default: break;
    }
  }
}

void ReservationListScreen() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kHelp = 3,
    kNew = 4,
    kDelete = 5,
    kList = 6,
    kTables = 7,
    kFilter = 8,
    kDetail = 9,
  };
  // Opened before the loop so that it covers the dialog's inserts too. Only the OK path calls
  // Commit.
  EditSession edit(gtrlrsv);
  Window window({2, 2, 58, 50}, "Reservations");
  Lista& list = window.Add<Lista>(CellRect{1, 1, 24, 41}, "Reservation", kList);
  list.SetColumns({{0, Justify::kLeft}, {90, Justify::kLeft}});

  window.Add<Relevo>(CellRect{26, 0, 31, 15});
  TextBox& filter_from = window.Add<TextBox>(CellSpan{27, 1, 14}, "Start Date",
                                             TextBoxOptions{.format = FieldFormat::kDate});
  TextBox& filter_to = window.Add<TextBox>(CellSpan{42, 1, 14}, "End Date",
                                           TextBoxOptions{.format = FieldFormat::kDate});
  TextBox& filter_start =
      window.Add<TextBox>(CellSpan{27, 8, 10}, "Start Hour", TextBoxOptions{.text = "00:00:00"});
  TextBox& filter_end =
      window.Add<TextBox>(CellSpan{38, 8, 10}, "End Hour", TextBoxOptions{.text = "23:59:59"});
  window.Add<Botao>(CellRect{49, 8, 7, 6}, "Filter", kFilter, ButtonFace{Icon::kSearch});
  filter_from.SetDate(GetLogicDate());
  filter_to.SetDate(GetLogicDate());

  // Each detail box answers, so that its change goes back into the row at once.
  TextBox& start_date =
      window.Add<TextBox>(CellSpan{27, 16, 14}, "Start Date",
                          TextBoxOptions{.format = FieldFormat::kDate, .code = kDetail});
  TextBox& start_hour =
      window.Add<TextBox>(CellSpan{42, 16, 14}, "Start Hour", TextBoxOptions{.code = kDetail});
  TextBox& end_date =
      window.Add<TextBox>(CellSpan{27, 22, 14}, "End Date",
                          TextBoxOptions{.format = FieldFormat::kDate, .code = kDetail});
  TextBox& end_hour =
      window.Add<TextBox>(CellSpan{42, 22, 14}, "End Hour", TextBoxOptions{.code = kDetail});
  TextBox& client = window.Add<TextBox>(CellSpan{27, 28, 29}, "Client",
                                        TextBoxOptions{.code = kDetail, .max_length = 40});
  TextBox& phone = window.Add<TextBox>(CellSpan{27, 34, 18}, "Phone Number",
                                       TextBoxOptions{.code = kDetail, .max_length = 20});
  TextBox& persons = window.Add<TextBox>(
      CellSpan{46, 34, 10}, "# persons",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kDetail, .max_length = 4});
  TextBox& tables = window.Add<TextBox>(CellSpan{27, 40, 29}, "Tables\achair",
                                        TextBoxOptions{.code = kTables, .max_length = 40});
  window.Add<Botao>(CellRect{27, 46, 14, 4}, "New", kNew, ButtonFace{Icon::kNew});
  window.Add<Botao>(CellRect{42, 46, 14, 4}, "Delete", kDelete, ButtonFace{Icon::kDelete});
  window.Add<Botao>(CellRect{1, 43, 8, 6}, "OK", kOk, ButtonFace{Icon::kOk}, DefaultButtonHotkey());
  window.Add<Botao>(CellRect{9, 43, 8, 6}, "Cancel", kCancel, ButtonFace{Icon::kCancel},
                    key::kEscape);
  window.Add<Botao>(CellRect{17, 43, 8, 6}, "Help", kHelp, ButtonFace{Icon::kHelp}, key::kF1);

  const auto selected = [&]() -> std::optional<ReservationRow> {
    if (list.empty()) return std::nullopt;
    // The item code is key x 16 + 11, and the division drops the 11 again: key 42 gives 683, and
    // 683 / 16 is 42.
    return gtrlrsv.FindByKey(static_cast<int>(list.SelectedCode() / 16));
  };
  const auto load = [&] {
    const auto row = selected();
    start_date.SetText(row ? DateToText(row->Rsv_diai) : "");
    end_date.SetText(row ? DateToText(row->Rsv_diaf) : "");
    start_hour.SetText(row ? ReservationTimeText(row->Rsv_horai) : "");
    end_hour.SetText(row ? ReservationTimeText(row->Rsv_horaf) : "");
    client.SetText(row ? row->Rsv_cliente : "");
    phone.SetText(row ? row->Rsv_telefone : "");
    persons.SetText(row ? std::to_string(row->Rsv_pessoas) : "");
    tables.SetText(row ? row->Rsv_mesas : "");
  };
  // Stays set after the first press of Filter, so later refills use the filter boxes as they then
  // stand.
  bool filtered = false;
  const auto refill = [&](std::optional<int> select) {
    list.Clear();
    // By first day: the day and the client.
    for (const ReservationRow& row : ReservationsToList(
             filtered, filter_from.GetDate(), filter_to.GetDate(),
             ReadHourAndMinute(filter_start.text()), ReadHourAndMinute(filter_end.text()))) {
      list.AddItem(Format("%s\t%s", DateToText(row.Rsv_diai), row.Rsv_cliente),
                   static_cast<CommandCode>(row.Rsv_codigo) * 16 + 11);
    }
    if (select) list.SelectCode(static_cast<CommandCode>(*select) * 16 + 11);
    // The selection may now be another row, and the boxes must show it before take_back runs
    // again.
    load();
  };
  // The boxes go back into the row when the row they make is valid; else they show it again.
  const auto take_back = [&] {
    auto row = selected();
    if (!row) return;
    // Starting from the stored row keeps the key and any field that has no box.
    ReservationRow changed = *row;
    changed.Rsv_diai = start_date.GetDate();
    changed.Rsv_diaf = end_date.GetDate();
    changed.Rsv_horai = ReadReservationTime(start_hour.text());
    changed.Rsv_horaf = ReadReservationTime(end_hour.text());
    changed.Rsv_cliente = client.text();
    changed.Rsv_telefone = phone.text();
    changed.Rsv_pessoas = persons.GetInt();
    changed.Rsv_mesas = tables.text();
    // An unchanged row is not written, so that moving about the screen does not count as an edit.
    if (changed == *row) return;
    if (!ValidateReservation(changed)) return load();
    gtrlrsv.Update(changed);
    // The list is sorted by first day, so a new one can move the item; the list is rebuilt and the
    // row found by its key.
    if (changed.Rsv_diai != row->Rsv_diai) refill(changed.Rsv_codigo);
  };
  refill(std::nullopt);

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // Checked before take_back, because ValidateReservation does not ask whether the tables exist.
    // With the stored text put back, take_back finds no change in this box.
    if (pressed == kTables && !TablesExist(tables.text())) {
      ShowErrorDialog(ErrorType::kFormat, "Invalid table group");
      if (const auto row = selected()) tables.SetText(row->Rsv_mesas);
    }
    // The boxes still hold the row selected before. Writing them back now would put its values
    // into the newly selected one, so they are loaded and take_back is skipped.
    if (pressed == kList) {
      load();
      continue;
    }
    // Cancel takes the boxes back too, so a change just typed counts among the unsaved edits asked
    // about below.
    if (pressed != kDelete) take_back();
    switch (pressed) {
      case kHelp: ShowHelp(kReservationListHelp); break;
      case kNew:
        if (const int number = NewReservationDialog(); number >= 0) refill(number);
        break;
      case kDelete:
        // The row is looked up first, so an empty list raises no question.
        if (const auto row = selected();
            row && AskConfirmation("Are you sure you want to delete this reservation?")) {
          gtrlrsv.Erase(*row);
          refill(std::nullopt);
        }
        break;
      case kFilter:
        filtered = true;
        refill(std::nullopt);
        break;
      case kOk: edit.Commit(); return;
      case kCancel:
      case kNoCommand:
        // Run can return without a command for reasons other than leaving; then the screen goes
        // on.
        if (pressed == kNoCommand && !ExitRequested()) break;
        ClearEscape();
        if (edit.HasUnsavedEdits() &&
            !AskConfirmation("Changes have been made. Do you want to clear changes?")) {
          // The operator keeps the changes, and the screen with them, even when another mode was
          // chosen: asked again at once, the question could only be answered by dropping them.
          ClearExitRequest();
          break;
        }
        return;
      default: break;
    }
  }
}
