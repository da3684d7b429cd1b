/*
 * Builds a small framed window with a message and one or two buttons, and loops until a button or
 * Escape answers it. The error, warning and confirmation calls differ in title, captions and
 * default button. Queued messages take a longer path: a periodic task moves them one by one into
 * taken_messages and queues an idle call, which shows them in a loop. While showing_buffered is
 * set, the task takes nothing and a nested call returns at once.
 */
#include "screen/message_dialog.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "core/program_end.h"
#include "core/scheduler.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/input.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

enum Command { kOk = 1, kCancel = 2 };

constexpr int kWidth = 46;
constexpr int kHeight = 18;
constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 6;
constexpr int kBufferedDialogsPeriodMs = 500;
constexpr std::string_view kIdleCallName = "Buffered Dialogs";

struct Title {
  ErrorType type;
  std::string_view title;
};

// The titles are English here and go through TranslateText in ErrorTitle.
constexpr Title kTitles[] = {
    {ErrorType::kAccess, "Access Error"},
    {ErrorType::kFile, "File Error"},
    {ErrorType::kPort, "Port Error"},
    {ErrorType::kNetwork, "Network Error"},
    {ErrorType::kNetworkMessage, "Network Message"},
    {ErrorType::kTableInUse, "Table in Use"},
    {ErrorType::kInternal, "Internal Error"},
    {ErrorType::kNoTableAvailable, "No Table Available"},
    {ErrorType::kDatabase, "Database"},
    {ErrorType::kRadio, "Radio Error"},
    {ErrorType::kBitmap, "Picture Error"},
    {ErrorType::kInvalidInput, "Invalid Input"},
    {ErrorType::kPrinter, "Printer Error"},
    {ErrorType::kHardware, "Hardware Error"},
    {ErrorType::kFormat, "Format Error"},
    {ErrorType::kDocumentLayout, "Document Layout"},
    {ErrorType::kClientAccount, "Client Account"},
    {ErrorType::kDevices, "Devices"},
    {ErrorType::kReservation, "Reservation"},
};

std::string MessageLines(std::string_view text) {
  // Translated first, while the text still holds its "|", so that it is looked up as the caller
  // wrote it. "Saved|Ready" then becomes two lines.
  std::string lines = ReplaceAll(TranslateText(text), "|", "\n");
  lines = ReplaceAll(lines, "\r\n", "\n");
  return lines;
}

// A message with a row of buttons under it; the answer is the code of the button pressed.
int RunMessage(std::string_view title, std::string_view text, std::string_view ok_caption,
               ButtonFace ok_face, std::string_view cancel_caption = {},
               ButtonFace cancel_face = {}, DefaultAnswer default_answer = DefaultAnswer::kOk) {
  Window window({0, 0, kWidth, kHeight}, title, WindowStyle::kFramed);
  window.Centre();
  Texto message(window, {1, 1}, MessageLines(text), {.font = FontSize::kNormal});
  // Nine rows are left for the text: 18 less 6 for the buttons and 3 more.
  message.SetWrap(kWidth - 2, kHeight - kButtonHeight - 3, Justify::kLeft, true);
  const int top = kHeight - kButtonHeight - 1;
  // The buttons go from right to left: OK starts at column 46 - 10 - 1 = 35, and Cancel at 24, one
  // column clear of it.
  const int right = kWidth - kButtonWidth - 1;
  // Without a Cancel button the default stays with OK, which would otherwise lose its key to a
  // button that is not there.
  const bool cancel_default = default_answer == DefaultAnswer::kCancel && !cancel_caption.empty();
  Botao ok(window, {right, top, kButtonWidth, kButtonHeight}, ok_caption, kOk, ok_face,
           cancel_default ? key::kNone : DefaultButtonHotkey());
  std::optional<Botao> cancel;
  if (!cancel_caption.empty()) {
    // Escape answers Cancel below also when Enter is its key.
    cancel.emplace(window, CellRect{right - kButtonWidth - 1, top, kButtonWidth, kButtonHeight},
                   cancel_caption, kCancel, cancel_face,
                   cancel_default ? DefaultButtonHotkey() : key::kEscape);
    if (cancel_default) window.SetFocus(&*cancel);
  }
  for (;;) {
    // A key that no button has ends Run too. If it is not Escape, GetKey below drops it and the
    // loop runs the window again.
    const CommandCode pressed = window.Run({.pass = PassMode::kUnboundKeys});
    if (pressed == kOk || pressed == kCancel) return static_cast<int>(pressed);
    // Without a Cancel button, Escape answers as OK does.
    if (KeyWaiting() && GetKey().code == key::kEscape) return cancel ? kCancel : kOk;
  }
}

