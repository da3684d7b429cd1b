#include "network/terminal_network.h"

#include <deque>
#include <map>
#include <memory>

#include "core/log.h"
#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/tcp_socket.h"
#include "network/connected_map.h"
#include "network/dispatch.h"
#include "network/frame_assembler.h"
#include "network/message_log.h"
#include "network/message_types.h"
#include "network/server_discovery.h"
#include "network/traffic_indicator.h"
#include "network/udp_link.h"

namespace {

constexpr int kRoutingPeriodMs = 50;
constexpr int kConnectRetryMs = 250;

// The state of one connection: the server has one for each terminal, a client one for the server.
struct GastrelClient {
  TcpClientSocket* socket = nullptr;
  int terminal = -1;  // Known from the first valid frame.
  std::deque<NetFramePtr> send_queue;
  std::size_t queued_bytes = 0;
  NetFramePtr sending;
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
      if (client.send_queue.empty()) break;
      client.sending = std::move(client.send_queue.front());
      client.send_queue.pop_front();
      client.queued_bytes -= client.sending->wire().size();
      client.sent = 0;
    }
    const ByteSpan rest = client.sending->wire().subspan(client.sent);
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
    if (client.sent == client.sending->wire().size()) {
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

// A whole frame from the connection. False when the connection must go.
bool OnFrame(GastrelClient& client, const NetFramePtr& frame, bool valid_version) {
  if (!valid_version) {
    LogNetFrame(2, "invalid version in received message", *frame);
    return true;
  }
  if (IsServerTerminal()) {
    if (client.terminal < 0) {
      if (IsTerminalConnected(frame->source())) {
        EndConnectionClosedByPeer(frame->source());
        if (client.closed) return false;
      }
      client.terminal = frame->source();
      if (!MarkTerminalConnected(client.terminal)) {
        LogMessage(LogClass::kNet, 1, "A connection that says it is terminal %d is refused",
                   client.terminal);
        client.terminal = -1;
        return false;
      }
    } else if (frame->source() != client.terminal) {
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
  bool keep = true;
  const bool sound = client->assembler.Feed(bytes, [&](const NetFramePtr& frame, bool valid) {
    return keep = OnFrame(*client, frame, valid);
  });
  if (!sound) {
    LogMessage(LogClass::kNet, 1, "A frame of impossible size arrived: the connection is closed");
  }
  if ((!sound || !keep) && !client->closed) Close(*client);
}

void NetOnConnectionOpen(TcpClientSocket& socket) {
  auto client = std::make_shared<GastrelClient>();
  client->socket = &socket;
  State().accepted[&socket] = client;
  socket.SetBlocking(false);
  socket.SetNoDelay(true);
  socket.SetKeepAlive(true);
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
  state.server = std::make_shared<GastrelClient>();
  state.server->terminal = kServerTerminal;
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
