#pragma once

// The wide-area link between sites, run by the server. A message to send is filed as
// `temp/rs<kind><id>.<network>` in the transaction that numbers it, and leaves a packet at a time,
// each acknowledged; the file goes once the receiver asks for packet 0. A received message is filed
// as `temp/rr...` once it is whole and goes once it was handled. Both queues are read back from
// their files at start.
//
// A datagram is taken only from the address of a network of `gtrltwan`, and a message only when its
// origin is the network at that address, so nobody else can place orders through the link.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bytes.h"
#include "core/scheduler.h"
#include "network/udp_link.h"
#include "network/wan_message.h"
#include "tabledb/dictionary/network.h"

inline constexpr int kWanDeviceType = 0x08010000;

struct WanIncoming {
  WanAddress address;
  Bytes bytes;
  bool from_device = false;
};

// What a link talks through; the server's link takes the program's own.
struct WanLinkPorts {
  std::function<int()> store_number;
  std::function<bool(const WanDatagram&)> send_datagram;
  std::function<std::optional<WanDatagram>()> pop_datagram;
  std::function<void(int instance, Bytes message)> send_device_message;
  std::function<void(const std::string& text, int origin)> show_text;
  // True once the delivery order was taken; false leaves it for a later pass.
  std::function<bool(WAN_Message& message)> deliver;
};

class WanLink {
 public:
  WanLink(WanLinkPorts ports, std::string folder = "temp");
  ~WanLink();

  // Numbers and files the message, and queues it. False, with the operator told, when it went
  // nowhere: an unknown network, an address that cannot be read, or a file that was not stored.
  [[nodiscard]] bool QueueOnServer(std::unique_ptr<WAN_Message> message);
  void WanQueueForSending(std::unique_ptr<WAN_Message> message);
  bool WanSendTask();
  bool WanReceiveTask();
  void WanHandleAck(const WanIncoming& datagram);
  // False when it did not run: it runs once a tick, and not inside itself.
  bool WanProcessReceivedMessages();
  void WanDeleteSentMessage(const WAN_Message* message);
  void WanDeleteReceivedMessage(const WAN_Message* message);
  void RecoverWanMessages();
  void SendTextToRemoteNetwork(int network, ByteSpan bytes, int device_instance);
  void WanSendPacket(ByteSpan datagram, const WanAddress& to, int network);
  bool WanHasIncoming() const;
  std::optional<WanIncoming> WanPopIncoming();

  const std::vector<std::unique_ptr<WAN_Message>>& send_queue() const { return send_; }
  const std::vector<std::unique_ptr<WAN_Message>>& received() const { return received_; }
  // Moved on whenever the list changes, so a screen knows when to fill it again.
  int sent_changes() const { return sent_changes_; }
  int received_changes() const { return received_changes_; }
  void SetScreenOpen(bool open) { screen_open_ = open; }

  std::string SendFileName(const WAN_Message& message) const;
  std::string ReceivedFileName(const WAN_Message& message) const;

 private:
  void HandleData(const WanIncoming& datagram, const WanPacketHead& head,
                  const RemoteNetworkRow& sender);
  // Whether the sender may count it delivered: filed here, or a repeat of the last one.
  bool AcceptReceived(std::unique_ptr<WAN_Message> message);
  // Without the id (before packet 1 arrived) in the form that names no message.
  void SendAck(int wanted, std::optional<int> id, const WanAddress& to, int network);
  std::optional<RemoteNetworkRow> SenderOf(const WanIncoming& datagram,
                                           std::optional<int> origin) const;
  void Changed(bool sent);
  void UpdateSendTask();

  WanLinkPorts ports_;
  std::string folder_;
  std::vector<std::unique_ptr<WAN_Message>> send_;
  std::vector<std::unique_ptr<WAN_Message>> received_;
  std::vector<std::unique_ptr<WAN_Message>> in_progress_;
  std::deque<WanIncoming> device_received_;
  SchedulerTask send_task_;
  std::int64_t last_processed_tick_ = -1;
  int sent_changes_ = 0;
  int received_changes_ = 0;
  bool screen_open_ = false;
  bool processing_ = false;
};

// The 8-byte address of a network's row: a phone number for an adapter, else its UDP address with
// the port of its net; empty when the row's text reads as neither.
std::optional<WanAddress> WanNetworkAddress(const RemoteNetworkRow& row);

// The server's link; it exists once StartWanProcess ran.
WanLink* ServerWanLink();

// Sets the datagram size and, on the server, reads back the queued messages, starts the delivery
// gateway and the receiving task.
void StartWanProcess();
void StopWanProcess();

// The entry for every sender: on the server the message is queued, on another terminal it goes to
// the server. False when it went nowhere.
[[nodiscard]] bool PostWanMessage(std::unique_ptr<WAN_Message> message);
// LANTOWAN from another terminal, on the server.
void HandleLanToWan(ByteSpan body);

// What a caller-ID adapter hands over from a data call.
void SendTextToRemoteNetwork(int network, ByteSpan bytes, int device_instance);

// The rooms above plug in here: the devices send through the adapters, the delivery code takes the
// orders, starts its gateway and shows the texts.
void SetWanDeviceSender(std::function<void(int instance, Bytes message)> sender);
void SetWanDeliveryReceiver(std::function<bool(WAN_Message& message)> receiver);
void SetWanTextViewer(std::function<void(const std::string& text, int origin)> viewer);
void SetWanStartHook(std::function<void()> hook);
