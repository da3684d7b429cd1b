#pragma once

// A figure is the ratio of two things timed side by side in one run, so that it means the same on
// any machine. A file of this folder adds one with a single object:
//
//   const Figure kLookup("table_lookup", AtMost(1.0), [] {
//     ...set up...
//     return TimeRatio([&] { ...ours... }, [&] { ...the yardstick... });
//   });
//
// scripts/bench measures each figure in a process of its own, so globals need no reset.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

struct Bound {
  double limit = 0;
  bool is_upper = true;

  bool IsMetBy(double ratio) const { return is_upper ? ratio <= limit : ratio >= limit; }
};

inline Bound AtMost(double limit) { return {limit, true}; }
inline Bound AtLeast(double limit) { return {limit, false}; }

// A ratio that a figure measures besides its own on the same set-up, printed on a line of its own
// after the figure's and held to its own bound.
struct FurtherRatio {
  std::string name;
  double ratio = 0;
  Bound bound;
};

// Registers itself, for the life of the program.
struct Figure {
  Figure(std::string name, Bound bound, std::function<double()> measure);
  // `measure` gives the figure's ratio and adds the further ones.
  Figure(std::string name, Bound bound,
         std::function<double(std::vector<FurtherRatio>& further)> measure);
  Figure(const Figure&) = delete;

  static std::vector<const Figure*>& All();

  std::string name;
  Bound bound;
  std::function<double(std::vector<FurtherRatio>& further)> measure;
};

// The wall time of one call of `numerator` over that of `denominator`: the median of several rounds
// in which they take turns. Both are called many times; pass what they compute to
// benchmark::DoNotOptimize.
double TimeRatio(const std::function<void()>& numerator, const std::function<void()>& denominator);
// The same, where each side needs the program in a state of its own: before each of its turns,
// untimed, `prepare` puts it there.
double TimeRatioWithSetup(const std::function<void()>& numerator,
                          const std::function<void()>& prepare_numerator,
                          const std::function<void()>& denominator,
                          const std::function<void()>& prepare_denominator);

// The peak resident memory, in kilobytes, of a process of its own that starts as a copy of this one
// and runs `work` (ru_maxrss, as wait4 tells it). Throws when `work` throws or the process fails.
double PeakMemoryOfChild(const std::function<void()>& work);
