#pragma once

// "Cancel Document": the sale lines of a document, those marked to be cancelled with waste.

#include <optional>
#include <set>

class DailyRecords;

// The seq_numbers marked for waste; nothing when the cancellation is left.
std::optional<std::set<int>> CancelDocumentDialog(const DailyRecords& records, int process);
