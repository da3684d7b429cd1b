// Delivery orders between the sites of a chain: sent to the store that serves the client's zone,
// and received onto a table of the store's delivery area.

#include <cmath>

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/set.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/employees/clock_state.h"
#include "network/wan_link.h"
#include "printing/request_origins.h"
#include "screen/message_dialog.h"
#include "service/delivery.h"
#include "service/delivery/wan_delivery_message.h"
#include "service/delivery_orders.h"
#include "service/tables/mesa.h"
#include "service/tables/request_result.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/transaction.h"

namespace {

constexpr double kZeroTolerance = 0.000001;
// A promised time below a week is counted from now: the gateway and other sites may send it so.
constexpr std::int64_t kRelativeTimeLimit = 604800;

// The number written in a global key's text; none when the key is absent or blank.
std::optional<int> KeyNumber(std::string_view key) {
  const std::string text = StrTrim(GetConfigText(key));
  if (text.empty()) return std::nullopt;
  return ParseInt(text);
}

// The received client written over a local one, whose account and points built up here stay this
// store's.
std::optional<int> OverwriteClient(ClientRow received, const ClientRow& local) {
  received.code = local.code;
  received.total_credit = local.total_credit;
  received.total_debt = local.total_debt;
  received.balance = local.balance;
  received.points = local.points;
  // An update, which takes the same data again too: the order must not wait for a change.
  if (!gtrlmcli.Update(received) || !gtrlmcli.Save()) return std::nullopt;
  return received.code;
}

// The local client that the sender's client is, written with what the sender knows of it.
std::optional<int> MapClient(ClientRow received, WAN_Message_Delivery& message) {
  const int origin_network = message.origin_network;
  const int remote_code = received.code;
  const bool new_every_time = GetConfigInt("DELCCC") != 0;
  int known = message.local_client.value_or(0);
  if (!new_every_time) {
    const auto mapping = gtrltrct.FindByKey(origin_network, remote_code);
    known = mapping ? mapping->local_cod : 0;
  }
  if (known != 0) {
    if (const auto local = gtrlmcli.FindByKey(known)) return OverwriteClient(received, *local);
  }
  const std::optional<int> code = gtrlmcli.NewKey();
  if (!code) return std::nullopt;
  received.code = *code;
  received.total_credit = received.total_debt = received.balance = 0;
  received.points = 0;
  if (new_every_time) {
    if (!gtrlmcli.Insert(received)) return std::nullopt;
    // A pass that cannot take the order leaves the client for the next one, after a stop too: the
    // queue file names it in the transaction that stores the client.
    message.local_client = *code;
    std::optional<CommitCompanion> named;
    if (!message.queue_file.empty()) {
      named.emplace(FileWrite{.path = message.queue_file, .data = message.FileImage()});
    }
    if (!gtrlmcli.Save()) return std::nullopt;
    return *code;
  }
  // The client and its mapping are stored together: a client without it would be made again by
  // the pass that takes the order.
  Transaction together;
  if (gtrlmcli.Insert(received) && gtrlmcli.Save() &&
      gtrltrct.InsertOrUpdate(
          {.source = origin_network, .remote_cod = remote_code, .local_cod = *code}) &&
      gtrltrct.Save() && together.Commit()) {
    return *code;
  }
  LogMessage(LogClass::kDeliv, 1, "The client %d of store %d could not be stored as client %d",
             remote_code, origin_network, *code);
  return std::nullopt;
}

bool ReceiveMessage(WAN_Message& message) {
  auto* delivery = dynamic_cast<WAN_Message_Delivery*>(&message);
  return delivery != nullptr && ReceiveRemoteDeliveryOrder(*delivery) == 0;
}

const bool kReceiverHooked = (SetWanDeliveryReceiver(ReceiveMessage), true);

}  // namespace

int SendDeliveryRequestRemotely(int client_code, int table_number, ListaDetalhe& lines) {
  static_cast<void>(kReceiverHooked);
  const std::optional<DeliveryOrderRow> order = FindDeliveryRowForTable(table_number);
  if (!order) return 0;
  const std::optional<ClientRow> client = gtrlmcli.FindByKey(client_code);
  if (!client) return 0;
  const std::optional<ParamRow> zone = FindZoneParam(client->zone);
  if (!zone || std::abs(zone->param_value) < kZeroTolerance) return 0;
  if (!AskOkCancel("This request will be processed remotely. Do you want to proceed?")) return 1;

  const int destination = static_cast<int>(std::lround(zone->param_value));
  // The order goes nowhere without a network that can be reached: it stays as it is.
  const std::optional<RemoteNetworkRow> network = gtrltwan.FindByKey(destination);
  if (!network) {
    ShowErrorDialog(ErrorType::kInternal, TranslateText("Unknown network (%d).", destination));
    return 1;
  }
  if (!WanNetworkAddress(*network)) {
    ShowErrorDialog(ErrorType::kInternal,
                    TranslateText("The address \"%s\" of network %d (%s) cannot be read.",
                                  network->addr, network->codigo, network->nome));
    return 1;
  }
  auto message = std::make_unique<WAN_Message_Delivery>();
  message->destination_network = destination;
  if (!message->SetLines(lines)) {
    ShowErrorDialog(ErrorType::kInternal, "The request is too large to be sent.");
    return 1;
  }
  message->SetClient(*client);
  message->SetDeliveryRecord(*order);
  // The order's row names the post, so that sending this order again after an answer that was
  // lost is known at the server and not filed twice.
  const std::uint64_t post_id = (std::uint64_t{static_cast<std::uint32_t>(order->mesa)} << 32) |
                                static_cast<std::uint32_t>(order->proc);
  if (!WAN_Message::Post(std::move(message), post_id)) {
    ShowBufferedMessages();
    return 1;
  }
  static_cast<void>(gtrldlvr.Erase(*order));
  if (!gtrldlvr.SaveWholeFile()) {
    LogMessage(LogClass::kDeliv, 1, "The order of table %d was sent but its row was not erased",
               table_number);
  }
  SaveClientOrderArchive(client_code, lines);
  if (GetConfigInt("DELKEP") == 0) lines.FreeLines();
  return 1;
}

