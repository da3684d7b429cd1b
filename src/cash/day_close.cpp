#include "cash/day_close.h"

#include "core/translation.h"
#include "screen/message_dialog.h"

void CollectAutoCloseRefusal(ErrorType type, std::string_view text, CloseMode mode) {
  if (mode == CloseMode::kManual) {
    ShowErrorDialog(type, text);
    return;
  }
  QueueWarningDialog(TranslateText("Day can't be auto closed due to:") + "\n" +
                     TranslateText(text));
}
