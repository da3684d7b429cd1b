/*
 * Edits the name of each address zone and the remote network tied to it, both kept in one
 * parameter row per zone. Two callbacks share `shown`, the row on display: show loads it for the
 * selected code, and write_back saves a copy with the typed name and chosen network, so the key
 * and the other columns stay as they were.
 */
#include "backoffice/params/address_zones_screen.h"

#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/widgets.h"
#include "shop/param_table.h"
#include "tabledb/dictionary/network.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kName = 3,
  kHelp = 4,
};

constexpr HelpTopicNumber kAddressZonesHelp = 5070;
constexpr int kLastZone = 999;

}  // namespace

void AddressZonesScreen() {
  Window window({7, 11, 34, 22}, "Address Zones");
  Lista& codes = window.Add<Lista>({1, 1, 9, 13}, "Code");
  TextBox& name = window.Add<TextBox>(
      {11, 1, 22}, "Name", TextBoxOptions{.code = kName, .max_length = kParamDescriptionLength});
  Lista& networks = window.Add<Lista>({11, 8, 22, 6}, "Associate Remote Network");
  window.Add<HelpButton>({1, 15}, kHelp);
  window.Add<CancelButton>({12, 15}, kCancel);
  window.Add<OkButton>({23, 15}, kOk);
  for (int zone = 1; zone <= kLastZone; ++zone)
    codes.AddItem(Format("%d", zone), ListItemCode(zone));
  for (const RemoteNetworkRow& network : gtrltwan) {
    networks.AddItem(network.nome, ListItemCode(network.codigo));
  }
  networks.AddItem(TranslateText("(none)\aremote network"), ListItemCode(0));
  // "(none)" is always in the list, so a size above 1 means at least one network exists to choose.
  networks.SetVisible(networks.size() > 1);

  RecordEditor editor(window, {.help_topic = kAddressZonesHelp, .help = kHelp}, gtrltprm);
  ParamRow shown;
  editor.show = [&] {
    const int zone = ListItemNumber(codes.SelectedCode());
    if (const auto stored = FindZoneParam(zone)) {
      shown = *stored;
    } else {
      // A zone without a row starts from a blank one whose code is padded to three places: zone 7
      // becomes "  7".
      shown = ParamRow{.param_type = std::string(param::kZone), .code = Format("%3d", zone)};
    }
    name.SetText(shown.description);
    // A network number that is no longer listed shows as "(none)".
    if (!networks.SelectCode(ListItemCode(static_cast<int>(shown.param_value)))) {
      networks.SelectCode(ListItemCode(0));
    }
  };
  editor.write_back = [&](CommandCode) {
    // A blank name writes nothing, so a zone merely looked at gets no row, and clearing a name
    // does not erase it.
    if (StrIsBlank(name.text())) return;
    ParamRow zone = shown;
    zone.description = name.text().substr(0, kParamDescriptionLength);
    zone.param_value = ListItemNumber(networks.SelectedCode());
    gtrltprm.InsertOrUpdate(zone);
  };
  editor.Run();
}
