/*
 * Shows the product families, edits one at a time over a basic and an advanced page, and creates
 * new ones in a dialog. RecordEditor calls show to fill the widgets from the selected row,
 * write_back to store them and act for the buttons. The three share shown, the row as last read,
 * against which changes are detected. The selling fields pass between row and widgets through
 * ValuesOf and PutValues. Deleting only marks a row, so the same button can recover it.
 * NewFamilyDialog inserts into the same table and returns the code for the list to select.
 */
#include "backoffice/catalogue/family_file_screen.h"

#include "backoffice/catalogue/family_list_screen.h"
#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "cash/listings_dialog.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/message_dialog.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"
#include "tabledb/shared_values.h"
#include "tabledb/transaction.h"

namespace {

using namespace catalogue_file;

enum DialogCommand : CommandCode {
  kDialogOk = 1,
  kDialogCancel = 2,
  kDialogHelp = 3,
  kDialogCode = 4,
  kShortName = 5,
  kName = 6,
};

constexpr HelpTopicNumber kFamilyFileHelp = 5019;
constexpr HelpTopicNumber kNewFamilyHelp = 5018;
// An item of the upper family list has the family code times 16 plus this offset. kNewTopFamily is
// the same formula for family 0, so the two constants must change together.
constexpr int kUpperOffset = 14;
constexpr CommandCode kNewTopFamily = 14;  // "(new)"
constexpr int kNewFamilyColour = 255;
constexpr ButtonFace kListingsFace = ButtonFace{Icon::kListings};

// The number, not the position in the array, identifies the type: Series is 5, and 4 is not
// offered.
constexpr TypeChoice kFamilyTypes[] = {
    {0, "Normal"}, {1, "Add-on"}, {2, "Information"}, {3, "Consumption"}, {5, "Series"}};

// Looks twice, in the table as the open edit sees it and as it is stored, since a code can be free
// in one and used in the other. saved is never read, but it must live until the second lookup is
// done.
bool FamilyCodeTaken(int code) {
  if (gtrlmfam.ExistsByKey(code)) return true;
  const IndependentWork saved;  // The table as stored, whatever the open edit holds.
  return gtrlmfam.ExistsByKey(code);
}

// Returns the free n, not the family code. For a top family 1 to 99 stand for 100 to 9900,
// otherwise for upper + n: with 301 and 302 taken under 300 the result is 3. When all 99 are taken
// it is 0, which keeps OK disabled in the dialog.
int ProposedNumber(int upper) {
  for (int n = 1; n < 100; ++n) {
    if (!FamilyCodeTaken(upper == 0 ? n * 100 : upper + n)) return n;
  }
  return 0;
}

// The inverse of PutValues. write_fields sends a row through both, so a field handled only in
// PutValues would be overwritten with the default from Values, and one handled only here would be
// shown but not saved.
SellingFields::Values ValuesOf(const FamilyRow& family) {
  SellingFields::Values values{
      .accounting_type = family.accounting_type,
      .unit = family.unit,
      .radio_conversion = family.radio_conversion,
      .comission_group = family.comission_group,
      .discount_group = family.discount_group,
      .table_tax = family.table_tax,
      .direct_tax = family.direct_tax,
      .print_zone = family.printing_zone,
      .button_color = family.button_color,
      .product_type = static_cast<int>(family.product_type),
      .prices = {family.price1, family.price2, family.price3, family.price4, family.price5}};
  return values;
}

// Changes just the selling fields and leaves the rest of family as the caller passed it.
void PutValues(const SellingFields::Values& values, FamilyRow& family) {
  family.accounting_type = values.accounting_type;
  family.unit = values.unit;
  family.radio_conversion = values.radio_conversion;
  family.comission_group = values.comission_group;
  family.discount_group = values.discount_group;
  family.table_tax = values.table_tax;
  family.direct_tax = values.direct_tax;
  family.printing_zone = values.print_zone;
  family.button_color = values.button_color;
  family.product_type = static_cast<ProductType>(values.product_type);
  family.price1 = values.prices[0];
  family.price2 = values.prices[1];
  family.price3 = values.prices[2];
  family.price4 = values.prices[3];
  family.price5 = values.prices[4];
}

bool HasLiveProducts(int family_code) {
  return gtrlmart.ExistsByFields(&ProductRow::family_code, family_code, &ProductRow::deleted,
                                 false);
}

}  // namespace