bool showing_buffered = false;
std::function<bool()> request_screen_open;
std::deque<QueuedMessage> taken_messages;

std::optional<QueuedMessage> NextMessage() {
  // Taken messages left the queue earlier, so they go before those still in it.
  if (taken_messages.empty()) return TakeQueuedMessage();
  QueuedMessage next = std::move(taken_messages.front());
  taken_messages.pop_front();
  return next;
}

SchedulerTask& BufferedDialogsTask() {
  // Allocated and not deleted, so that no destructor runs for it when the program exits.
  static SchedulerTask& task = *new SchedulerTask;
  return task;
}

}  // namespace

KeyCode DefaultButtonHotkey() {
  // Until a hook is set the std::function is empty and calling it would throw, so it is tested
  // first.
  return request_screen_open && request_screen_open() ? key::kDelete : key::kEnter;
}

void SetRequestScreenOpenTest(std::function<bool()> is_open) {
  request_screen_open = std::move(is_open);
}

std::string ErrorTitle(ErrorType type) {
  const auto known = std::ranges::find(kTitles, type, &Title::type);
  return TranslateText(known == std::end(kTitles) ? "Error" : known->title);
}

void ShowErrorDialog(ErrorType type, std::string_view text) {
  RunMessage(ErrorTitle(type), text, "OK", {Icon::kOk});
}

void ShowWarningDialog(std::string_view text) {
  RunMessage(TranslateText("Warning"), text, "OK", {Icon::kOk});
}

bool AskConfirmation(std::string_view text, std::string_view ok_caption,
                     std::string_view cancel_caption, ButtonFace ok_face, ButtonFace cancel_face,
                     DefaultAnswer default_answer) {
  // With an empty cancel_caption there is just OK, and Escape then gives true as well.
  return RunMessage(TranslateText("Confirmation"), text, ok_caption, ok_face, cancel_caption,
                    cancel_face, default_answer) == kOk;
}

void ShowBufferedMessages() {
  // A message that comes while one is shown waits for it to be closed.
  if (std::exchange(showing_buffered, true)) return;
  // NextMessage is asked again after each dialog, so what arrived while one was open is shown in
  // this same loop.
  while (const std::optional<QueuedMessage> message = NextMessage()) {
    // Nobody is there to close it, and the queue has logged it.
    if (IsProgramEnding() && IsShutdownUnattended()) continue;
    if (message->error) {
      ShowErrorDialog(*message->error, message->text);
    } else {
      ShowWarningDialog(message->text);
    }
  }
  showing_buffered = false;
}

void StartBufferedDialogs() {
  BufferedDialogsTask() = SchedulerTask(
      "Buffered Dialogs Process",
      [] {
        // The loop in ShowBufferedMessages empties the queue itself, so the task leaves it alone
        // meanwhile.
        if (showing_buffered) return false;
        std::optional<QueuedMessage> message = TakeQueuedMessage();
        if (!message) return false;
        taken_messages.push_back(std::move(*message));
        // The dialog waits for an answer, so the task leaves it to an idle call. A call that finds
        // no message left shows nothing.
        QueueIdleCall(kIdleCallName, ShowBufferedMessages);
        return true;
      },
      {}, kBufferedDialogsPeriodMs);
}

void StopBufferedDialogs() { BufferedDialogsTask().Remove(); }
