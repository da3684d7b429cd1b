#include "network/lock_server.h"

#include <algorithm>
#include <list>

#include "core/settings.h"
#include "core/text.h"
#include "network/lock_message.h"
#include "network/terminal_network.h"

namespace {

using enum NetMessageType;

// The value of the release that the server queues for a lost terminal.
constexpr int kLostTerminalRelease = -1;

struct Lock {
  std::string name;
  std::vector<LockWaiter> queue;  // The holder first.
  Ticks granted = 0;
};

// In creation order. A lock left empty by a lost terminal stays, and behaves as free.
std::list<Lock>& Locks() {
  static auto& locks = *new std::list<Lock>;
  return locks;
}

Lock* FindLock(std::string_view name) {
  for (Lock& lock : Locks()) {
    if (EqualsIgnoringCase(lock.name, name)) return &lock;
  }
  return nullptr;
}

void SendAccept(const Lock& lock, const LockWaiter& holder) {
  NetSendMessage(holder.terminal, EncodeLockMessage({kAcceptLock, lock.name, holder.value}));
}

// Holders of more than a second read as held long.
void AgeHolders() {
  const Ticks now = TickClock();
  for (Lock& lock : Locks()) {
    if (!lock.queue.empty() && now - lock.granted > kShortHoldTicks) lock.queue.front().value = 1;
  }
}

// Takes the terminal out of the lock's queue, granting the next waiter when it held the lock. A
// release followed by a new request queues the terminal again.
void RemoveWaiter(Lock& lock, int terminal, bool released) {
  const auto found = std::ranges::find(lock.queue, terminal, &LockWaiter::terminal);
  if (found == lock.queue.end()) return;
  const bool held = found == lock.queue.begin();
  const LockWaiter waiter = *found;
  lock.queue.erase(found);
  if (released && waiter.asked_again) lock.queue.push_back({terminal, waiter.again_value});
  if (held && !lock.queue.empty()) {
    lock.granted = TickClock();
    SendAccept(lock, lock.queue.front());
  }
}

void DeleteIfEmpty(const Lock& lock) {
  Locks().remove_if([&](const Lock& held) { return &held == &lock && held.queue.empty(); });
}

// The terminal's release of the lock has arrived, but waits behind its queued changes.
bool ReleaseIsQueued(std::string_view name, int terminal) {
  return IsNetMessageQueued([&](const NetMessage& message) {
    if (message.source != terminal || message.body.empty() ||
        message.body[0] != TypeByte(kReleaseLock)) {
      return false;
    }
    const std::optional<LockMessage> release = DecodeLockMessage(message.body);
    return release && EqualsIgnoringCase(release->name, name);
  });
}

void Request(const LockMessage& request, int requester) {
  Lock* lock = FindLock(request.name);
  if (lock && !lock->queue.empty()) {
    const auto found = std::ranges::find(lock->queue, requester, &LockWaiter::terminal);
    if (found == lock->queue.end()) {
      lock->queue.push_back({requester, request.value});
    } else if (ReleaseIsQueued(request.name, requester)) {
      // Released and asked for again at once: the request must not be lost behind the release.
      found->asked_again = true;
      found->again_value = request.value;
    }
    // Otherwise a second request keeps the terminal's place, and gets no second answer.
    return;
  }
  if (!lock) lock = &Locks().emplace_back(Lock{request.name});
  lock->queue.push_back({requester, request.value});
  lock->granted = TickClock();
  SendAccept(*lock, lock->queue.front());
}

}  // namespace

void HandleRequestLock(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  if (const std::optional<LockMessage> request = DecodeLockMessage(message.body)) {
    Request(*request, message.source);
  }
}

void HandleReleaseLock(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  const std::optional<LockMessage> release = DecodeLockMessage(message.body);
  if (!release) return;
  Lock* lock = FindLock(release->name);
  if (!lock) return;
  RemoveWaiter(*lock, message.source, true);
  DeleteIfEmpty(*lock);
}

void HandleReleaseAllLocks(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  // A lost terminal asks for nothing again.
  const std::optional<LockMessage> release = DecodeLockMessage(message.body);
  const bool lost = release && release->value == kLostTerminalRelease;
  for (auto lock = Locks().begin(); lock != Locks().end();) {
    RemoveWaiter(*lock, message.source, !lost);
    lock = lock->queue.empty() ? Locks().erase(lock) : std::next(lock);
  }
}

void ReleaseServerLock(std::string_view name) {
  if (!IsServerTerminal()) return;
  Lock* lock = FindLock(name);
  if (!lock) return;
  RemoveWaiter(*lock, POSTO, true);
  DeleteIfEmpty(*lock);
}

void HandleTryLockAndReturn(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  const std::optional<LockMessage> request = DecodeLockMessage(message.body);
  if (!request) return;
  AgeHolders();
  const Lock* lock = FindLock(request->name);
  if (!lock || lock->queue.empty()) {
    Request(*request, message.source);
    return;
  }
  NetSendMessage(message.source,
                 EncodeLockMessage({kLockStatus, request->name, lock->queue.front().value}));
}

void HandleGetLockStatus(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  const std::optional<LockMessage> request = DecodeLockMessage(message.body);
  if (!request) return;
  AgeHolders();
  const Lock* lock = FindLock(request->name);
  const int status = lock && !lock->queue.empty() ? lock->queue.front().value : -1;
  NetSendMessage(message.source, EncodeLockMessage({kLockStatus, request->name, status}));
}

void RegisterStartupLocks() {
  Lock& lock = Locks().emplace_back(Lock{std::string(kImportLock)});
  lock.queue.push_back({kServerTerminal, 0});
  lock.granted = TickClock();
}

void ReleaseLocksOfLostTerminal(int terminal) {
  // What it sent before it went may still wait in the queue, its last changes among them: its
  // locks go behind them, so that the next holder starts from the table with those changes.
  if (IsNetMessageQueued(
          [terminal](const NetMessage& message) { return message.source == terminal; })) {
    NetEnqueueOrRun(
        NetFrame::Create(terminal, kServerTerminal,
                         EncodeLockMessage({kReleaseAllLocks, "", kLostTerminalRelease})));
    return;
  }
  for (Lock& lock : Locks()) RemoveWaiter(lock, terminal, false);
}

std::vector<LockWaiter> LockQueue(std::string_view name) {
  const Lock* lock = FindLock(name);
  return lock ? lock->queue : std::vector<LockWaiter>{};
}
