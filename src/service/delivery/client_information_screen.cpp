// The order's delivery data: the client as this order knows it, when it is delivered and how it is
// paid, and the client's last orders to repeat.

#include <array>

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/caller_id.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/delivery.h"
#include "service/delivery/client_information_screen.h"
#include "service/delivery/client_search_dialogs.h"
#include "service/delivery_orders.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/payment_methods.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"
#include "tabledb/transaction.h"

namespace {

// Commands that the window returns to the loop in ClientInformationScreen. kRepeat and kPayment
// are bases: the loop subtracts them to get the index of the archived order, from 0, or the number
// of the payment method, from 1.
enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kMinutes = 3,
  kDeliveryTime = 4,
  kRepeat = 10,    // 10 to 12, newest first.
  kPayment = 20,   // 21 to 26.
  kZoneList = 31,  // Selecting only.
  kOrderList = 47,
};

constexpr int kMethods = 6;
// An order may carry no method; OK stays disabled and nothing is stored until one is picked.
constexpr int kNoMethod = -1;
constexpr std::int64_t kDaySeconds = 86400;
constexpr char kFirstSymbol = 'A';
constexpr int kSymbols = 12;

// The age in days counts back from the end of the business day. An order at 20:00 on that day is 4
// hours before its end, giving 0; one at 20:00 the day before is 28 hours before, giving 1. An
// order taken at 01:00 while the business day is still the previous date also gives 0, as the
// division truncates toward zero. Time 0 means that there is no such order.
std::string ArchiveCaption(std::int64_t time) {
  if (time == 0) return " ";
  const std::int64_t business_midnight = DayNumberToSeconds(GetLogicDate()) + kDaySeconds;
  const auto days = static_cast<int>((business_midnight - time) / kDaySeconds);
  const DayNumber day = SecondsToDayNumber(time);
  const PackedDate date = DayNumberToDate(day);
  const std::int64_t of_day = time % kDaySeconds;
  return Format("%d %d/%02d %s %d:%02d", days, date.day, date.month,
                WeekdayName(WeekdayOfDayNumber(day), NameLength::kShort),
                static_cast<int>(of_day / 3600), static_cast<int>(of_day / 60 % 60));
}

// Symbols A to L give positions 0 to 11, so C gives 2; an empty or other symbol falls back to
// position 0.
ButtonFace MethodFace(const PaymentMethodRow& method) {
  const char symbol = method.psymbol.empty() ? '\0' : method.psymbol[0];
  const int position =
      symbol >= kFirstSymbol && symbol < kFirstSymbol + kSymbols ? symbol - kFirstSymbol : 0;
  return ButtonFace{PaymentSymbolIcon(position)};
}

}  // namespace

