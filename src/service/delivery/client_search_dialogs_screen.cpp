/*
 * Runs the windows in which the operator finds a delivery's client or enters a new one. Each
 * window builds its boxes, lists and buttons, and the larger ones then loop on Run, acting on the
 * command code it returns until there is a client's code or kNoClient to give back.
 * SelectClientDialog looks by phone and can pass on to SearchClientDialog; the two new-client
 * forms share ClientForm, which checks the entries and inserts the row. List rows carry their
 * record's key in the item code, multiplied by 16 except in the list by phone, and whoever reads a
 * selection must divide by the same factor.
 */
#include "service/delivery/client_search_dialogs.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/caller_id.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/delivery/client_search.h"
#include "service/screens_above.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

// The boxes without a number count on from kPhoneBox, so kZoneBox is 15. The two list codes follow
// the pattern of their items: 31 is 16 + 15 and 46 is 2 * 16 + 14.
enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kNew = 3,
  kCriterion = 4,
  kResult = 5,
  kPhoneBox = 6,
  kNameBox,
  kAddressBox,
  kDoorBox,
  kFloorBox,
  kCityBox,
  kZipBox,
  kInfoBox,
  kBirthBox,
  kZoneBox,
  kZoneList = 31,    // Selecting only: the low four bits are 15.
  kStreetList = 46,  // 14 in the low bits, as the street items are coded.
};

constexpr std::size_t kPhoneLength = 20;
constexpr int kMostAddresses = 50;
constexpr int kMostStreets = 50;

// The multiplier decides how a selection is read back: with 1 the item code is the client's code
// itself, with 16 it must be divided by 16.
void AddClientRows(Lista& list, const std::vector<ClientRow>& clients, CommandCode multiplier) {
  for (const ClientRow& client : clients) {
    list.AddItem(Format("%s\t%s", client.name, client.phone), client.code * multiplier);
  }
}

void FillZones(Lista& zones) {
  zones.Clear();
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string("ZONA"))) {
    // Zone 3 becomes item 3 * 16 + 15 = 63, and 63 / 16 gives 3 again. ZoneTyped and ZoneChosen
    // depend on this coding.
    if (!row.deleted) zones.AddItem(row.description, ParseInt(row.code) * 16 + 15);
  }
}

// The boxes that both new-client forms share.
struct ClientForm {
  Window& window;
  TextBox& phone;
  TextBox& name;
  // Set by each form after the object is made. The methods below use the address, city, zip, info,
  // birth, tax, zone and zones pointers without a test, so a form has to set them before its loop
  // starts; door and floor are set by the street form alone and no method here touches them.
  TextBox* address = nullptr;
  TextBox* door = nullptr;
  TextBox* floor = nullptr;
  TextBox* city = nullptr;
  TextBox* zip = nullptr;
  TextBox* info = nullptr;
  TextBox* birth = nullptr;
  TextBox* tax = nullptr;
  TextBox* zone = nullptr;
  Lista* zones = nullptr;
  OkButton* ok = nullptr;

