#include "network/terminal_network.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/log.h"
#include "core/peer_log.h"
#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/tcp_socket.h"
#include "core/translation.h"
#include "network/connected_map.h"
#include "network/dispatch.h"
#include "network/frame_assembler.h"
#include "network/message_log.h"
#include "network/message_types.h"
#include "network/server_discovery.h"
#include "network/site_link.h"
#include "network/traffic_indicator.h"
#include "network/udp_link.h"

namespace {

constexpr int kRoutingPeriodMs = 50;
constexpr int kConnectRetryMs = 250;
// A connection that has not proved the site key by then is closed. Of those that have not, one
// address holds at most a few that have sent nothing yet, and all of them at most sixteen: one more
// closes one of the address that holds most, one that has said nothing before one that has begun
// its hello. A terminal begins its hello as it connects and proves the key within one round trip,
// so strangers that keep bare connections open cannot push it out mid-hello, however many they
// open, while the terminals of one machine may all join at once.
constexpr int kHelloTimeoutMs = 10'000;
constexpr int kHelloCheckPeriodMs = 1000;
constexpr std::size_t kMostUnprovenConnections = 16;
constexpr std::size_t kMostBareFromOneAddress = 4;
constexpr std::size_t kJoinedFrameSize = 64 * 1024;

// The state of one connection: the server has one for each terminal, a client one for the server.
struct GastrelClient {
  TcpClientSocket* socket = nullptr;
  int terminal = -1;  // Known once it has proved the site key.
  // Until then, the hello of each side, and the frames of the hello to send; after it, the seals.
  std::optional<ServerHello> server_hello;
  std::optional<TerminalHello> terminal_hello;
  std::optional<LinkSeal> seal;
  std::int64_t opened_ms = 0;
  platform::IpAddress address = platform::kAnyAddress;
  // Whether anything came from the other side yet.
  bool spoke = false;
  std::deque<NetFramePtr> hello_queue;
  // Sent once the connection is proven.
  std::deque<NetFramePtr> send_queue;
  std::size_t queued_bytes = 0;
  NetFramePtr sending;
  Sha256Digest sending_seal{};
  // A small frame goes out with its seal in one piece, so that it arrives in one.
  Bytes sending_joined;
  std::size_t sending_size = 0;
  std::size_t sent = 0;
  FrameAssembler assembler;
  bool closed = false;
};

using ClientPtr = std::shared_ptr<GastrelClient>;

struct NetworkState {
  bool running = false;
  bool shutdown_warned = false;
  std::optional<platform::IpAddress> server_address;
  std::unique_ptr<TcpServerSocket> listener;
  std::map<const TcpClientSocket*, ClientPtr> accepted;
  std::unique_ptr<TcpClientSocket> server_connection;
  ClientPtr server;
  SchedulerTask routing;
  SchedulerTask hello_deadline;
  std::optional<Bytes> site_key;
};

NetworkState& State() {
  static NetworkState& state = *new NetworkState;
  return state;
}

void Close(GastrelClient& client) {
  if (client.closed || !client.socket) return;
  client.socket->Close();
}

bool Queue(GastrelClient& client, const NetFramePtr& frame) {
  if (client.closed) return false;
  client.send_queue.push_back(frame);
  client.queued_bytes += frame->wire().size();
  if (client.queued_bytes > kMaxQueuedBytesPerTerminal) {
    LogMessage(LogClass::kNet, 1, "Terminal %d takes no more messages: its connection is closed",
               client.terminal);
    Close(client);
    return false;
  }
  return true;
}

// Sends as much as the socket takes. True when it did anything.
bool NetSendFrameBytes(const ClientPtr& held) {
  // Held: a broken connection is forgotten, with its state, while this runs.
  const ClientPtr keep = held;
  GastrelClient& client = *keep;
  bool worked = false;
  while (!client.closed) {
    if (!client.sending) {
      if (!client.hello_queue.empty()) {
        client.sending = std::move(client.hello_queue.front());
        client.hello_queue.pop_front();
        client.sending_size = client.sending->wire().size();
        client.sending_joined.clear();
      } else {
        if (client.send_queue.empty() || !client.seal) break;
        client.sending = std::move(client.send_queue.front());
        client.send_queue.pop_front();
        client.queued_bytes -= client.sending->wire().size();
        // Sealed in the order sent, which is the order that the other end checks.
        const ByteSpan wire = client.sending->wire();
        client.sending_seal = client.seal->Seal(wire);
        client.sending_size = wire.size() + kSealSize;
        client.sending_joined.clear();
        if (wire.size() <= kJoinedFrameSize) {
          client.sending_joined.assign(wire.begin(), wire.end());
          client.sending_joined.insert(client.sending_joined.end(), client.sending_seal.begin(),
                                       client.sending_seal.end());
        }
      }
      client.sent = 0;
    }
    const ByteSpan wire = client.sending->wire();
    const ByteSpan rest = !client.sending_joined.empty()
                              ? ByteSpan(client.sending_joined).subspan(client.sent)
                          : client.sent < wire.size()
                              ? wire.subspan(client.sent)
                              : ByteSpan(client.sending_seal).subspan(client.sent - wire.size());
    const platform::Transfer transfer = client.socket->Send(rest);
    if (transfer.status == platform::TransferStatus::kWouldBlock) {
      // The socket tells when it can take more.
      client.socket->SetWriteCallback([weak = std::weak_ptr(keep)](TcpClientSocket&) {
        if (const ClientPtr client = weak.lock()) NetSendFrameBytes(client);
      });
      return worked;
    }
    if (transfer.broken() || transfer.count == 0) {
      Close(client);
      return true;
    }
    worked = true;
    client.sent += transfer.count;
    if (client.sent == client.sending_size) {
      LogNetFrame(2, "sent message", *client.sending);
      client.sending.reset();
    }
  }
  if (!client.closed) client.socket->SetWriteCallback({});
  return worked;
}

bool NetRoutingTask() {
  NetworkState& state = State();
  bool worked = false;
  if (state.server) worked = NetSendFrameBytes(state.server);
  // A copy: a send error closes its connection, which leaves the map.
  std::vector<ClientPtr> clients;
  for (const auto& [socket, client] : state.accepted) clients.push_back(client);
  for (const ClientPtr& client : clients) worked |= NetSendFrameBytes(client);
  return worked;
}

// A terminal that died and was started again at once may announce itself before the server has
// come to the end of its old connection. When the old one's other side has closed, what it still
// holds is handed on and the connection ends now, as it would have in a moment, freeing its
// number and its locks. A number that a live connection holds stays refused.
void EndConnectionClosedByPeer(int terminal) {
  std::vector<ClientPtr> holders;
  for (const auto& [socket, client] : State().accepted) {
    if (client->terminal == terminal && !client->closed) holders.push_back(client);
  }
  for (const ClientPtr& old : holders) {
    if (!old->socket || !old->socket->PeerClosed()) continue;
    // Nothing more can arrive on it, so the reads end; the last one closes it.
    while (!old->closed && old->socket->ReadOnce()) {
    }
    if (!old->closed) Close(*old);
  }
}

std::string PeerText(const GastrelClient& client) {
  const std::optional<platform::Endpoint> peer =
      client.socket ? client.socket->RemoteEndpoint() : std::nullopt;
  return peer ? platform::AddressToText(peer->address) : std::string("?");
}

// The server takes in a terminal that has proved the site key.
bool AdmitTerminal(GastrelClient& client, int terminal) {
  if (IsTerminalConnected(terminal)) {
    EndConnectionClosedByPeer(terminal);
    if (client.closed) return false;
  }
  // Set first, so that the map of connected terminals reaches it too.
  client.terminal = terminal;
  if (!MarkTerminalConnected(terminal)) {
    LogFromPeer(LogClass::kNet, 1, "terminal refused", client.address,
                "A connection that says it is terminal %d is refused", terminal);
    client.terminal = -1;
    return false;
  }
  return true;
}

// A frame of the hello. False when the connection must go: whatever does not prove the site key
// is refused before any other message is read.
bool OnHelloFrame(GastrelClient& client, const NetFramePtr& frame) {
  const auto queue = [&](const Bytes& body) {
    client.hello_queue.push_back(NetFrame::Create(POSTO, frame->source(), body));
  };
  if (IsServerTerminal()) {
    const int terminal = frame->source();
    if (!client.server_hello) {
      if (!State().site_key) {
        LogMessage(LogClass::kNet, 2, "A connection from %s is closed: this site has no site key",
                   PeerText(client));
        return false;
      }
      client.server_hello.emplace(*State().site_key);
      const std::optional<Bytes> answer = client.server_hello->Answer(frame->body(), terminal);
      if (!answer) {
        LogFromPeer(LogClass::kNet, 1, "no hello", client.address,
                    "A connection from %s did not say hello as a terminal: it is closed",
                    PeerText(client));
        return false;
      }
      queue(*answer);
      return true;
    }
    std::optional<LinkSeal> seal = client.server_hello->Check(frame->body(), terminal);
    if (!seal) {
      LogFromPeer(LogClass::kNet, 1, "site key not proved", client.address,
                  "A connection from %s that says it is terminal %d did not prove the site key: "
                  "it is closed",
                  PeerText(client), terminal);
      return false;
    }
    client.server_hello.reset();
    client.seal = std::move(seal);
    client.assembler.Expect(kMaxNetBodySize, kSealSize);
    return AdmitTerminal(client, terminal);
  }
  std::optional<Bytes> proof;
  if (client.terminal_hello) proof = client.terminal_hello->Answer(frame->body());
  if (!proof) {
    LogMessage(LogClass::kNet, 1, "The server did not prove the site key");
    if (!IsProgramEnding()) FatalError("The server does not belong to this terminal's site.");
    return false;
  }
  queue(*proof);
  client.seal = client.terminal_hello->Seals();
  client.terminal_hello.reset();
  client.assembler.Expect(kMaxNetBodySize, kSealSize);
  return true;
}

// A whole frame from the connection. False when the connection must go.
bool OnFrame(GastrelClient& client, const NetFramePtr& frame, bool valid_version, ByteSpan seal) {
  if (!client.seal) return valid_version && OnHelloFrame(client, frame);
  if (!client.seal->Check(frame->wire(), seal)) {
    LogMessage(LogClass::kNet, 1,
               "A frame from %s does not carry its seal: the connection of terminal %d is closed",
               PeerText(client), client.terminal);
    return false;
  }
  if (!valid_version) {
    // The seal holds for the frame as it was sent, in our version: another version on the wire
    // means that something on the way changed it, to have the frame dropped unnoticed.
    LogMessage(LogClass::kNet, 1,
               "A frame from %s came in another version: the connection of terminal %d is closed",
               PeerText(client), client.terminal);
    return false;
  }
  if (IsServerTerminal()) {
    if (frame->source() != client.terminal) {
      // A terminal speaks only for itself: it may not take another's locks or replies.
      LogNetFrame(1, "message with another terminal's number dropped", *frame);
      return true;
    }
  }
  LogNetFrame(2, "received message", *frame);
  NetRouteFrame(frame);
  return !client.closed;
}

void NetReceiveBytes(const ClientPtr& client, ByteSpan bytes) {
  CountTraffic(0, bytes.size());
  if (!bytes.empty()) client->spoke = true;
  bool keep = true;
  const bool sound =
      client->assembler.Feed(bytes, [&](const NetFramePtr& frame, bool valid, ByteSpan seal) {
        return keep = OnFrame(*client, frame, valid, seal);
      });
  if (!sound) {
    LogFromPeer(LogClass::kNet, 1, "impossible size", client->address,
                "A frame of impossible size arrived: the connection is closed");
  }
  if ((!sound || !keep) && !client->closed) Close(*client);
}

std::vector<ClientPtr> UnprovenConnections() {
  std::vector<ClientPtr> unproven;
  for (const auto& [socket, client] : State().accepted) {
    if (!client->seal && !client->closed) unproven.push_back(client);
  }
  return unproven;
}

// Connections that take too long to say hello go, so that strangers cannot hold the server's
// descriptors or memory.
bool CloseLateHellos() {
  const std::int64_t now = MillisecondClock();
  for (const ClientPtr& client : UnprovenConnections()) {
    if (now - client->opened_ms < kHelloTimeoutMs) continue;
    LogFromPeer(LogClass::kNet, 1, "late hello", client->address,
                "A connection from %s did not prove the site key in time: it is closed",
                PeerText(*client));
    Close(*client);
  }
  return false;
}

// The unproven connection that makes room: of the address that holds most of them (or of the
// one given), one that has said nothing before one that has begun its hello, the oldest first.
ClientPtr UnprovenToClose(const std::vector<ClientPtr>& unproven,
                          std::optional<platform::IpAddress> address) {
  std::map<platform::IpAddress, std::size_t> held_by;
  for (const ClientPtr& client : unproven) ++held_by[client->address];
  if (!address) {
    address = std::ranges::max_element(held_by, {}, [](const auto& entry) {
                return entry.second;
              })->first;
  }
  ClientPtr chosen;
  for (const ClientPtr& client : unproven) {
    if (client->address != *address) continue;
    if (!chosen ||
        std::pair(client->spoke, client->opened_ms) < std::pair(chosen->spoke, chosen->opened_ms)) {
      chosen = client;
    }
  }
  return chosen;
}

void NetOnConnectionOpen(TcpClientSocket& socket) {
  auto client = std::make_shared<GastrelClient>();
  client->socket = &socket;
  client->opened_ms = MillisecondClock();
  const std::optional<platform::Endpoint> remote = socket.RemoteEndpoint();
  client->address = remote ? remote->address : platform::kAnyAddress;
  client->assembler.Expect(kMaxHelloBodySize, 0);
  const std::vector<ClientPtr> unproven = UnprovenConnections();
  State().accepted[&socket] = client;
  socket.SetBlocking(false);
  socket.SetNoDelay(true);
  socket.SetKeepAlive(true);
  const std::size_t bare_from_here =
      static_cast<std::size_t>(std::ranges::count_if(unproven, [&](const ClientPtr& held) {
        return held->address == client->address && !held->spoke;
      }));
  ClientPtr closed;
  if (bare_from_here >= kMostBareFromOneAddress) {
    closed = UnprovenToClose(unproven, client->address);
  } else if (unproven.size() >= kMostUnprovenConnections) {
    closed = UnprovenToClose(unproven, std::nullopt);
  }
  if (!closed) return;
  LogFromPeer(LogClass::kNet, 1, "too many unproven", closed->address,
              "Too many connections have not proved the site key: one from %s is closed",
              PeerText(*closed));
  Close(*closed);
}

void NetOnConnectionClosed(TcpClientSocket& socket) {
  NetworkState& state = State();
  const auto found = state.accepted.find(&socket);
  if (found == state.accepted.end()) return;
  const ClientPtr client = found->second;
  state.accepted.erase(found);
  client->closed = true;
  client->socket = nullptr;
  if (client->terminal > 0) MarkTerminalDisconnected(client->terminal);
}

void NetConnectionLost(TcpClientSocket&) {
  NetworkState& state = State();
  if (state.server) {
    state.server->closed = true;
    state.server->socket = nullptr;
  }
  if (state.running && !IsProgramEnding()) FatalError("Connection to the server lost.");
}

void NetProcessLocalFrame(const NetFramePtr& frame) {
  LogNetFrame(3, "processing message", *frame);
  if (frame->type() == TypeByte(NetMessageType::kNetworkMessage)) {
    HandleConnectedMap(frame->body());
  } else {
    NetEnqueueOrRun(frame);
  }
}

bool StartServer() {
  NetworkState& state = State();
  ResetConnectedMap(true);
  if (!state.site_key) {
    const std::string text = TranslateText(
        "This site has no site key (%s): no other terminal can join it. Make one and copy it to "
        "every terminal, as docs/running-a-site.md says.",
        kSiteKeyFile);
    LogMessage(LogClass::kNet, 1, "%s", text);
    QueueErrorDialog(ErrorType::kNetwork, text);
  }
  state.hello_deadline =
      SchedulerTask("Network hello deadline", CloseLateHellos, {}, kHelloCheckPeriodMs);
  state.listener = std::make_unique<TcpServerSocket>(
      NetOnConnectionOpen,
      [](TcpClientSocket& socket, ByteSpan bytes) {
        const auto found = State().accepted.find(&socket);
        if (found != State().accepted.end()) NetReceiveBytes(found->second, bytes);
      },
      NetOnConnectionClosed);
  if (NetSetListening(true)) return true;
  LogMessage(LogClass::kNet, 1, "Port %d cannot be listened on", NetPort());
  return false;
}

void ConnectToServer() {
  NetworkState& state = State();
  ResetConnectedMap(false);
  FindServerAddr();
  if (!state.site_key) {
    FatalError(TranslateText(
        "This terminal has no site key (%s): copy it from the server, as docs/running-a-site.md "
        "says.",
        kSiteKeyFile));
  }
  state.server = std::make_shared<GastrelClient>();
  state.server->terminal = kServerTerminal;
  state.server->terminal_hello.emplace(*state.site_key, POSTO);
  state.server->assembler.Expect(kMaxHelloBodySize, 0);
  state.server_connection = std::make_unique<TcpClientSocket>(
      [](TcpClientSocket&, ByteSpan bytes) { NetReceiveBytes(State().server, bytes); },
      NetConnectionLost);
  const platform::IpAddress address = state.server_address.value_or(platform::kLoopbackAddress);
  for (;;) {
    LogMessage(LogClass::kNet, 3, "Trying to access server at %s, port %d...",
               platform::AddressToText(address), NetPort());
    if (state.server_connection->Connect(address, NetPort(), true)) break;
    RunScheduler({.timeout_ms = kConnectRetryMs, .urgency = Urgency::kUrgentOnly}, "NetInit");
  }
  LogMessage(LogClass::kNet, 3, "Connected");
  state.server->socket = state.server_connection.get();
  state.server_connection->SetBlocking(false);
  state.server_connection->SetNoDelay(true);
  state.server_connection->SetKeepAlive(true);
  // Before anything else; what is sent meanwhile waits for the hello's end.
  state.server->hello_queue.push_back(
      NetFrame::Create(POSTO, kToServer, state.server->terminal_hello->Challenge()));
}

}  // namespace