// Fills the window from the stored client and from the table's delivery row, or from a new row
// when there is none, then loops until the data is stored or the operator confirms leaving. Edits
// stay in the fields until `store` runs, on OK or on a repeat. `lines` may be null, which disables
// the repeat buttons; otherwise a repeat overwrites it. An unknown client code returns without
// opening anything.
void ClientInformationScreen(int table_number, int client_code, ListaDetalhe* lines) {
  const std::optional<ClientRow> stored = gtrlmcli.FindByKey(client_code);
  if (!stored) return;
  const ClientOrderArchive archive = LoadClientOrderArchive(client_code);

  Window window({11, 3, 58, 54}, "Client Information");
  window.Centre();
  TextBox& phone = window.Add<TextBox>({1, 0, 20}, "Phone", TextBoxOptions{.max_length = 20});
  TextBox& name =
      window.Add<TextBox>({22, 0, 35}, "Name\aclient", TextBoxOptions{.max_length = 40});
  TextBox& minutes = window.Add<TextBox>(
      {1, 6, 8}, "Time",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kMinutes, .max_length = 3});
  TextBox& delivery = window.Add<TextBox>({10, 6, 12}, "Delivery",
                                          TextBoxOptions{.code = kDeliveryTime, .max_length = 8});
  std::array<Botao*, kMethods> methods{};
  for (int i = 0; i < kMethods; ++i) {
    const std::optional<PaymentMethodRow> method = paymentmethod.FindByKey(i + 1);
    methods[i] = &window.Add<Botao>(CellRect{23 + i * 5, 7, 4, 5}, "", kPayment + i + 1,
                                    method ? MethodFace(*method) : ButtonFace{Icon::kPayment});
    // A method that is missing, deleted or not for payment keeps its button, hidden, so that index
    // i continues to mean method i + 1 and `show_method` can go through all six.
    methods[i]->SetVisible(method && !method->deleted && method->forpay);
  }
  window.Add<Texto>({1, 12}, "Address");
  TextBox& address = window.Add<TextBox>({1, 14, 34}, "", TextBoxOptions{.max_length = 35});
  // The city takes as much as the client's record keeps.
  TextBox& city = window.Add<TextBox>({36, 14, 21}, "", TextBoxOptions{.max_length = 30});
  TextBox& zip = window.Add<TextBox>({1, 18, 14}, "ZIP", TextBoxOptions{.max_length = 25});
  Lista& zone = window.Add<Lista>({16, 18, 20, 6}, "Zone", kZoneList);
  TextBox& info =
      window.Add<TextBox>({37, 18, 20}, "Address Info", TextBoxOptions{.max_length = 40});
  TextBox& tax = window.Add<TextBox>({1, 25, 14}, "Tax Number", TextBoxOptions{.max_length = 20});
  TextBox& remarks = window.Add<TextBox>({16, 25, 20}, "Client", TextBoxOptions{.max_length = 43});
  TextBox& count = window.Add<TextBox>(
      {37, 25, 8}, "Order#", TextBoxOptions{.format = FieldFormat::kInteger, .editable = false});
  TextBox& total = window.Add<TextBox>(
      {46, 25, 11}, "Total", TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  window.Add<Texto>({1, 31}, "Remarks");
  TextBox& request = window.Add<TextBox>({1, 33, 28}, "request", TextBoxOptions{.max_length = 120});
  TextBox& receipt =
      window.Add<TextBox>({30, 33, 27}, "Receipt", TextBoxOptions{.max_length = 120});
  std::array<Lista*, 3> orders{};
  std::array<Botao*, 3> repeats{};
  for (int i = 0; i < 3; ++i) {
    orders[i] = &window.Add<Lista>(CellRect{1 + i * 19, 39, 18, 8},
                                   ArchiveCaption(archive.times[i]), kOrderList);
    ShowLinesInList(orders[i], archive.orders[i], false, false);
    repeats[i] = &window.Add<Botao>(CellRect{1 + i * 19, 48, 6, 6}, "", kRepeat + i,
                                    ButtonFace{Icon::kReprint});
    repeats[i]->SetEnabled(lines != nullptr && archive.times[i] != 0);
  }
  window.Add<CancelButton>({27, 48}, kCancel);
  OkButton& ok = window.Add<OkButton>({46, 48}, kOk);
  count.SetInt(archive.count);
  total.SetNumber(archive.total);

  phone.SetText(stored->phone);
  name.SetText(stored->name);
  address.SetText(stored->address);
  city.SetText(stored->city);
  zip.SetText(stored->postal_code);
  info.SetText(stored->address_obs);
  tax.SetText(stored->tax_number);
  remarks.SetText(stored->obs);
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string("ZONA"))) {
    // The list code packs the zone number as zone * 16 + 15: zone 3 becomes 63, and 63 / 16 gives
    // 3 again in `store`. The selection below must use the same formula.
    if (!row.deleted) zone.AddItem(row.description, ParseInt(row.code) * 16 + 15);
  }
  if (!zone.SelectCode(stored->zone * 16 + 15)) zone.SelectNone();

  const Mesa* table = FindMesa(table_number);
  // The area's print mode is the first proposal for the payment method, replaced by the row's own
  // when the order already exists.
  int method = table != nullptr ? table->AreaPrintMode() : 1;
  // Cut to the whole minute and fixed while the window is open, so the Time and Delivery fields
  // convert into each other from the same starting point.
  const std::int64_t minute_now = Now() / 60 * 60;
  std::optional<DeliveryOrderRow> row = FindDeliveryRowForTable(table_number);
  const bool is_new = !row;
  if (!row) {
    // An open table lends its process number to the order; without one the server has to supply a
    // temporary number, and the screen closes if it can't.
    const std::optional<int> temporary = table != nullptr && table->is_open()
                                             ? std::optional<int>(table->opening.process)
                                             : NewTemporaryOrderNumber();
    if (!temporary) {
      ShowErrorDialog(ErrorType::kNetwork, "The server gave no number for the order.");
      return;
    }
    row = DeliveryOrderRow{.proc = *temporary, .hora_p = 0};
    // With a shared value of 45, the delivery is set 2700 seconds after minute_now and the Time
    // field shows 45.
    const int default_minutes = GetSharedInt("DeliveryTime");
    row->hora = minute_now + 60 * default_minutes;
  } else {
    request.SetText(row->obsp);
    receipt.SetText(row->obsf);
    method = row->mpag;
  }
  // Any number outside 1 to 6 becomes 1, except kNoMethod, which is kept so that the operator has
  // to choose.
  if (method != kNoMethod && (method < 1 || method > kMethods)) method = 1;
  minutes.SetInt((row->hora - minute_now) / 60);
  delivery.SetText(FormatDeliveryTime(row->hora));

  // Runs before each wait for a command, so changing `method` is enough to update the buttons and
  // OK.
  const auto show_method = [&] {
    for (int i = 0; i < kMethods; ++i) methods[i]->SetDown(method == i + 1);
    ok.SetEnabled(method != kNoMethod);
  };
  // Gives false when something could not be saved; the callers then keep the window open with its
  // fields as typed.
  const auto store = [&]() -> bool {
    row->hora = ParseDeliveryTime(delivery.text());
    // The minutes of a new order become the shared default for the next ones. This must be tested
    // before row->mesa takes the table number below.
    if (row->mesa == 0 && is_new) {
      SetSharedInt("DeliveryTime", minutes.GetInt(), Broadcast::kYes);
    }
    // What was edited here goes into the client as stored now: what another terminal changed
    // meanwhile, such as the account or another box, stays.
    ClientRow edited = *stored;
    edited.name = name.text().substr(0, 40);
    edited.phone = phone.text().substr(0, 20);
    edited.address = address.text().substr(0, 35);
    edited.city = city.text().substr(0, 30);
    edited.postal_code = zip.text().substr(0, 25);
    edited.address_obs = info.text().substr(0, 40);
    edited.tax_number = tax.text().substr(0, 20);
    edited.obs = remarks.text().substr(0, 43);
    // With no zone selected, as when the client's zone isn't in the list, the stored zone is kept.
    if (zone.SelectedCode() >= 0) edited.zone = static_cast<int>(zone.SelectedCode() / 16);
    const ClientRow current = gtrlmcli.FindByKey(client_code).value_or(*stored);
    ClientRow client = current;
    // Compares with the client as read when the window opened, not with the current one. If the
    // phone was changed elsewhere and only the address was edited here, the phone compares equal
    // and keeps the newer value, while the address is taken from the field.
    const auto take = [&](auto field) {
      if (!(edited.*field == (*stored).*field)) client.*field = edited.*field;
    };
    take(&ClientRow::name);
    take(&ClientRow::phone);
    take(&ClientRow::address);
    take(&ClientRow::city);
    take(&ClientRow::postal_code);
    take(&ClientRow::address_obs);
    take(&ClientRow::tax_number);
    take(&ClientRow::obs);
    take(&ClientRow::zone);
    row->mesa = table_number;
    row->resp = client.name;
    row->obsf = receipt.text().substr(0, 120);
    row->obsp = request.text().substr(0, 120);
    row->mpag = method;
    row->ccli = client_code;
    // The client and the delivery row share one transaction, and Commit is reached only after
    // every save has succeeded. The client is written only when the merge changed it.
    Transaction transaction;
    if (!(client == current) && (!gtrlmcli.Update(client) || !gtrlmcli.Save())) return false;
    return gtrldlvr.InsertOrUpdate(*row) && gtrldlvr.Save() && transaction.Commit();
  };

  for (;;) {
    show_method();
    const CommandCode command = window.Run();
    switch (command) {
      case kMinutes:
        // Time and Delivery follow each other: with minute_now at 12:30, entering 45 minutes shows
        // 13:15, and entering 13:15 gives back 45. `store` reads the Delivery field, so a change
        // in minutes has to be carried over here.
        delivery.SetText(FormatDeliveryTime(minute_now + 60 * std::int64_t{minutes.GetInt()}));
        break;
      case kDeliveryTime:
        minutes.SetInt((ParseDeliveryTime(delivery.text()) - minute_now) / 60);
        break;
      case kCancel:
        if (AskOkCancel("Are you sure you want to abandon this operation?")) return;
        break;
      case kOk:
        if (method != kNoMethod && store()) return;
        break;
      default:
        if (command > kPayment && command <= kPayment + kMethods) {
          // Picking a method stores nothing; the next turn of the loop shows it pressed and
          // enables OK.
          method = static_cast<int>(command - kPayment);
        } else if (command >= kRepeat && command < kRepeat + 3 && lines != nullptr &&
                   method != kNoMethod && store()) {
          *lines = archive.orders[command - kRepeat];
          // Reached only after `store` succeeded, so a failed save leaves the table's lines
          // untouched. The archived order replaces them entirely, and is then filtered before the
          // caller sees it.
          lines->RemoveUnorderable();
          return;
        }
        break;
    }
  }
}