int ReceiveRemoteDeliveryOrder(WAN_Message_Delivery& message) {
  const ClientRow received = message.GetClient();
  LogMessage(LogClass::kDeliv, 1, "Remote message %d received (size %d), client %d %s phone %s",
             message.id, message.payload_size(), received.code, received.name, received.phone);
  const std::optional<int> employee = KeyNumber("DELEMP");
  if (!employee || !IsEmployeeClockedIn(*employee)) return 1;
  const std::optional<int> area_code = KeyNumber("DELLOC");
  if (!area_code) return 1;
  const std::optional<AreaRow> area = gtrltloc.FindByKey(*area_code);
  if (!area) return 1;
  const std::optional<int> first = Set(area->tables).First();
  if (!first) return 1;
  const int table_number = PickFreeTableOfArea(*first);
  Mesa* table = FindMesa(table_number);
  if (table == nullptr) return 1;
  if (table->RetryLockWhileShort(1) != 0) return 1;
  // Every table of the area is taken: the order waits rather than join another customer's bill.
  if ((table = FindMesa(table_number)) == nullptr || table->is_open()) {
    if (table != nullptr) static_cast<void>(table->Unlock(false));
    LogMessage(LogClass::kDeliv, 2, "No free table in area %d for a remote order", *area_code);
    return 1;
  }

  const std::optional<int> process = NewTemporaryOrderNumber();
  const std::optional<int> client = process ? MapClient(received, message) : std::nullopt;
  if (!client) {
    static_cast<void>(table->Unlock(false));
    return 1;
  }
  DeliveryOrderRow order = message.GetDeliveryRecord();
  order.proc = *process;
  order.lock = false;
  order.mesa = table_number;
  order.entr = 0;
  order.ccli = *client;
  if (order.hora < kRelativeTimeLimit) order.hora += Now();
  if (!gtrldlvr.Insert(order) || !gtrldlvr.Save()) {
    static_cast<void>(table->Unlock(false));
    return 1;
  }
  LogMessage(LogClass::kDeliv, 2, "local client code %d, order n. %d", *client, table_number);

  ListaDetalhe lines;
  static_cast<void>(message.GetLines(lines));
  lines.SetEmployee(*employee);
  if (lines.RemoveExcludedProducts(*table) != 0) {
    LogMessage(LogClass::kDeliv, 2, "invalid products found in request");
    QueueErrorDialog(ErrorType::kAccess, TranslateText("Invalid articles on request."));
  }
  RequestResult result;
  bool marked = false;
  {
    // The lines on the table and the mark that the message was taken are stored together: after
    // a power cut the order is either on its table or still waits, never on two tables.
    std::optional<CommitCompanion> taken;
    if (!message.queue_file.empty()) taken.emplace(FileWrite{.path = message.queue_file});
    result = table->AddRequestRedirect(lines, *employee, 0, FindOriginForTerminal(false, POSTO), 0,
                                       true);
    marked = taken && taken->stored();
  }
  if ((table = FindMesa(table_number)) == nullptr) return 1;
  if (IsNotStored(result)) {
    // Nothing of it is on the table: the message waits for a later pass, without its row.
    if (marked && !RecordJournalChange({.path = message.queue_file, .data = message.FileImage()})) {
      LogMessage(LogClass::kDeliv, 1, "The remote order %d could not be kept in %s", message.id,
                 message.queue_file);
    }
    static_cast<void>(gtrldlvr.Erase(order));
    static_cast<void>(gtrldlvr.Save());
    static_cast<void>(table->Unlock(false));
    return 1;
  }
  if (result != RequestResult::kOk) {
    LogMessage(LogClass::kDeliv, 2, "invalid products in request");
    QueueErrorDialog(ErrorType::kAccess, RequestResultText(result));
  }
  table->ApplyClientDiscounts(*client);
  static_cast<void>(table->Unlock(true));
  return 0;
}
