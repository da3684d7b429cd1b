#include "core/error_queue.h"

#include <algorithm>
#include <deque>

#include "core/card_number.h"
#include "core/log.h"

namespace {

std::deque<QueuedMessage> waiting;

// A printer that fails at every poll must not bury the waiter in windows.
void Queue(QueuedMessage message) {
  // A device's text, a terminal's refusal among them, may carry the card number: the window and
  // the log show its last four digits only.
  message.text = MaskCardNumbersInText(message.text);
  if (std::ranges::find(waiting, message) != waiting.end()) return;
  if (message.error) {
    LogMessage(LogClass::kFlow, 1, "Error %d: %s", *message.error, message.text);
  } else {
    LogMessage(LogClass::kFlow, 1, "Warning: %s", message.text);
  }
  waiting.push_back(std::move(message));
}

}  // namespace

void QueueErrorDialog(ErrorType type, std::string_view text) { Queue({type, std::string(text)}); }

void QueueWarningDialog(std::string_view text) { Queue({std::nullopt, std::string(text)}); }

std::optional<QueuedMessage> TakeQueuedMessage() {
  if (waiting.empty()) return std::nullopt;
  QueuedMessage oldest = std::move(waiting.front());
  waiting.pop_front();
  return oldest;
}

int QueuedMessageCount() { return static_cast<int>(waiting.size()); }

void DiscardQueuedMessages() { waiting.clear(); }
