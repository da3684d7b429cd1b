#pragma once

// The program has one thread. Whoever waits runs the tasks that are due, so waits nest.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/flags.h"

enum class TaskFlag {
  kUrgent = 1,  // Also runs in urgent-only waits.
  kIdle = 2,    // Runs after anything has happened.
};

enum class SocketEvent { kReadable, kWritable };

// A task is registered for as long as this object lives. From inside its own callback it may be
// changed or destroyed, and a nested wait that is not urgent-only may enter it again.
class SchedulerTask {
 public:
  // Returns whether it did anything.
  using Callback = std::function<bool()>;

  SchedulerTask();  // No task.
  SchedulerTask(std::string name, Callback callback, Flags<TaskFlag> flags = {}, int period_ms = 0);
  SchedulerTask(SchedulerTask&&) noexcept;
  SchedulerTask& operator=(SchedulerTask&&) noexcept;
  ~SchedulerTask();

  // A new period makes the task due at once; 0 stops the periodic runs.
  void SetPeriod(int period_ms);
  void SetFlags(Flags<TaskFlag> flags);
  // Also runs the task whenever the descriptor is ready, or may be: the callback must not block.
  // -1 detaches it.
  void AttachSocket(int descriptor, SocketEvent event = SocketEvent::kReadable);
  void Remove();

  explicit operator bool() const { return entry_ != nullptr; }

  struct Entry;

 private:
  std::shared_ptr<Entry> entry_;
};

inline constexpr int kNoTimeout = -1;

enum class Urgency { kAllTasks, kUrgentOnly, kUrgentWhenNested };

struct Wait {
  int timeout_ms = kNoTimeout;  // 0 makes one pass.
  bool return_when_ran = false;
  Urgency urgency = Urgency::kAllTasks;
};

void RunScheduler(const Wait& wait, std::string_view reason);
// Runs the scheduler until `done` holds. False when the time ran out first.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms, Urgency urgency,
               std::string_view reason);
// How many waits are running now, each inside the one before: what runs at one depth is the code
// of the wait below, not a task of a wait within it.
int WaitsInProgress();
// For long loops: now and then, one pass of the urgent tasks.
void QuickScheduler();
void DelayMs(int milliseconds);
void DelayMicroseconds(int microseconds);

// The hook runs at the start of every wait that is not urgent-only, and says whether it did
// anything.
void SetWaitStartHook(std::function<bool()> hook);
