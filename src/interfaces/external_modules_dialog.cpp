#include "interfaces/external_modules_dialog.h"

#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "shop/external_modules.h"
#include "tabledb/config_keys.h"

namespace {

constexpr CommandCode kItemCodeStep = 16;
constexpr CommandCode kItemCodeLow = 15;
constexpr ButtonFace kMarkFace = ButtonFace{Icon::kUp};
constexpr ButtonFace kConfigureFace = ButtonFace{};

int ModuleIdOf(CommandCode code) { return static_cast<int>(code / kItemCodeStep); }

}  // namespace

void ExternalModulesDialog() {
  enum Command : CommandCode { kMark = 1, kConfigure = 2 };
  Window window({15, 12, 30, 26}, "External Modules");
  Lista& list = window.Add<Lista>(CellRect{1, 1, 28, 17}, "Active Modules");
  list.SetStyle(ListStyle::kMarks);
  Botao& mark = window.Add<Botao>(CellRect{1, 19, 8, 6}, "", kMark, kMarkFace);
  list.AttachMarkButton(mark);
  window.Add<Botao>(CellRect{18, 19, 11, 6}, "Configure", kConfigure, kConfigureFace);

  for (const ExternalModule& module : ExternalModules()) {
    // Any value but 0 makes a module active, so any such value shows it marked.
    list.AddItem({.text = module.name,
                  .code = module.id * kItemCodeStep + kItemCodeLow,
                  .marked = ExternalModuleActivation(module.id) != 0});
  }
  list.SyncMarkButton();

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      break;
    }
    const ListItem* selected = list.ItemAt(list.selected_index());
    if (pressed == kMark) list.MarkFromButton();
    if (pressed == kConfigure && selected != nullptr)
      ExternalModuleConfigure(ModuleIdOf(selected->code));
  }
  window.hide();

  for (int index = 0; index < list.size(); ++index) {
    const ListItem& item = *list.ItemAt(index);
    const int id = ModuleIdOf(item.code);
    const int activation = ExternalModuleActivation(id);
    // A module that stays marked keeps the value it was given, which its hooks receive.
    const int value = !item.marked ? 0 : activation != 0 ? activation : 1;
    static_cast<void>(gtrlsc01.InsertOrUpdate(
        {.codigo = kWholeSite, .tipo = ExternalModuleKey(id), .dscr = "", .valor = value}));
  }
}
