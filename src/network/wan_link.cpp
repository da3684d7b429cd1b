/*
 * Carries messages between networks in numbered packets, each sent again until the far side
 * acknowledges it. Outgoing messages are posted to the server, which numbers, stores and queues
 * them for WanSendTask. WanReceiveTask joins incoming packets by source address, checks their
 * origin, stores the whole message and only then acknowledges it; later the message is handed to
 * the text viewer or the delivery receiver. StartWanProcess makes the link, on the server alone. A
 * message's file and its network's row are stored in one transaction, so a restart can resume from
 * the folder.
 */
#include "network/wan_link.h"

#include <algorithm>
#include <set>

#include "core/clock.h"
#include "core/digest.h"
#include "core/error_queue.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/translation.h"
#include "network/message_types.h"
#include "network/terminal_network.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "shop/business_day.h"
#include "shop/store_number.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kSendPeriodMs = 250;
// Limits the growth of the wait, not the number of sends: 26 / 4 is 6, so the longest wait is 20
// << 6 = 1280 seconds.
constexpr int kMostTries = 26;
constexpr std::int64_t kFirstTimeoutSeconds = 20;
constexpr int kAddressField = 31;
constexpr std::size_t kLanToWanHead = 6;
constexpr std::size_t kPostIdSize = 8;
constexpr std::uint8_t kPostFiled = 0;
constexpr std::uint8_t kPostRefused = 1;
constexpr std::uint32_t kPostsFileMagic = 0x32545350;  // "PST2"
constexpr std::size_t kMostRefusalText = 255;
// A server that has not answered a post by then is taken as gone: the post was not sent.
constexpr int kPostReplyTimeoutMs = 10000;
constexpr std::string_view kPostWaitReason = "WAN post";

struct Hooks {
  std::function<void(int, Bytes)> device_sender;
  std::function<bool(WAN_Message&)> delivery_receiver;
  std::function<void(const std::string&, int)> text_viewer;
  std::function<void()> start_hook;
  std::function<void(ByteSpan)> server_sender;
};

// Answers not yet taken by their post; one that comes after its post gave up is never taken for the
// answer of another.
constexpr std::size_t kMostKeptReplies = 8;
// Never destroyed, like the holders of the hooks and of the link below, so no destructor at exit
// can take them from a task that still runs.
std::vector<WanPostReply>& PostReplies() {
  static auto& replies = *new std::vector<WanPostReply>;
  return replies;
}

Hooks& TheHooks() {
  static auto& hooks = *new Hooks;
  return hooks;
}

std::unique_ptr<WanLink>& TheServerLink() {
  static auto& link = *new std::unique_ptr<WanLink>;
  return link;
}

std::string UnknownNetwork(int network) { return TranslateText("Unknown network (%d).", network); }

// Only the first four bytes count, so addresses that differ in a later byte are still the same
// host.
bool SameHost(const WanAddress& a, const WanAddress& b) {
  return std::equal(a.bytes.begin(), a.bytes.begin() + 4, b.bytes.begin());
}

// The text viewer is copied here, when the link is made, so one set later does not reach that
// link. The device sender and the delivery receiver are looked up at each call and may be set at
// any time.
WanLinkPorts ProgramPorts() {
  return {
      .store_number = GetStoreNumber,
      .send_datagram = [](const WanDatagram& datagram) { return WanSendDatagram(datagram) != 0; },
      .pop_datagram = WanPopDatagram,
      .send_device_message =
          [](int instance, Bytes message) {
            if (TheHooks().device_sender) TheHooks().device_sender(instance, std::move(message));
          },
      .show_text = TheHooks().text_viewer,
      .deliver =
          [](WAN_Message& message) {
            return TheHooks().delivery_receiver && TheHooks().delivery_receiver(message);
          },
  };
}

// The message's file and its network's row, and with a post the list of posts filed, in one
// transaction.
bool StoreWithRow(const std::string& path, const WAN_Message& message, const RemoteNetworkRow& row,
                  const FileWrite* posts = nullptr) {
  Transaction transaction;
  // Each step runs only if the one before it worked. After a failure there is no commit, so no
  // number is used up by a message without a file, and no post is recorded as filed without its
  // message.
  if (RecordJournalChange({.path = path, .data = message.FileImage()}) &&
      (posts == nullptr || RecordJournalChange(*posts)) && gtrltwan.Update(row) &&
      gtrltwan.Save() && transaction.Commit()) {
    return true;
  }
  LogMessage(LogClass::kDeliv, 1, "WAN: message %d of net %d could not be stored as %s", message.id,
             row.codigo, path);
  return false;
}

// Whether packet 1 in the datagram is of the message last accepted from its origin network.
bool RepeatsLastAccepted(ByteSpan datagram) {
  ByteReader header(datagram);
  header.Skip(kWanPacketHead);
  const int id = header.I32();
  const int origin = header.I16();
  if (!header.ok()) return false;
  const std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(origin);
  return row && row->last_msg_recv == id;
}

