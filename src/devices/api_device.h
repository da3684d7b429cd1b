#pragma once

// The API device: an outside program on a port (a Socket Port or a Server Socket Port) that
// speaks the program's tree documents, each in the header-less tag text form and ended by ETX,
// both ways. Through it the program sends requests and gets their replies later (a card payment
// may go to it instead of a payment terminal), tells the program of events such as the day close,
// and the program shows the messages that it sends (SHOWMESSAGE).

#include <optional>
#include <string>
#include <string_view>

#include "core/sml.h"
#include "devices/device_driver.h"
#include "devices/tree_requests.h"

inline constexpr std::uint32_t kApiDeviceType = 0x0A010001;

// Kind 0 of the device message: send the document of the given length that follows.
inline constexpr std::uint32_t kApiSendDocument = 0;

class Device0a010001 : public DeviceDriver, public TreeRequestReceiver {
 public:
  // Outgoing text goes to the port in blocks of at most this many bytes, the ETX in the last.
  static constexpr std::size_t kBlockSize = 16384;
  // A message that has not ended by this size is dropped: the program sent no ETX.
  static constexpr std::size_t kMaxMessage = 4 << 20;

  void Start() override;
  bool Stop(bool force) override;
  bool Poll() override;
  int Message(ByteSpan bytes) override;

  // Sends the document; with `want_reply` and a known command the callback gets its reply.
  void SendRequest(const SMLnode& document, bool want_reply, TreeReplyCallback callback);
  // Forgets the requests of that command and id; -1 for an unknown command.
  int CancelPending(std::string_view command, int id) { return pending_.Cancel(command, id); }

  void SubmitRequest(const SMLnode& request, bool want_reply, TreeReplyCallback callback) override {
    SendRequest(request, want_reply, std::move(callback));
  }
  int CancelRequest(std::string_view command, int id) override {
    return CancelPending(command, id);
  }

  std::size_t pending_requests() const { return pending_.size(); }

 private:
  void Send(const SMLnode& document) const;

  std::string received_;
  PendingTreeRequests pending_{kBasicTreeCommands};
};

// The command code of an API document's command.name, or -1.
int LookupApiCommand(std::string_view name);

// The device message that makes an API device send the document.
Bytes ApiDeviceMessage(const SMLnode& document);
// Hands the document to every API device that runs on this terminal.
void SendToApiDevices(const SMLnode& document);
