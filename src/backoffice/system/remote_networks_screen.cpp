#include "backoffice/system/remote_networks_screen.h"

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_lists.h"
#include "network/wan_link.h"
#include "screen/entry_dialog.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/area_options.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kAdd = 4,
  kErase = 5,
  kNetworks = 15,  // Selecting only.
  kDevice = 31,
  kEmployee = 47,
  kArea = 63,
};

constexpr int kCodeDigits = 6;
constexpr CommandCode kNoArea = 15;

void FillNetworks(Lista& networks) {
  const ListPosition position = networks.SavePosition();
  networks.Clear();
  for (const RemoteNetworkRow& row : gtrltwan)
    networks.AddItem(row.nome, CommandCode{row.codigo} * 16 + 15);
  networks.RestorePosition(position);
}

// The number in the key's text, where the delivery code reads it, and in its value.
void SetNumberKey(std::string_view key, int value) {
  static_cast<void>(SetConfigInt(key, value));
  static_cast<void>(SetConfigText(key, Format("%d", value)));
}

}  // namespace

void RemoteNetworksScreen() {
  Window window({18, 8, 43, 40}, "Remote Networks");
  window.Centre();
  Lista& networks = window.Add<Lista>({1, 1, 20, 12}, "Networks", kNetworks);
  window.Add<Botao>(CellRect{22, 1, 9, 5}, "", kAdd, ButtonFace{Icon::kNew}, key::kInsert);
  window.Add<Botao>(CellRect{32, 1, 10, 5}, "", kErase, ButtonFace{Icon::kDelete}, key::kDelete);
  TextBox& code = window.Add<TextBox>(
      {22, 7, 20}, "Code", TextBoxOptions{.format = FieldFormat::kInteger, .editable = false});
  TextBox& address =
      window.Add<TextBox>({1, 13, 20}, "Address\anetwork", TextBoxOptions{.max_length = 30});
  TextBox& name = window.Add<TextBox>({22, 13, 20}, "Name", TextBoxOptions{.max_length = 30});
  TextBox& net = window.Add<TextBox>(
      {1, 19, 10}, "NET", TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 4});
  Lista& device = window.Add<Lista>({12, 19, 30, 5}, "Device", kDevice);
  window.Add<Relevo>(CellRect{1, 25, 41, 15});
  window.Add<Texto>({2, 25}, "Delivery");
  Lista& employee = window.Add<Lista>({2, 28, 19, 5}, "Employee used", kEmployee);
  Lista& area = window.Add<Lista>({22, 28, 19, 5}, "Local used", kArea);
  CheckBox& keep = window.Add<CheckBox>({2, 34, 27}, "Store locally sent requests");
  CheckBox& call_centre = window.Add<CheckBox>({2, 37, 27}, "Operates as a Call-Center's Client");
  window.Add<OkButton>({31, 34}, kOk);

  for (const ListedDevice& listed : ListDeviceInstances(kWanDeviceType)) {
    device.AddItem(listed.name, listed.number);
  }
  device.AddItem(TranslateText("Local Area Network"), 0);
  employee.AddItem(TranslateText("(none)\aemployee"), 0);
  for (const EmployeeRow& row : gtrlmemp) employee.AddItem(row.internal_name, row.code);
  area.AddItem(TranslateText("(none)\aarea"), kNoArea);
  for (const AreaRow& row : gtrltloc) {
    if (row.mloc_autf.Has(AreaOption::kDeliveryArea)) {
      area.AddItem(row.description, CommandCode{row.code} * 16 + 15);
    }
  }
  employee.SelectCode(GetConfigInt("DELEMP"));
  if (!area.SelectCode(CommandCode{GetConfigInt("DELLOC")} * 16 + 15)) area.SelectCode(kNoArea);
  keep.SetChecked(GetConfigInt("DELKEP") != 0);
  call_centre.SetChecked(GetConfigInt("DELCCC") != 0);
  FillNetworks(networks);

  std::optional<int> shown;
  const auto show = [&] {
    shown.reset();
    if (networks.SelectedCode() < 0) return;
    const std::optional<RemoteNetworkRow> row =
        gtrltwan.FindByKey(static_cast<int>(networks.SelectedCode() / 16));
    if (!row) return;
    shown = row->codigo;
    code.SetInt(row->codigo);
    address.SetText(row->addr);
    name.SetText(row->nome);
    net.SetInt(row->net);
    if (!device.SelectCode(row->device)) device.SelectCode(0);
  };
  // The boxes go back into the shown network's row.
  const auto write_back = [&] {
    if (!shown) return;
    std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(*shown);
    if (!row) return;
    const bool renamed = row->nome != name.text();
    row->nome = name.text().substr(0, 30);
    row->addr = address.text().substr(0, 20);
    row->net = net.GetInt();
    row->device = static_cast<int>(std::max<CommandCode>(device.SelectedCode(), 0));
    static_cast<void>(gtrltwan.Update(*row));
    if (renamed) FillNetworks(networks);
  };

  show();
  for (;;) {
    const CommandCode command = window.Run();
    write_back();
    if (command == kOk || ExitRequested()) break;
    switch (command) {
      case kAdd: {
        const int number = AskInteger("Code", kCodeDigits);
        if (number <= 0 || gtrltwan.ExistsByKey(number)) break;
        static_cast<void>(gtrltwan.Insert({.codigo = number,
                                           .nome = Format("CC %d", number),
                                           .addr = Format("192.168.0.%d", number),
                                           .net = 1}));
        FillNetworks(networks);
        networks.SelectCode(CommandCode{number} * 16 + 15);
        break;
      }
      case kErase:
        if (shown && AskOkCancel("Are you sure you want to erase this network?")) {
          static_cast<void>(gtrltwan.EraseByKey(*shown));
          FillNetworks(networks);
        }
        break;
      default: break;
    }
    show();
  }
  SetNumberKey("DELEMP", static_cast<int>(std::max<CommandCode>(employee.SelectedCode(), 0)));
  const CommandCode chosen_area = area.SelectedCode();
  SetNumberKey("DELLOC", chosen_area > kNoArea ? static_cast<int>(chosen_area / 16) : 0);
  static_cast<void>(SetConfigInt("DELKEP", keep.checked() ? 1 : 0));
  static_cast<void>(SetConfigInt("DELCCC", call_centre.checked() ? 1 : 0));
}
