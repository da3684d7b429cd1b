#pragma once

// The program has one thread. Whoever waits runs the tasks that are due, so waits nest.

#include <cstdint>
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

// Tasks that the subsystems register by their callback and its data, which together name the
// task: two tasks may share a name but not that pair. The scheduler holds them until they are
// removed; it never owns the data.
template <typename Data>
using TaskFunction = bool (*)(Data* data);

namespace scheduler_detail {

struct TaskKey {
  std::uintptr_t callback = 0;
  std::uintptr_t data = 0;

  auto operator<=>(const TaskKey&) const = default;
};

template <typename Data>
TaskKey KeyOf(TaskFunction<Data> callback, Data* data) {
  return {reinterpret_cast<std::uintptr_t>(callback), reinterpret_cast<std::uintptr_t>(data)};
}

SchedulerTask& AddKeyedTask(TaskKey key, std::string name, SchedulerTask::Callback callback,
                            Flags<TaskFlag> flags);
// Null when there is none.
SchedulerTask* FindKeyedTask(TaskKey key);
void RemoveKeyedTask(TaskKey key);

}  // namespace scheduler_detail

// With period 0 and no socket. When the pair is registered already, that task is returned as it is.
template <typename Data>
SchedulerTask& SchedulerAddTask(std::string name, TaskFunction<Data> callback, Data* data,
                                Flags<TaskFlag> flags = {}) {
  return scheduler_detail::AddKeyedTask(
      scheduler_detail::KeyOf(callback, data), std::move(name),
      [callback, data] { return callback(data); }, flags);
}

// Each of these does nothing when the pair is not registered. A task may call them on itself.
template <typename Data>
void SchedulerSetPeriod(TaskFunction<Data> callback, Data* data, int period_ms) {
  if (auto* task = scheduler_detail::FindKeyedTask(scheduler_detail::KeyOf(callback, data))) {
    task->SetPeriod(period_ms);
  }
}

template <typename Data>
void SchedulerSetTaskFlags(TaskFunction<Data> callback, Data* data, Flags<TaskFlag> flags) {
  if (auto* task = scheduler_detail::FindKeyedTask(scheduler_detail::KeyOf(callback, data))) {
    task->SetFlags(flags);
  }
}

template <typename Data>
void SchedulerAttachSocket(TaskFunction<Data> callback, Data* data, int descriptor,
                           SocketEvent event = SocketEvent::kReadable) {
  if (auto* task = scheduler_detail::FindKeyedTask(scheduler_detail::KeyOf(callback, data))) {
    task->AttachSocket(descriptor, event);
  }
}

// The task may free its data once this returns, also from inside its own run.
template <typename Data>
void SchedulerRemoveTask(TaskFunction<Data> callback, Data* data) {
  scheduler_detail::RemoveKeyedTask(scheduler_detail::KeyOf(callback, data));
}

void RunScheduler(const Wait& wait, std::string_view reason);
// Runs the scheduler until `done` holds. False when the time ran out first.
bool WaitUntil(const std::function<bool()>& done, int timeout_ms, Urgency urgency,
               std::string_view reason);
// For long loops: now and then, one pass of the urgent tasks.
void QuickScheduler();
void DelayMs(int milliseconds);
void DelayMicroseconds(int microseconds);

// The hook runs at the start of every wait that is not urgent-only, and says whether it did
// anything.
void SetWaitStartHook(std::function<bool()> hook);
