/*
 * Routes network frames to handlers by their type byte, either at once or through a first-in,
 * first-out queue. NetEnqueueOrRun tries NetDispatch without force and queues what it declines;
 * the functions that drain the queue call it with force. A fixed table decides which way a type
 * goes, while the handlers are set separately at run time. A handler may wait or queue more
 * frames, so a frame leaves the queue before it runs and no iterator is kept across a run.
 */
#include "network/dispatch.h"

#include <algorithm>
#include <array>
#include <deque>

#include "core/error_queue.h"
#include "core/log.h"
#include "core/scheduler.h"
#include "core/translation.h"
#include "network/message_log.h"

namespace {

using enum NetMessageType;

struct DispatchRow {
  NetMessageType type;
  Dispatch dispatch;
};

// The lock, counter and post waits run urgent-only and rely on their replies (4, 8, 33, 61) being
// immediate, and on no queued handler running in the middle of them.
constexpr DispatchRow kDispatchTable[] = {
    {kRequestLock, Dispatch::kImmediate},
    {kReleaseLock, Dispatch::kQueued},
    {kAcceptLock, Dispatch::kImmediate},
    {kReleaseAllLocks, Dispatch::kQueued},
    {kTryLockAndReturn, Dispatch::kImmediate},
    {kGetLockStatus, Dispatch::kImmediate},
    {kLockStatus, Dispatch::kImmediate},
    {kClientReply, Dispatch::kImmediate},
    {kTerminateClient, Dispatch::kQueued},
    {kClientTerminated, Dispatch::kQueued},
    {kClientStartup, Dispatch::kImmediate},
    {kWarnShutdown, Dispatch::kQueued},
    {kAskServerTime, Dispatch::kImmediate},
    {kServerTime, Dispatch::kImmediate},
    {kUserMessage, Dispatch::kQueued},
    {kFromAntena, Dispatch::kQueued},
    {kKeyscanFromAntena, Dispatch::kQueued},
    {kFromAntenaV2, Dispatch::kQueued},
    {kShowReceptor, Dispatch::kQueued},
    {kErrorInPrinter, Dispatch::kQueued},
    {kSerialNumberRequest, Dispatch::kImmediate},
    {kSerialNumberReply, Dispatch::kImmediate},
    {kCounterV2Request, Dispatch::kImmediate},
    {kMudouMesa, Dispatch::kQueued},
    {kRegistaMesa, Dispatch::kQueued},
    {kScNewKnowledge, Dispatch::kQueued},
    {kScNewRanking, Dispatch::kQueued},
    {kRequestHardware, Dispatch::kQueued},
    {kReplyHardware, Dispatch::kQueued},
    {kInitDeviceDrivers, Dispatch::kQueued},
    {kDeviceMessage, Dispatch::kQueued},
    {kDeviceSetInfo, Dispatch::kQueued},
    {kCallerIdInfo, Dispatch::kQueued},
    {kDrawerStatusInfo, Dispatch::kQueued},
    {kLanToWan, Dispatch::kQueued},
    {kLanToWanReply, Dispatch::kImmediate},
    {kNetworkTransaction, Dispatch::kQueued},
    {kLurvexPacket, Dispatch::kImmediate},
    {kBootloadRequest, Dispatch::kImmediate},
    {kRequestPingTest, Dispatch::kQueued},
    {kPingTestAcknowledge, Dispatch::kQueued},
    {kNewDocTemplates, Dispatch::kQueued},
    {kUidRequest, Dispatch::kImmediate},
    {kSensorData, Dispatch::kQueued},
    {kProdPlanData, Dispatch::kQueued},
    {kDocArchiveData, Dispatch::kQueued},
    {kDeviceMessageSave, Dispatch::kQueued},
};

// What these carry is stored on the server already: a terminal applies them to its copies.
constexpr NetMessageType kStoredChangeTypes[] = {kNetworkTransaction, kMudouMesa};

constexpr int kTypeCount = 256;
constexpr int kQueueWaitStepMs = 100;

// Both arrays are indexed by the type byte. A type can be listed in `dispatch` and still have an
// empty handler; Run deals with that case.
struct Handlers {
  std::array<Dispatch, kTypeCount> dispatch{};
  std::array<NetHandler, kTypeCount> handlers;