  // The zone counts as given once its box holds any text, a typed 0 included. City, ZIP, address
  // info, birth date and tax number may stay blank.
  bool Complete() const {
    return !StrIsBlank(phone.text()) && !StrIsBlank(name.text()) && !StrIsBlank(address->text()) &&
           !StrIsBlank(zone->text());
  }
  // The phone is left out because it can be filled in before the operator has typed anything.
  bool Filled() const {
    return !StrIsBlank(name.text()) || !StrIsBlank(address->text()) || !StrIsBlank(city->text()) ||
           !StrIsBlank(zip->text()) || !StrIsBlank(birth->text()) || zone->GetInt() != 0;
  }
  // "Cancel" loses what was typed only once the operator agrees.
  bool MayAbandon() const {
    return !Filled() || AskOkCancel("Are you sure you want to abandon this operation?");
  }
  void ZoneTyped() const { zones->SelectCode(zone->GetInt() * 16 + 15); }
  void ZoneChosen() const {
    // A negative code means that no row is selected; the typed zone then stays.
    if (zones->SelectedCode() >= 0) zone->SetInt(zones->SelectedCode() / 16);
  }
  int Insert(std::string stored_address) const {
    // The key is taken before the row is built, since the row carries it and it is also the
    // result. Without a free key nothing is inserted.
    const std::optional<int> code = gtrlmcli.NewKey();
    if (!code) return kNoClient;
    // Each text is cut here to the length its field takes, because not every value was typed into
    // a box with that limit: the phone comes from the caller and the street form composes its
    // address.
    const ClientRow client{.code = *code,
                           .name = name.text().substr(0, 40),
                           .address = stored_address.substr(0, 35),
                           .city = city->text().substr(0, 30),
                           .postal_code = zip->text().substr(0, 25),
                           .phone = phone.text().substr(0, kPhoneLength),
                           .tax_number = tax->text().substr(0, 20),
                           .birth_date = StrIsBlank(birth->text()) ? 0 : birth->GetDate(),
                           .zone = zone->GetInt(),
                           .address_obs = info->text().substr(0, 40)};
    Transaction transaction;
    // The steps run in this order and the first that fails ends the chain, so the new code is
    // given out only after the commit succeeded.
    if (!gtrlmcli.Insert(client) || !gtrlmcli.Save() || !transaction.Commit()) return kNoClient;
    return client.code;
  }
};

TextBox& Box(Window& window, CellSpan place, std::string_view caption, CommandCode code,
             int max_length, FieldFormat format = FieldFormat::kText) {
  return window.Add<TextBox>(
      place, caption, TextBoxOptions{.format = format, .code = code, .max_length = max_length});
}

TextBox& PhoneBox(Window& window, CellSpan place, std::string_view phone) {
  TextBox& box = Box(window, place, "Phone", kPhoneBox, static_cast<int>(kPhoneLength));
  box.SetText(phone);
  return box;
}

Lista& ZoneList(Window& window, CellRect place) {
  Lista& zones = window.Add<Lista>(place, "Zones", kZoneList);
  FillZones(zones);
  // Without this a zone could look chosen before the operator typed or picked one.
  zones.SelectNone();
  return zones;
}

std::string TextBefore(std::string_view text, char mark) {
  // When the mark is absent, find gives npos, the minimum falls back to the text's length and the
  // whole text is kept.
  return StrTrim(text.substr(0, std::min(text.find(mark), text.size())));
}

}  // namespace

std::string AskDeliveryPhone() {
  if (IsPendingPhoneNumberValid()) {
    const std::string pending = GetPendingPhoneNumber();
    // Cleared as soon as it is read, so one call's number serves one delivery. An empty pending
    // number falls through to the window.
    ClearPendingPhoneNumber();
    if (!pending.empty()) return pending.substr(0, 63);
  }
  Window window({25, 26, 30, 8}, "Phone");
  window.Centre();
  TextBox& phone = window.Add<TextBox>(
      {1, 1, 28}, "Phone", TextBoxOptions{.max_length = static_cast<int>(kPhoneLength)});
  window.show();
  // The empty result of a cancelled window makes SelectClientDialog return kNoClient at once.
  if (!phone.Edit()) return {};
  return phone.text();
}

void FillClientsByPhone(std::string_view phone, Lista& list) {
  AddClientRows(list, ClientsByPhone(phone), 1);
}

