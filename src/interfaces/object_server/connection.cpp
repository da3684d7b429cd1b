// The object server's listener and connections: accepting, reading, the two framings, sending and
// closing.

#include "interfaces/object_server/connection.h"

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

#include "core/error_queue.h"
#include "core/log.h"
#include "core/peer_log.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "interfaces/object_server/request_log.h"

namespace {

constexpr std::size_t kReceiveRoom = 2048;
constexpr int kReceiveBufferSize = 65536;
constexpr int kListenBacklog = 4;

struct Server {
  bool running = false;
  platform::Socket listener;
  SchedulerTask listen_task;
  // Closes the connections that asked to be closed, once no request is being handled.
  SchedulerTask close_task;
  std::vector<platform::IpAddress> allowed;
  std::list<std::unique_ptr<WServerClient>> clients;
  std::int64_t last_number = 0;
  // Requests being handled. A method's waits run the scheduler, so while one runs no connection
  // is read: a request never sees another that would delete what it works on.
  int dispatching = 0;
};

Server& server() {
  static Server instance;
  return instance;
}

void CloseNow(WServerClient& client) {
  LogFromPeer(LogClass::kWServer, 1, "Client disconnect", client.peer.address,
              "Client disconnect. Handle: %d", client.socket.descriptor());
  client.read_task.Remove();
  client.write_task.Remove();
  DropPendingCalls(client.number);
  DeleteResources(client.number, 0);
  HideOrphanedWindows(client.number);
  client.socket = {};
  ReleaseScreenUpdates();
  server().clients.remove_if([&](const auto& held) { return held.get() == &client; });
}

bool CloseRequested() {
  if (server().dispatching > 0) return false;
  server().close_task.SetPeriod(0);
  bool closed = false;
  for (auto it = server().clients.begin(); it != server().clients.end();) {
    WServerClient& client = **it++;
    if (!client.closing) continue;
    CloseNow(client);
    closed = true;
  }
  return closed;
}

// The connection goes as soon as no request is being handled; until then it is neither read nor
// written.
void RequestClose(WServerClient& client) {
  if (client.closing) return;
  client.closing = true;
  client.read_task.AttachSocket(-1);
  client.write_task.Remove();
  client.outgoing.clear();
  server().close_task.SetPeriod(1);
}

void ListenToClients(bool listen) {
  for (const auto& client : server().clients) {
    if (client->closing) continue;
    client->read_task.AttachSocket(listen ? client->socket.descriptor() : -1);
  }
}

class DispatchScope {
 public:
  DispatchScope() {
    if (server().dispatching++ == 0) ListenToClients(false);
  }
  DispatchScope(const DispatchScope&) = delete;
  DispatchScope& operator=(const DispatchScope&) = delete;
  ~DispatchScope() {
    if (--server().dispatching == 0) ListenToClients(true);
  }
};

bool Allowed(platform::IpAddress address) {
  return address == platform::kLoopbackAddress || std::ranges::count(server().allowed, address) > 0;
}

bool Flush(WServerClient& client) {
  bool sent = false;
  while (!client.outgoing.empty()) {
    const platform::Transfer transfer = client.socket.Send(AsBytes(client.outgoing));
    if (transfer.broken()) {
      RequestClose(client);
      return true;
    }
    if (transfer.count == 0) break;
    client.outgoing.erase(0, transfer.count);
    sent = true;
  }
  if (client.outgoing.empty()) {
    client.write_task.Remove();
  } else if (!client.write_task) {
    client.write_task = SchedulerTask(
        "WServer client send", [&client] { return Flush(client); }, TaskFlag::kUrgent);
    client.write_task.AttachSocket(client.socket.descriptor(), SocketEvent::kWritable);
  }
  return sent;
}

void InvalidMessage(WServerClient& client, ByteSpan message) {
  if (client.invalid_reported) {
    LogFromPeer(LogClass::kWServer, 1, "Invalid Message", client.peer.address,
                "Invalid Message: handle %d, size %d", client.socket.descriptor(),
                static_cast<int>(message.size()));
    return;
  }
  client.invalid_reported = true;
  // Reported once, with the parser's own account of where it failed.
  SMLnode ignored;
  (void)ignored.Parse(message, SmlErrors::kReport);
  QueueErrorDialog(ErrorType::kDatabase, "Invalid Message");
}

void Handle(WServerClient& client, ByteSpan message) {
  SMLnode request;
  if (!request.Parse(message, SmlErrors::kSilent)) {
    InvalidMessage(client, message);
    return;
  }
  LogReceivedMessage(client, request, message);
  DispatchScope scope;
  WServerDispatch(request, client);
}

std::size_t FindFrameMagic(ByteSpan bytes) {
  const std::uint8_t magic[] = {0xAD, 0x4E, 0x57, 0xFA};
  const auto found = std::ranges::search(bytes, magic);
  return found.empty() ? bytes.size() : static_cast<std::size_t>(found.begin() - bytes.begin());
}

// Handles what the buffer holds; false when the connection must go.
bool ParseInput(WServerClient& client) {
  Bytes& buffer = client.buffer;
  std::size_t start = 0;
  const auto drop = [&] {
    buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(start));
  };
  if (client.mode == WServerMode::kUndecided) {
    if (buffer.size() < 4) return true;
    if (ByteReader(buffer).U32() != kWServerConnectionMagic) {
      client.mode = WServerMode::kText;
    } else {
      if (buffer.size() < kWServerConnectionHeader) return true;
      std::copy_n(buffer.begin(), kWServerConnectionHeader, client.header.begin());
      client.mode = WServerMode::kBinary;
      start = kWServerConnectionHeader;
    }
  }
  while (start < buffer.size() && !client.closing) {
    const ByteSpan rest = ByteSpan(buffer).subspan(start);
    if (client.mode == WServerMode::kText) {
      // What was searched before holds no end; a slow trickle is not searched again and again.
      const std::size_t from = client.scanned > start ? client.scanned - start : 0;
      const auto end =
          std::ranges::find(rest.subspan(from), static_cast<std::uint8_t>(kWServerTextEnd));
      if (end == rest.end()) {
        client.scanned = buffer.size();
        break;
      }
      const std::size_t length = static_cast<std::size_t>(end - rest.begin());
      Handle(client, rest.first(length));
      start += length + 1;
    } else if (client.expected > 0) {
      if (rest.size() < client.expected) break;
      const std::size_t length = client.expected;
      client.expected = 0;
      Handle(client, rest.first(length));
      start += length;
    } else {
      const std::size_t magic = FindFrameMagic(rest);
      if (magic == rest.size()) {
        // Out of step: only the last bytes may begin a frame's magic.
        if (rest.size() > 4) start = buffer.size() - 4;
        break;
      }
      start += magic;
      if (buffer.size() - start < kWServerFrameHeader) break;
      ByteReader head(ByteSpan(buffer).subspan(start + 4, 4));
      const std::uint32_t length = head.U32();
      if (length > kWServerLargestMessage) {
        LogFromPeer(LogClass::kWServer, 1, "Frame refused", client.peer.address,
                    "Frame of %u bytes refused: handle %d", length, client.socket.descriptor());
        return false;
      }
      start += kWServerFrameHeader;
      client.expected = length;
      if (length == 0) {
        // An empty document does not parse; it is answered as any such message is.
        InvalidMessage(client, {});
      }
    }
  }
  drop();
  client.scanned = client.scanned > start ? client.scanned - start : 0;
  if (client.mode == WServerMode::kText && buffer.size() > kWServerLargestMessage) {
    LogFromPeer(LogClass::kWServer, 1, "Message without its end", client.peer.address,
                "Message over %d bytes without its end: handle %d",
                static_cast<int>(kWServerLargestMessage), client.socket.descriptor());
    return false;
  }
  return true;
}

