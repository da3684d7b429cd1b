/*
 * Brings a terminal back to what the server holds after its changes were not stored. The contents
 * of each path are gathered as file writes into one sealed transaction for that terminal, and a
 * warning text follows. The warning is sent even when none of the paths gave any contents.
 */
#include "network/refused_changes.h"

#include "core/bytes.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/message_types.h"
#include "network/network_startup.h"
#include "network/terminal_network.h"
#include "tabledb/journal.h"
#include "tabledb/sealed_transaction.h"

void AnswerRefusedChanges(int terminal, const std::vector<std::string>& paths,
                          std::string_view why) {
  // The server's own screen has told its user already.
  if (terminal == POSTO) return;
  std::vector<TransactionRecord> stored;
  for (const std::string& path : paths) {
    const std::optional<std::string> contents = ReadAcknowledgedFile(path);
    if (!contents) continue;
    const ByteSpan bytes = AsBytes(*contents);
    // The record takes a copy of the bytes, as `contents` lives for one pass of the loop only.
    stored.emplace_back(FileWrite{.path = path, .data = Bytes(bytes.begin(), bytes.end())});
  }
  // Sent to that terminal alone, which takes it as it takes every stored transaction.
  if (!stored.empty()) {
    ByteWriter message;
    message.U8(TypeByte(NetMessageType::kNetworkTransaction)).Append(SealTransaction(stored));
    NetSendMessage(terminal, message.bytes());
  }
  std::string text(why);
  if (text.empty()) {
    text = TranslateText("The changes could not be stored: the disk is full or failing.");
  }
  NetSendMessage(terminal, UserMessage(text));
}