int NetPort() { return NetworkNumber + kNetBasePort; }

int NetSendMessage(int destination, ByteSpan body) {
  const NetFramePtr frame = NetFrame::Create(POSTO, destination, body);
  LogNetFrame(3, "request send message", *frame);
  NetRouteFrame(frame);
  return 0;
}

void NetRouteFrame(const NetFramePtr& frame) {
  const int me = POSTO;
  const int destination = frame->destination();
  if (destination == me) {
    NetProcessLocalFrame(frame);
    return;
  }
  if (destination == kToEveryTerminal ||
      (destination == kToAllButSource && frame->source() != me)) {
    NetProcessLocalFrame(frame);
  }
  NetworkState& state = State();
  if (IsServerTerminal()) {
    std::vector<ClientPtr> targets;
    for (const auto& [socket, client] : state.accepted) {
      // A connection that has not proved the site key is given nothing.
      if (client->terminal < 1) continue;
      const bool wanted =
          destination < 1 ? client->terminal != frame->source() : client->terminal == destination;
      if (wanted) targets.push_back(client);
    }
    for (const ClientPtr& client : targets) {
      if (Queue(*client, frame)) CountTraffic(frame->wire().size(), 0);
    }
  } else if (frame->source() == me && state.server && !state.server->closed) {
    if (Queue(*state.server, frame)) CountTraffic(frame->wire().size(), 0);
  }
}

