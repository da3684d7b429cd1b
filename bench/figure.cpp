/*
 * Times two pieces of work as a ratio and keeps the list of figures that ask for such ratios.
 * TimeRatio goes through TimeRatioWithSetup, which has SecondsPerCall run the two sides in turn
 * under the benchmark library and takes the median. PeakMemoryOfChild stands apart: it forks a
 * process and reads that process's memory use from the system.
 */
#include "figure.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

namespace {

constexpr int kRounds = 5;
constexpr double kSecondsPerTurn = 0.1;

class QuietReporter : public benchmark::BenchmarkReporter {
 public:
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    seconds_per_call = runs.front().real_accumulated_time / runs.front().iterations;
  }

  double seconds_per_call = 0;
};

double SecondsPerCall(const std::function<void()>& work) {
  const auto loop = [&](benchmark::State& state) {
    for (auto _ : state) work();
  };
  benchmark::RegisterBenchmark("turn", loop)->UseRealTime()->MinTime(kSecondsPerTurn);
  QuietReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The library keeps its benchmarks in a global list, and one left there would run again in the
  // next turn.
  benchmark::ClearRegisteredBenchmarks();
  return reporter.seconds_per_call;
}

}  // namespace

Figure::Figure(std::string name, Bound bound, std::function<double()> measure)
    : Figure(std::move(name), bound,
             [measure = std::move(measure)](std::vector<FurtherRatio>&) { return measure(); }) {}

Figure::Figure(std::string name, Bound bound,
               std::function<double(std::vector<FurtherRatio>& further)> measure)
    : name(std::move(name)), bound(bound), measure(std::move(measure)) {
  All().push_back(this);
}

std::vector<const Figure*>& Figure::All() {
  // Built on the first call, so figures in other source files can register during static
  // initialisation in whatever order that runs.
  static std::vector<const Figure*> figures;
  return figures;
}

double TimeRatio(const std::function<void()>& numerator, const std::function<void()>& denominator) {
  const auto nothing = [] {};
  return TimeRatioWithSetup(numerator, nothing, denominator, nothing);
}

double TimeRatioWithSetup(const std::function<void()>& numerator,
                          const std::function<void()>& prepare_numerator,
                          const std::function<void()>& denominator,
                          const std::function<void()>& prepare_denominator) {
  std::array<double, kRounds> ratios;
  for (double& ratio : ratios) {
    prepare_numerator();
    const double seconds = SecondsPerCall(numerator);
    prepare_denominator();
    ratio = seconds / SecondsPerCall(denominator);
  }
  std::ranges::sort(ratios);
  // Sorted, the middle of five is index 2: 0.9, 1.0, 1.1, 1.2 and 4.0 give 1.1, so one disturbed
  // round hardly matters.
  return ratios[kRounds / 2];
}

double PeakMemoryOfChild(const std::function<void()>& work) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork");
  if (child == 0) {
    try {
      work();
    } catch (...) {
      // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
      // otherwise run or be written twice.
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the measured process failed");
  }
  return static_cast<double>(usage.ru_maxrss);
}
