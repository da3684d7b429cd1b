#include "network/lock_client.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "network/lock_message.h"
#include "network/lock_server.h"
#include "network/terminal_network.h"
#include "screen/message_dialog.h"
#include "tabledb/transaction.h"

namespace {

using enum NetMessageType;

constexpr int kWaitStepMs = 250;
constexpr Ticks kGrantPatience = 12000;
constexpr Ticks kStatusPatience = 1600;
constexpr int kShortRetryMs = 300;
constexpr int kNoStatus = -2;

bool awaiting_grant = false;
int status_slot = kNoStatus;

void Send(NetMessageType type, std::string_view name, int value) {
  NetSendMessage(kToServer, EncodeLockMessage({type, std::string(name), value}));
}

// Runs the urgent tasks until `done`, for at most `patience` ticks. False when the time ran out.
bool WaitFor(const std::function<bool()>& done, Ticks patience, std::string_view reason) {
  const Ticks start = TickClock();
  while (!done()) {
    if (TickClock() - start >= patience) return false;
    RunScheduler(
        {.timeout_ms = kWaitStepMs, .return_when_ran = true, .urgency = Urgency::kUrgentOnly},
        reason);
  }
  return true;
}

// The grant is handled as it arrives, but the changes that the server stored before it, this
// terminal's own among them, wait in the queue behind it: they are applied before the lock counts,
// so that the holder starts from the stored version. The server itself stores what it handles in
// the order that it handles it, and grants a lock only after the holder's changes.
void ApplyChangesStoredBeforeGrant() {
  if (!IsServerTerminal()) NetApplyQueuedStoredChanges();
}

void ComplainOfSilence() {
  ShowErrorDialog(ErrorType::kNetwork, TranslateText("No response from Server."));
}

}  // namespace

void WaitLock(std::string_view name, int value) {
  awaiting_grant = true;
  Send(kRequestLock, name, value);
  while (!WaitFor([] { return !awaiting_grant; }, kGrantPatience, "WaitLock")) {
    ComplainOfSilence();
  }
  ApplyChangesStoredBeforeGrant();
}

int NetReleaseLock(std::string_view name) {
  Send(kReleaseLock, name, 0);
  return 0;
}

int GetLockStatus(std::string_view name) {
  status_slot = kNoStatus;
  Send(kGetLockStatus, name, 0);
  while (!WaitFor([] { return status_slot != kNoStatus; }, kStatusPatience, "GetLockStatus")) {
    ComplainOfSilence();
    if (status_slot != kNoStatus) break;
    Send(kGetLockStatus, name, 0);
  }
  return status_slot;
}

int TryLockAndReturn(std::string_view name, int value) {
  awaiting_grant = true;
  status_slot = kNoStatus;
  Send(kTryLockAndReturn, name, value);
  const auto answered = [] { return !awaiting_grant || status_slot != kNoStatus; };
  while (!WaitFor(answered, kStatusPatience, "TryLockAndReturn")) ComplainOfSilence();
  if (!awaiting_grant) {
    ApplyChangesStoredBeforeGrant();
    return kLockGranted;
  }
  awaiting_grant = false;
  return status_slot;
}

int RetryLockWhileShort(std::string_view name, int value) {
  for (;;) {
    const int answer = TryLockAndReturn(name, value);
    if (answer == kLockGranted) return 0;
    if (answer != 0) return 1;
    RunScheduler({.timeout_ms = kShortRetryMs, .urgency = Urgency::kUrgentOnly},
                 "RetryLockWhileShort");
  }
}

namespace {

// A client's holder lets go on the server, which goes on handling its queue meanwhile. On the
// server the holder's changes and its release wait in the server's own queue, so the pause between
// two tries handles the queue, or the holder could never let go.
bool TakeForChange(std::string_view name, HolderWait wait) {
  if (!IsServerTerminal()) {
    if (wait == HolderWait::kWhileShort) return RetryLockWhileShort(name, 0) == 0;
    WaitLock(name, 0);
    return true;
  }
  for (;;) {
    const int answer = TryLockAndReturn(name, 0);
    if (answer == kLockGranted) return true;
    if (answer != 0 && wait == HolderWait::kWhileShort) return false;
    // What the tasks of the pause store is theirs, not part of the work that waits here, which
    // may still be dropped.
    const IndependentWork others;
    RunScheduler({.timeout_ms = kShortRetryMs}, "ChangeUnderLock");
  }
}

void LetGo(std::string_view name) {
  // The server's release goes at once, so that its next count does not find the lock still its
  // own.
  if (IsServerTerminal()) {
    ReleaseServerLock(name);
  } else {
    NetReleaseLock(name);
  }
}

// The locks that this terminal holds until the open transaction is stored or dropped.
std::vector<std::string>& HeldWithOpenWork() {
  static auto& held = *new std::vector<std::string>;
  return held;
}

bool IsHeldWithOpenWork(std::string_view name) {
  return std::ranges::any_of(
      HeldWithOpenWork(), [&](const std::string& held) { return EqualsIgnoringCase(held, name); });
}

}  // namespace

bool ChangeUnderLock(std::string_view name, const std::function<void()>& change, HolderWait wait) {
  // A terminal off the network is alone: no other changes what it counts.
  const bool networked = IsNetworkRunning();
  if (networked && !TakeForChange(name, wait)) return false;
  {
    // Stored now, not with the caller's work: the release follows it.
    IndependentWork apart;
    change();
  }
  if (networked) LetGo(name);
  return true;
}

bool ChangeUnderLockWithOpenWork(std::string_view name, const std::function<void()>& change) {
  if (!IsTransactionOpen()) return ChangeUnderLock(name, change);
  // Held already for this work, as by an earlier copy of the same document.
  if (!IsNetworkRunning() || IsHeldWithOpenWork(name)) {
    change();
    return true;
  }
  if (!TakeForChange(name, HolderWait::kWhileShort)) return false;
  HeldWithOpenWork().emplace_back(name);
  // Once the work is stored or dropped, never before: the next holder reads what it left.
  const auto let_go = [held = std::string(name)] {
    std::erase(HeldWithOpenWork(), held);
    LetGo(held);
  };
  AfterCommit(let_go);
  OnRollback(let_go);
  change();
  return true;
}

void HandleAcceptLock(const NetMessage&) { awaiting_grant = false; }

void HandleLockStatus(const NetMessage& message) {
  if (const std::optional<LockMessage> status = DecodeLockMessage(message.body)) {
    status_slot = status->value;
  }
}
