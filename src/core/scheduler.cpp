#include "core/scheduler.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "core/clock.h"
#include "core/log.h"
#include "platform/clock.h"

struct SchedulerTask::Entry {
  std::string name;
  // Shared with every run in progress, which may destroy the task. Null once removed.
  std::shared_ptr<Callback> callback;
  Flags<TaskFlag> flags;
  int period_ms = 0;
  std::int64_t due_ms = 0;
  platform::Watch watch;
  int runs_in_progress = 0;
};

namespace {

using Entry = SchedulerTask::Entry;
using Entries = std::vector<std::shared_ptr<Entry>>;

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr int kCallsPerQuickPass = 32;
constexpr int kMicrosecondsPerMs = 1000;

std::function<bool()> wait_start_hook;
int waits_in_progress = 0;

Entries& Registered() {
  static Entries entries;
  return entries;
}

class ScopedCount {
 public:
  explicit ScopedCount(int& count) : count_(count) { ++count_; }
  ScopedCount(const ScopedCount&) = delete;
  ~ScopedCount() { --count_; }

 private:
  int& count_;
};

bool MayRun(const Entry& task, bool urgent_only) {
  if (!task.callback) return false;
  return !urgent_only || (task.flags.Has(TaskFlag::kUrgent) && task.runs_in_progress == 0);
}

// Sleeps until a task is due or its socket is ready, but not past `limit_ms`.
void Sleep(const Entries& tasks, std::int64_t limit_ms) {
  std::vector<platform::Watch> watches;
  for (const auto& task : tasks) {
    if (task->period_ms > 0) limit_ms = std::min(limit_ms, task->due_ms);
    if (task->watch.descriptor >= 0) watches.push_back(task->watch);
  }
  const int timeout_ms =
      limit_ms == kNever ? kNoTimeout : std::max<std::int64_t>(limit_ms - MillisecondClock(), 0);
  platform::CurrentClock().Poll(watches, timeout_ms);

  for (const auto& task : tasks) {
    task->watch.ready = std::ranges::any_of(watches, [&](const platform::Watch& watch) {
      return watch.ready && watch.descriptor == task->watch.descriptor &&
             watch.for_writing == task->watch.for_writing;
    });
  }
}

// Whether the task's period or its socket calls for a run, which then counts as made.
bool TakeTurn(Entry& task) {
  const bool ready = std::exchange(task.watch.ready, false);
  const std::int64_t now_ms = MillisecondClock();
  if (task.period_ms <= 0 || now_ms < task.due_ms) return ready;
  // Keeps the beat, but does not make up for runs that were missed.
  task.due_ms += task.period_ms;
  if (task.due_ms <= now_ms) task.due_ms = now_ms + task.period_ms;
  return true;
}

bool Run(Entry& task) {
  const ScopedCount running(task.runs_in_progress);
  const std::shared_ptr<SchedulerTask::Callback> callback = task.callback;
  const bool worked = (*callback)();
  if (worked) LogMessage(LogClass::kDebug, kMostDetailedLogLevel, "task: %s", task.name);
  return worked;
}

// Sleeps, then runs what is due. The idle tasks come last, so they see what the others did.
bool RunPass(bool urgent_only, std::int64_t sleep_limit_ms) {
  std::erase_if(Registered(), [](const auto& task) { return !task->callback; });
  Entries tasks = Registered();
  std::erase_if(tasks, [&](const auto& task) { return !MayRun(*task, urgent_only); });
  Sleep(tasks, sleep_limit_ms);

  bool worked = false;
  for (const bool idle : {false, true}) {
    for (const auto& task : tasks) {
      if (task->flags.Has(TaskFlag::kIdle) != idle || !MayRun(*task, urgent_only)) continue;
      if (TakeTurn(*task) || idle) worked |= Run(*task);
    }
  }
  return worked;
}

// Makes passes until `finished`, which is told whether the last did anything, or the time is up.
bool RunPasses(const std::function<bool(bool worked)>& finished, int timeout_ms, Urgency urgency,
               std::string_view reason) {
  const bool urgent_only = urgency == Urgency::kUrgentOnly ||
                           (urgency == Urgency::kUrgentWhenNested && waits_in_progress > 0);
  const ScopedCount waiting(waits_in_progress);
  LogMessage(LogClass::kDebug, kMostDetailedLogLevel, "wait %d: %s", waits_in_progress, reason);
  const std::int64_t deadline_ms = timeout_ms < 0 ? kNever : MillisecondClock() + timeout_ms;

  bool worked = !urgent_only && wait_start_hook && wait_start_hook();
  worked |= RunPass(urgent_only, 0);
  bool followed_up = false;
  while (!finished(worked)) {
    if (MillisecondClock() >= deadline_ms) return false;
    // One idle task may have left work for another, so a pass that did something is followed by one
    // more without a sleep. Only by one, or an idle task that is always busy would spin.
    followed_up = worked && !followed_up;
    worked = RunPass(urgent_only, followed_up ? 0 : deadline_ms);
  }
  return true;
}

}  // namespace

