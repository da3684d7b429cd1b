/*
 * Edits the client file on two pages, and adds, deletes, recovers and finds clients. The record
 * editor drives the work through callbacks: show loads the selected client into `shown` and the
 * fields, write_back builds a changed copy and updates gtrlmcli if it differs, and act handles the
 * buttons. Two links between clients, the associate and the upper client, form chains that must
 * end; each has a code field and a list that are kept in step. NewClientDialog runs its own window
 * and hands back the new code, which the screen then selects.
 */
#include "backoffice/people/client_file_screen.h"
#include "service/delivery/client_search_dialogs.h"

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "cash/listings_dialog.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/entry_dialog.h"
#include "screen/message_dialog.h"
#include "screen/table_lists.h"
#include "screen/widgets.h"
#include "shop/access_options.h"
#include "shop/access_rights.h"
#include "shop/clients.h"
#include "shop/employee_identification.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/documents.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 17,
  kHelp = 33,
  kAdvanced = 49,
  kNew = 81,
  kDelete = 97,
  kPhoneSearch = 161,
  kListings = 193,
  kClientList = 2,
  kUpperCode = 5,
  kUpperList = 6,
  kAssociateCode = 7,
  kAssociateList = 8,
  // Shared by the card number and tax number fields, and also used by write_back for a card that
  // was read. It is the press on which the tax number is checked for another owner.
  kNumberConfirmed = 14,
  kPriceType = 15,
};

// NewClientDialog reads these from its own window, so they may repeat values of Command: 5 is
// kUpperCode there and kDialogAssociate here.
enum DialogCommand : CommandCode {
  kDialogOk = 1,
  kDialogCancel = 2,
  kDialogHelp = 3,
  kDialogAssociate = 5,
  kDialogName = 7,
};

constexpr HelpTopicNumber kNewClientHelp = 5015;
constexpr HelpTopicNumber kClientFileHelp = 5016;
constexpr int kBasicPage = 1;
constexpr int kAdvancedPage = 2;
constexpr Flags<CardKind> kClientCards{CardKind::kMagnetic, CardKind::kBarCode,
                                       CardKind::kOtherReader};
constexpr ButtonFace kPhoneSearchFace = ButtonFace{Icon::kDelivery};
constexpr std::string_view kCircular = "Circular Association";

// Fills the client list, then gives both chain lists the same entries after a "None" entry with
// code 0. Each chain list keeps its choice by code across the refill and falls back to "None" when
// that client is no longer listed.
void FillClientLists(Lista& clients, Lista& associates, Lista& uppers) {
  FillListaCodeName(clients, gtrlmcli, "name", true);
  for (Lista* chain : {&associates, &uppers}) {
    const CommandCode selected = chain->SelectedCode();
    chain->Clear();
    chain->AddItem(TranslateText("None\aclient"), 0);
    for (const ListItem& item : clients.items()) chain->AddItem(item);
    if (!chain->SelectCode(selected)) chain->SelectIndex(0);
  }
}

// Price types keep their number as text, so it is parsed into the item code that is compared with
// a client's pvp. Code 0 is the regular price, and deleted types are left out.
void FillPriceTypes(Lista& list) {
  list.Clear();
  list.AddItem(TranslateText("(Regular)"), 0);
  for (const ParamRow& row : gtrltprm) {
    if (row.param_type == param::kPriceType && !row.deleted) {
      list.AddItem(row.description, ParseInt(row.code));
    }
  }
}

// Whether the chain from `start` may hang under `client`: it must end without coming back.
bool ChainAccepted(int client, int start, ClientChain chain) {
  // Example: client 7 has associate 5. Giving client 5 the associate 7 would lead from 7 back to
  // 5, so it is refused.
  return FindAssociationRoot(client, start, chain) == ChainEnd::kEnd;
}

