/*
 * Fills a log file up to its daily bound, then moves the clock on to see a new file begin and the
 * old one left alone.
 */
#include "core/log_targets.h"

#include <gmock/gmock.h>

#include "core/log.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"

namespace {

using testing::EndsWith;

TEST(LogTargets, AFileTakesItsBoundADayAndGoesOnTheNext) {
  TestClock clock;
  TemporarySite site;
  site.Write("log.ini", "[bounded]\nTarget=file\nPath=log\\bounded-{date}.log\nALL=0\nDEBUG=1\n");
  // What an earlier run wrote today counts against the bound.
  site.Write("log/bounded-2026-03-14.log", std::string(kMostLogBytesPerDay / 2, 'x'));
  LoadLogTargets();
  const std::string text(1000, 'y');
  // This offers a whole day's bound on top of the half already used, so about half of the lines
  // must be dropped.
  for (std::size_t written = 0; written < kMostLogBytesPerDay; written += text.size()) {
    LogLine(LogClass::kDebug, 1, text);
  }
  const std::string today = site.Read("log/bounded-2026-03-14.log");
  EXPECT_LE(today.size(), kMostLogBytesPerDay);
  // The file stops within two lines of the bound, so it is not cut off much too early either.
  EXPECT_GT(today.size(), kMostLogBytesPerDay - 2 * text.size());
  EXPECT_THAT(today, EndsWith("it goes on tomorrow.\n"));

  clock.SetNow({.year = 2026, .month = 3, .day = 15}, {.hour = 0, .minute = 1});
  LogLine(LogClass::kDebug, 1, "a new day");
  EXPECT_THAT(site.Read("log/bounded-2026-03-15.log"), EndsWith("a new day\n"));
  // The line of the new day must not have been added to yesterday's file.
  EXPECT_EQ(site.Read("log/bounded-2026-03-14.log").size(), today.size());
}

}  // namespace
