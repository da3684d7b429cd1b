#include "cash/planning/optimiser_link.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "cash/planning/planning_model.h"
#include "cash/planning/planning_settings.h"
#include "cash/planning/planning_task.h"
#include "core/error_queue.h"
#include "core/log.h"
#include "core/tcp_socket.h"
#include "core/translation.h"
#include "network/udp_link.h"

namespace {

struct OptimiserLink {
  std::unique_ptr<TcpClientSocket> socket;
  std::string buffer;
  std::size_t sent = 0;
  std::string reply;
  bool replied = false;
};

// An answer holds a line a variable (and a line a row, from optimisers that print them), each
// about as long as the model's mention of it; far beyond that it is no answer, and it must not
// take the server's memory.
std::size_t MostReplyBytes(const OptimiserLink& link) {
  return (std::size_t{1} << 20) + 4 * link.buffer.size();
}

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
  Link().replied = true;
  ProductionPlanningTask();
}

}  // namespace

int OptimizeNow(Seconds now, int view) {
  OptimiserLink& link = Link();
  link.replied = false;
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
  const int port = OptimiserPort();
  UdpAddress address;
  if (!ResolveHostAddress(address,
                          GetConfigTextOr(kOptimiserAddressKey, kDefaultOptimiserAddress))) {
    QueueErrorDialog(ErrorType::kNetwork,
                     TranslateText("Invalid server name in production planning configuration"));
    return -1;
  }
  // A connection still in flight is dropped without its close, which would count as the answer
  // of this run.
  link.socket.reset();
  link.socket = std::make_unique<TcpClientSocket>(OnData, OnClose);
  link.socket->SetWriteCallback(OnWritable);
  // A connection that cannot even be started counts as closed; the task's next run reads the
  // empty answer.
  if (!link.socket->Connect(address.address, port)) link.replied = true;
  return 0;
}

bool OptimiserReplied() { return Link().replied; }

const std::string& OptimiserReply() { return Link().reply; }

void CloseOptimiserLink() { Link().socket.reset(); }
