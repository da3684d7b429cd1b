#include "cash/planning/optimiser_link.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "cash/planning/planning_model.h"
#include "cash/planning/planning_settings.h"
#include "cash/planning/planning_task.h"
#include "core/clock.h"
#include "core/error_queue.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/tcp_socket.h"
#include "core/translation.h"
#include "platform/socket.h"

namespace {

struct OptimiserLink {
  std::unique_ptr<TcpClientSocket> socket;
  std::optional<platform::HostLookUp> look_up;
  int port = kDefaultOptimiserPort;
  std::string buffer;
  std::size_t sent = 0;
  std::string reply;
  bool replied = false;
  bool address_unknown = false;
  // While the connection is being started: a close then is told by the start itself.
  bool starting = false;
  std::int64_t deadline_ms = 0;
  // Waits for the look-up and keeps the exchange within its patience.
  SchedulerTask watch;
};

// An answer holds a line a variable (and a line a row, from optimisers that print them), each
// about as long as the model's mention of it; far beyond that it is no answer, and it must not
// take the server's memory.
std::size_t MostReplyBytes(const OptimiserLink& link) {
  return (std::size_t{1} << 20) + 4 * link.buffer.size();
}

// How often the link looks for the name's address and for the end of its patience.
constexpr int kWatchPeriodMs = 250;

OptimiserLink& Link() {
  static OptimiserLink link;
  return link;
}

}  // namespace

int OptimiserPort() {
  const std::string text =
      GetConfigTextOr(kOptimiserPortKey, std::to_string(kDefaultOptimiserPort));
  int port = 0;
  if (std::sscanf(text.c_str(), "%d", &port) != 1 || port < 0 || port > 65535) {
    return kDefaultOptimiserPort;
  }
  return port;
}

namespace {

void OnWritable(TcpClientSocket& socket) {
  OptimiserLink& link = Link();
  if (link.sent < link.buffer.size()) {
    const ByteSpan rest(reinterpret_cast<const std::uint8_t*>(link.buffer.data()) + link.sent,
                        link.buffer.size() - link.sent);
    const platform::Transfer sent = socket.Send(rest);
    if (sent.status == platform::TransferStatus::kDone) link.sent += sent.count;
  }
  if (link.sent >= link.buffer.size()) socket.ShutdownSend();
}

void OnData(TcpClientSocket& socket, ByteSpan bytes) {
  OptimiserLink& link = Link();
  if (link.reply.size() + bytes.size() > MostReplyBytes(link)) {
    // Read no further: the close counts as an empty answer, which recommends nothing.
    link.reply.clear();
    LogMessage(LogClass::kNet, 1,
               "The production planning optimiser answered more than its model allows; the "
               "answer is left unread");
    socket.Close();
    return;
  }
  link.reply.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void OnClose(TcpClientSocket&) {
  OptimiserLink& link = Link();
  link.replied = true;
  link.watch.Remove();
  if (!link.starting) ProductionPlanningTask();
}

// A connection that cannot even be started counts as closed, with an empty answer.
void StartConnection(platform::IpAddress address) {
  OptimiserLink& link = Link();
  link.socket = std::make_unique<TcpClientSocket>(OnData, OnClose);
  link.socket->SetWriteCallback(OnWritable);
  link.starting = true;
  const bool started = link.socket->Connect(address, link.port);
  link.starting = false;
  if (!started) {
    link.replied = true;
    link.watch.Remove();
  }
}

void TellUnknownAddress() {
  QueueErrorDialog(ErrorType::kNetwork,
                   TranslateText("Invalid server name in production planning configuration"));
}

bool WatchExchange() {
  OptimiserLink& link = Link();
  if (MillisecondClock() >= link.deadline_ms) {
    LogMessage(LogClass::kNet, 1,
               "The production planning optimiser gave no whole answer within %d s; the "
               "connection is dropped and the next planning pass asks again",
               kOptimiserPatienceMs / 1000);
    link.look_up.reset();
    link.socket.reset();
    link.reply.clear();
    link.replied = true;
    link.watch.Remove();
    ProductionPlanningTask();
    return true;
  }
  if (!link.look_up || !link.look_up->done()) return false;
  const std::optional<platform::IpAddress> address = link.look_up->address();
  link.look_up.reset();
  if (!address) {
    link.address_unknown = true;
    link.watch.Remove();
    TellUnknownAddress();
    ProductionPlanningTask();
    return true;
  }
  StartConnection(*address);
  if (link.replied) ProductionPlanningTask();
  return true;
}

}  // namespace

int OptimizeNow(Seconds now, int view) {
  OptimiserLink& link = Link();
  // A connection or a look-up still in flight is dropped without its close, which would count
  // as the answer of this run.
  link.socket.reset();
  link.look_up.reset();
  link.watch.Remove();
  link.replied = false;
  link.address_unknown = false;
  link.reply.clear();
  LogMessage(LogClass::kDebug, 10, "OptimizeNow");
  std::vector<std::string> lines;
  BuildPlanningModel(lines, now, view);
  link.buffer = "-presolve\nNULL\n";
  for (const std::string& line : lines) {
    link.buffer += line;
    link.buffer += '\n';
  }
  link.sent = 0;
  link.port = OptimiserPort();
  link.look_up.emplace(GetConfigTextOr(kOptimiserAddressKey, kDefaultOptimiserAddress));
  if (link.look_up->done() && !link.look_up->address()) {
    link.look_up.reset();
    TellUnknownAddress();
    return -1;
  }
  link.deadline_ms = MillisecondClock() + kOptimiserPatienceMs;
  link.watch = SchedulerTask("Optimiser link", WatchExchange, {}, kWatchPeriodMs);
  if (const std::optional<platform::IpAddress> address = link.look_up->address()) {
    link.look_up.reset();
    StartConnection(*address);
  }
  return 0;
}

bool OptimiserReplied() { return Link().replied; }

bool OptimiserAddressUnknown() { return Link().address_unknown; }

const std::string& OptimiserReply() { return Link().reply; }

void CloseOptimiserLink() {
  OptimiserLink& link = Link();
  link.socket.reset();
  link.look_up.reset();
  link.watch.Remove();
}