int SelectClientDialog(std::string_view text, bool select_only, bool caller_id) {
  if (StrIsBlank(text)) return kNoClient;
  Window window({10, 15, 60, 30}, "Select Client");
  window.Centre();
  Lista& clients = window.Add<Lista>({1, 1, 58, 21}, "", kResult);
  clients.SetColumns({{36}, {22}});
  FillClientsByPhone(text, clients);
  // The window is never run in this case; the result relies on the list having its only row
  // selected without the operator's doing.
  if (clients.size() == 1) return static_cast<int>(clients.SelectedCode());
  if (clients.empty()) {
    if (caller_id) return kNoClient;
    // Declining gives kNoClient in both modes, so the caller learns that nobody was chosen but not
    // which of the two captions the button had.
    const bool search =
        AskConfirmation("Client record not found. Do you want to search by name?", "Search",
                        select_only ? "Cancel" : "Create\\New", {Icon::kSearch},
                        {select_only ? Icon::kCancel : Icon::kNew});
    return search ? SearchClientDialog(select_only) : kNoClient;
  }
  window.Add<OkButton>({35, 23}, kOk).SetHotkey(key::kEnter);
  if (select_only) {
    window.Add<CancelButton>({47, 23}, kCancel).SetHotkey(key::kEscape);
  } else {
    window.Add<Botao>({47, 23, 11, 6}, "New", kNew, ButtonFace{Icon::kNew}, key::kF1);
  }
  for (;;) {
    switch (window.Run()) {
      case kOk:
        // OK with no row selected leaves the window open, unlike in SearchClientDialog, where it
        // ends the search.
        if (clients.SelectedCode() >= 0) return static_cast<int>(clients.SelectedCode());
        break;
      case kCancel:
      case kNew: return kNoClient;
      default: break;
    }
  }
}

int SearchClientDialog(bool select_only) {
  Window window({15, 7, 50, 46}, "Search Client");
  window.Centre();
  TextBox& phone = window.Add<TextBox>({1, 1, 23}, "Phone",
                                       TextBoxOptions{.code = kCriterion, .max_length = 511});
  TextBox& code = window.Add<TextBox>(
      {26, 1, 23}, "Code",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kCriterion, .max_length = 9});
  TextBox& name = window.Add<TextBox>({1, 8, 48}, "Name",
                                      TextBoxOptions{.code = kCriterion, .max_length = 511});
  TextBox& address = window.Add<TextBox>({1, 15, 48}, "Address",
                                         TextBoxOptions{.code = kCriterion, .max_length = 511});
  Lista& results = window.Add<Lista>({1, 22, 48, 16}, "", kResult);
  results.SetColumns({{30}, {18}});
  window.Add<OkButton>({26, 39}, kOk).SetHotkey(key::kEnter);
  if (select_only) {
    window.Add<CancelButton>({38, 39}, kCancel).SetHotkey(key::kEscape);
  } else {
    window.Add<Botao>({38, 39, 11, 6}, "New", kNew, ButtonFace{Icon::kNew}, key::kF1);
  }
  // The selected code is remembered before the list is emptied and selected again after sorting,
  // so a row that still matches stays chosen while the criteria change. SearchClients stops at its
  // limit in table order before the sort, so a long result shows the first matches of the table,
  // not the first of the alphabet.
  const auto search = [&] {
    const CommandCode selected = results.SelectedCode();
    results.Clear();
    AddClientRows(results,
                  SearchClients({.phone = phone.text(),
                                 .name = name.text(),
                                 .address = address.text(),
                                 .code = code.GetInt()}),
                  16);
    results.SortByText();
    if (selected >= 0) results.SelectCode(selected);
  };
  // With the criteria still blank this lists clients from the start of the table.
  search();
  for (;;) {
    switch (window.Run()) {
      // The four boxes share one code, so a change in any of them repeats the search with all the
      // criteria together.
      case kCriterion: search(); break;
      case kOk:
        // An empty list chooses nobody.
        if (results.SelectedCode() >= 0) return static_cast<int>(results.SelectedCode() / 16);
        return kNoClient;
      case kCancel:
      case kNew: return kNoClient;
      default: break;
    }
  }
}

int NewClientForm(std::string_view phone) {
  return gtrlruas.empty() ? NewClientFreeAddressForm(phone) : NewClientStreetForm(phone);
}

