// The steps of the start-up and the shutdown that join the terminal network, and the wiring of
// every network message to the room that handles it.

#include "app/site_network.h"
#include "app/startup_steps.h"
#include "backoffice/system/hardware_list.h"
#include "cash/handhelds/remote_keys.h"
#include "cash/planning/planned_requests.h"
#include "core/file_store.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/caller_id.h"
#include "interfaces/document_archive.h"
#include "interfaces/handhelds/first_generation_requests.h"
#include "interfaces/handhelds/second_generation_link.h"
#include "network/dispatch.h"
#include "network/document_counters.h"
#include "network/lock_client.h"
#include "network/lock_server.h"
#include "network/named_counters.h"
#include "network/network_startup.h"
#include "network/ping_test.h"
#include "network/refused_changes.h"
#include "network/remote_files.h"
#include "network/terminal_network.h"
#include "network/unique_code_requests.h"
#include "network/wait_for_terminals_screen.h"
#include "network/wan_link.h"
#include "printing/print_templates.h"
#include "printing/printer_error.h"
#include "service/closing/regista_mesa.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"
#include "tabledb/association_ranking.h"
#include "tabledb/replication.h"
#include "tabledb/sealed_transaction.h"
#include "tabledb/shared_values.h"
#include "tabledb/tabela.h"

namespace {

using enum NetMessageType;

Bytes Prefixed(NetMessageType type, ByteSpan body) {
  ByteWriter message;
  message.U8(TypeByte(type)).Append(body);
  return message.Take();
}

// On the server: a table that a terminal's transaction writes while another terminal holds its
// lock. That change was not made on the version that the holder is changing, and would be stored
// over it or have it stored over.
std::optional<int> TableHeldByAnother(const std::vector<TransactionRecord>& records, int author) {
  for (const TransactionRecord& record : records) {
    const FileWrite* write = std::get_if<FileWrite>(&record);
    const std::optional<int> table = write ? TableOfImagePath(write->path) : std::nullopt;
    if (!table) continue;
    const std::vector<LockWaiter> queue = LockQueue(TableLockName(*table));
    if (!queue.empty() && queue.front().terminal != author) return table;
  }
  return std::nullopt;
}

// The whole-file writes of a transaction, for a refusal's answer.
std::vector<std::string> WholeFilesOf(const std::vector<TransactionRecord>& records) {
  std::vector<std::string> paths;
  for (const TransactionRecord& record : records) {
    const FileWrite* write = std::get_if<FileWrite>(&record);
    if (write != nullptr && write->mode == WriteMode::kWholeFile) paths.push_back(write->path);
  }
  return paths;
}

void ApplyTransaction(const NetMessage& message) {
  const ByteSpan sealed = message.body.subspan(1);
  if (IsServerTerminal() && message.source != POSTO) {
    const auto records = UnsealTransaction(sealed);
    if (const std::optional<int> table =
            records ? TableHeldByAnother(*records, message.source) : std::nullopt) {
      LogMessage(LogClass::kNet, 1,
                 "A change of table %d from terminal %d was refused: another terminal holds it",
                 *table, message.source);
      AnswerRefusedChanges(
          message.source, WholeFilesOf(*records),
          TranslateText("Table %d was being changed on another terminal: this change of it was "
                        "not stored.",
                        *table));
      return;
    }
  }
  if (OnTransactionMessage(sealed)) return;
  LogMessage(LogClass::kNet, 1, "A transaction from terminal %d could not be applied",
             message.source);
  // The terminal already shows its changes: it is given back what is stored. A damaged
  // transaction is only logged.
  const auto records = UnsealTransaction(sealed);
  if (!IsServerTerminal() || !records) return;
  AnswerRefusedChanges(message.source, WholeFilesOf(*records));
}

void SetHandlers() {
  SetNetHandler(kErrorInPrinter,
                [](const NetMessage& message) { HandlePrinterError(message.body); });
  SetNetHandler(kCallerIdInfo,
                [](const NetMessage& message) { ReceivePendingPhoneNumber(message.body); });
  SetNetHandler(kRequestLock, HandleRequestLock);
  SetNetHandler(kReleaseLock, HandleReleaseLock);
  SetNetHandler(kAcceptLock, HandleAcceptLock);
  SetNetHandler(kReleaseAllLocks, HandleReleaseAllLocks);
  SetNetHandler(kTryLockAndReturn, HandleTryLockAndReturn);
  SetNetHandler(kGetLockStatus, HandleGetLockStatus);
  SetNetHandler(kLockStatus, HandleLockStatus);
  SetNetHandler(kClientReply, HandleClientReply);
  SetNetHandler(kTerminateClient, HandleTerminateClient);
  SetNetHandler(kClientTerminated, HandleClientTerminated);
  SetNetHandler(kClientStartup, HandleClientStartup);
  SetNetHandler(kWarnShutdown, HandleWarnShutdown);
  SetNetHandler(kAskServerTime, HandleAskServerTime);
  SetNetHandler(kServerTime, HandleServerTime);
  SetNetHandler(kUserMessage, HandleUserMessage);
  SetNetHandler(kLanToWan, HandleLanToWan);
  SetNetHandler(kLanToWanReply, HandleLanToWanReply);
  SetNetHandler(kSerialNumberRequest, HandleSerialNumberRequest);
  SetNetHandler(kSerialNumberReply, HandleSerialNumberReply);
  SetNetHandler(kCounterV2Request, HandleCounterV2Request);
  SetNetHandler(kUidRequest, HandleUidRequest);
  SetNetHandler(kRequestHardware, HandleRequestHardware);
  SetNetHandler(kReplyHardware, HandleReplyHardware);
  SetNetHandler(kRequestPingTest, HandlePingTestRequest);
  SetNetHandler(kPingTestAcknowledge, HandlePingTestAck);
  SetNetHandler(kLurvexPacket, HandleFileMessage);
  SetNetHandler(kBootloadRequest, [](const NetMessage&) {});
  // The receiver's window is refreshed by the radio service itself; the message asks nothing.
  SetNetHandler(kShowReceptor, [](const NetMessage&) {});
  SetNetHandler(kNetworkTransaction, ApplyTransaction);
  SetNetHandler(kMudouMesa, HandleTableChanged);
  SetNetHandler(kRegistaMesa, HandleRegistaMesa);
  SetNetHandler(kFromAntena, HandleFromAntena);
  SetNetHandler(kFromAntenaV2, HandleFromAntenaV2);
  SetNetHandler(kKeyscanFromAntena, HandleKeyscanFromAntena);
  SetNetHandler(kDocArchiveData, OnArchiveDocumentMessage);
  SetNetHandler(NetMessageType::kNewDocTemplates, HandleNewDocTemplates);
  SetNetHandler(NetMessageType::kProdPlanData, ProcessProdPlanData);
  SetNetHandler(kScNewKnowledge,
                [](const NetMessage& message) { OnSharedValueMessage(message.body.subspan(1)); });
  SetNetHandler(kScNewRanking,
                [](const NetMessage& message) { OnRankingMessage(message.body.subspan(1)); });
}

// Transactions go through the server, which passes each on to every client in the order that it
// stored them; shared values and rankings go to every other terminal.
void SetReplication() {
  ReplicationHooks& hooks = Replication();
  if (IsServerTerminal()) {
    hooks.pass_on = [](ByteSpan sealed) {
      NetSendMessage(kToAllButSource, Prefixed(kNetworkTransaction, sealed));
    };
  } else {
    hooks.send_to_server = [](ByteSpan sealed) {
      return NetSendMessage(kToServer, Prefixed(kNetworkTransaction, sealed)) == 0;
    };
  }
  hooks.send_shared_value = [](ByteSpan body) {
    NetSendMessage(kToAllButSource, Prefixed(kScNewKnowledge, body));
  };
  hooks.send_ranking = [](ByteSpan body) {
    NetSendMessage(kToAllButSource, Prefixed(kScNewRanking, body));
  };
}

}  // namespace

