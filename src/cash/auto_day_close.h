#pragma once

// The unattended close: on the server, once the configured time CXTIME has passed (a time up to
// noon belongs to the next calendar day), a two-minute countdown that can be cancelled or brought
// forward, then the day close in the name of CXAEMP, forced when CXFOR says so. It is tried once
// a run of the program; what stops it is queued as a warning and the business date stays.
//
// Nothing here starts the program again once the close has ended it: a service manager or a
// wrapper does that.

#include "core/dates.h"

struct AutoDayCloseRequest {
  int employee = 0;
  bool force = false;
};

// On the server only: checks every `period_ms`.
void StartAutoDayCloseChecker(int period_ms);
// The checker's step: queues the countdown for the next idle moment when the close is due.
bool CheckAutoDayClose();
// Whether a close set for `close_time` (seconds of the day) is due at `now`.
bool IsAutoDayCloseDue(DayAndTime now, DayNumber business_day, int close_time);
void AutoDayCloseCountdown(AutoDayCloseRequest request);
