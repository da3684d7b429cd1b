#include "devices/second_generation_antenna.h"

#include <algorithm>
#include <numeric>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/device_network.h"
#include "devices/driver_type.h"
#include "network/message_types.h"
#include "screen/toolbar.h"

namespace {

const DriverRegistration kRegistration{kAntennaV2Type, MakeDriver<Device03010002>};

constexpr std::uint8_t kSync[] = {0xEF, 0xBE, 0xAD, 0xDE};
constexpr std::size_t kLengthOffset = sizeof(kSync);
constexpr std::uint8_t kCheckBase = 0xC4;

constexpr std::uint8_t kNetworkPort = 3;
constexpr std::uint8_t kRadioPort = 4;
constexpr std::uint8_t kRadioSettings[] = {0x00, 0x10, 0x02};

constexpr std::size_t kFromAntenaV2Size = 265;

// Legacy radio blocks, for the first-generation hand-helds.
constexpr std::uint16_t kLegacyPacketHeader = 0x5251;  // "QR"
constexpr std::uint8_t kLegacyPreamble[] = {0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0x00, 0x17, 0x71};
constexpr std::uint8_t kTextBlock = 'M';
constexpr std::uint8_t kUploadBlock = 0xAF;
constexpr std::uint8_t kAcknowledgement[] = {'P', 'U'};
constexpr std::uint8_t kLegacyMessageMark = 0x45;  // "E"
constexpr std::uint8_t kLegacyReceipt = 'R';       // Needs no acknowledgement.
constexpr int kTextHeaders = 13;
constexpr int kTableEditHeaders = 10;
constexpr std::uint8_t kTableEditMarks[] = {0x01, 0x01};
constexpr std::uint8_t kBroadcastAddress = 0x81;
constexpr std::uint8_t kUploadEndMark = 0x02;
constexpr std::size_t kUploadItemGap = 130;
constexpr std::size_t kUploadEndGap = 160;
constexpr std::size_t kLegacyItemSize = 3;
constexpr std::uint16_t kLargestLegacyProduct = 0x3fff;
constexpr std::uint16_t kLargestLegacyQuantity = 0x3ff;

// Ticks.
constexpr Ticks kConfigurationPeriod = 100;
constexpr Ticks kFirstAnswerWait = 800;
// A frame comes in one burst: a line silent this long in the middle of one has lost the rest.
constexpr Ticks kFrameSilence = 100;

std::uint8_t Sum(ByteSpan bytes) {
  return static_cast<std::uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u));
}

void AppendLegacyHeader(ByteWriter& bytes, ByteSpan type) {
  bytes.Append(kLegacyPreamble).Append(type);
}

std::uint8_t LegacyAddress(int handheld) {
  return static_cast<std::uint8_t>((handheld + antenna_frame::kFirstLegacyAddress) % 256);
}

// A legacy item: 14 bits of product code and 10 of quantity in 3 bytes.
void PackLegacyItem(ByteWriter& bytes, std::uint16_t product, std::uint16_t quantity) {
  bytes.U8(static_cast<std::uint8_t>(product & 0xff))
      .U8(static_cast<std::uint8_t>(((product >> 6) & 0xfc) | ((quantity >> 8) & 0x03)))
      .U8(static_cast<std::uint8_t>(quantity & 0xff));
}

std::string TextOf(ByteSpan text) {
  const std::string_view all = AsText(text);
  return std::string(all.substr(0, all.find('\0')));
}

}  // namespace

std::optional<Bytes> antenna_frame::Build(std::uint8_t message_id, std::uint8_t destination,
                                          std::uint8_t port, ByteSpan payload) {
  if (payload.size() > kLongestPayload) return std::nullopt;
  ByteWriter frame;
  frame.Append(kSync)
      .U8(static_cast<std::uint8_t>(payload.size() + kFixedLength))
      .U16(RadioNetworkId())
      .U8(kAntennaAddress)
      .U8(message_id)
      .U8(destination)
      .U8(port)
      .Append(payload);
  const std::uint8_t check = kCheckBase + Sum(ByteSpan(frame.bytes()).subspan(kLengthOffset + 1));
  return frame.U8(check).Take();
}

void Device03010002::Start() {
  state = device_state::kFailed;
  if (!input()) return;
  received_.clear();
  state = device_state::kReady;
  SendConfiguration();
  started_ = TickClock();
  answered_ = false;
  LogMessage(LogClass::kRadio, 1, "(V2) antena started");
}