int NewClientFreeAddressForm(std::string_view phone_text) {
  Window window({13, 6, 54, 48}, "New Client");
  window.Centre();
  // The members are initialised in the order written, so the phone box is added to the window
  // before the name box.
  ClientForm form{.window = window,
                  .phone = PhoneBox(window, {1, 1, 25}, phone_text),
                  .name = Box(window, {27, 1, 26}, "Name", kNameBox, 40)};
  form.address = &Box(window, {1, 8, 34}, "Address", kAddressBox, 35);
  form.city = &Box(window, {36, 8, 17}, "", kCityBox, 30);
  form.zip = &Box(window, {1, 15, 17}, "ZIP", kZipBox, 25);
  form.info = &Box(window, {19, 15, 34}, "Address Info", kInfoBox, 40);
  form.birth = &Box(window, {1, 22, 17}, "Birth Date", kBirthBox, 0, FieldFormat::kDate);
  // kCriterion has no case in the switch below: the tax number only takes the loop round once more
  // and is read when the client is inserted.
  form.tax = &Box(window, {19, 22, 17}, "Tax Number", kCriterion, 20, FieldFormat::kInteger);
  form.zone = &Box(window, {37, 22, 16}, "Zone", kZoneBox, 4, FieldFormat::kInteger);
  form.zones = &ZoneList(window, {1, 29, 25, 12});
  Memo& addresses = window.Add<Memo>({27, 29, 26, 12});
  addresses.SetReadOnly(true);
  form.ok = &window.Add<OkButton>({30, 42}, kOk);
  window.Add<CancelButton>({42, 42}, kCancel);

  window.SetFocus(&form.name);
  for (;;) {
    // Rebuilt on each turn of the loop, so once the address box reports a change the memo shows up
    // to 50 stored addresses holding all its words. They are there to be read and cannot be
    // picked.
    std::vector<std::string> matches;
    if (!StrIsBlank(form.address->text())) {
      for (const ClientRow& client : gtrlmcli) {
        if (static_cast<int>(matches.size()) >= kMostAddresses) break;
        if (ClientTextMatches(form.address->text(), client.address))
          matches.push_back(client.address);
      }
    }
    addresses.SetText(Join(matches, "\n"));
    // Brought up to date before each wait. The OK case tests again, so an incomplete form is not
    // inserted even if the command arrives.
    form.ok->SetEnabled(form.Complete());
    switch (window.Run()) {
      case kPhoneBox: window.SetFocus(&form.name); break;
      case kNameBox: window.SetFocus(form.address); break;
      case kAddressBox: window.SetFocus(form.city); break;
      case kCityBox: window.SetFocus(form.zip); break;
      case kZipBox: window.SetFocus(form.info); break;
      case kInfoBox: window.SetFocus(form.birth); break;
      case kBirthBox: window.SetFocus(form.zone); break;
      case kZoneBox: form.ZoneTyped(); break;
      case kZoneList: form.ZoneChosen(); break;
      case kOk:
        if (form.Complete()) return form.Insert(form.address->text());
        break;
      case kCancel:
        if (form.MayAbandon()) return kNoClient;
        break;
      default: break;
    }
  }
}