template <typename List>
void RemoveFrom(List& list, const WAN_Message* message) {
  std::erase_if(list, [&](const auto& held) { return held.get() == message; });
}

}  // namespace

// A device network is known by its address text alone. For the others the text is parsed together
// with a port made from the row's net: net 2 gives kNetBasePort + 2, which is 6502.
std::optional<WanAddress> WanNetworkAddress(const RemoteNetworkRow& row) {
  if (row.device != 0) return WanDeviceAddress(row.addr);
  return ParseWanAddress(row.addr, static_cast<std::uint16_t>(row.net + kNetBasePort));
}

WanLink::WanLink(WanLinkPorts ports, std::string folder)
    : ports_(std::move(ports)), folder_(std::move(folder)) {
  NetMakeDir(folder_);
  LoadFiledPosts();
}

WanLink::~WanLink() = default;

// Kind 2 with id 12345 to network 7 gives rs002345.007. RecoverWanMessages reads the kind back
// from the three digits after the prefix, so the two must change together.
std::string WanLink::SendFileName(const WAN_Message& message) const {
  return Format("%s\\rs%03d%03d.%03d", folder_, message.kind, message.id % 1000,
                message.destination_network);
}

std::string WanLink::ReceivedFileName(const WAN_Message& message) const {
  return Format("%s\\rr%03d%03d.%03d", folder_, message.kind, message.id % 1000,
                message.origin_network);
}

void WanLink::Changed(bool sent) {
  (sent ? sent_changes_ : received_changes_)++;
  if (screen_open_) PostRefreshEvent();
}

// The task exists only while something is queued, so this has to be called after each change to
// send_.
void WanLink::UpdateSendTask() {
  if (send_.empty()) {
    send_task_.Remove();
  } else if (!send_task_) {
    send_task_ = SchedulerTask(
        "WAN process received messages", [this] { return WanSendTask(); }, {}, kSendPeriodMs);
  }
}

bool WanLink::QueueOnServer(std::unique_ptr<WAN_Message> message) {
  if (!IsServerTerminal()) {
    ShowErrorDialog(ErrorType::kInternal, "WAN Packets can only be\\sent by the server.");
    return false;
  }
  const WanPostResult result = File(std::move(message), nullptr);
  if (!result.filed) QueueErrorDialog(ErrorType::kInternal, result.refusal);
  return result.filed;
}

// The checksum of the destination seeds that of the payload, so the same payload sent to another
// network counts as different content.
std::uint32_t WanPostContent(const WAN_Message& message) {
  ByteWriter destination;
  destination.I32(message.destination_network);
  return Crc32OfBuffer(message.payload(), Crc32OfBuffer(destination.bytes()));
}

// Keeps a repeated post from being sent twice. Under a known key, the same content is answered
// with the number it got the first time and is not queued again; different content is refused on
// the same logic date and filed as new on another. For example, a post filed as message 41 whose
// answer never arrived comes again and is answered with 41.
WanPostResult WanLink::FilePost(std::unique_ptr<WAN_Message> message, const WanPostKey& post) {
  auto before = std::ranges::find(filed_posts_, post, &WanFiledPost::key);
  const std::uint32_t content = WanPostContent(std::as_const(*message));
  // The same id on another day, holding something else, is a post of its own.
  if (before != filed_posts_.end() && before->content != content && before->day != GetLogicDate()) {
    before = filed_posts_.end();
  }
  if (before != filed_posts_.end() && before->content != content) {
    LogMessage(
        LogClass::kDeliv, 1,
        "WAN: a post of kind %d sent again changed after it was filed as message %d of net %d",
        post.kind, before->message_id, before->network);
    return {.refusal = TranslateText("This message was sent to network %d before it was changed; "
                                     "the changes were not sent.",
                                     before->network)};
  }
  if (before != filed_posts_.end()) {
    LogMessage(LogClass::kDeliv, 2,
               "WAN: a post of kind %d sent again was filed before as message %d of net %d",
               post.kind, before->message_id, before->network);
    return {.filed = true, .message_id = before->message_id};
  }
  return File(std::move(message), &post);
}