bool Device03010002::Stop(bool) {
  LogMessage(LogClass::kRadio, 1, "(V2) antena closed");
  return true;
}

bool Device03010002::Poll() {
  const DeviceLink* link = input();
  if (!link || !started_) return true;
  const Ticks now = TickClock();
  bool idle = true;
  for (int byte; (byte = link->ReadByte()) != kNoByte;) {
    received_.push_back(static_cast<std::uint8_t>(byte));
    last_byte_ = now;
    idle = false;
    TakeFrames();
  }
  if (!received_.empty() && now - last_byte_ > kFrameSilence) {
    if (received_.size() > kLengthOffset &&
        std::equal(std::begin(kSync), std::end(kSync), received_.begin())) {
      LogMessage(LogClass::kRadio, 1, "(V2) frame dropped: %d of its %d bytes came",
                 received_.size(), received_[kLengthOffset] + kLengthOffset + 1);
    }
    received_.clear();
  }
  if (!answered_ && state != device_state::kFailed && now - *started_ > kFirstAnswerWait) {
    QueueErrorDialog(ErrorType::kRadio, TranslateText("No response from Antenna"));
    state = device_state::kFailed;
  }
  if (now - configured_ > kConfigurationPeriod) SendConfiguration();
  return idle;
}

void Device03010002::TakeFrames() {
  while (received_.size() > kLengthOffset) {
    if (!std::equal(std::begin(kSync), std::end(kSync), received_.begin())) {
      received_.erase(received_.begin());
      continue;
    }
    const std::size_t size = kLengthOffset + 1 + received_[kLengthOffset];
    if (received_.size() < size) return;
    HandleFrame(ByteSpan(received_).first(size));
    received_.erase(received_.begin(), received_.begin() + static_cast<std::ptrdiff_t>(size));
  }
}

void Device03010002::HandleFrame(ByteSpan frame) {
  using namespace antenna_frame;
  const std::size_t length = frame[kLengthOffset];
  if (length < kFixedLength ||
      static_cast<std::uint8_t>(kCheckBase + Sum(frame.subspan(kLengthOffset + 1, length - 1))) !=
          frame.back()) {
    LogMessage(LogClass::kRadio, 3, "(V2) frame of %d bytes dropped: its check does not match",
               frame.size());
    return;
  }
  ByteReader reader(frame.subspan(kLengthOffset + 1));
  reader.Skip(2);  // The network: the server's to judge.
  const std::uint8_t source = reader.U8();
  const std::uint8_t message_id = reader.U8();
  reader.Skip(1);  // The destination: this site.
  const std::uint8_t port = reader.U8();
  const ByteSpan payload = reader.Take(length - kFixedLength);
  CycleStatusIcon(StatusIndicator::kRadio);
  answered_ = true;
  if (source == kAntennaAddress) {
    if (port == kStatusPort && payload.size() >= 2) {
      antenna_status_ = ByteReader(payload, ByteOrder::kBigEndian).U16();
    }
  } else if (source < kFirstLegacyAddress) {
    LogMessage(LogClass::kRadio, 3, "(V2) recv packet: src %d, msg_id %d, ports %02X, size %d",
               source, message_id, port, payload.size());
    ByteWriter message;
    message.U8(TypeByte(NetMessageType::kFromAntenaV2))
        .U32(instance_id)
        .U8(message_id)
        .U8(source)
        .U8(port)
        .U8(static_cast<std::uint8_t>(payload.size()))
        .Append(payload);
    message.Zeros(kFromAntenaV2Size - message.size());
    SendDeviceNetMessage(kServerTerminal, message.bytes());
  } else {
    RelayLegacyPacket(payload);
  }
}