bool ReadStep(WServerClient& client) {
  if (client.closing) return false;
  Bytes& buffer = client.buffer;
  const std::size_t fill = buffer.size();
  if (buffer.capacity() < fill + kReceiveRoom) {
    buffer.reserve(((fill + kReceiveRoom) * 16 / 12 + 1023) / 1024 * 1024 + kReceiveRoom);
  }
  buffer.resize(buffer.capacity());
  const platform::Transfer transfer =
      client.socket.Receive(std::span(buffer).subspan(fill, buffer.size() - fill));
  buffer.resize(fill + (transfer.status == platform::TransferStatus::kDone ? transfer.count : 0));
  if (transfer.status == platform::TransferStatus::kWouldBlock) return false;
  if (transfer.broken() || transfer.count == 0) {
    RequestClose(client);
    return true;
  }
  LogMessage(LogClass::kWServer, 3, "data received: handle %d, len %d", client.socket.descriptor(),
             static_cast<int>(transfer.count));
  if (!ParseInput(client)) RequestClose(client);
  return true;
}

bool AcceptStep() {
  platform::Socket accepted = server().listener.Accept();
  if (!accepted) return false;
  const std::optional<platform::Endpoint> peer = accepted.RemoteEndpoint();
  if (!peer || !Allowed(peer->address)) {
    const platform::IpAddress from = peer ? peer->address : platform::kAnyAddress;
    LogFromPeer(LogClass::kWServer, 1, "Connection refused", from, "Connection refused: %s",
                peer ? platform::AddressToText(peer->address) : std::string("unknown"));
    return true;
  }
  if (static_cast<int>(server().clients.size()) >= kWServerConnections) {
    LogFromPeer(LogClass::kWServer, 1, "Connections already", peer->address,
                "Connection refused: %d connections already", kWServerConnections);
    return true;
  }
  LogFromPeer(LogClass::kWServer, 1, "Client connect", peer->address, "Client connect. Handle: %d",
              accepted.descriptor());
  auto created = std::make_unique<WServerClient>();
  WServerClient& client = *created;
  client.number = ++server().last_number;
  client.peer = *peer;
  client.socket = std::move(accepted);
  client.socket.SetNoDelay(true);
  client.socket.SetReceiveBufferSize(kReceiveBufferSize);
  client.read_task = SchedulerTask(
      "WServer client process", [&client] { return ReadStep(client); }, TaskFlag::kUrgent);
  if (server().dispatching == 0) client.read_task.AttachSocket(client.socket.descriptor());
  server().clients.push_back(std::move(created));
  return true;
}