// Numbers, stores and queues a message, in that order. The number is one above the row's
// last_msg_sent and becomes final only when StoreWithRow commits. The queue and filed_posts_ are
// changed after that, so a failure leaves both as they were. With a null post, nothing is recorded
// for recognising a repeat.
WanPostResult WanLink::File(std::unique_ptr<WAN_Message> message, const WanPostKey* post) {
  message->origin_network = ports_.store_number();
  // The link's numbers are its own: they are read and stored live, whatever the operator has open,
  // such as the networks screen's edit of this table.
  const IndependentWork own;
  std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(message->destination_network);
  if (!row) return {.refusal = UnknownNetwork(message->destination_network)};
  const std::optional<WanAddress> address = WanNetworkAddress(*row);
  if (!address) {
    return {.refusal = TranslateText("The address \"%s\" of network %d (%s) cannot be read.",
                                     row->addr, row->codigo, row->nome)};
  }
  message->destination_address = *address;
  message->time = Now();
  message->id = static_cast<int>(row->last_msg_sent + 1);
  row->last_msg_sent = message->id;
  std::vector<WanFiledPost> posts = filed_posts_;
  std::optional<FileWrite> posts_file;
  if (post != nullptr) {
    std::erase_if(posts, [post](const WanFiledPost& filed) { return filed.key == *post; });
    posts.push_back({.key = *post,
                     .network = row->codigo,
                     .message_id = message->id,
                     .content = WanPostContent(std::as_const(*message)),
                     .day = GetLogicDate()});
    // New entries go to the end, so those cut from the front are the oldest.
    if (posts.size() > kWanMostFiledPosts) {
      posts.erase(posts.begin(), posts.end() - static_cast<std::ptrdiff_t>(kWanMostFiledPosts));
    }
    ByteWriter image;
    image.U32(kPostsFileMagic).U32(static_cast<std::uint32_t>(posts.size()));
    // LoadFiledPosts reads the fields in exactly this order; the two must change together.
    for (const WanFiledPost& filed : posts) {
      image.I32(filed.key.terminal)
          .I32(filed.key.kind)
          .I64(static_cast<std::int64_t>(filed.key.id));
      image.I32(filed.network).I32(filed.message_id).U32(filed.content).I32(filed.day);
    }
    posts_file = FileWrite{.path = PostsFileName(), .data = image.Take()};
  }
  if (!StoreWithRow(SendFileName(*message), *message, *row, posts_file ? &*posts_file : nullptr)) {
    return {.refusal =
                TranslateText("The message to network %d could not be stored.", row->codigo)};
  }
  filed_posts_ = std::move(posts);
  const int id = message->id;
  WanQueueForSending(std::move(message));
  return {.filed = true, .message_id = id};
}

std::string WanLink::PostsFileName() const { return Format("%s\\lanposts.dat", folder_); }

// A missing file or a different magic leaves the list empty. If the count promises more than the
// file holds, reading stops at the first incomplete entry and the ones before it are kept.
void WanLink::LoadFiledPosts() {
  filed_posts_.clear();
  const std::optional<std::string> image = ReadWholeFile(PostsFileName());
  if (!image) return;
  ByteReader file(AsBytes(*image));
  if (file.U32() != kPostsFileMagic) return;
  const std::uint32_t count = file.U32();
  for (std::uint32_t i = 0; i < count && i < kWanMostFiledPosts; ++i) {
    WanFiledPost filed;
    filed.key.terminal = file.I32();
    filed.key.kind = file.I32();
    filed.key.id = static_cast<std::uint64_t>(file.I64());
    filed.network = file.I32();
    filed.message_id = file.I32();
    filed.content = file.U32();
    filed.day = file.I32();
    if (!file.ok()) break;
    filed_posts_.push_back(filed);
  }
}

// Expects a message that is already on disk, as it is from both File and RecoverWanMessages;
// otherwise a restart would lose it.
void WanLink::WanQueueForSending(std::unique_ptr<WAN_Message> message) {
  send_.push_back(std::move(message));
  UpdateSendTask();
  Changed(true);
}

// Sends at most one packet per network in a run, and only for the first message queued to it.
// Later messages to that network wait until the first is gone, which keeps them in order; the
// receiver depends on that, as it recognises a repeat only by the last id it accepted.
bool WanLink::WanSendTask() {
  const std::int64_t now = Now();
  std::set<int> networks_ahead;
  for (std::size_t i = 0; i < send_.size();) {
    WAN_Message& message = *send_[i];
    if (message.waiting) {
      // Every four tries double the wait: after tries 1 to 3 it is 20 seconds, after 4 to 7 it is
      // 40, after 8 to 11 it is 80.
      const int t = std::min(message.tries, kMostTries);
      if (message.last_send + (kFirstTimeoutSeconds << (t / 4)) < now) {
        message.waiting = false;
        message.last_send = now;
        // packet_index is the packet last sent and is raised before each send, so going back by
        // one sends the same packet again.
        message.packet_index = std::max(0, message.packet_index - 1);
      }
    }
    // The network is entered even when its message is only waiting, so that message still holds
    // back the ones behind it.
    const bool behind = !networks_ahead.insert(message.destination_network).second;
    if (message.waiting || behind) {
      ++i;
      continue;
    }
    ++message.packet_index;
    const std::optional<Bytes> packet = message.BuildPacket(message.packet_index);
    if (packet) {
      message.waiting = true;
      message.last_send = now;
      ++message.tries;
      LogMessage(LogClass::kDeliv, 2, "Sending packet %d of msg %d to net %d", message.packet_index,
                 message.id, message.destination_network);
      WanSendPacket(*packet, message.destination_address, message.destination_network);
      ++i;
    } else {
      LogMessage(LogClass::kDeliv, 2, "Removed message %d from send queue", message.id);
      // The next message for that network may go in the next run.
      WanDeleteSentMessage(&message);
    }
  }
  return !send_.empty();
}

