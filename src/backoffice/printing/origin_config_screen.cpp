#include "backoffice/printing/origin_config_screen.h"

#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "printing/request_origins.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2, kHelp = 3, kDelete = 4, kCode = 5 };

constexpr HelpTopicNumber kOriginsHelp = 5068;
constexpr int kLastOrigin = 99;
constexpr int kOriginTextLength = 20;

}  // namespace

void ShowOriginConfig() {
  Window window({5, 5, 41, 29}, "Origin Configuration");
  Lista& codes = window.Add<Lista>({1, 1, 10, 20}, "Code", kCode);
  const TextBoxOptions text{.max_length = kOriginTextLength};
  TextBox& name = window.Add<TextBox>({12, 1, 28}, "Name", text);
  TextBox& terminals = window.Add<TextBox>({12, 8, 28}, "Terminals", text);
  TextBox& remotes = window.Add<TextBox>({12, 15, 28}, "Remotes", text);
  window.Add<HelpButton>({1, 22}, kHelp);
  window.Add<Botao>({11, 22, 6, 6}, "", kDelete, kDeleteButtonFace, key::kDelete);
  window.Add<CancelButton>({18, 22}, kCancel);
  window.Add<OkButton>({29, 22}, kOk);
  for (int code = 1; code <= kLastOrigin; ++code) codes.AddItem(Format("%d", code), code);

  RecordEditor editor(window, {.help_topic = kOriginsHelp, .cancel_question = ""}, gtrlsc01);
  int shown = 0;
  editor.show = [&] {
    shown = static_cast<int>(codes.SelectedCode());
    const RequestOrigin origin = FindRequestOrigin(shown).value_or(RequestOrigin{});
    name.SetText(origin.name);
    terminals.SetText(origin.terminals);
    remotes.SetText(origin.remotes);
  };
  // The fields belong to the code shown before the press, also when the press chose another.
  editor.write_back = [&](CommandCode pressed) {
    const bool is_origin = FindRequestOrigin(shown).has_value();
    if (pressed == kDelete && is_origin) {
      if (AskOkCancel("Are you sure you want to delete this origem?")) EraseRequestOrigin(shown);
      return;
    }
    if (!is_origin && StrIsBlank(name.text())) return;
    StoreRequestOrigin({.code = shown,
                        .name = name.text(),
                        .terminals = terminals.text(),
                        .remotes = remotes.text()});
  };
  editor.Run();
}