std::vector<platform::IpAddress> AllowedAddresses() {
  std::vector<platform::IpAddress> addresses;
  for (const std::string& item : Split(ProgramSettings.GetString("WSERVERALLOW"), ',')) {
    const std::string address = StrTrim(item);
    if (address.empty()) continue;
    // Only dotted addresses: a name would keep the start-up waiting for a name server.
    if (address.find_first_not_of("0123456789.") != std::string::npos) continue;
    if (const std::optional<platform::IpAddress> parsed = platform::LookUpHost(address)) {
      addresses.push_back(*parsed);
    }
  }
  return addresses;
}

}  // namespace

WServerClient* FindWServerClient(std::int64_t number) {
  for (const auto& client : server().clients) {
    if (client->number == number && !client->closing) return client.get();
  }
  return nullptr;
}

void WServerStart() {
  Server& state = server();
  if (state.running) return;
  WServerCheckMethodTable();
  if (ProgramSettings.GetInt("DisableAPI") != 0) return;
  const int setting = ProgramSettings.GetInt("WSERVERPORT");
  const int port = setting == 0 ? kWServerDefaultPort : setting;
  state.listener = platform::Socket::Listen({platform::kAnyAddress, port});
  if (!state.listener) return;
  state.allowed = AllowedAddresses();
  state.close_task = SchedulerTask("WServer close connections", CloseRequested, TaskFlag::kUrgent);
  state.listen_task = SchedulerTask("WServer listen connections", AcceptStep, TaskFlag::kUrgent);
  state.listen_task.AttachSocket(state.listener.descriptor());
  InstallWindowHooks();
  state.running = true;
}

void WServerStop() {
  Server& state = server();
  if (!state.running) return;
  state.listen_task.Remove();
  while (!state.clients.empty()) CloseNow(*state.clients.front());
  state.close_task.Remove();
  state.listener = {};
  state.running = false;
}

bool WServerRunning() { return server().running; }

int WServerPort() { return server().running ? server().listener.LocalEndpoint().port : 0; }

int WServerClientCount() { return static_cast<int>(server().clients.size()); }

void WServerSendMessage(const SMLnode& message, WServerClient& client) {
  if (client.closing) return;
  std::string frame;
  if (client.mode == WServerMode::kBinary) {
    const std::string body = message.Serialize(SmlForm::kBinary);
    ByteWriter head;
    head.U32(kWServerFrameMagic).U32(static_cast<std::uint32_t>(body.size()));
    frame.assign(AsText(head.bytes()));
    frame += body;
  } else {
    frame = message.Serialize(SmlForm::kTagText);
    frame += kWServerTextEnd;
  }
  LogSentMessage(client, message, frame);
  if (client.outgoing.size() + frame.size() > kWServerLargestBacklog) {
    LogFromPeer(LogClass::kWServer, 1, "Reads no replies", client.peer.address,
                "Client reads no replies, disconnected. Handle: %d", client.socket.descriptor());
    RequestClose(client);
    return;
  }
  client.outgoing += frame;
  Flush(client);
}
