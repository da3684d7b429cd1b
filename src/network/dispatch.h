#pragma once

// The one dispatch table of network messages. Each type is immediate (its handler runs as the frame
// arrives, even inside urgent-only waits) or queued (it runs from the queue, in idle passes and at
// the start of waits that run every task). Which is which is fixed here; the owners of the messages
// set the handlers.

#include <functional>

#include "core/bytes.h"
#include "network/message_types.h"
#include "network/net_frame.h"

// The message that a handler is given: the body, whose first byte is the type, and its sender.
struct NetMessage {
  ByteSpan body;
  int source = 0;
};

using NetHandler = std::function<void(const NetMessage&)>;

// Replaces the type's handler. A type that the table does not list cannot be given one.
bool SetNetHandler(NetMessageType type, NetHandler handler);

enum class Dispatch { kNone, kImmediate, kQueued };
Dispatch DispatchOf(int type);

// True when the frame was handled, or reported as unknown; false for a queued type unless forced.
bool NetDispatch(bool force, const NetFramePtr& frame);
// Runs an immediate handler now, or queues the frame.
void NetEnqueueOrRun(const NetFramePtr& frame);
// Runs every queued frame, those queued meanwhile too. True when there was one.
bool NetProcessQueuedMessages();
std::size_t QueuedNetMessageCount();
// Runs the queued messages that carry changes the server stored (transactions, table images), in
// their order and ahead of the other queued ones, which stay queued in theirs.
void NetApplyQueuedStoredChanges();
// Whether a queued message, not yet run, is one of these.
bool IsNetMessageQueued(const std::function<bool(const NetMessage&)>& matches);
// Runs every task until the queue is empty.
void WaitNetworkQueueClear();

// Queues error 77 for the operator.
void ReportUnknownNetMessage();
