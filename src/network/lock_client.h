#pragma once

// Named locks as every terminal asks for them, the server too: a table is locked under "MESA%d"
// with its number while a terminal works on it. Only one lock wait runs at a time on a terminal.
// The waits run only urgent tasks, so no queued message is handled in the middle of one; once the
// lock is granted, the changes that the server stored before the grant are applied here, and only
// then does the wait return.

#include <functional>
#include <string_view>

#include "network/dispatch.h"

// TryLockAndReturn's answer when the lock was granted; GetLockStatus's when it is free.
inline constexpr int kLockGranted = -2;
inline constexpr int kLockFree = -1;

// Waits until the lock is granted, telling the operator every two minutes that the server is
// silent.
void WaitLock(std::string_view name, int value);
// The release is queued on the server, after this terminal's changes, so that the next holder sees
// them. Always 0.
int NetReleaseLock(std::string_view name);
// kLockFree, or the holder's value.
int GetLockStatus(std::string_view name);
// kLockGranted, or the holder's value: 0 while it has held the lock for at most a second.
int TryLockAndReturn(std::string_view name, int value);
// Tries again every 300 ms while the holder is new. 0 when granted, 1 when another holds it.
int RetryLockWhileShort(std::string_view name, int value);

// Runs `change` while this terminal holds the named lock, taken as RetryLockWhileShort takes it,
// and apart from any transaction open here: what `change` stores reaches the server before the
// release, so the next holder starts from it, and what it reads after the grant is the stored
// version. A count that two terminals raise at once under one lock keeps both. On the server the
// pause between two tries runs every task, as a client holder's change and release wait in the
// server's queue. False when another terminal held the lock for long: then `change` did not run.
// How long a change waits for another holder: while that holder is new, or until it lets go, for a
// change that must not be dropped once its cause is done (a terminal that goes away lets go).
enum class HolderWait { kWhileShort, kUntilReleased };
[[nodiscard]] bool ChangeUnderLock(std::string_view name, const std::function<void()>& change,
                                   HolderWait wait = HolderWait::kWhileShort);
// As ChangeUnderLock, but a change made while a transaction is open here belongs to it: it is
// stored or dropped with the caller's work, and the lock is held until then, so that a count of a
// document that is not stored is not counted. A change under a lock that this work holds already
// runs at once.
[[nodiscard]] bool ChangeUnderLockWithOpenWork(std::string_view name,
                                               const std::function<void()>& change);

void HandleAcceptLock(const NetMessage& message);
void HandleLockStatus(const NetMessage& message);