void Device03010002::RelayLegacyPacket(ByteSpan packet) {
  ByteReader reader(packet);
  const std::uint16_t header = reader.U16();
  const std::uint16_t handheld = reader.U16();
  const std::uint16_t network = reader.U16();
  const std::uint16_t aux = reader.U16();
  const std::uint8_t order = reader.U8();
  const std::uint8_t letter = reader.U8();
  const std::uint8_t items = reader.U8();
  const std::uint16_t table = reader.U16();
  if (!reader.ok() || header != kLegacyPacketHeader || network != RadioNetworkId()) {
    LogMessage(LogClass::kRadio, 2, "(V2) invalid legacy packet received: header %04X, serial %d",
               header, network);
    return;
  }
  if (reader.remaining() < kLegacyItemSize * items) {
    LogMessage(LogClass::kRadio, 1, "(V2) legacy packet dropped: %d items announced, %d bytes came",
               items, reader.remaining());
    return;
  }
  ByteWriter relayed;
  relayed.U8(handheld_packet::kStart).U8(handheld_packet::kStart).U8(letter).U16(handheld);
  relayed.U16(network).U16(order).U16(items).U16(table).U16(aux);
  for (int item = 0; item < items; ++item) {
    const std::uint8_t low = reader.U8();
    const std::uint8_t middle = reader.U8();
    const std::uint8_t quantity = reader.U8();
    relayed.U16(static_cast<std::uint16_t>(low + (middle >> 2) * 256))
        .U16(static_cast<std::uint16_t>((middle & 0x03) * 256 + quantity));
  }
  if (!SendDeviceNetMessage(kServerTerminal, FromAntenaMessage(instance_id, relayed.bytes()))) {
    // Unacknowledged, the hand-held sends it again; acknowledged, the order would be lost unseen.
    LogMessage(LogClass::kRadio, 1,
               "(V2) legacy packet of %d not relayed: the server is not reached", handheld);
    return;
  }
  LogMessage(LogClass::kRadio, 3,
             "(V2) recv legacy (sent server): src %d, serial %d, n_seq %d, items %d, table %d, "
             "aux %d",
             handheld, network, order, items, table, aux);
  if (letter == kLegacyReceipt) return;
  ByteWriter numbers;
  numbers.U16(handheld).U16(network).U8(order);
  ByteWriter acknowledgement;
  AppendLegacyHeader(acknowledgement, kAcknowledgement);
  acknowledgement.Append(numbers.bytes()).U8(Sum(numbers.bytes()));
  SendFrame(0, LegacyAddress(handheld & 0xff), 0, acknowledgement.bytes());
  LogMessage(LogClass::kRadio, 3, "(V2) sent legacy ACK");
}

int Device03010002::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  const auto kind = static_cast<HandheldMessageKind>(bytes[0]);
  if (kind == HandheldMessageKind::kFrame) {
    SendNativeFrame(bytes);
    return 0;
  }
  if (kind != HandheldMessageKind::kText && kind != HandheldMessageKind::kUpload &&
      kind != HandheldMessageKind::kTableEdit) {
    return 0;
  }
  const std::optional<HandheldMessage> message = ReadHandheldMessage(bytes);
  if (!message) {
    LogMessage(LogClass::kRadio, 1,
               "(V2) message of kind %d for a hand-held dropped: it holds less than it says",
               bytes[0]);
    return 0;
  }
  switch (message->kind) {
    case HandheldMessageKind::kText: SendLegacyText(message->handheld, message->payload); break;
    case HandheldMessageKind::kUpload: SendLegacyUpload(*message); break;
    case HandheldMessageKind::kTableEdit: SendLegacyTableEdit(*message); break;
    case HandheldMessageKind::kFrame: break;
  }
  return 0;
}

void Device03010002::SendNativeFrame(ByteSpan request) const {
  ByteReader reader(request);
  reader.Skip(5);  // The kind, and 4 bytes the sender does not use.
  const std::uint8_t message_id = reader.U8();
  const std::uint8_t destination = reader.U8();
  const std::uint8_t port = reader.U8();
  const std::uint8_t size = reader.U8();
  const ByteSpan payload = reader.Take(size);
  if (!reader.ok()) {
    LogMessage(LogClass::kRadio, 1, "(V2) frame for %d dropped: it holds less than it says",
               destination);
    return;
  }
  SendFrame(message_id, destination, port, payload);
}

void Device03010002::SendLegacyText(int handheld, ByteSpan text) const {
  ByteWriter block;
  block.U16(static_cast<std::uint16_t>(handheld)).U16(RadioNetworkId()).Append(text);
  ByteWriter payload;
  for (int header = 0; header < kTextHeaders; ++header) {
    AppendLegacyHeader(payload, std::span(&kTextBlock, 1));
  }
  payload.U8(kLegacyMessageMark).Append(block.bytes()).U8(Sum(block.bytes()));
  const std::uint8_t destination = LegacyAddress(handheld);
  LogMessage(LogClass::kRadio, 3, "(V2) send legacy message, dest %d, \"%32.32s\"", destination,
             TextOf(text));
  SendFrame(0, destination, 0, payload.bytes());
}