// Returns the code of the inserted family, or -1 when the dialog is cancelled, the code is in use
// or the insert fails.
int NewFamilyDialog() {
  Window window({6, 8, 50, 23}, "New Family");
  Lista& upper = window.Add<Lista>({1, 1, 15, 21}, "Upper Family");
  TextBox& number = window.Add<TextBox>(
      {17, 1, 10}, "Code",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kDialogCode, .max_length = 2});
  TextBox& short_name = window.Add<TextBox>({28, 1, 21}, "Short Name",
                                            TextBoxOptions{.code = kShortName, .max_length = 13});
  TextBox& name =
      window.Add<TextBox>({17, 8, 32}, "Name", TextBoxOptions{.code = kName, .max_length = 40});
  window.Add<HelpButton>({17, 16}, kDialogHelp);
  window.Add<CancelButton>({28, 16}, kDialogCancel);
  Botao& ok = window.Add<OkButton>({39, 16}, kDialogOk);
  upper.AddItem(TranslateText("(new)"), kNewTopFamily);
  FillTopFamilyList(upper, kUpperOffset);
  // Starts on the upper family used last, which the shared value keeps as a plain code: 300 gives
  // 16 * 300 + 14 = 4814.
  upper.SelectCode(16 * CommandCode{GetSharedInt("NEWFAMLIST")} + kUpperOffset);

  const auto upper_code = [&] { return ListItemNumber(upper.SelectedCode()); };
  // A top family takes a whole hundred and leaves the 99 codes after it to its sub-families: 4
  // becomes 400, and 7 under 400 becomes 407. The two digits of the box keep n from reaching the
  // next hundred.
  const auto full_code = [&] {
    const int n = number.GetInt();
    return upper_code() == 0 ? n * 100 : upper_code() + n;
  };
  // Starting as if the upper list had been pressed makes the first pass propose a number. Later,
  // choosing another upper family replaces the number typed so far.
  CommandCode pressed = kNewTopFamily;
  for (;;) {
    if ((pressed & 15) == kUpperOffset) number.SetInt(ProposedNumber(upper_code()));
    // Fills only a blank name, so one already typed survives a change of the short name.
    if (pressed == kShortName && !StrIsBlank(short_name.text()) && StrIsBlank(name.text())) {
      name.SetText(short_name.text());
    }
    if (pressed == kDialogHelp) ShowHelp(kNewFamilyHelp);
    ok.SetEnabled(!StrIsBlank(short_name.text()) && !StrIsBlank(name.text()) &&
                  number.GetInt() > 0 && !gtrlmfam.ExistsByKey(full_code()));
    pressed = window.Run();
    if (pressed == kDialogOk || pressed == kDialogCancel) break;
  }
  window.hide();
  if (pressed == kDialogCancel) return -1;
  SetSharedInt("NEWFAMLIST", upper_code(), Broadcast::kYes);
  const int code = full_code();
  // OK was enabled from the values before the last Run, so the code is checked again with the
  // final ones.
  if (gtrlmfam.ExistsByKey(code)) {
    ShowErrorDialog(ErrorType::kDatabase, "Chosen code already in use.");
    return -1;
  }
  FamilyRow family;
  if (upper_code() != 0) {
    // A sub-family starts as a copy of its upper family, with its prices and taxes. The change and
    // deletion marks are cleared so that it does not inherit them.
    family = gtrlmfam.RowOrEmpty(upper_code());
    family.changed = family.deleted = false;
    family.deleted_date = 0;
  } else {
    family.button_color = kNewFamilyColour;
  }
  family.code = code;
  family.name = name.text().substr(0, 40);
  family.short_name = short_name.text().substr(0, 13);
  family.button_name = family.name.substr(0, 31);
  return gtrlmfam.Insert(family) ? code : -1;
}

