#pragma once

// The server grants named locks, one holder at a time, with a first-in-first-out queue of the
// terminals that wait. Names are the same without regard to case. The locks live only in the
// server's memory.

#include <string>
#include <string_view>
#include <vector>

#include "core/clock.h"
#include "network/dispatch.h"

struct LockWaiter {
  int terminal = 0;
  int value = 0;  // What the terminal asked with; a holder's becomes 1 after a second.
  // It asked again while its release was still queued: the release puts it at the end.
  bool asked_again = false;
  int again_value = 0;

  bool operator==(const LockWaiter&) const = default;
};

// After holding a lock this long, the holder's value reads 1: it is in for a while.
inline constexpr Ticks kShortHoldTicks = 100;

// The handlers of the lock messages; each does nothing on a client.
void HandleRequestLock(const NetMessage& message);
void HandleReleaseLock(const NetMessage& message);
void HandleReleaseAllLocks(const NetMessage& message);
void HandleTryLockAndReturn(const NetMessage& message);
void HandleGetLockStatus(const NetMessage& message);

// The lock that the server holds until its start-up imports are done; a client waits for it.
inline constexpr std::string_view kImportLock = "IMPORT";
void RegisterStartupLocks();
// Takes the terminal out of every queue; a lock it held goes to the next waiter, behind what the
// terminal sent before it went and still waits in the queue.
void ReleaseLocksOfLostTerminal(int terminal);
// The server's own release of a lock it holds, at once: what the server stored was passed on to
// the terminals before any grant that follows, so it needs no place behind the queue.
void ReleaseServerLock(std::string_view name);
// The queue of a lock, its holder first; empty for a free lock.
std::vector<LockWaiter> LockQueue(std::string_view name);