// The row is read for each packet, so the choice between device and UDP follows the table as it is
// now. Over UDP the datagram goes to the given address; for a device it is wrapped with the row's
// address text, this store's number and the datagram's length.
void WanLink::WanSendPacket(ByteSpan datagram, const WanAddress& to, int network) {
  const std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(network);
  if (!row) {
    QueueErrorDialog(ErrorType::kInternal, UnknownNetwork(network));
    return;
  }
  if (row->device == 0) {
    ports_.send_datagram({.address = WanAddressIpv4(to),
                          .port = WanAddressPort(to),
                          .bytes = Bytes(datagram.begin(), datagram.end())});
    return;
  }
  ByteWriter message;
  message.U8(0).FixedText(row->addr, kAddressField).I32(ports_.store_number());
  message.I32(static_cast<std::int32_t>(datagram.size())).Append(datagram);
  ports_.send_device_message(kWanDeviceType | row->device, message.Take());
}

bool WanLink::WanHasIncoming() const {
  return !device_received_.empty() || (ports_.pop_datagram && WanHasDatagram());
}

std::optional<WanIncoming> WanLink::WanPopIncoming() {
  if (!device_received_.empty()) {
    WanIncoming incoming = std::move(device_received_.front());
    device_received_.pop_front();
    return incoming;
  }
  if (!ports_.pop_datagram) return std::nullopt;
  std::optional<WanDatagram> datagram = ports_.pop_datagram();
  if (!datagram) return std::nullopt;
  return WanIncoming{.address = UdpWanAddress(datagram->address, datagram->port),
                     .bytes = std::move(datagram->bytes)};
}

// Without an origin, the first row that matches the address is returned, which shows only that the
// address is known, since several networks may share a host. With an origin, that network's own
// row has to match, or the result is empty. Rows with a device are compared only with datagrams
// from devices, and the others only with those from UDP.
std::optional<RemoteNetworkRow> WanLink::SenderOf(const WanIncoming& datagram,
                                                  std::optional<int> origin) const {
  std::optional<RemoteNetworkRow> found;
  for (const RemoteNetworkRow& row : gtrltwan) {
    if ((row.device != 0) != datagram.from_device) continue;
    const std::optional<WanAddress> address = WanNetworkAddress(row);
    if (!address) continue;
    const bool matches =
        datagram.from_device ? *address == datagram.address : SameHost(*address, datagram.address);
    if (!matches) continue;
    if (origin && row.codigo == *origin) return row;
    if (!found) found = row;
  }
  return origin ? std::nullopt : found;
}

// Handles one datagram per run. A head with total size 0 is an acknowledge and any other size a
// data packet; a datagram from an address that no row has is dropped before either is acted on.
bool WanLink::WanReceiveTask() {
  const IndependentWork own;
  bool worked = false;
  if (std::optional<WanIncoming> datagram = WanPopIncoming()) {
    worked = true;
    const WanPacketHead head = ReadWanPacketHead(datagram->bytes);
    const std::optional<RemoteNetworkRow> sender = SenderOf(*datagram, std::nullopt);
    if (!head.ok) {
      LogMessage(LogClass::kDeliv, 3, "WAN: a datagram of %d bytes was too short",
                 datagram->bytes.size());
    } else if (!sender) {
      LogMessage(LogClass::kDeliv, 2, "WAN: a datagram from %s:%d, no network's address, dropped",
                 platform::AddressToText(WanAddressIpv4(datagram->address)),
                 WanAddressPort(datagram->address));
    } else if (head.total_size != 0) {
      HandleData(*datagram, head, *sender);
    } else {
      WanHandleAck(*datagram);
    }
  }
  // Once a tick at most, so a message that waits for its table does not keep the loop awake.
  if (!received_.empty() && WanProcessReceivedMessages()) worked = true;
  return worked;
}

