#pragma once

// The "Progress" window of a report run, as completed steps of those planned. It stays open for
// as long as this lives.

#include <memory>

class ReportProgress {
 public:
  explicit ReportProgress(int planned);
  ReportProgress(const ReportProgress&) = delete;
  ReportProgress& operator=(const ReportProgress&) = delete;
  ~ReportProgress();

  // One step, then one pass for the terminal's other work.
  void Step();

 private:
  struct Shown;
  std::unique_ptr<Shown> shown_;
  int planned_;
  int done_ = 0;
};
