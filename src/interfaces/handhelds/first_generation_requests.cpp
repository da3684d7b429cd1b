#include "interfaces/handhelds/first_generation_requests.h"

#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "cash/handhelds/employee_command.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "devices/handheld_messages.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/last_radio_request.h"
#include "service/handhelds/radio_request.h"
#include "service/handhelds/radio_send_queue.h"

namespace {

// A longer packet is never cut to fit: it is dropped.
constexpr std::size_t kMostPacketPairs = 34;
constexpr int kEmployeeCommand = 'O';
constexpr int kReceipt = 'R';
constexpr int kBill = 'C';
constexpr int kPartialPayment = 'G';

struct QueuedPacket {
  int antenna = 0;
  Bytes packet;
};

// The last order number heard from a hand-held.
struct RadioOrderMark {
  int last_order = 0;
};

struct FirstGeneration {
  std::map<int, RadioOrderMark> order_marks;  // By hand-held.
  std::deque<QueuedPacket> incoming;
  SchedulerTask decoder;
};

FirstGeneration& first_generation() {
  static FirstGeneration state;
  return state;
}

// A packet's request and its pairs.
struct RadioComPacket {
  RadioRequest request;
  std::vector<RadioPair> pairs;
};

// The request of a whole packet; none, and logged, for one that is cut or too long.
std::optional<RadioComPacket> ReadPacket(ByteSpan packet) {
  ByteReader reader(packet);
  reader.Skip(2);  // The receiver's framing.
  RadioComPacket decoded;
  RadioRequest& request = decoded.request;
  request.letter = reader.U8();
  request.handheld = reader.U16();
  reader.Skip(2);
  request.order_number = reader.U16();
  request.pair_count = reader.U16();
  request.table = reader.U16();
  request.aux = reader.U16();
  if (!reader.ok()) {
    LogMessage(LogClass::kRadio, 1, "(com) packet of %d bytes dropped: it has no whole header",
               packet.size());
    return std::nullopt;
  }
  const auto pairs = static_cast<std::size_t>(request.pair_count);
  if (pairs > kMostPacketPairs) {
    LogMessage(LogClass::kRadio, 1,
               "(com) packet from %d dropped: %d pairs, more than a hand-held sends",
               request.handheld, pairs);
    return std::nullopt;
  }
  if (reader.remaining() < pairs * handheld_packet::kPairSize) {
    LogMessage(LogClass::kRadio, 1,
               "(com) packet from %d dropped: %d pairs announced, %d bytes came", request.handheld,
               pairs, reader.remaining());
    return std::nullopt;
  }
  for (std::size_t at = 0; at < pairs; ++at) {
    const int code = reader.U16();
    const int quantity = reader.U16();
    decoded.pairs.push_back({code, quantity});
  }
  return decoded;
}

void LogRequest(const RadioRequest& request, RadioPairs pairs, int antenna) {
  LogMessage(LogClass::kRadio, 3,
             "(com) %c from %d through %d: order %d, %d pairs, table %d, aux %d",
             static_cast<char>(request.letter), request.handheld, antenna, request.order_number,
             request.pair_count, request.table, request.aux);
  for (const RadioPair& pair : pairs) {
    // The quantities of an employee command are the PINs typed.
    if (request.letter == kEmployeeCommand) {
      LogMessage(LogClass::kRadio, 4, "  (com) cod %d", pair.code);
    } else {
      LogMessage(LogClass::kRadio, 4, "  (com) cod %d qt %d", pair.code, pair.quantity);
    }
  }
}

void DispatchRequest(RadioRequest request, const std::vector<RadioPair>& pairs) {
  if (request.letter == kReceipt) {
    const ServedRadioRequest served(request.handheld, request, pairs);
    AcknowledgeRadioMessage(request.handheld);
    return;
  }
  // A new request ends the repeats of what the hand-held was sent before; an answer that has not
  // gone out yet, such as the refusal of its last request, is still sent.
  DropSentRadioMessages(request.handheld);
  if (request.letter == kEmployeeCommand) {
    request.aux &= 0xff;
    const ServedRadioRequest served(request.handheld, request, pairs);
    EmployeeCommand(request, pairs);
    return;
  }
  if (request.letter == kBill || request.letter == kPartialPayment) {
    request.aux = RecodePaymentAux(request.aux);
  }
  const ServedRadioRequest served(request.handheld, request, pairs);
  ShowRemoteCommand(request, pairs);
  HandleHandheldCommand(request, pairs);
}

bool DecodeNextAntennaRequest() {
  auto& incoming = first_generation().incoming;
  if (incoming.empty()) return false;
  const QueuedPacket packet = std::move(incoming.front());
  incoming.pop_front();
  DecodeRadioComPacket(packet.packet, packet.antenna);
  return true;
}

}  // namespace

int RecodePaymentAux(int aux) {
  if (aux >= 12) aux -= 12;
  aux = (aux & 7) | ((aux / 8) << 7);
  if ((aux & 7) == 0) aux |= 1;
  return aux;
}

void DecodeRadioComPacket(ByteSpan packet, int antenna) {
  const std::optional<RadioComPacket> decoded = ReadPacket(packet);
  if (!decoded) return;
  const RadioRequest& request = decoded->request;
  LogRequest(request, decoded->pairs, antenna);
  NoteRadioTerminalHeard(request.handheld, AntennaSlotOf(antenna));
  auto& marks = first_generation().order_marks;
  const auto [mark, first] =
      marks.try_emplace(request.handheld, RadioOrderMark{request.order_number});
  if (!first) {
    if (mark->second.last_order == request.order_number) {
      LogMessage(LogClass::kRadio, 3, "(com) rejecting repeated packet");
      return;
    }
    mark->second.last_order = request.order_number;
  }
  DispatchRequest(request, decoded->pairs);
}

void HandleFromAntena(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  ByteReader reader(message.body);
  reader.Skip(1);  // The type.
  const std::int32_t antenna = reader.I32();
  if (!reader.ok()) return;
  if (antenna < 0) {
    // The receiver delivered the oldest message queued for that hand-held.
    const std::int32_t handheld = reader.I32();
    if (reader.ok()) AcknowledgeRadioMessage(handheld);
    return;
  }
  const ByteSpan packet = reader.Rest();
  if (packet.size() > handheld_packet::kLetterOffset &&
      packet[handheld_packet::kLetterOffset] == kReceipt) {
    DecodeRadioComPacket(packet, antenna);
    return;
  }
  // A packet that would be dropped is dropped before it waits.
  if (!ReadPacket(packet)) return;
  first_generation().incoming.push_back({antenna, Bytes(packet.begin(), packet.end())});
}

void StartAntennaRequestsTask() {
  first_generation().decoder =
      SchedulerTask("Antena Requests Processing", DecodeNextAntennaRequest, TaskFlag::kIdle);
}

void StopAntennaRequestsTask() {
  FirstGeneration& state = first_generation();
  state.decoder.Remove();
  state.incoming.clear();
  state.order_marks.clear();
  ClearRadioTerminals();
}
