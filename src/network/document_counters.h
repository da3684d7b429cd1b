#pragma once

// The server hands out every number of the site: process numbers (counter 0), sessions, document
// numbers and others, one counter for each id and document series, kept in `doccounter`. With a
// fiscal document the server also numbers it, chains it to the previous one of that counter and
// series, and signs it.

#include <optional>
#include <string>
#include <string_view>

#include "network/dispatch.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/network.h"

// Counter 0 gives process numbers: every opening of a table has its own.
inline constexpr int kProcessCounter = 0;
// Counter 0 never falls below the count of eight-second steps since 1 January 2000, local time.
inline constexpr std::int64_t kProcessNumberEpoch = 946684800;
inline constexpr int kProcessNumberStepSeconds = 8;
// Counters from this id on are the day's: other days' are purged at start-up.
inline constexpr int kFirstDailyCounter = 30;

// Asks the server and waits. With a document, it is numbered and signed: its `invoice_number` and
// `hash` are filled. The row holds the counter, the series and the new value. The server answers a
// raised counter only once it has stored it; when it cannot (a full disk), the request is refused,
// the operator is told, and the caller must leave undone what needed the number.
[[nodiscard]] std::optional<DocCounterRow> GetCounter(int counter, int increment,
                                                      FiscalDocRef* document,
                                                      std::string_view series);
// For the default series.
[[nodiscard]] std::optional<std::int64_t> GetCounterForCurrentSeries(int counter, int increment);
// The value of a counter of the default series without raising it, which is never refused.
std::int64_t ReadCounterForCurrentSeries(int counter);
// For the series that the site's mask makes of the employee, the area and the store.
[[nodiscard]] std::optional<DocCounterRow> GetCounterForDateSeries(int counter, int increment,
                                                                   int employee, int area,
                                                                   int store);

void HandleSerialNumberRequest(const NetMessage& message);
// Answers both counter services.
void HandleSerialNumberReply(const NetMessage& message);

// On the server at start-up: drops the daily counters of other days. Every counter counts on from
// the table alone, which holds each number that was answered.
void PurgeOldDocumentCounters();
// Takes the counters of files/data/gtrltser.000, once, and removes the file.
void ImportOldSeriesCounters();
// The text after a line's leading digits and blanks when it is a signature or "none", else "none".
std::string SeriesFromOldCounterLine(std::string_view line);

// The value that the last reply carried, for the named counters' wait.
std::int32_t WaitForCounterReply(std::string_view reason);
// Tells the operator that the server refused a number (kCounterRefused).
void TellCounterRefused();
void ExpectCounterReply();
