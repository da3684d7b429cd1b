/*
 * Shows a run's progress as a bar that each step moves on, and lets other work run between steps.
 */
#include "cash/reports/report_progress_dialog.h"

#include <algorithm>

#include "core/scheduler.h"
#include "core/translation.h"
#include "screen/widgets/bar.h"
#include "screen/window.h"

struct ReportProgress::Shown {
  Window window{{0, 0, 45, 6}, TranslateText("Progress")};
  Bar& bar = window.Add<Bar>(CellSpan{1, 1, 43}, "");
};

ReportProgress::ReportProgress(int planned)
    : shown_(std::make_unique<Shown>()), planned_(std::max(planned, 1)) {
  shown_->window.Centre();
  shown_->window.show();
}

ReportProgress::~ReportProgress() = default;

void ReportProgress::Step() {
  ++done_;
  // The constructor keeps `planned_` at 1 or more for this division; 3 of 8 gives 37, and extra
  // steps stay at 100.
  shown_->bar.SetValue(std::min(done_ * 100 / planned_, 100));
  RunScheduler({.timeout_ms = 0}, "BuildReportData");
}
