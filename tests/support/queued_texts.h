#pragma once

// The texts of the error and warning windows queued so far, in order; the queue is left empty.

#include <optional>
#include <string>
#include <vector>

#include "core/error_queue.h"

inline std::vector<std::string> TakeQueuedTexts() {
  std::vector<std::string> texts;
  while (const std::optional<QueuedMessage> message = TakeQueuedMessage()) {
    texts.push_back(message->text);
  }
  return texts;
}