// Collects packets into one message per source address and answers with the number of the packet
// wanted next, or with 0 once the whole message has been accepted. When no answer goes out, the
// sender's wait ends and it sends the packet again.
void WanLink::HandleData(const WanIncoming& datagram, const WanPacketHead& head,
                         const RemoteNetworkRow& sender) {
  auto it = std::ranges::find_if(in_progress_, [&](const auto& message) {
    return message->source_address == datagram.address;
  });
  if (it == in_progress_.end()) {
    if (head.total_size < 0 || head.total_size > kWanMostPayload + kWanHeaderSize) return;
    std::unique_ptr<WAN_Message> message = WanCreateMessage(static_cast<int>(head.word0 >> 24));
    message->source_address = datagram.address;
    in_progress_.push_back(std::move(message));
    it = in_progress_.end() - 1;
  }
  WAN_Message* message = it->get();
  if (head.word2 == 1 && !message->has_header() && message->payload_size() != 0 &&
      !RepeatsLastAccepted(datagram.bytes)) {
    // A new message's later packets come only once its first one was asked for: what arrived
    // before it is a late copy from a message that was taken already, and is not this one's.
    message->SetSize(0);
  }
  // A negative result drops the packet without an answer, 0 means that the message is whole, and a
  // positive one is the packet to ask for next.
  const int result = message->StorePacket(datagram.bytes, ports_.store_number(), Now());
  if (result < 0) return;
  // Until the header is there to name the origin, the first network at the address is used to
  // route the acknowledge.
  int network = sender.codigo;
  if (message->has_header()) {
    // The claimed origin must be the network at the address that the packets came from.
    const std::optional<RemoteNetworkRow> origin = SenderOf(datagram, message->origin_network);
    if (!origin) {
      LogMessage(LogClass::kDeliv, 1,
                 "WAN: a message from %s claims network %d, which is at another address: dropped",
                 platform::AddressToText(WanAddressIpv4(datagram.address)),
                 message->origin_network);
      RemoveFrom(in_progress_, message);
      return;
    }
    network = origin->codigo;
  }
  if (result == 0) {
    // Taken out of the list before it is accepted, so the next packet from this address starts a
    // new message.
    std::unique_ptr<WAN_Message> whole = std::move(*it);
    in_progress_.erase(it);
    const int id = whole->id;
    if (AcceptReceived(std::move(whole))) SendAck(0, id, datagram.address, network);
    return;
  }
  SendAck(result, message->has_header() ? std::optional<int>(message->id) : std::nullopt,
          datagram.address, network);
}

void WanLink::SendAck(int wanted, std::optional<int> id, const WanAddress& to, int network) {
  LogMessage(LogClass::kDeliv, 3,
             "sending acknowledge msg id %d, size %d, network %d, requesting packet %d",
             id.value_or(0), kWanAckSize, network, wanted);
  WanSendPacket(WanAckDatagram(wanted, id), to, network);
}

void WanLink::WanHandleAck(const WanIncoming& datagram) {
  const WanPacketHead head = ReadWanPacketHead(datagram.bytes);
  std::optional<int> id_byte;
  int wanted = head.word2;
  // The negative form holds the low byte of the id in bits 16 to 23 and the wanted packet in the
  // low 16 bits: 0x80120003 asks for packet 3 of the message whose id ends in 0x12. In the plain
  // form there is no id, and the first waiting message to that address is taken.
  if (head.word2 < 0) {
    id_byte = (head.word2 >> 16) & 0xFF;
    wanted = head.word2 & 0xFFFF;
  }
  const auto it = std::ranges::find_if(send_, [&](const auto& message) {
    // A message waits only between a send and its answer, so a second copy of an acknowledge that
    // comes before the next send does not act on it twice.
    if (!message->waiting) return false;
    if (id_byte && (message->id & 0xFF) != *id_byte) return false;
    return message->destination_address == datagram.address;
  });
  if (it == send_.end()) {
    LogMessage(LogClass::kDeliv, 2, "Received acknowledge error: no packets were waiting!");
    return;
  }
  WAN_Message& message = **it;
  LogMessage(LogClass::kDeliv, 2, "Received acknowledge (from net %d)",
             message.destination_network);
  if (wanted != 0) {
    LogMessage(LogClass::kDeliv, 2, "preparing packet %d message %d", wanted, message.id);
    message.waiting = false;
    message.last_send = Now();
    // One below the wanted packet, because the send task adds one first: wanted 3 stores 2, and
    // packet 3 goes out.
    message.packet_index = std::max(0, wanted - 1);
    // An answer shows that the far side is there, so the wait starts again from the shortest.
    message.tries = 0;
    return;
  }
  LogMessage(LogClass::kDeliv, 2, "last packet, removing message %d", message.id);
  WanDeleteSentMessage(&message);
}

