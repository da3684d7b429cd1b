#pragma once

// The standard messages and questions. Each waits for its answer while the tasks run on. In a text,
// "|" and line feeds break the line.

#include <functional>
#include <string>
#include <string_view>

#include "core/error_queue.h"
#include "screen/button_face.h"
#include "screen/keys.h"

// The window's title for an error of that number; a number without its own gets a general one.
std::string ErrorTitle(ErrorType type);

void ShowErrorDialog(ErrorType type, std::string_view text);
// The "Warning" window with OK.
void ShowWarningDialog(std::string_view text);

// Which button of a question Enter presses, and has the focus.
enum class DefaultAnswer { kOk, kCancel };

// The "Confirmation" window: true for OK. A question whose OK may lose money or data makes Cancel
// its default, so that a hurried Enter does no harm.
bool AskConfirmation(std::string_view text, std::string_view ok_caption = "OK",
                     std::string_view cancel_caption = "Cancel", ButtonFace ok_face = {Icon::kOk},
                     ButtonFace cancel_face = {Icon::kCancel},
                     DefaultAnswer default_answer = DefaultAnswer::kOk);
inline bool AskOkCancel(std::string_view text) { return AskConfirmation(text); }

// The key of the OK button of these dialogs: Enter, or Delete while the request screen is open,
// whose board takes Enter for itself. The request screen says so through the hook.
KeyCode DefaultButtonHotkey();
void SetRequestScreenOpenTest(std::function<bool()> is_open);

// The task "Buffered Dialogs Process" shows what QueueErrorDialog and QueueWarningDialog left,
// one message at a time, the next time a screen waits for the operator.
void StartBufferedDialogs();
void StopBufferedDialogs();
// Shows every queued message now. In a shutdown that nobody attends they are only logged.
void ShowBufferedMessages();