  Handlers() {
    // Filling comes first, so that a type without a row in the table stays kNone and is reported
    // as unknown.
    dispatch.fill(Dispatch::kNone);
    for (const DispatchRow& row : kDispatchTable) dispatch[TypeByte(row.type)] = row.dispatch;
  }
};

Handlers& Table() {
  // Made on first use and never destroyed, so handlers can be set during static initialisation in
  // any order, and the table still exists while other statics are destroyed. The queue below is
  // held the same way.
  static Handlers& handlers = *new Handlers;
  return handlers;
}

std::deque<NetFramePtr>& HighLevelMessageQueue() {
  static auto& queue = *new std::deque<NetFramePtr>;
  return queue;
}

void Run(const NetFrame& frame) {
  const NetHandler& handler = Table().handlers[frame.type()];
  if (!handler) {
    // The owner of the message is not part of this terminal: there is nothing to do with it.
    LogNetFrame(2, "no handler for message", frame);
    return;
  }
  // A copy: the handler may wait, and a nested one may set handlers.
  const NetHandler run = handler;
  // The handler gets a view of the frame's bytes, not a copy: one that needs them after it returns
  // must copy them.
  run({frame.body(), frame.source()});
}

}  // namespace

// An empty handler is accepted for a listed type and takes the previous one away; later frames of
// that type are logged and dropped.
bool SetNetHandler(NetMessageType type, NetHandler handler) {
  if (DispatchOf(TypeByte(type)) == Dispatch::kNone) return false;
  Table().handlers[TypeByte(type)] = std::move(handler);
  return true;
}

Dispatch DispatchOf(int type) {
  // The range check lets callers pass any integer: one outside 0 to 255 gives kNone instead of
  // reading past the array.
  return type >= 0 && type < kTypeCount ? Table().dispatch[type] : Dispatch::kNone;
}

void ReportUnknownNetMessage() {
  QueueErrorDialog(ErrorType::kNetworkMessage,
                   TranslateText("This terminal received a unknown network message."));
}

bool NetDispatch(bool force, const NetFramePtr& frame) {
  const Dispatch dispatch = DispatchOf(frame->type());
  if (dispatch == Dispatch::kNone || frame->body().empty()) {
    ReportUnknownNetMessage();
    // True means that the frame must not be queued, not that a handler ran: an unknown or empty
    // frame is finished once reported.
    return true;
  }
  if (dispatch == Dispatch::kQueued && !force) return false;
  Run(*frame);
  return true;
}

void NetEnqueueOrRun(const NetFramePtr& frame) {
  if (!NetDispatch(false, frame)) HighLevelMessageQueue().push_back(frame);
}

bool NetProcessQueuedMessages() {
  std::deque<NetFramePtr>& queue = HighLevelMessageQueue();
  if (queue.empty()) return false;
  // Each frame leaves the queue before it runs, so a handler that waits cannot run it again.
  while (!queue.empty()) {
    const NetFramePtr frame = std::move(queue.front());
    queue.pop_front();
    // The result can be ignored: with force, NetDispatch returns true on every path.
    NetDispatch(true, frame);
  }
  return true;
}

// With a user message, a transaction, a drawer status and a table image queued, the transaction
// and then the image run, and the user message and the drawer status remain in that order.
void NetApplyQueuedStoredChanges() {
  std::deque<NetFramePtr>& queue = HighLevelMessageQueue();
  const auto stored_change = [](const NetFramePtr& frame) {
    return std::ranges::any_of(
        kStoredChangeTypes, [&](NetMessageType type) { return frame->type() == TypeByte(type); });
  };
  // Found again each time: a handler may queue more.
  for (auto next = std::ranges::find_if(queue, stored_change); next != queue.end();
       next = std::ranges::find_if(queue, stored_change)) {
    const NetFramePtr frame = std::move(*next);
    // Must come before the dispatch: a handler that queues a frame invalidates the deque's
    // iterators, and one that drains the queue would otherwise meet this entry again.
    queue.erase(next);
    NetDispatch(true, frame);
  }
}

std::size_t QueuedNetMessageCount() { return HighLevelMessageQueue().size(); }

// The predicate runs while the queue is being walked, so it must only look at the message: queuing
// or running frames from it would break the iteration.
bool IsNetMessageQueued(const std::function<bool(const NetMessage&)>& matches) {
  return std::ranges::any_of(HighLevelMessageQueue(), [&](const NetFramePtr& frame) {
    return matches({frame->body(), frame->source()});
  });
}

// Does not drain the queue itself. Each pass gives the scheduler a turn with a 100 ms timeout and
// looks again, so the wait has no overall limit and ends only when work run there has emptied the
// queue.
void WaitNetworkQueueClear() {
  while (!HighLevelMessageQueue().empty()) {
    RunScheduler({.timeout_ms = kQueueWaitStepMs, .return_when_ran = true},
                 "WaitNetworkQueueClear");
  }
}