// A date that was never given shows empty, and an empty field stays without a date.
void ShowDate(TextBox& box, DayNumber day) {
  if (day == 0) {
    box.SetText("");
  } else {
    box.SetDate(day);
  }
}
DayNumber ReadDate(const TextBox& box) { return StrIsBlank(box.text()) ? 0 : box.GetDate(); }

}  // namespace

// Returns the code of the inserted client, or -1 when the dialog is cancelled, the associate is
// refused, no key is available or the insert fails. Just the code, associate and name are filled
// in; the rest keeps the defaults of ClientRow.
int NewClientDialog() {
  Window window({8, 10, 36, 15}, "New Client");
  TextBox& name = window.Add<TextBox>({1, 1, 25}, "Name",
                                      TextBoxOptions{.code = kDialogName, .max_length = 40});
  TextBox& associate = window.Add<TextBox>(
      {27, 1, 8}, "Assoc. code",
      TextBoxOptions{
          .format = FieldFormat::kInteger, .code = kDialogAssociate, .max_length = 6, .text = "0"});
  window.Add<HelpButton>({3, 8}, kDialogHelp);
  window.Add<CancelButton>({14, 8}, kDialogCancel);
  Botao& ok = window.Add<OkButton>({25, 8}, kDialogOk);
  CommandCode pressed = kNoCommand;
  // Each pass first deals with the press of the pass before: it shows the help and sets the OK
  // button to match the name. On the first pass there is no press yet.
  for (;;) {
    if (pressed == kDialogHelp) ShowHelp(kNewClientHelp);
    ok.SetEnabled(!StrIsBlank(name.text()));
    pressed = window.Run();
    // The name is tested here as well as on the button, so that OK with a blank name keeps the
    // dialog open.
    if (pressed == kDialogCancel || (pressed == kDialogOk && !StrIsBlank(name.text()))) break;
  }
  // The window is hidden before the error messages below can appear, but it still exists, so the
  // associate field can still be read.
  window.hide();
  if (pressed == kDialogCancel) return -1;
  const int associate_code = associate.GetInt();
  // 0 means no associate and needs no check. Another code must exist before its chain is followed.
  if (associate_code != 0) {
    if (!gtrlmcli.ExistsByKey(associate_code)) {
      ShowErrorDialog(ErrorType::kDatabase, "Unknown Associate.");
      return -1;
    }
    // No client code reaches a million: only an end at 0 or a broken chain can answer.
    if (FindAssociationRoot(1000000, associate_code, ClientChain::kAssociate) != ChainEnd::kEnd) {
      ShowErrorDialog(ErrorType::kDatabase, "Invalid Association.");
      return -1;
    }
  }
  const std::optional<int> new_code = gtrlmcli.NewKey();
  if (!new_code) return -1;
  const int code = *new_code;
  if (gtrlmcli.ExistsByKey(code)) {
    ShowErrorDialog(ErrorType::kDatabase, "Client code already used");
    return -1;
  }
  // Blanks are trimmed before the cut, so leading ones do not use up the 40 characters.
  const ClientRow client{
      .code = code, .associate = associate_code, .name = StrTrim(name.text()).substr(0, 40)};
  return gtrlmcli.Insert(client) ? code : -1;
}