int FamilyFileScreen(bool assistant) {
  // The family list gives up shift columns of its width, and the widgets to its right move left by
  // as many.
  const int shift = catalogue_file::PortraitShift();
  Window window({0, 2, 63 - shift, 52}, "Family File");
  Lista& families = window.Add<Lista>({1, 1, 19 - shift, 36}, "Short Name", kList);
  families.SetStyle(ListStyle::kTabColumns);
  TextBox& code =
      window.Add<TextBox>({21 - shift, 1, 12}, "Code",
                          TextBoxOptions{.format = FieldFormat::kInteger, .editable = false});
  TextBox& name = window.Add<TextBox>({34 - shift, 1, 28}, "Name",
                                      TextBoxOptions{.code = kPlainField, .max_length = 40});
  const catalogue_file::Buttons buttons(window, 38, assistant, ButtonFace{}, ButtonFace{});
  Botao& advanced = buttons.advanced;

  window.BuildPage(kBasicPage);
  SellingFields selling(window, shift, kFamilyTypes, 2);
  Botao& erase = window.Add<Botao>({40 - shift, 44, 10, 6}, "Delete", kDelete, kDeleteButtonFace,
                                   key::kDelete);
  window.Add<Botao>({51 - shift, 44, 10, 6}, "New", kNew, kNewButtonFace, key::kInsert);

  window.BuildPage(kAdvancedPage);
  TextBox& button_name = window.Add<TextBox>({22 - shift, 9, 39}, "Button Name",
                                             TextBoxOptions{.code = kPlainField, .max_length = 31});
  CheckBox& adjustable =
      window.Add<CheckBox>({22 - shift, 16, 13}, "Adjustable Price", kPlainField);
  window.Add<Botao>({22 - shift, 20, 13, 6}, "Lists", kListings, kListingsFace);
  TextBox& product_class = window.Add<TextBox>(
      {22 - shift, 28, 18}, "Product Class",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kPlainField, .max_length = 1});
  Lista& size = window.Add<Lista>({41 - shift, 28, 20, 6}, "Size");
  window.Add<Texto>({36 - shift, 16}, "Printing Sort Order",
                    TextoOptions{.font = FontSize::kSmall});
  const TextBoxOptions digit{.format = FieldFormat::kInteger, .code = kPlainField, .max_length = 1};
  TextBox& sort_requests = window.Add<TextBox>({37 - shift, 19, 11}, "Requests", digit);
  TextBox& sort_documents = window.Add<TextBox>({49 - shift, 19, 11}, "Documents", digit);
  TextBox& tare = window.Add<TextBox>(
      {22 - shift, 36, 12}, "Tare",
      TextBoxOptions{.format = FieldFormat::kNumber, .code = kPlainField, .decimals = 3});
  Botao& tare_button = window.Add<Botao>({35 - shift, 36, 6, 6}, "", kTare, kScaleFace, key::kF3);
  TextBox& unit_weight = window.Add<TextBox>(
      {43 - shift, 36, 11}, "Unit weight",
      TextBoxOptions{.format = FieldFormat::kNumber, .code = kPlainField, .decimals = 5});
  Botao& weight_button =
      window.Add<Botao>({55 - shift, 36, 6, 6}, "", kUnitWeight, kScaleFace, key::kF4);
  CheckBox& auto_addon =
      window.Add<CheckBox>({22 - shift, 44, 30}, "Show Extras Automaticaly", kPlainField);
  window.BuildPage(0);
  window.ShowPage(kBasicPage);
  FillParamList(size, param::kSize, kSizeOffset);
  EnableScaleButtons(tare_button, weight_button);
  window.SetQuickSelect(&families, [](int typed) -> std::optional<CommandCode> {
    if (gtrlmfam.ExistsByKey(typed)) return typed;
    return std::nullopt;
  });

  RecordEditor editor(window,
                      {.help_topic = kFamilyFileHelp,
                       .export_flag = "EXPRT1",
                       .ok = kOk,
                       .cancel = kCancel,
                       .help = kHelp},
                      gtrlmfam);
  FillFamilyList(families, DeletedFamilies::kAsConfigured);
  FamilyRow shown;
  editor.is_plain_selection = IsPlainListSelection;
  editor.show = [&] {
    // An empty list or a missing row gives a family with code 0, which write_fields does not
    // store.
    shown = families.empty() ? FamilyRow{} : gtrlmfam.RowOrEmpty(families.SelectedCode());
    erase.SetCaption(DeletionCaption(shown.deleted));
    // A live family with live sub-families cannot be deleted. Its products are checked only when
    // the button is pressed.
    erase.SetEnabled(!families.empty() && (shown.deleted ? !FamilyCodeChecks(shown.code)
                                                         : !HasLiveSubFamilies(shown.code)));
    code.SetInt(shown.code);
    name.SetText(shown.name);
    selling.Show(ValuesOf(shown));
    button_name.SetText(shown.button_name);
    adjustable.SetChecked(shown.change_sale_price);
    product_class.SetInt(shown.class_);
    ShowListCode(size, ListItemCode(shown.family_size, kSizeOffset));
    sort_requests.SetInt(shown.print_sort_order);
    sort_documents.SetInt(shown.print_sort_doc);
    tare.SetNumber(shown.net_weight, 3);
    unit_weight.SetNumber(shown.unit_weight, 5);
    auto_addon.SetChecked(shown.auto_addon);
  };
  // Starts from a copy of shown, so that fields without an editable widget here, such as
  // short_name, keep their values. Update is called only when something differs.
  const auto write_fields = [&] {
    if (families.empty() || shown.code == 0) return;
    FamilyRow family = shown;
    family.name = name.text().substr(0, 40);
    SellingFields::Values values = ValuesOf(shown);
    selling.Read(values);
    PutValues(values, family);
    family.button_name = button_name.text().substr(0, 31);
    family.change_sale_price = adjustable.checked();
    family.class_ = product_class.GetInt();
    family.family_size = ChosenNumber(size, shown.family_size);
    family.print_sort_order = sort_requests.GetInt();
    family.print_sort_doc = sort_documents.GetInt();
    family.net_weight = tare.GetNumber();
    family.unit_weight = unit_weight.GetNumber();
    family.auto_addon = auto_addon.checked();
    if (family != shown) gtrlmfam.Update(family);
  };
  editor.write_back = [&](CommandCode) {
    // Comes first, so that write_fields reads the boxes as this call leaves them.
    selling.RefuseInformationPrices();
    write_fields();
  };
  editor.act = [&](CommandCode pressed) {
    // A true result stores the fields right away instead of leaving them to write_back.
    if (ActOnSharedPress(pressed, window, advanced, tare, unit_weight)) write_fields();
    switch (pressed) {
      case kNew:
        if (const int added = NewFamilyDialog(); added != -1) {
          FillFamilyList(families, DeletedFamilies::kAsConfigured);
          families.SelectCode(added);
        }
        break;
      case kDelete: {
        // Read again instead of taken from shown, which write_fields does not refresh; an update
        // from shown could undo fields already written.
        FamilyRow family = gtrlmfam.RowOrEmpty(shown.code);
        if (family.code == 0) break;
        // The product test applies to deletion only; recovering a family goes straight to the
        // question.
        if (!family.deleted && HasLiveProducts(family.code)) {
          ShowErrorDialog(ErrorType::kDatabase, "You can not delete a family that has products.");
        } else if (AskToFlipDeletion(family.deleted, family.deleted_date,
                                     {.delete_question = "Do you want to delete this family?",
                                      .recover_question = "Do you want to recover this family?"})) {
          gtrlmfam.Update(family);
        }
        FillFamilyList(families, DeletedFamilies::kAsConfigured);
        break;
      }
      case kListings: ShowListingsDialog(gtrlmfam); break;
      default: break;
    }
  };
  return editor.Run() ? 0 : 1;
}