SchedulerTask::SchedulerTask() = default;

SchedulerTask::SchedulerTask(std::string name, Callback callback, Flags<TaskFlag> flags,
                             int period_ms)
    : entry_(std::make_shared<Entry>(std::move(name),
                                     std::make_shared<Callback>(std::move(callback)), flags)) {
  SetPeriod(period_ms);
  Registered().push_back(entry_);
}

SchedulerTask::SchedulerTask(SchedulerTask&&) noexcept = default;

SchedulerTask& SchedulerTask::operator=(SchedulerTask&& other) noexcept {
  SchedulerTask taken(std::move(other));
  std::swap(entry_, taken.entry_);
  return *this;
}

SchedulerTask::~SchedulerTask() { Remove(); }

void SchedulerTask::SetPeriod(int period_ms) {
  if (!entry_ || entry_->period_ms == period_ms) return;
  entry_->period_ms = period_ms;
  entry_->due_ms = MillisecondClock();
}

void SchedulerTask::SetFlags(Flags<TaskFlag> flags) {
  if (entry_) entry_->flags = flags;
}

void SchedulerTask::AttachSocket(int descriptor, SocketEvent event) {
  if (entry_) entry_->watch = {descriptor, event == SocketEvent::kWritable};
}

void SchedulerTask::Remove() {
  if (const std::shared_ptr<Entry> entry = std::move(entry_)) entry->callback.reset();
}

void RunScheduler(const Wait& wait, std::string_view reason) {
  RunPasses([&](bool worked) { return worked && wait.return_when_ran; }, wait.timeout_ms,
            wait.urgency, reason);
}

bool WaitUntil(const std::function<bool()>& done, int timeout_ms, Urgency urgency,
               std::string_view reason) {
  return done() || RunPasses([&](bool) { return done(); }, timeout_ms, urgency, reason);
}

int WaitsInProgress() { return waits_in_progress; }

void QuickScheduler() {
  static int calls = 0;
  static Ticks last_pass = 0;
  calls = (calls + 1) % kCallsPerQuickPass;
  if (calls != 0 || TickClock() == last_pass) return;
  last_pass = TickClock();
  RunScheduler({.timeout_ms = 0, .urgency = Urgency::kUrgentOnly}, "QuickScheduler");
}

void DelayMs(int milliseconds) {
  RunScheduler({.timeout_ms = std::max(milliseconds, 0), .urgency = Urgency::kUrgentOnly},
               "Small Delay");
}

void DelayMicroseconds(int microseconds) {
  if (microseconds > kMicrosecondsPerMs) {
    DelayMs((microseconds - 1) / kMicrosecondsPerMs + 1);
  } else {
    platform::CurrentClock().Pause(microseconds);
  }
}

void SetWaitStartHook(std::function<bool()> hook) { wait_start_hook = std::move(hook); }