void JoinTerminalNetwork() {
  SetHandlers();
  const std::string server = ProgramSettings.GetString("SERVER");
  if (!server.empty()) SetServerAddress(server);
  StartTerminalNetwork();
  if (!IsNetworkRunning()) return;
  SetReplication();
  // A new client, product or reservation takes its code from the server's counter of its table,
  // so that two terminals adding one at once do not give both the same code.
  SetNewKeySource([](std::string_view table_name, int highest_key) -> std::optional<int> {
    const std::optional<std::uint32_t> key =
        GetV2Counter(table_name, 1, static_cast<std::uint32_t>(highest_key));
    if (!key) return std::nullopt;
    return static_cast<int>(*key);
  });
}

void StartCounters() { LoadNamedCounters(); }

void WaitForImports() {
  WaitLock(kImportLock, 0);
  NetReleaseLock(kImportLock);
}

void FinishServerImports() {
  PurgeOldDocumentCounters();
  ImportOldSeriesCounters();
  NetReleaseLock(kImportLock);
}

void CheckNetworkTerminals() { WaitForTerminalsWindow(); }

void WaitForNetworkQueue() {
  WaitNetworkQueueClear();
  RegisterMessageTableCallback();
}

void UseRemoteFiles() {
  static const std::unique_ptr<FileStore> server_files = MakeRemoteFileStore();
  UseServerFiles(server_files.get());
}

void StopNetwork() {
  // From here on, what is still written is this machine's.
  UseServerFiles(nullptr);
  SetNewKeySource(nullptr);
  NetShutdown();
}
