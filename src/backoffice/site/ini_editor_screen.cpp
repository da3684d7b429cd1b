#include "backoffice/site/ini_editor_screen.h"

#include <string>
#include <vector>

#include "core/error_queue.h"
#include "core/file.h"
#include "core/settings.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"

namespace {

enum Command : CommandCode {
  kChanged = 1,
  kUndo = 2,
  kRedo = 3,
  kRevert = 4,
  kCancel = 5,
  kOk = 6,
};

constexpr std::string_view kRestartNotice =
    "The application must be restarted for changes to take effect";

// The texts the editor has shown, the one at `position` current.
struct History {
  std::vector<std::string> texts;
  std::size_t position = 0;

  void Restart(std::string text) {
    texts = {std::move(text)};
    position = 0;
  }
  void Push(const std::string& text) {
    if (text == texts[position]) return;
    texts.resize(position + 1);
    texts.push_back(text);
    ++position;
  }
};

// The file's text with LF line ends; empty when there is no file. Nothing when a file that is
// there cannot be read.
std::optional<std::string> LoadSettingsText() {
  if (!NetFileExists(kSettingsFile)) return std::string();
  std::optional<std::string> text = ReadWholeFile(kSettingsFile, FileFlag::kLocal);
  if (text) *text = ReplaceAll(*text, "\r\n", "\n");
  return text;
}

}  // namespace

void IniEditorScreen() {
  Window window({0, 0, 63, 56}, "INI Editor");
  Memo& editor = window.Add<Memo>({1, 1, 61, 47}, "", kChanged);
  editor.SetReadOnly(false);
  Botao& undo = window.Add<Botao>({1, 49, 10, 6}, "Undo", kUndo);
  Botao& redo = window.Add<Botao>({12, 49, 10, 6}, "Redo", kRedo);
  Botao& revert = window.Add<Botao>({23, 49, 12, 6}, "Revert\\to file", kRevert);
  window.Add<Botao>({41, 49, 10, 6}, "Cancel", kCancel, ButtonFace{Icon::kCancel});
  window.Add<Botao>({52, 49, 10, 6}, "OK", kOk, ButtonFace{Icon::kOk});

  History history;
  // A file that is there but cannot be read is never saved over.
  bool readable = true;
  const auto load = [&] {
    const std::optional<std::string> text = LoadSettingsText();
    readable = text.has_value();
    if (!readable) {
      ShowErrorDialog(ErrorType::kFile, "The settings file could not be read.");
      history.Restart(editor.text());
      return;
    }
    editor.SetText(*text);
    history.Restart(*text);
  };
  load();
  for (;;) {
    undo.SetEnabled(history.position > 0);
    redo.SetEnabled(history.position + 1 < history.texts.size());
    revert.SetEnabled(history.texts.size() > 1);
    const CommandCode pressed = window.Run();
    if (ExitRequested()) return;
    switch (pressed) {
      case kChanged: history.Push(editor.text()); break;
      case kUndo:
        if (history.position > 0) editor.SetText(history.texts[--history.position]);
        break;
      case kRedo:
        if (history.position + 1 < history.texts.size()) {
          editor.SetText(history.texts[++history.position]);
        }
        break;
      case kRevert: load(); break;
      case kCancel:
        if (history.position == 0 ||
            AskOkCancel("Changes were made. Are you sure you want to clear all changes?")) {
          return;
        }
        break;
      case kOk:
        if (!readable) {
          ShowErrorDialog(ErrorType::kFile, "The settings file could not be read.");
          break;
        }
        if (!ReplaceFile(kSettingsFile, editor.text(), FileFlag::kLocal)) {
          ShowErrorDialog(ErrorType::kFile, "The settings file could not be written.");
          break;
        }
        if (history.position > 0) ShowWarningDialog(kRestartNotice);
        return;
      default: break;
    }
  }
}
