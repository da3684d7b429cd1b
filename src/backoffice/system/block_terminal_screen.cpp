#include "backoffice/system/block_terminal_screen.h"

#include "core/program_end.h"
#include "core/settings.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/stored_password.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode { kPassword = 1 };

bool IsBlockPassword(std::string_view typed) {
  if (const auto row = gtrlsc01.FindByKey(kWholeSite, std::string("PASSBP"))) {
    // A block password that was cleared is an empty one: the empty entry opens the terminal,
    // which would otherwise stay blocked for good.
    if (StrIsBlank(row->dscr)) return typed.empty();
    return MatchesStoredPassword(row->dscr, row->valor, typed);
  }
  return typed == ProgramSettings.GetString(kBlockPasswordSetting);
}

}  // namespace

void BlockTerminalScreen() {
  if (AskOkCancel("Press OK to block this terminal")) RunBlockedTerminal();
}

void RunBlockedTerminal() {
  Window window({20, 26, 25, 8}, "Blocked Terminal");
  // As long as the block password may be, so that no stored one locks the terminal for good.
  TextBox& entry =
      window.Add<TextBox>(CellSpan{1, 1, 17}, "Password",
                          TextBoxOptions{.code = kPassword, .max_length = 20, .masked = true});
  window.Add<Botao>(CellRect{19, 1, 6, 6}, "", kNoCommand, ButtonFace{Icon::kPassword});

  // A shutdown asked for meanwhile waits until the terminal is open again.
  AllowRequestedShutdown = false;
  for (;;) {
    (void)window.Run();
    if (IsBlockPassword(entry.text())) break;
    entry.SetText("");
  }
  window.hide();
  AllowRequestedShutdown = true;
}
