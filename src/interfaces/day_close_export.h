#pragma once

// What the day close writes to carry the day out of the site, before the business date moves on:
// the changed rows of the master tables, the external modules' and the configured exports, the
// fiscal data used that day and one archive file per day table. files\export (and files\modem)
// is where back-office and transfer programs take them from; the day's archives are read back to
// consult and report that day.
//
// A day table is emptied, and a master table's `changed` marks cleared, only once its file is
// durable. A close that is cut off at any point and run again therefore ends with the same files as
// an undisturbed one, and an archive is never written over by an emptied table.

#include <functional>
#include <string_view>

#include "core/dates.h"

// Asked when a file could not be wholly written: true to try again, false to stop.
using RetryQuestion = std::function<bool(std::string_view path)>;

// Asks "Retry" or "Stop" in a window.
bool AskRetryWriting(std::string_view path);

// The whole export for the business day being closed. False when a file could not be written and
// the question said stop; what was not written then stays in its table.
[[nodiscard]] bool ExportChangedMasterData(const RetryQuestion& retry = AskRetryWriting);

// Writes every day table that has rows to its archive of the business date, then empties them all
// in one transaction. An archive that is already there from a close cut off before keeps its rows;
// the table's rows are added to them, replacing those with the same key.
[[nodiscard]] bool ExportDayArchives(const RetryQuestion& retry = AskRetryWriting);
// The `fiscaldata` rows whose numbers the day's cashier movements carry.
[[nodiscard]] bool ExportDayFiscalData(const RetryQuestion& retry = AskRetryWriting);
// Master table n (1 families, 2 products, 3 employees, 4 clients, 5 warehouses, 6 parameters) into
// its export file, the newest version of each row changed since the file was taken away.
[[nodiscard]] bool ExportChangedMasterRows(int n, const RetryQuestion& retry = AskRetryWriting);
