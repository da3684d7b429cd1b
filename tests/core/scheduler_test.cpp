/*
 * Checks when the scheduler runs its tasks, on a test clock that makes the run counts and times
 * exact. A task is an object that owns its registration, and its callback counts into a Counter
 * that lives outside it. The tests run the loop through RunForMs, RunScheduler, DelayMs or
 * WaitUntil and then compare the counters, also for callbacks that change, free or re-enter their
 * own task.
 */
#include "core/scheduler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/clock.h"
#include "support/test_clock.h"

namespace {

struct Counter {
  int runs = 0;
  std::vector<std::int64_t> times;
  std::function<void(Counter&)> during_run;
};

// A task that counts its runs and says that it did something.
SchedulerTask Counting(std::string name, Counter& counter, Flags<TaskFlag> flags = {},
                       int period_ms = 0) {
  return SchedulerTask(
      std::move(name),
      [&counter] {
        ++counter.runs;
        counter.times.push_back(MillisecondClock());
        // The hook sees a count that includes the current run. It may free the counter, so nothing
        // after this call may touch it.
        if (counter.during_run) counter.during_run(counter);
        return true;
      },
      flags, period_ms);
}

// One that says it did nothing.
SchedulerTask Quiet(std::string name, Counter& counter, int period_ms = 0) {
  return SchedulerTask(
      std::move(name),
      [&counter] {
        ++counter.runs;
        return false;
      },
      {}, period_ms);
}

TEST(Scheduler, KeepsItsPeriodAndStartsANewOneAtOnce) {
  TestClock clock;
  Counter fast;
  SchedulerTask fast_task = Counting("fast", fast, {}, 2);
  // A period of 2 ms gives about 50 runs in 100 ms, and the tolerance of 1 covers the run at
  // either end.
  clock.RunForMs(100);
  EXPECT_NEAR(fast.runs, 50, 1);

  Counter slow;
  SchedulerTask slow_task = Quiet("slow", slow, 1000);
  clock.RunForMs(10);
  EXPECT_EQ(slow.runs, 1) << "a new period is due at once";
  slow_task.SetPeriod(500);
  // A timeout of 0 leaves no time to wait, so the run that follows shows that changing the period
  // made the task due again.
  RunScheduler({.timeout_ms = 0}, "test");
  EXPECT_EQ(slow.runs, 2);

  // A period of 0 stops the timed runs without removing the task.
  fast_task.SetPeriod(0);
  slow_task.SetPeriod(0);
  const int runs = fast.runs;
  clock.RunForMs(5000);
  EXPECT_EQ(fast.runs, runs);
  EXPECT_EQ(slow.runs, 2);
}

TEST(Scheduler, ATaskLastsAsLongAsItsObject) {
  TestClock clock;
  Counter kept, moved, removed;
  SchedulerTask kept_task = Counting("kept", kept, {}, 10);
  SchedulerTask moved_from = Counting("moved", moved, {}, 10);
  SchedulerTask moved_task = std::move(moved_from);
  std::optional<SchedulerTask> removed_task = Counting("removed", removed, {}, 10);
  // Runs fall at 0, 10 and so on up to 90 ms, which makes 10. Stopping at 95 instead of 100 keeps
  // the end clear of a run, and the next 100 ms add exactly 10 more.
  clock.RunForMs(95);
  EXPECT_EQ(kept.runs, 10);
  EXPECT_EQ(moved.runs, 10) << "a moved task runs once, under its new owner";
  EXPECT_EQ(removed.runs, 10);
  EXPECT_FALSE(moved_from);

  moved_task.Remove();
  moved_task.Remove();  // Gone already: nothing happens.
  removed_task.reset();
  clock.RunForMs(100);
  EXPECT_EQ(kept.runs, 20);
  EXPECT_EQ(moved.runs, 10);
  EXPECT_EQ(removed.runs, 10);
}

TEST(Scheduler, ATaskMayChangeOrRemoveItselfAndFreeItsData) {
  TestClock clock;
  // Destroys itself and the data of its callback on its third run; the sanitizers see any later
  // use.
  struct Owned {
    Counter counter;
    // Declared after the counter, so that it is destroyed before the counter its callback refers
    // to.
    SchedulerTask task;
  };
  auto* owned = new Owned;
  owned->counter.during_run = [owned](Counter& self) {
    if (self.runs == 3) delete owned;
  };
  owned->task = Counting("frees itself", owned->counter, {}, 10);

  // Slows itself down after two runs, then makes itself urgent.
  Counter changing;
  // Created empty first, because the hook below needs a reference to it before the real task
  // exists.
  SchedulerTask changing_task;
  changing.during_run = [&](Counter& self) {
    if (self.runs == 2) changing_task.SetPeriod(100);
    if (self.runs == 4) changing_task.SetFlags(TaskFlag::kUrgent);
  };
  changing_task = Counting("changes itself", changing, {}, 10);
  // The runs come at 0, 10, 10 and 110 ms: the second one sets the period to 100 and is followed
  // at once by the third.
  clock.RunForMs(205);
  EXPECT_GE(changing.runs, 4);
  ASSERT_GE(changing.times.size(), 4u);
  EXPECT_EQ(changing.times[1] - changing.times[0], 10);
  EXPECT_EQ(changing.times[2] - changing.times[1], 0) << "the new period is due at once";
  EXPECT_EQ(changing.times[3] - changing.times[2], 100);

  const int runs = changing.runs;
  DelayMs(300);  // Urgent-only: the task runs as it is urgent now.
  EXPECT_GT(changing.runs, runs);
}

TEST(Scheduler, WaitsNest) {
  TestClock clock;
  int hooks = 0;
  SetWaitStartHook([&] {
    ++hooks;
    return false;
  });

  Counter plain;
  const SchedulerTask plain_task = Quiet("plain", plain, 10);

  Counter urgent;
  int depth = 0;
  int deepest = 0;
  urgent.during_run = [&](Counter&) {
    ++depth;
    deepest = std::max(deepest, depth);
    // An urgent-only wait inside the task runs neither the plain task nor the task itself.
    const int plain_runs = plain.runs;
    const int own_runs = urgent.runs;
    DelayMs(50);
    EXPECT_EQ(plain.runs, plain_runs);
    EXPECT_EQ(urgent.runs, own_runs);
    // A full wait runs both, and enters this task again.
    if (depth == 1) {
      clock.RunForMs(50);
      EXPECT_GT(plain.runs, plain_runs);
    }
    --depth;
  };
  const SchedulerTask urgent_task = Counting("urgent", urgent, TaskFlag::kUrgent, 20);

  const int hooks_before = hooks;
  // The first run alone waits 50 ms twice, which is past the end of these 30 ms, so the outer wait
  // starts no second round of nesting.
  clock.RunForMs(30);
  EXPECT_EQ(deepest, 2) << "the nested full wait entered the task again";
  // The outer wait and the nested full wait called the hook, the urgent-only ones did not.
  EXPECT_EQ(hooks - hooks_before, 2);
}

TEST(Scheduler, IdleTasksFollowWorkAndNeverSpin) {
  TestClock clock;
  Counter idle;
  const SchedulerTask idle_task = Counting("always busy", idle, TaskFlag::kIdle);
  clock.RunForMs(10'000);
  EXPECT_LT(idle.runs, 5) << "an idle task that is always busy must not keep the loop awake";

  Counter periodic;
  const SchedulerTask periodic_task = Counting("periodic", periodic, {}, 100);
  const int idle_runs = idle.runs;
  clock.RunForMs(1000);
  // The idle task reports work on each run, yet it gets its turns from the periodic task's work
  // and at the same clock time, not from its own reports.
  EXPECT_GE(idle.runs - idle_runs, periodic.runs) << "after every run of the periodic task";
  ASSERT_FALSE(idle.times.empty());
  EXPECT_EQ(idle.times.back(), periodic.times.back());
}

TEST(Scheduler, AReadySocketWakesTheWaitAtOnce) {
  TestClock clock;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  Counter reader;
  reader.during_run = [&](Counter&) {
    char byte;
    // The byte has to be taken out, or the descriptor would stay readable and wake the loop again.
    ASSERT_EQ(read(ends[0], &byte, 1), 1);
  };
  SchedulerTask reader_task = Counting("reader", reader);
  reader_task.AttachSocket(ends[0]);

  ASSERT_EQ(write(ends[1], "x", 1), 1);
  const std::int64_t start = MillisecondClock();
  // The byte is already waiting, so the call must return after one run with the clock unmoved
  // instead of using up its 60 s.
  RunScheduler({.timeout_ms = 60'000, .return_when_ran = true}, "test");
  EXPECT_EQ(reader.runs, 1);
  EXPECT_EQ(MillisecondClock(), start);

  // The task goes first, so that the scheduler does not watch a descriptor that is already closed.
  reader_task.Remove();
  close(ends[0]);
  close(ends[1]);
}

TEST(Scheduler, WaitUntilEndsOnTheConditionOrTheTime) {
  TestClock clock;
  Counter ticker;
  const SchedulerTask ticker_task = Counting("ticker", ticker, {}, 100);
  // The runs at 0, 100 and 200 ms make the condition true, and the wait ends there, before a
  // fourth run.
  EXPECT_TRUE(WaitUntil([&] { return ticker.runs >= 3; }, 10'000, Urgency::kAllTasks, "test"));
  EXPECT_EQ(ticker.runs, 3);
  EXPECT_FALSE(WaitUntil([] { return false; }, 1000, Urgency::kAllTasks, "test"));
}

}  // namespace