void ClientFileScreen() {
  Window window({2, 2, 59, 51}, "Client File");
  Lista& clients = window.Add<Lista>({1, 1, 24, 35}, "New Client", kClientList);
  const TextBoxOptions integer{.format = FieldFormat::kInteger};
  TextBox& code = window.Add<TextBox>(
      {26, 1, 7}, "Code", TextBoxOptions{.format = FieldFormat::kInteger, .editable = false});
  TextBox& associate_code = window.Add<TextBox>(
      {34, 1, 7}, "Assoc. code",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kAssociateCode, .max_length = 6});
  Lista& associates = window.Add<Lista>({42, 1, 16, 6}, "Association", kAssociateList);
  window.Add<OkButton>({2, 37}, kOk);
  window.Add<CancelButton>({2, 44}, kCancel);
  window.Add<HelpButton>({14, 37}, kHelp);
  Botao& advanced =
      window.Add<Botao>({14, 44, 10, 6}, "Advanced", kAdvanced, ButtonFace{}, key::kF2);
  // As a toggle the button stays down while the advanced page is shown; act picks the page from
  // that state.
  advanced.SetMode(ButtonMode::kToggle);
  window.Add<Relevo>(CellRect{26, 7, 32, 43});

  // Fields added from here on belong to the basic page, until the next BuildPage call.
  window.BuildPage(kBasicPage);
  TextBox& card_number = window.Add<TextBox>(
      {27, 8, 14}, "Card Number",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kNumberConfirmed, .max_length = 9});
  TextBox& card_expiration = window.Add<TextBox>({42, 8, 15}, "Expiration Date",
                                                 TextBoxOptions{.format = FieldFormat::kDate});
  Lista& discount_group = window.Add<Lista>({27, 15, 14, 6}, "Discount Group");
  Lista& price_type = window.Add<Lista>({42, 15, 15, 6}, "PVP", kPriceType);
  window.Add<Botao>({27, 22, 6, 6}, "", kPhoneSearch, kPhoneSearchFace, key::kF3);
  window.Add<Botao>({34, 22, 8, 6}, "New", kNew, kNewButtonFace, key::kInsert);
  Botao& erase =
      window.Add<Botao>({43, 22, 8, 6}, "Delete", kDelete, kDeleteButtonFace, key::kDelete);
  TextBox& points = window.Add<TextBox>({52, 22, 5}, "Points", integer);
  // The totals and the balance are for reading: write_fields does not take them from the screen,
  // so the record keeps its stored amounts.
  const TextBoxOptions shown_amount{.format = FieldFormat::kAmount, .editable = false};
  TextBox& debit = window.Add<TextBox>({27, 29, 14}, "Debit Total", shown_amount);
  TextBox& credit = window.Add<TextBox>({27, 36, 14}, "Credit Total", shown_amount);
  TextBox& balance = window.Add<TextBox>({42, 29, 15}, "Actual Balance", shown_amount);
  TextBox& credit_limit = window.Add<TextBox>({42, 36, 15}, "Credit Limit",
                                              TextBoxOptions{.format = FieldFormat::kAmount});
  TextBox& obs =
      window.Add<TextBox>({27, 43, 30}, "Observations", TextBoxOptions{.max_length = 41});

  window.BuildPage(kAdvancedPage);
  TextBox& address = window.Add<TextBox>({27, 8, 30}, "Address", TextBoxOptions{.max_length = 35});
  TextBox& city = window.Add<TextBox>({27, 14, 30}, "City/Province",
                                      TextBoxOptions{.max_length = 30, .caption_width = 8});
  TextBox& postal_code = window.Add<TextBox>({27, 18, 30}, "Postal Code",
                                             TextBoxOptions{.max_length = 25, .caption_width = 8});
  TextBox& upper_code = window.Add<TextBox>(
      {27, 23, 10}, "Upper Client",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kUpperCode, .max_length = 6});
  Lista& uppers = window.Add<Lista>({38, 23, 19, 6}, "Upper Client\amono", kUpperList);
  TextBox& birth_date = window.Add<TextBox>({27, 29, 14}, "Date of Birth",
                                            TextBoxOptions{.format = FieldFormat::kDate});
  Lista& quality = window.Add<Lista>({42, 29, 15, 6}, "Client Quality");
  TextBox& phone = window.Add<TextBox>({27, 35, 19}, "Telephone",
                                       TextBoxOptions{.max_length = 20, .caption_width = 6});
  TextBox& fax = window.Add<TextBox>({27, 39, 19}, "Fax Number",
                                     TextBoxOptions{.max_length = 20, .caption_width = 6});
  window.Add<Botao>({47, 35, 10, 8}, "List", kListings, ButtonFace{});
  Lista& zone = window.Add<Lista>({27, 44, 14, 6}, "Zone");
  TextBox& tax_number = window.Add<TextBox>(
      {42, 44, 15}, "Taxing Number", TextBoxOptions{.code = kNumberConfirmed, .max_length = 20});
  window.BuildPage(0);
  window.ShowPage(kBasicPage);

  // With the setting off the points field is hidden, and write_fields then leaves the stored
  // points as they are.
  const bool shows_points = IsConfigOn("PNTCCC");
  points.SetVisible(shows_points);
  // Seeing the points and changing them are separate: the field may be visible while the current
  // employee has no right to edit it.
  points.SetEditable(EmployeeMay(CurrentEmployee(), AccessOption::kEditPoints));
  FillClientDiscountGroups(discount_group);
  FillPriceTypes(price_type);
  FillParamList(quality, param::kClientQuality);
  FillParamList(zone, param::kZone);

  // OK, Cancel and Help are named in the options because this window numbers them 1, 17 and 33.
  RecordEditor editor(window,
                      {.help_topic = kClientFileHelp,
                       .cancel_question = "Changes have been made. Do you want to clear changes?",
                       .export_flag = "EXPRT4",
                       .ok = kOk,
                       .cancel = kCancel,
                       .help = kHelp},
                      gtrlmcli);
  // A card read before this window opened must not end up in the first client shown.
  ClearCardRead();
  FillClientLists(clients, associates, uppers);
  // The client as it was loaded. write_fields starts from it, compares with it and falls back on
  // it where a list has no choice.
  ClientRow shown;

  // The code fields are set from what the lists have selected and not straight from the record, so
  // that field and list agree. No selection counts as 0, the code of "None".
  const auto show_chains = [&] {
    associates.SelectCode(shown.associate);
    associate_code.SetInt(associates.SelectedCode() == kNoCommand ? 0 : associates.SelectedCode());
    uppers.SelectCode(shown.monolevel_client);
    upper_code.SetInt(uppers.SelectedCode() == kNoCommand ? 0 : uppers.SelectedCode());
  };
  // Answers true when a card of an accepted kind has put its number in the field. A read of
  // another kind is cleared as well, so that it does not stay waiting for the next press.
  const auto take_card_read = [&] {
    if (!CardReadReady()) return false;
    const bool accepted = CardReadAccepts(kClientCards);
    if (accepted) card_number.SetInt(CardReadNumber());
    ClearCardRead();
    return accepted;
  };

  editor.show = [&] {
    // An empty list gives an empty row, whose code 0 makes write_fields do nothing.
    shown = clients.empty() ? ClientRow{} : gtrlmcli.RowOrEmpty(clients.SelectedCode());
    // The same button deletes and recovers, so its caption follows the state of the client shown.
    erase.SetCaption(DeletionCaption(shown.deleted));
    erase.SetEnabled(!clients.empty());
    code.SetInt(shown.code);
    show_chains();
    card_number.SetInt(shown.card_number);
    ShowDate(card_expiration, shown.card_expiration);
    ShowListCode(discount_group, ListItemCode(shown.discount_group));
    // pvp is used as the item code directly, as FillPriceTypes stored it; the parameter lists
    // around it go through ListItemCode.
    ShowListCode(price_type, shown.pvp);
    points.SetInt(shown.points);
    debit.SetNumber(shown.total_debt);
    credit.SetNumber(shown.total_credit);
    balance.SetNumber(shown.balance);
    credit_limit.SetNumber(shown.credit_limit);
    obs.SetText(shown.obs);
    address.SetText(shown.address);
    city.SetText(shown.city);
    postal_code.SetText(shown.postal_code);
    ShowDate(birth_date, shown.birth_date);
    ShowListCode(quality, ListItemCode(shown.quality));
    phone.SetText(shown.phone);
    fax.SetText(shown.fax);
    ShowListCode(zone, ListItemCode(shown.zone));
    tax_number.SetText(shown.tax_number);
  };

  // The chain fields only move the choice on the screen; it is written with the next press that
  // writes the record, so the record is not shown again over what was chosen.
  const auto chain_press = [&](CommandCode pressed) {
    const int client = shown.code;
    switch (pressed) {
      case kAssociateCode:
        // The chain is tested first, so a refused code never moves the list. A code that is
        // refused or not listed is replaced in the field by the one the list still has.
        if (ChainAccepted(client, associate_code.GetInt(), ClientChain::kAssociate) &&
            associates.SelectCode(associate_code.GetInt())) {
          return true;
        }
        ShowErrorDialog(ErrorType::kDatabase, kCircular);
        associate_code.SetInt(associates.SelectedCode());
        return true;
      case kAssociateList: {
        // A refused choice moves one entry further, the way the selection went.
        const int chosen = associates.selected_index();
        int index = chosen;
        // The code field still holds the previous choice, which gives the direction. Example: with
        // the previous choice at index 5, a refused 3 goes on to 2, 1 and 0, while a refused 7
        // goes on to 8 and 9.
        const int step = chosen < associates.IndexOfCode(associate_code.GetInt()) ? -1 : 1;
        while (index >= 0 && index < associates.size() &&
               !ChainAccepted(client, static_cast<int>(associates.ItemAt(index)->code),
                              ClientChain::kAssociate)) {
          index += step;
        }
        // Running past either end without an accepted client selects entry 0, which is "None".
        if (index < 0 || index >= associates.size()) index = 0;
        associates.SelectIndex(index);
        associate_code.SetInt(associates.SelectedCode());
        return true;
      }
      case kUpperCode:
        // Works like the associate code but follows the monolevel chain, which is separate from
        // the associate one.
        if (ChainAccepted(client, upper_code.GetInt(), ClientChain::kMonolevel) &&
            uppers.SelectCode(upper_code.GetInt())) {
          return true;
        }
        ShowErrorDialog(ErrorType::kDatabase, kCircular);
        upper_code.SetInt(uppers.SelectedCode());
        return true;
      case kUpperList:
        // A refused choice is not moved to a neighbour as in the associate list: the code field
        // still has the last accepted client, and the list goes back to it.
        if (ChainAccepted(client, static_cast<int>(uppers.SelectedCode()),
                          ClientChain::kMonolevel)) {
          upper_code.SetInt(uppers.SelectedCode());
        } else {
          ShowErrorDialog(ErrorType::kDatabase, kCircular);
          uppers.SelectCode(upper_code.GetInt());
        }
        return true;
      default: return false;
    }
  };
  editor.is_plain_selection = [&](CommandCode pressed) {
    // The question also does the work: chain_press adjusts field and list and answers true when
    // the press was one of its own. It must stay first, or a list press matched by a later test
    // would skip the chain check.
    return chain_press(pressed) || IsPlainListSelection(pressed) || pressed == kPriceType;
  };

  // Works on a copy of the loaded row, so that what the screen does not edit, such as the name and
  // the totals, is written back unchanged.
  const auto write_fields = [&](CommandCode pressed) {
    // Without a client on the screen the fields belong to no record, and code 0 marks the empty
    // row.
    if (clients.empty() || shown.code == 0) return;
    ClientRow client = shown;
    client.associate = associate_code.GetInt();
    client.monolevel_client = upper_code.GetInt();
    client.card_number = card_number.GetInt();
    client.card_expiration = ReadDate(card_expiration);
    client.address = address.text().substr(0, 35);
    client.city = city.text().substr(0, 30);
    client.postal_code = postal_code.text().substr(0, 25);
    client.phone = phone.text().substr(0, 20);
    client.fax = fax.text().substr(0, 20);
    client.obs = obs.text().substr(0, 43);
    client.credit_limit = credit_limit.GetNumber();
    client.discount_group = ChosenNumber(discount_group, shown.discount_group);
    client.quality = ChosenNumber(quality, shown.quality);
    client.birth_date = ReadDate(birth_date);
    client.zone = ChosenNumber(zone, shown.zone);
    if (shows_points) client.points = points.GetInt();
    // The stored type may be missing from the list, for example because it was deleted. With
    // nothing selected the stored number is kept.
    client.pvp = price_type.SelectedCode() == kNoCommand
                     ? shown.pvp
                     : static_cast<int>(price_type.SelectedCode());
    client.tax_number = tax_number.text().substr(0, 20);
    // A tax number in use brings a message and the client is still saved. This differs from the
    // card number below, where a duplicate stops the write.
    if (pressed == kNumberConfirmed && !StrIsBlank(client.tax_number)) {
      if (const auto other = ClientWithTaxNumber(client.tax_number, client.code)) {
        ShowErrorDialog(ErrorType::kDatabase,
                        Format(TranslateText("Tax number in use. Client %d %s"), other->code,
                               other->name.c_str()));
      }
    }
    // A stored number was checked when it was given: only a changed one is looked for among the
    // other clients, so that a press costs the same in a file of any size.
    if (client.card_number != 0 && client.card_number != shown.card_number) {
      if (const auto other = ClientWithCardNumber(client.card_number, client.code)) {
        ShowErrorDialog(ErrorType::kDatabase,
                        Format(TranslateText("Card number in use. Client %d %s"), other->code,
                               other->name.c_str()));
        // Leaves before the update, so none of the changes reach the table while the card number
        // belongs to another client.
        return;
      }
    }
    // An unchanged client is not written, so merely looking through the list does not touch the
    // table.
    if (client != shown) gtrlmcli.Update(client);
  };
  editor.write_back = [&](CommandCode pressed) {
    // The card has to be taken before the fields are written, because it fills the card number
    // field. Whatever was pressed, the write then counts as a confirmed number.
    if (take_card_read()) pressed = kNumberConfirmed;
    write_fields(pressed);
  };

  // After a client is added, deleted or recovered, the three lists are refilled. The client is
  // selected again by code, since its position may have changed.
  const auto reselect = [&](int client) {
    FillClientLists(clients, associates, uppers);
    clients.SelectCode(client);
  };
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kAdvanced: window.ShowPage(advanced.down() ? kAdvancedPage : kBasicPage); break;
      case kNew:
        // -1 means that no client was added, and the lists and the selection stay as they are.
        if (const int added = NewClientDialog(); added != -1) reselect(added);
        break;
      case kDelete: {
        // Read afresh from the table, because write_fields may have updated the row after `shown`
        // was loaded and does not refresh `shown`. Flipping the older copy would undo those
        // changes.
        ClientRow client = gtrlmcli.RowOrEmpty(shown.code);
        if (client.code == 0) break;
        // The deleted mark and its date change in the local copy; the table changes with the
        // Update below, once the operator has agreed.
        if (!AskToFlipDeletion(client.deleted, client.deleted_date,
                               {.delete_question = "Do you want to delete the client?",
                                .recover_question = "Do you want to recover the client?"})) {
          break;
        }
        gtrlmcli.Update(client);
        reselect(client.code);
        break;
      }
      case kPhoneSearch: {
        const std::string typed = AskText(TranslateText("Phone"), 128);
        // A blank answer ends the search without opening the client dialog.
        if (StrIsBlank(typed)) break;
        const int found = SelectClientDialog(typed, true, false);
        // When no client was picked, the selection stays on the present one.
        if (found != kNoClient) clients.SelectCode(found);
        break;
      }
      case kListings: ShowListingsDialog(gtrlmcli); break;
      default: break;
    }
  };
  editor.Run();
}
