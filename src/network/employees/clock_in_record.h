#pragma once

// The row of `gtrlses` that a clock-in writes, and a clock-in that a terminal prepared for a
// hand-held to complete.

// A clock-in started at a terminal, waiting for the employee to confirm it on a hand-held. Every
// hand-held clock-in attempt empties it (employee 0).
struct PendingRemoteClockIn {
  int employee = 0;
  bool with_purse = false;
  int cashier = 0;
  double handling_fund = 0;
};
PendingRemoteClockIn& PendingRemoteClockInState();

enum class RecordClockInResult { kRecorded = 0, kRefused = 1 };
// Refused for an unknown employee, and for a cashier that is not open (queued as an error). The
// fund is not stored in the row; a shift of 0 is stored as 1.
[[nodiscard]] RecordClockInResult RecordClockIn(int employee, int cashier, int handheld,
                                                bool with_purse, double handling_fund, int shift);