void Device03010002::SendLegacyTableEdit(const HandheldMessage& edit) const {
  const std::size_t pairs = edit.count();
  if (pairs == 0) {
    LogMessage(LogClass::kRadio, 3,
               "(V2) send legacy empty edit table, converting to user message:");
    const std::string text = Format("%-32.32s", TranslateText("  Empty Table\aCOM"));
    SendLegacyText(edit.handheld, AsBytes(text));
    return;
  }
  ByteWriter block;
  block.U16(static_cast<std::uint16_t>(edit.handheld))
      .U16(RadioNetworkId())
      .Append(kTableEditMarks);
  ByteReader reader(edit.payload);
  block.Append(reader.Take(kTableEditGroupSize));
  for (std::size_t pair = 0; pair < pairs; ++pair) {
    const std::uint16_t product = reader.U16();
    const std::uint16_t quantity = reader.U16();
    // Another product, or another quantity, would be edited on the hand-held.
    if (product > kLargestLegacyProduct || quantity > kLargestLegacyQuantity) {
      LogMessage(LogClass::kRadio, 1,
                 "(V2) edit table for %d not sent: product %d, quantity %d do not fit",
                 edit.handheld, product, quantity);
      return;
    }
    PackLegacyItem(block, product, quantity);
  }
  ByteWriter payload;
  for (int header = 0; header < kTableEditHeaders; ++header) {
    AppendLegacyHeader(payload, std::span(&kTextBlock, 1));
  }
  payload.U8(kLegacyMessageMark).Append(block.bytes()).U8(Sum(block.bytes()));
  if (payload.size() > antenna_frame::kLongestPayload) {
    LogMessage(LogClass::kRadio, 1,
               "(V2) edit table of %d items for %d not sent: more than a frame holds", pairs,
               edit.handheld);
    return;
  }
  LogMessage(LogClass::kRadio, 3, "(V2) send legacy edit table, dest %d, items %d",
             kBroadcastAddress, pairs);
  SendFrame(0, kBroadcastAddress, 0, payload.bytes());
}

void Device03010002::SendLegacyUpload(const HandheldMessage& upload) const {
  const DeviceLink* link = input();
  if (!link) return;
  const std::size_t items = upload.count();
  ByteReader reader(upload.payload);
  reader.Skip(4);  // The count.
  const Bytes item_gap(kUploadItemGap, 0);
  for (std::size_t item = 0; item < items; ++item) {
    const std::uint16_t code = reader.U16();
    reader.Skip(2);
    ByteWriter block;
    block.U16(code).U16(RadioNetworkId()).Append(reader.Take(kUploadItemTextSize));
    ByteWriter payload;
    AppendLegacyHeader(payload, std::span(&kUploadBlock, 1));
    payload.Append(block.bytes()).U8(Sum(block.bytes()));
    SendFrame(0, kBroadcastAddress, 0, payload.bytes());
    link->Send(*this, item_gap);
  }
  ByteWriter end;
  AppendLegacyHeader(end, std::span(&kUploadBlock, 1));
  end.U16(0).U16(RadioNetworkId()).U8(kUploadEndMark);
  SendFrame(0, kBroadcastAddress, 0, end.bytes());
  link->Send(*this, Bytes(kUploadEndGap, 0));
  LogMessage(LogClass::kRadio, 3, "(V2) send legacy upload broadcast, items %d", items);
}

void Device03010002::SendConfiguration() {
  ByteWriter network;
  network.U8(0x01).U8(0x00).U16(RadioNetworkId()).U8(0x01);
  SendFrame(0, antenna_frame::kAntennaAddress, kNetworkPort, network.bytes());
  SendFrame(0, antenna_frame::kAntennaAddress, kRadioPort, kRadioSettings);
  configured_ = TickClock();
}

void Device03010002::SendFrame(std::uint8_t message_id, std::uint8_t destination, std::uint8_t port,
                               ByteSpan payload) const {
  const DeviceLink* link = input();
  if (!link) return;
  const std::optional<Bytes> frame = antenna_frame::Build(message_id, destination, port, payload);
  if (!frame) {
    LogMessage(LogClass::kRadio, 1,
               "(V2) frame of %d bytes for %d not sent: more than a frame holds", payload.size(),
               destination);
    return;
  }
  link->Send(*this, *frame);
}