bool NetInit() {
  NetworkState& state = State();
  if (ProgramSettings.GetInt("DisableNet") != 0) return true;
  if (!UdpOpen(IsServerTerminal() ? NetworkNumber : -1)) FatalError("unable to start network");
  state.site_key = ReadSiteKey();
  LogMessage(LogClass::kNet, 2, "Initializing Network: terminal %d, net number %d", POSTO,
             NetworkNumber);
  if (IsServerTerminal()) {
    if (!StartServer()) return false;
  } else {
    ConnectToServer();
  }
  state.routing = SchedulerTask("Network routing", NetRoutingTask,
                                {TaskFlag::kUrgent, TaskFlag::kIdle}, kRoutingPeriodMs);
  StartTrafficIndicator();
  state.running = true;
  return true;
}

void NetClose() {
  NetworkState& state = State();
  state.running = false;
  LogMessage(LogClass::kNet, 2, "Closing Network: terminal %d, net number %d", POSTO,
             NetworkNumber);
  state.routing.Remove();
  state.hello_deadline.Remove();
  StopTrafficIndicator();
  if (state.listener) {
    state.listener->Close();
    state.listener.reset();
  }
  state.accepted.clear();
  if (state.server_connection) {
    state.server_connection->Close();
    state.server_connection.reset();
  }
  state.server.reset();
  UdpClose();
}

bool IsNetworkRunning() { return State().running; }

bool NetSetListening(bool listening) {
  NetworkState& state = State();
  if (!state.listener) return false;
  if (!listening) {
    state.listener->StopListening();
    return false;
  }
  return state.listener->Listen(NetPort());
}

void SetServerAddress(std::string_view text) {
  State().server_address = platform::LookUpHost(std::string(text));
}

std::optional<platform::IpAddress> ServerAddress() { return State().server_address; }

void SetServerAddressFound(platform::IpAddress address) { State().server_address = address; }

void SetShutdownWarned() { State().shutdown_warned = true; }
void ClearShutdownWarned() { State().shutdown_warned = false; }
bool ShutdownWarned() { return State().shutdown_warned; }

std::size_t AcceptedConnectionCount() { return State().accepted.size(); }