// Returns whether the sender may be told that the message was taken. A repeat of the last id
// returns true without being stored again: the earlier acknowledge may not have arrived, and the
// sender would otherwise go on sending. An unknown origin returns false, as does a failed store.
bool WanLink::AcceptReceived(std::unique_ptr<WAN_Message> message) {
  std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(message->origin_network);
  if (!row) {
    LogMessage(LogClass::kDeliv, 1, "WAN: Received message from unknown network (%d)!!",
               message->origin_network);
    QueueErrorDialog(ErrorType::kInternal, UnknownNetwork(message->origin_network));
    return false;
  }
  LogMessage(LogClass::kDeliv, 1, "WAN: Received message from net %d: %s, size %d, id %d",
             message->origin_network, row->nome, message->payload_size(), message->id);
  if (message->id == row->last_msg_recv) {
    LogMessage(LogClass::kDeliv, 1, "WAN: Discarding message, same ID as last message received");
    return true;
  }
  row->last_msg_recv = message->id;
  // Not stored, it is not acknowledged: the sender keeps it and sends it again.
  if (!StoreWithRow(ReceivedFileName(*message), *message, *row)) return false;
  message->queue_file = ReceivedFileName(*message);
  received_.push_back(std::move(message));
  Changed(false);
  return true;
}

bool WanLink::WanProcessReceivedMessages() {
  const std::int64_t tick = TickClock();
  // The processing_ flag turns away a nested call, in case a viewer or receiver lets tasks run
  // while this loop is still walking through received_.
  if (tick == last_processed_tick_ || processing_) return false;
  last_processed_tick_ = tick;
  processing_ = true;
  for (std::size_t i = 0; i < received_.size();) {
    WAN_Message* message = received_[i].get();
    bool taken = false;
    if (message->kind == kWanTextMessage && ports_.show_text) {
      // Copied out first, since deleting frees the message. Its file is gone before the viewer
      // runs, so a stop while the text is on show does not bring it back at the next start.
      const std::string text = message->Text();
      const int origin = message->origin_network;
      WanDeleteReceivedMessage(message);
      ports_.show_text(text, origin);
      taken = true;
    } else if (message->kind == kWanDeliveryMessage && ports_.deliver && ports_.deliver(*message)) {
      WanDeleteReceivedMessage(message);
      taken = true;
    }
    // Starts from the front after each one taken, because the list may have changed while the
    // viewer or receiver ran.
    i = taken ? 0 : i + 1;
  }
  processing_ = false;
  return true;
}

void WanLink::WanDeleteSentMessage(const WAN_Message* message) {
  const auto it =
      std::ranges::find_if(send_, [&](const auto& held) { return held.get() == message; });
  if (it == send_.end()) return;
  // A file left behind would be queued again at the next start. Its name is made from the message,
  // so this has to come before the erase that destroys it.
  NetRemoveFile(SendFileName(**it));
  send_.erase(it);
  UpdateSendTask();
  Changed(true);
}

void WanLink::WanDeleteReceivedMessage(const WAN_Message* message) {
  const auto it =
      std::ranges::find_if(received_, [&](const auto& held) { return held.get() == message; });
  if (it == received_.end()) return;
  NetRemoveFile(ReceivedFileName(**it));
  received_.erase(it);
  Changed(false);
}

// Rebuilds both queues from the folder: rs files were still to be sent, and rr files had been
// received but not yet taken. The kind comes from the name, as in rs002345.007 for kind 2, because
// the message object is made before its image is loaded.
void WanLink::RecoverWanMessages() {
  const auto recover = [&](std::string_view prefix, bool to_send) {
    for (const std::string& path : NetListDirectory(Format("%s\\%s*.*", folder_, prefix))) {
      const std::string name = ExtractFileName(path);
      const int kind = name.size() >= 5 ? std::atoi(name.substr(2, 3).c_str()) : 0;
      std::unique_ptr<WAN_Message> message = WanCreateMessage(kind);
      const std::optional<std::string> image = ReadWholeFile(path);
      if (!to_send && image && image->empty()) {
        // Taken, and stored with what took it, before the program stopped.
        LogMessage(LogClass::kDeliv, 2, "WAN: %s was taken already", path);
        NetRemoveFile(path);
        continue;
      }
      if (!image || !message->LoadImage(AsBytes(*image))) {
        LogMessage(LogClass::kDeliv, 1, "WAN: %s is no message and was left alone", path);
        continue;
      }
      if (to_send) {
        WanQueueForSending(std::move(message));
      } else {
        message->queue_file = ReceivedFileName(*message);
        received_.push_back(std::move(message));
        Changed(false);
      }
    }
  };
  recover("rs", true);
  recover("rr", false);
  if (!send_.empty()) QueueWarningDialog("There were messages to send that were recovered.");
  if (!received_.empty()) QueueWarningDialog("There were messages received that were recovered.");
}

// Takes bytes in as if they had come from that network: the device is answered with a 1 and the
// network's address text, and the bytes join device_received_, from which WanReceiveTask handles
// them like a UDP datagram.
void WanLink::SendTextToRemoteNetwork(int network, ByteSpan bytes, int device_instance) {
  const std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(network);
  if (!row) {
    QueueErrorDialog(ErrorType::kInternal, UnknownNetwork(network));
    return;
  }
  ByteWriter answer;
  answer.U8(1).FixedText(row->addr, kAddressField);
  ports_.send_device_message(device_instance, answer.Take());
  device_received_.push_back({.address = WanDeviceAddress(row->addr),
                              .bytes = Bytes(bytes.begin(), bytes.end()),
                              .from_device = true});
}