// Editing keeps the client of the existing order; starting over erases that order and goes on as
// for a table without one. Either way ClientInformationScreen does the storing, and the client
// code is returned whichever way that window was left.
int DeliveryOrderForTable(ListaDetalhe& lines, int table_number) {
  if (const std::optional<DeliveryOrderRow> row = FindDeliveryRowForTable(table_number)) {
    if (AskConfirmation(
            "Order information is already filled. Do you want to edit or to start over?", "Edit",
            "New", {Icon::kEdit}, {Icon::kNew})) {
      ClientInformationScreen(table_number, row->ccli, &lines);
      return row->ccli;
    }
    // The erase is committed before the phone is asked for, so giving up in a later dialog doesn't
    // bring the old order back. If it fails, no new order is begun.
    Transaction transaction;
    if (!gtrldlvr.Erase(*row) || !gtrldlvr.Save() || !transaction.Commit()) return kNoClient;
  }
  // Read before the phone dialog runs, then passed to the client search along with the number.
  const bool caller_id = IsPendingPhoneNumberValid();
  const std::string phone = AskDeliveryPhone();
  if (phone.empty()) return kNoClient;
  int client = SelectClientDialog(phone, false, caller_id);
  // The form for a new client opens only when the search gave none; if it gives none either, the
  // order screen is skipped and kNoClient is returned.
  if (client == kNoClient) client = NewClientForm(phone);
  if (client != kNoClient) ClientInformationScreen(table_number, client, &lines);
  return client;
}
