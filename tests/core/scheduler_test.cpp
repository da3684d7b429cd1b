#include "core/scheduler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <vector>

#include "core/clock.h"
#include "support/test_clock.h"

namespace {

struct Counter {
  int runs = 0;
  std::vector<std::int64_t> times;
  std::function<void(Counter&)> during_run;
};

bool Count(Counter* counter) {
  ++counter->runs;
  counter->times.push_back(MillisecondClock());
  if (counter->during_run) counter->during_run(*counter);
  return true;
}

bool CountQuietly(Counter* counter) {
  ++counter->runs;
  return false;
}

TEST(Scheduler, KeepsItsPeriodAndStartsANewOneAtOnce) {
  TestClock clock;
  Counter fast;
  SchedulerAddTask("fast", Count, &fast);
  SchedulerSetPeriod(Count, &fast, 2);
  clock.RunForMs(100);
  EXPECT_NEAR(fast.runs, 50, 1);

  Counter slow;
  SchedulerAddTask("slow", CountQuietly, &slow);
  SchedulerSetPeriod(CountQuietly, &slow, 1000);
  clock.RunForMs(10);
  EXPECT_EQ(slow.runs, 1) << "a new period is due at once";
  SchedulerSetPeriod(CountQuietly, &slow, 500);
  RunScheduler({.timeout_ms = 0}, "test");
  EXPECT_EQ(slow.runs, 2);

  SchedulerSetPeriod(Count, &fast, 0);
  SchedulerSetPeriod(CountQuietly, &slow, 0);
  const int runs = fast.runs;
  clock.RunForMs(5000);
  EXPECT_EQ(fast.runs, runs);
  EXPECT_EQ(slow.runs, 2);
}

TEST(Scheduler, KnowsATaskByItsCallbackAndData) {
  TestClock clock;
  Counter first, second;
  SchedulerTask& task = SchedulerAddTask("same name", Count, &first);
  EXPECT_EQ(&SchedulerAddTask("other name", Count, &first), &task);
  SchedulerAddTask("same name", Count, &second);
  SchedulerAddTask("same name", CountQuietly, &second);
  SchedulerSetPeriod(Count, &first, 10);
  SchedulerSetPeriod(Count, &second, 10);
  clock.RunForMs(95);
  EXPECT_EQ(first.runs, 10);
  EXPECT_EQ(second.runs, 10);

  SchedulerRemoveTask(Count, &first);
  SchedulerRemoveTask(Count, &first);  // Absent: nothing happens.
  clock.RunForMs(100);
  EXPECT_EQ(first.runs, 10);
  EXPECT_EQ(second.runs, 20);
}

TEST(Scheduler, ATaskMayChangeOrRemoveItselfAndFreeItsData) {
  TestClock clock;
  // Removes itself and frees its data on its third run; the sanitizers see any later use.
  auto* owned = new Counter;
  owned->during_run = [](Counter& self) {
    if (self.runs < 3) return;
    Counter* data = &self;
    SchedulerRemoveTask(Count, data);
    delete data;
  };
  SchedulerAddTask("frees itself", Count, owned);
  SchedulerSetPeriod(Count, owned, 10);

  // Slows itself down after two runs, then makes itself idle.
  Counter changing;
  changing.during_run = [](Counter& self) {
    if (self.runs == 2) SchedulerSetPeriod(Count, &self, 100);
    if (self.runs == 4) SchedulerSetTaskFlags(Count, &self, TaskFlag::kUrgent);
  };
  SchedulerAddTask("changes itself", Count, &changing);
  SchedulerSetPeriod(Count, &changing, 10);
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
  SchedulerAddTask("plain", CountQuietly, &plain);
  SchedulerSetPeriod(CountQuietly, &plain, 10);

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
  SchedulerAddTask("urgent", Count, &urgent, TaskFlag::kUrgent);
  SchedulerSetPeriod(Count, &urgent, 20);

  const int hooks_before = hooks;
  clock.RunForMs(30);
  EXPECT_EQ(deepest, 2) << "the nested full wait entered the task again";
  // The outer wait and the nested full wait called the hook, the urgent-only ones did not.
  EXPECT_EQ(hooks - hooks_before, 2);
}

TEST(Scheduler, IdleTasksFollowWorkAndNeverSpin) {
  TestClock clock;
  Counter idle;
  SchedulerAddTask("always busy", Count, &idle, TaskFlag::kIdle);
  clock.RunForMs(10'000);
  EXPECT_LT(idle.runs, 5) << "an idle task that is always busy must not keep the loop awake";

  Counter periodic;
  SchedulerAddTask("periodic", Count, &periodic);
  SchedulerSetPeriod(Count, &periodic, 100);
  const int idle_runs = idle.runs;
  clock.RunForMs(1000);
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
    ASSERT_EQ(read(ends[0], &byte, 1), 1);
  };
  SchedulerAddTask("reader", Count, &reader);
  SchedulerAttachSocket(Count, &reader, ends[0]);

  ASSERT_EQ(write(ends[1], "x", 1), 1);
  const std::int64_t start = MillisecondClock();
  RunScheduler({.timeout_ms = 60'000, .return_when_ran = true}, "test");
  EXPECT_EQ(reader.runs, 1);
  EXPECT_EQ(MillisecondClock(), start);

  SchedulerRemoveTask(Count, &reader);
  close(ends[0]);
  close(ends[1]);
}

TEST(Scheduler, WaitUntilEndsOnTheConditionOrTheTime) {
  TestClock clock;
  Counter ticker;
  SchedulerAddTask("ticker", Count, &ticker);
  SchedulerSetPeriod(Count, &ticker, 100);
  EXPECT_TRUE(WaitUntil([&] { return ticker.runs >= 3; }, 10'000, Urgency::kAllTasks, "test"));
  EXPECT_EQ(ticker.runs, 3);
  EXPECT_FALSE(WaitUntil([] { return false; }, 1000, Urgency::kAllTasks, "test"));
}

}  // namespace
