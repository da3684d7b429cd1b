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
#include "core/dates.h"
#include "core/scheduler.h"
#include "network/dispatch.h"
#include "network/udp_link.h"
#include "network/wan_message.h"
#include "tabledb/dictionary/network.h"

inline constexpr int kWanDeviceType = 0x08010000;

struct WanIncoming {
  WanAddress address;
  Bytes bytes;
  bool from_device = false;
};

// A message that another terminal posted: the terminal, the kind and the id that the terminal gives
// it, the same every time that it sends that message again. A delivery order's id is its table and
// temporary number, the same from every terminal of the site, so its terminal is 0.
struct WanPostKey {
  int terminal = 0;
  int kind = 0;
  std::uint64_t id = 0;
  bool operator==(const WanPostKey&) const = default;
};

// A post filed here, the number that its message was given, a checksum of what it held, and the
// business day on which it was filed.
struct WanFiledPost {
  WanPostKey key;
  int network = 0;
  int message_id = 0;
  std::uint32_t content = 0;
  DayNumber day = 0;
};

// What a post holds, its destination and payload, as a checksum: a post sent again holds the same.
std::uint32_t WanPostContent(const WAN_Message& message);

// How the server's link answers a post: filed (now or before), or refused with the reason.
struct WanPostResult {
  bool filed = false;
  int message_id = 0;
  std::string refusal;
};

// The last posts that the server filed are kept, so that a post sent again is known.
inline constexpr std::size_t kWanMostFiledPosts = 256;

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
  // The same for another terminal's post, which is told rather than the operator here. A post that
  // was filed before is answered filed and not filed again, unless it holds something else now (an
  // order changed after an answer was lost), which is refused so that the terminal keeps it. An id
  // filed on an earlier business day with other contents is another post: a delivery order's id
  // is its table and temporary number, and those numbers start again every day. The posts filed
  // are stored with the message, in its transaction.
  [[nodiscard]] WanPostResult FilePost(std::unique_ptr<WAN_Message> message,
                                       const WanPostKey& post);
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
  const std::vector<WanFiledPost>& filed_posts() const { return filed_posts_; }

 private:
  // Numbers and files the message; the reason when it went nowhere.
  WanPostResult File(std::unique_ptr<WAN_Message> message, const WanPostKey* post);
  std::string PostsFileName() const;
  void LoadFiledPosts();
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
  std::vector<WanFiledPost> filed_posts_;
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
// the server, which answers whether it filed it. False when it went nowhere, or when the server did
// not say that it filed it; the reason is queued for the operator. `post_id` names the message on
// this terminal: a message sent again after a false must carry the id that it had, so that one the
// server filed while its answer was lost is not filed twice.
[[nodiscard]] bool PostWanMessage(std::unique_ptr<WAN_Message> message, std::uint64_t post_id);
// A post id for a message that is sent once.
std::uint64_t NewWanPostId();

// LANTOWAN, another terminal's post to the server: u8 60; u8 kind, with bit 0x80 set when the
// terminal waits for the answer; i32 destination network; the payload from offset 6; when bit 0x80
// is set, the last 8 bytes are the post id (u64) and not payload. Its answer, LANTOWAN_REPLY:
// u8 61; u8 0 filed, 1 refused; u16 0; u64 the post id; i32 the message's number on the link (0
// when refused); u32 the checksum of the destination and payload that the server read
// (`WanPostContent`); the reason of a refusal, zero-ended. The terminal takes only the answer that
// names its post and what the post holds now, so that a late answer to the post as it was before
// a change is not taken for the answer to the change.
inline constexpr std::uint8_t kLanToWanAnswerWanted = 0x80;
Bytes EncodeLanToWan(const WAN_Message& message, std::optional<std::uint64_t> post_id);
Bytes EncodeLanToWanReply(std::uint64_t post_id, std::uint32_t content,
                          const WanPostResult& result);
struct WanPostReply {
  std::uint64_t post_id = 0;
  std::uint32_t content = 0;
  WanPostResult result;
};
std::optional<WanPostReply> DecodeLanToWanReply(ByteSpan body);
// On the server: files the post and gives the answer to send back, empty when none is wanted.
Bytes AnswerLanToWan(ByteSpan body, int source);
void HandleLanToWan(const NetMessage& message);
// On another terminal: the answer is kept for the post that waits for it.
void HandleLanToWanReply(const NetMessage& message);

// What a caller-ID adapter hands over from a data call.
void SendTextToRemoteNetwork(int network, ByteSpan bytes, int device_instance);

// The rooms above plug in here: the devices send through the adapters, the delivery code takes the
// orders, starts its gateway and shows the texts.
void SetWanDeviceSender(std::function<void(int instance, Bytes message)> sender);
void SetWanDeliveryReceiver(std::function<bool(WAN_Message& message)> receiver);
void SetWanTextViewer(std::function<void(const std::string& text, int origin)> viewer);
void SetWanStartHook(std::function<void()> hook);
// How another terminal's posts reach the server: through the terminal network unless this is set,
// as when the server is played in the same program.
void SetWanServerSender(std::function<void(ByteSpan body)> sender);