int NewClientStreetForm(std::string_view phone_text) {
  Window window({13, 7, 54, 45}, "New Client");
  window.Centre();
  ClientForm form{.window = window,
                  .phone = PhoneBox(window, {1, 1, 25}, phone_text),
                  .name = Box(window, {27, 1, 26}, "Name", kNameBox, 40)};
  // StreetAddress may still shorten the 28 characters: door 1234 and a floor of 5 make a number of
  // 10, which leaves 34 - 10 = 24 for the street.
  form.address = &Box(window, {1, 8, 30}, "Address", kAddressBox, 28);
  form.door = &Box(window, {32, 8, 10}, "N#", kDoorBox, 4, FieldFormat::kInteger);
  form.floor = &Box(window, {43, 8, 10}, "Floor", kFloorBox, 5);
  form.city = &Box(window, {1, 15, 25}, "", kCityBox, 30);
  form.zip = &Box(window, {27, 15, 26}, "ZIP", kZipBox, 25);
  form.info = &Box(window, {1, 22, 34}, "Address Info", kInfoBox, 40);
  form.birth = &Box(window, {36, 22, 17}, "Birth Date", kBirthBox, 0, FieldFormat::kDate);
  form.tax = &Box(window, {1, 29, 17}, "Tax Number", kCriterion, 20, FieldFormat::kInteger);
  form.zone = &Box(window, {19, 29, 10}, "Zone", kZoneBox, 4, FieldFormat::kInteger);
  form.zones = &ZoneList(window, {30, 29, 23, 8});
  Lista& streets = window.Add<Lista>({1, 36, 28, 8}, "", kStreetList);
  form.ok = &window.Add<OkButton>({30, 38}, kOk);
  window.Add<CancelButton>({42, 38}, kCancel);

  // Lists the streets that agree with the address, city and door entered so far; a blank box or a
  // door of 0 rules out nothing. The limit counts the rows listed, not the rows read.
  const auto fill_streets = [&] {
    streets.Clear();
    const int door = form.door->GetInt();
    for (const StreetRow& row : gtrlruas) {
      if (streets.size() >= kMostStreets) break;
      if (!StrIsBlank(form.address->text()) && !ClientTextMatches(form.address->text(), row.rua)) {
        continue;
      }
      if (!StrIsBlank(form.city->text()) && !ClientTextMatches(form.city->text(), row.localidade)) {
        continue;
      }
      if (door > 0 && (row.i_p == "I" || row.i_p == "P")) {
        const bool odd = door % 2 == 1;
        if (odd != (row.i_p == "I") || door < row.n_ini || door > row.n_fim) continue;
      }
      // The key is converted to CommandCode before the multiplication, so the product is formed in
      // that type. Key 5 gives 94, and choose_street gets 5 back from 94 / 16.
      streets.AddItem(Format("%s %s", row.localidade, row.rua), CommandCode{row.linha} * 16 + 14);
    }
    streets.SelectNone();
  };
  // Copies the chosen street into the form, over what was typed there. The list is not filtered
  // again here but when one of the boxes next reports.
  const auto choose_street = [&] {
    const std::optional<StreetRow> row =
        gtrlruas.FindByKey(static_cast<int>(streets.SelectedCode() / 16));
    if (!row) return;
    const std::size_t open = row->rua.find('(');
    if (open == std::string::npos) {
      form.address->SetText(row->rua);
      // Clears the note that an earlier choice may have left.
      form.info->SetText("");
    } else {
      // RUA A (LADO B) gives the address RUA A and the info LADO B. Without a closing bracket the
      // rest of the text is the note.
      form.address->SetText(TextBefore(row->rua, '('));
      const std::string_view note = std::string_view(row->rua).substr(open + 1);
      form.info->SetText(TextBefore(note, ')'));
    }
    form.city->SetText(row->localidade);
    form.zip->SetText(row->cp);
    form.zone->SetInt(row->zona);
    // Selects the zone's row in the list, to agree with the number just set.
    form.ZoneTyped();
  };

  fill_streets();
  window.SetFocus(&form.name);
  for (;;) {
    form.ok->SetEnabled(form.Complete());
    switch (window.Run()) {
      case kPhoneBox:
        fill_streets();
        window.SetFocus(&form.name);
        break;
      case kNameBox:
        fill_streets();
        window.SetFocus(form.address);
        break;
      case kAddressBox:
        fill_streets();
        window.SetFocus(form.door);
        break;
      case kDoorBox:
        fill_streets();
        window.SetFocus(form.floor);
        break;
      case kFloorBox:
        fill_streets();
        window.SetFocus(form.city);
        break;
      case kCityBox:
        fill_streets();
        window.SetFocus(form.zip);
        break;
      case kZipBox:
        fill_streets();
        window.SetFocus(form.info);
        break;
      // The focus skips birth date, tax number and zone on its way to OK; the zone normally comes
      // with the chosen street, and the others may stay blank.
      case kInfoBox: window.SetFocus(form.ok); break;
      case kZoneBox: form.ZoneTyped(); break;
      case kZoneList: form.ZoneChosen(); break;
      case kStreetList: choose_street(); break;
      case kOk:
        if (form.Complete()) {
          return form.Insert(
              StreetAddress(form.address->text(), form.door->GetInt(), form.floor->text()));
        }
        break;
      case kCancel:
        if (form.MayAbandon()) return kNoClient;
        break;
      default: break;
    }
  }
}

namespace {
// Built during static initialisation, this ties kNewClientForm to the function above, so the form
// can be opened through the registration.
const ScreenRegistration kNewClientFormRegistration{kNewClientForm, NewClientForm};
}  // namespace