WanLink* ServerWanLink() { return TheServerLink().get(); }

void StartWanProcess() {
  if (!IsServerTerminal()) return;
  TheServerLink() = std::make_unique<WanLink>(ProgramPorts());
  WanLink& link = *TheServerLink();
  // Recovery and the start hook come before the receive task is made, so no new datagram is
  // handled until the old messages are back in their queues.
  link.RecoverWanMessages();
  if (TheHooks().start_hook) TheHooks().start_hook();
  // Outlives the link: after StopWanProcess the task finds no link and does nothing, and the next
  // start replaces it.
  static SchedulerTask receive_task;
  receive_task = SchedulerTask(
      "WAN process received messages",
      [] { return TheServerLink() && TheServerLink()->WanReceiveTask(); }, TaskFlag::kIdle);
}

void StopWanProcess() { TheServerLink().reset(); }

// Draws a new id at each call, so calling it twice for the same content makes two posts; a caller
// that may repeat a post has to keep its id and use the other form.
bool WAN_Message::Post(std::unique_ptr<WAN_Message> message) {
  return PostWanMessage(std::move(message), NewWanPostId());
}

bool WAN_Message::Post(std::unique_ptr<WAN_Message> message, std::uint64_t post_id) {
  return PostWanMessage(std::move(message), post_id);
}

std::uint64_t NewWanPostId() {
  const Bytes random = RandomBytes(kPostIdSize);
  ByteReader reader(random);
  return static_cast<std::uint64_t>(reader.I64());
}

// The post id goes behind the payload, and a bit in the kind byte says that it is there: a payload
// of 10 bytes makes a body of 6 + 10 = 16 bytes without the id and 24 with it.
Bytes EncodeLanToWan(const WAN_Message& message, std::optional<std::uint64_t> post_id) {
  ByteWriter body;
  std::uint8_t kind = static_cast<std::uint8_t>(message.kind);
  if (post_id) kind |= kLanToWanAnswerWanted;
  body.U8(TypeByte(NetMessageType::kLanToWan)).U8(kind);
  body.I32(message.destination_network).Append(message.payload());
  if (post_id) body.I64(static_cast<std::int64_t>(*post_id));
  return body.Take();
}

Bytes EncodeLanToWanReply(std::uint64_t post_id, std::uint32_t content,
                          const WanPostResult& result) {
  ByteWriter reply;
  // Twenty bytes come before the text: type, outcome, two zeros, 8 of post id, 4 of message number
  // and 4 of checksum. DecodeLanToWanReply reads them in this order.
  reply.U8(TypeByte(NetMessageType::kLanToWanReply)).U8(result.filed ? kPostFiled : kPostRefused);
  reply.U16(0).I64(static_cast<std::int64_t>(post_id)).I32(result.filed ? result.message_id : 0);
  reply.U32(content);
  reply.ZeroEndedText(result.filed ? std::string_view()
                                   : std::string_view(result.refusal).substr(0, kMostRefusalText));
  return reply.Take();
}

// The server files the message directly and needs no post id. Any other terminal sends the post
// and is held here until the matching answer comes or ten seconds have passed; true then means
// that the server has the message stored, now or from an earlier try.
bool PostWanMessage(std::unique_ptr<WAN_Message> message, std::uint64_t post_id) {
  if (IsServerTerminal()) {
    if (!TheServerLink()) {
      QueueErrorDialog(ErrorType::kInternal, "The wide-area link is not running.");
      return false;
    }
    return TheServerLink()->QueueOnServer(std::move(message));
  }
  // Only the answer to the post as it is now: a late one to it as it was before a change is not.
  const std::uint32_t content = WanPostContent(std::as_const(*message));
  // An answer left over from an earlier try would end the wait before the server has dealt with
  // this one.
  std::erase_if(PostReplies(),
                [post_id](const WanPostReply& reply) { return reply.post_id == post_id; });
  const auto answers = [post_id, content](const WanPostReply& reply) {
    return reply.post_id == post_id && reply.content == content;
  };
  const Bytes body = EncodeLanToWan(*message, post_id);
  if (TheHooks().server_sender) {
    TheHooks().server_sender(body);
  } else {
    NetSendMessage(kServerTerminal, body);
  }
  // The order stays where it is until the server says that it filed it: no answer is no message.
  if (!WaitUntil([&] { return std::ranges::any_of(PostReplies(), answers); }, kPostReplyTimeoutMs,
                 Urgency::kUrgentOnly, kPostWaitReason)) {
    LogMessage(LogClass::kDeliv, 1, "WAN: the server did not answer the post to net %d",
               message->destination_network);
    QueueErrorDialog(ErrorType::kNetwork,
                     TranslateText("The server did not answer: the message was not sent."));
    return false;
  }
  const auto found = std::ranges::find_if(PostReplies(), answers);
  const WanPostResult result = found->result;
  PostReplies().erase(found);
  if (!result.filed) {
    QueueErrorDialog(ErrorType::kInternal,
                     result.refusal.empty()
                         ? TranslateText("The server did not take the message: it was not sent.")
                         : result.refusal);
    return false;
  }
  return true;
}

