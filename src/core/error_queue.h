#pragma once

// Errors and warnings raised where no window may open. They wait here until the screen shows them.

#include <optional>
#include <string>
#include <string_view>

// The number chooses the title of the error window.
enum class ErrorType {
  kGeneral = 0,
  kAccess = 7,
  kFile = 63,
  kPort = 69,
  kNetwork = 73,
  kNetworkMessage = 77,
  kTableInUse = 122,
  kInternal = 124,
  kNoTableAvailable = 128,
  kDatabase = 150,
  kRadio = 163,
  kBitmap = 175,
  kInvalidInput = 178,
  kPrinter = 183,
  kHardware = 191,
  kFormat = 343,
  kDocumentLayout = 948,
  kClientAccount = 1025,
  kDevices = 2081,
  kReservation = 2693,
};

struct QueuedMessage {
  std::optional<ErrorType> error;  // Empty for a warning.
  std::string text;

  bool operator==(const QueuedMessage&) const = default;
};

// Both also log the text. A message that is already waiting is not queued a second time.
void QueueErrorDialog(ErrorType type, std::string_view text);
void QueueWarningDialog(std::string_view text);

// The messages that wait to be shown.
int QueuedMessageCount();
// Takes the oldest message.
std::optional<QueuedMessage> TakeQueuedMessage();
void DiscardQueuedMessages();