// An empty result means that nothing is sent back: the body was too short or the terminal asked
// for no answer. Otherwise the reply carries the checksum of what arrived here, which the terminal
// compares with that of what it sent.
Bytes AnswerLanToWan(ByteSpan body, int source) {
  ByteReader reader(body);
  reader.Skip(1);
  const std::uint8_t kind_byte = reader.U8();
  const int destination = reader.I32();
  if (!reader.ok()) return {};
  const bool answer = (kind_byte & kLanToWanAnswerWanted) != 0;
  const int kind = kind_byte & ~kLanToWanAnswerWanted;
  ByteSpan payload = body.subspan(kLanToWanHead);
  std::uint64_t post_id = 0;
  if (answer) {
    if (payload.size() < kPostIdSize) return {};
    // The last 8 bytes are the post id and have to be cut off, or they would travel on as part of
    // the message.
    ByteReader trailer(payload.subspan(payload.size() - kPostIdSize));
    post_id = static_cast<std::uint64_t>(trailer.I64());
    payload = payload.first(payload.size() - kPostIdSize);
  }
  std::unique_ptr<WAN_Message> message = WanCreateMessage(kind);
  message->destination_network = destination;
  message->SetPayload(payload);
  const std::uint32_t content = WanPostContent(std::as_const(*message));
  if (!answer) {
    // A terminal that waits for no answer is heard as before: what is refused, the server is told.
    if (TheServerLink()) static_cast<void>(TheServerLink()->QueueOnServer(std::move(message)));
    return {};
  }
  // A delivery order's id is its row's, which every terminal of the site sees and may send again;
  // a text's is the terminal's own.
  const WanPostKey key{
      .terminal = kind == kWanDeliveryMessage ? 0 : source, .kind = kind, .id = post_id};
  const WanPostResult result =
      TheServerLink()
          ? TheServerLink()->FilePost(std::move(message), key)
          : WanPostResult{.refusal = TranslateText("The wide-area link is not running.")};
  if (!result.filed) {
    LogMessage(LogClass::kDeliv, 1, "WAN: the post of terminal %d to net %d was refused: %s",
               source, destination, result.refusal);
  }
  return EncodeLanToWanReply(post_id, content, result);
}

void HandleLanToWan(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  const Bytes reply = AnswerLanToWan(message.body, message.source);
  if (!reply.empty()) NetSendMessage(message.source, reply);
}

std::optional<WanPostReply> DecodeLanToWanReply(ByteSpan body) {
  ByteReader reader(body);
  reader.Skip(1);
  WanPostReply reply;
  reply.result.filed = reader.U8() == kPostFiled;
  reader.Skip(2);
  reply.post_id = static_cast<std::uint64_t>(reader.I64());
  reply.result.message_id = reader.I32();
  reply.content = reader.U32();
  if (!reader.ok()) return std::nullopt;
  if (!reply.result.filed) {
    // The limit is the longest refusal, 255 characters, and its closing zero.
    reply.result.refusal = reader.FixedText(std::min(reader.remaining(), kMostRefusalText + 1));
  }
  return reply;
}

void HandleLanToWanReply(const NetMessage& message) {
  if (message.source != kServerTerminal) return;
  std::optional<WanPostReply> reply = DecodeLanToWanReply(message.body);
  if (!reply) return;
  if (PostReplies().size() >= kMostKeptReplies) PostReplies().erase(PostReplies().begin());
  PostReplies().push_back(std::move(*reply));
}

void SendTextToRemoteNetwork(int network, ByteSpan bytes, int device_instance) {
  if (TheServerLink()) TheServerLink()->SendTextToRemoteNetwork(network, bytes, device_instance);
}

void SetWanDeviceSender(std::function<void(int, Bytes)> sender) {
  TheHooks().device_sender = std::move(sender);
}
void SetWanDeliveryReceiver(std::function<bool(WAN_Message&)> receiver) {
  TheHooks().delivery_receiver = std::move(receiver);
}
// Has to be called before StartWanProcess, which copies the viewer into the link.
void SetWanTextViewer(std::function<void(const std::string&, int)> viewer) {
  TheHooks().text_viewer = std::move(viewer);
}
void SetWanStartHook(std::function<void()> hook) { TheHooks().start_hook = std::move(hook); }
void SetWanServerSender(std::function<void(ByteSpan)> sender) {
  TheHooks().server_sender = std::move(sender);
}
