/*
 * Lets the user browse products in a list and edit the selected one through a RecordEditor, whose
 * callbacks share the local state of the screen function. The show callback loads the selected row
 * into the widgets and keeps it as `shown`; write_back builds a row from `shown` and the widgets
 * and updates the table when the two differ; act carries out the pressed command. Commands that
 * change the list's contents do not touch the list: they set `refresh`, and `pending` for the
 * product to select, and the next show rebuilds it. The dialog for a new product inserts its row
 * itself and returns only the code, which then goes through the same path.
 */
#include "backoffice/catalogue/product_file_screen.h"

#include "backoffice/catalogue/family_list_screen.h"
#include "backoffice/catalogue/image_selection_dialog.h"
#include "backoffice/catalogue/product_composition_screen.h"
#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/catalogue/sub_family_list_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "cash/listings_dialog.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/message_dialog.h"
#include "screen/picture_container.h"
#include "screen/table_lists.h"
#include "shop/bar_codes.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/shared_values.h"

namespace {

using namespace catalogue_file;

// Press codes of the product file's own widgets. The same window also uses kList, kNew, kDelete
// and others declared elsewhere, so a new value must clash with none of those.
enum FileCommand : CommandCode {
  kFamily = 12,
  kFilter = 13,
  kComposition = 208,
  kPicture = 209,
  kUnits = 210,
  kBarCode = 211,
};

enum DialogCommand : CommandCode {
  kDialogOk = 1,
  kDialogCancel = 2,
  kDialogHelp = 3,
  kShortName = 4,
  kRequestCode = 5,
  kName = 6,
  kSubFamily = 14,
};

constexpr HelpTopicNumber kProductFileHelp = 5003;
constexpr HelpTopicNumber kNewProductHelp = 5002;
// Stands in the filter list beside real family codes and the 0 of "(none)", so it has to be a
// number that neither can take.
constexpr CommandCode kAllFamilies = -1;
constexpr CommandCode kNoFamily = 0;
constexpr CommandCode kNoHalfProduct = 0;
// This limit and the two below are applied twice: by the text box while typing and by substr when
// the row is built.
constexpr std::size_t kNameLength = 40;
constexpr std::size_t kShortNameLength = 13;
constexpr std::size_t kBarCodeLength = 20;
constexpr ButtonFace kOkFace = ButtonFace{Icon::kOk};
constexpr ButtonFace kCancelFace = ButtonFace{Icon::kCancel};

// The list of types is converted to plain integers because SellingFields works with integer codes;
// the write-back casts the chosen one to ProductType again.
std::vector<TypeChoice> ProductTypeChoices() {
  std::vector<TypeChoice> choices;
  for (const ProductTypeChoice& choice : ProductFileTypes()) {
    choices.push_back({static_cast<int>(choice.type), choice.text});
  }
  return choices;
}

// The prices move from five fields into a zero-based array, so prices[0] is price1 and prices[4]
// is price5; write_fields undoes the same shift.
SellingFields::Values ValuesOf(const ProductRow& product) {
  return {
      .accounting_type = product.accounting_type,
      .unit = product.unit,
      .radio_conversion = product.radio_conversion,
      .comission_group = product.comission_group,
      .discount_group = product.discount_group,
      .table_tax = product.table_tax,
      .direct_tax = product.direct_tax,
      .print_zone = product.print_zone,
      .button_color = product.button_color,
      .product_type = static_cast<int>(product.product_type),
      .prices = {product.price1, product.price2, product.price3, product.price4, product.price5}};
}

// The family's values that a new product starts with.
void TakeFamilyValues(const FamilyRow& family, ProductRow& product) {
  // The values are copied, not linked: a later change to the family does not reach the product
  // through this function. Fields not listed here, such as comission_group, keep what the product
  // row already had.
  product.accounting_type = family.accounting_type;
  product.unit = family.unit;
  product.radio_conversion = family.radio_conversion;
  product.discount_group = family.discount_group;
  product.print_sort_order = family.print_sort_order;
  product.print_sort_doc = family.print_sort_doc;
  product.print_zone = family.printing_zone;
  product.table_tax = family.table_tax;
  product.direct_tax = family.direct_tax;
  product.price1 = family.price1;
  product.price2 = family.price2;
  product.price3 = family.price3;
  product.price4 = family.price4;
  product.price5 = family.price5;
  product.change_sale_price = family.change_sale_price;
  product.grant_offer = family.grant_offer;
  product.product_type = family.product_type;
  product.class_ = family.class_;
  product.button_color = family.button_color;
  product.net_weight = family.net_weight;
  product.unit_weight = family.unit_weight;
}

// The 0 exempts no product, since a new one has no code of its own yet. A request code of 0 counts
// as free, so several products may go without one.
bool RequestCodeTaken(int request_code) { return RequestCodeHolder(request_code, 0).has_value(); }

// Adds a "(none)" entry with code 0, the value a product without a family stores, so that choosing
// it needs no special case when the code is read back.
void AddSubFamilies(Lista& list) {
  FillSubFamilyList(list);
  list.AddItem(TranslateText("(none)\afamily"), kNoFamily);
}

}  // namespace

std::optional<ProductRow> RequestCodeHolder(int request_code, int other_than) {
  if (request_code == 0) return std::nullopt;
  // Goes on past the exempted product, because another row may carry the same code. Deleted rows
  // are not filtered out here; they do not get in the way because deletion in the product file
  // sets their request code to 0.
  for (const ProductRow& product : gtrlmart.RowsByFields(&ProductRow::order_code, request_code)) {
    if (product.code != other_than) return product;
  }
  return std::nullopt;
}

int NewProductDialog() {
  Window window({6, 8, 50, 27}, "New Product");
  Lista& families = window.Add<Lista>({1, 1, 15, 25}, "Sub-Family", kSubFamily);
  TextBox& request_code = window.Add<TextBox>(
      {17, 1, 10}, "Request Code",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kRequestCode, .max_length = 4});
  TextBox& short_name = window.Add<TextBox>(
      {28, 1, 21}, "Short Name",
      TextBoxOptions{.code = kShortName, .max_length = static_cast<int>(kShortNameLength)});
  TextBox& name = window.Add<TextBox>({17, 7, 32}, "Name",
                                      TextBoxOptions{.code = kName, .max_length = kNameLength});
  TextBox& family_code =
      window.Add<TextBox>({17, 14, 15}, "Sub-Family Code", TextBoxOptions{.editable = false});
  window.Add<HelpButton>({17, 20}, kDialogHelp);
  window.Add<CancelButton>({28, 20}, kDialogCancel);
  Botao& ok = window.Add<OkButton>({39, 20}, kDialogOk);
  AddSubFamilies(families);
  // Starts on the sub-family that was stored under this name the last time the dialog was left
  // with OK.
  families.SelectCode(GetSharedInt("FamNovoArtigo"));

  // Pretends that the sub-family was just pressed, so that the first pass proposes a request code
  // before the window has run at all.
  CommandCode pressed = kSubFamily;
  for (;;) {
    const int family = static_cast<int>(families.SelectedCode());
    family_code.SetInt(family);
    // Only a press in the sub-family list replaces the request code. On the other presses a typed
    // code stays as it is.
    if (pressed == kSubFamily) request_code.SetInt(NextRequestCode(family));
    if (pressed == kDialogHelp) ShowHelp(kNewProductHelp);
    // The short name is offered as the name only while the name is blank, so a name already typed
    // is not overwritten.
    if (pressed == kShortName && !StrIsBlank(short_name.text()) && StrIsBlank(name.text())) {
      name.SetText(short_name.text());
    }
    // Worked out again after each press: both names must be filled and the request code free. A
    // code of 0 passes, as it belongs to nobody.
    ok.SetEnabled(!StrIsBlank(name.text()) && !StrIsBlank(short_name.text()) &&
                  !RequestCodeTaken(request_code.GetInt()));
    pressed = window.Run();
    if (pressed == kDialogOk || pressed == kDialogCancel) break;
  }
  window.hide();
  if (pressed == kDialogCancel) return -1;
  const int family_choice = static_cast<int>(families.SelectedCode());
  // Stored before the checks below, so the choice is remembered even when the product is then
  // refused.
  SetSharedInt("FamNovoArtigo", family_choice, Broadcast::kYes);
  const auto family = gtrlmfam.FindByKey(family_choice);
  // Having no family is allowed and merely skips the family's values. Only a nonzero code that the
  // family table does not hold is refused.
  if (family_choice != kNoFamily && !family) {
    ShowErrorDialog(ErrorType::kInternal, "Unknown family!");
    return -1;
  }
  const int order_code = request_code.GetInt();
  // The OK button's state was set before the last run of the window, so the code is checked once
  // more, before a key is taken for the row.
  if (RequestCodeTaken(order_code)) {
    ShowErrorDialog(ErrorType::kDatabase, "Request code duplicated for new article");
    return -1;
  }
  const std::optional<int> code = gtrlmart.NewKey();
  if (!code) return -1;
  ProductRow product;
  product.code = *code;
  product.order_code = order_code;
  product.family_code = family_choice;
  product.name = name.text().substr(0, kNameLength);
  product.short_name = short_name.text().substr(0, kShortNameLength);
  if (family) TakeFamilyValues(*family, product);
  product.version.assign(1, 'A');  // Made by this dialog.
  // The family alone decides the starting use: with family 7 the product is for sale and not for
  // composition, with 0 it is the other way round. Both can be changed later in the product file.
  product.forsale = family_choice > 0;
  product.forpurchase = !product.forsale;
  product.button_name = product.short_name;
  return gtrlmart.Insert(product) ? product.code : -1;
}

int ProductFileScreen(bool assistant) {
  // Taken off the width of the product list and off the column of everything to its right. With a
  // shift of 4 the list is 15 wide instead of 19, the code box starts at 17 instead of 21 and the
  // window is 59 wide instead of 63. A new widget right of the list needs the same subtraction.
  const int shift = catalogue_file::PortraitShift();
  Window window({0, 1, 63 - shift, 54}, "Product File");
  TextBox& code = window.Add<TextBox>(
      {21 - shift, 1, 8}, "Code",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kPlainField, .max_length = 4});
  Lista& family = window.Add<Lista>({30 - shift, 1, 12, 6}, "Family", kFamily);
  TextBox& name = window.Add<TextBox>(
      {43 - shift, 1, 19}, "Name", TextBoxOptions{.code = kPlainField, .max_length = kNameLength});
  window.Add<Relevo>({21 - shift, 8, 41, 45});
  Lista& products = window.Add<Lista>({1, 1, 19 - shift, 35}, "Short Name", kList);
  Lista& filter = window.Add<Lista>({1, 36, 19 - shift, 4}, "", kFilter);
  const catalogue_file::Buttons buttons(window, 40, assistant, kOkFace, kCancelFace);
  Botao& advanced = buttons.advanced;

  // Widgets added from here to the next BuildPage belong to the basic page; BuildPage(0) further
  // down ends the paged part.
  window.BuildPage(kBasicPage);
  const std::vector<TypeChoice> types = ProductTypeChoices();
  SellingFields selling(window, shift, types, 3);
  const TextBoxOptions amount{
      .format = FieldFormat::kAmount, .code = kPlainField, .max_length = 12, .decimals = 4};
  // This box and the two after it edit price3, price4 and price5, the same fields as the last
  // three price boxes. The product type decides which set is visible and which is read back.
  TextBox& percentage = window.Add<TextBox>(
      {34 - shift, 17, 10}, "Percentage",
      TextBoxOptions{.format = FieldFormat::kNumber, .code = kPlainField, .max_length = 12});
  TextBox& base = window.Add<TextBox>({34 - shift, 23, 10}, "Base", amount);
  TextBox& round = window.Add<TextBox>({34 - shift, 29, 10}, "Round", amount);
  window.Add<Botao>({51 - shift, 44, 10, 6}, "New", kNew, kNewButtonFace, key::kInsert);
  Botao& erase = window.Add<Botao>({40 - shift, 44, 10, 6}, "Delete", kDelete, kDeleteButtonFace,
                                   key::kDelete);

  window.BuildPage(kAdvancedPage);
  TextBox& button_name = window.Add<TextBox>({22 - shift, 9, 28}, "Button Name",
                                             TextBoxOptions{.code = kPlainField, .max_length = 36});
  Botao& picture = window.Add<Botao>({51 - shift, 9, 10, 6}, "", kPicture);
  window.Add<Texto>({38 - shift, 16}, "Printing Sort Order",
                    TextoOptions{.font = FontSize::kSmall});
  window.Add<Relevo>({38 - shift, 18, 23, 8});
  // One character only, so the sort orders and the product class range from 0 to 9.
  const TextBoxOptions digit{.format = FieldFormat::kInteger, .code = kPlainField, .max_length = 1};
  TextBox& sort_requests = window.Add<TextBox>({39 - shift, 19, 10}, "Requests", digit);
  TextBox& sort_documents = window.Add<TextBox>({50 - shift, 19, 10}, "Documents", digit);
  Lista& half = window.Add<Lista>({22 - shift, 16, 15, 6}, "\"Half\" Product", kPlainField);
  CheckBox& adjustable =
      window.Add<CheckBox>({22 - shift, 23, 15}, "Adjustable Price", kPlainField);
  TextBox& bar_code = window.Add<TextBox>(
      {22 - shift, 27, 39}, "Bar Code",
      TextBoxOptions{.code = kBarCode, .max_length = kBarCodeLength, .caption_width = 12});
  TextBox& tare = window.Add<TextBox>(
      {22 - shift, 32, 12}, "Tare",
      TextBoxOptions{
          .format = FieldFormat::kNumber, .code = kPlainField, .max_length = 8, .decimals = 3});
  Botao& tare_button = window.Add<Botao>({35 - shift, 32, 6, 6}, "", kTare, kScaleFace, key::kF3);
  TextBox& unit_weight = window.Add<TextBox>(
      {43 - shift, 32, 11}, "Unit weight",
      TextBoxOptions{
          .format = FieldFormat::kNumber, .code = kPlainField, .max_length = 12, .decimals = 6});
  Botao& weight_button =
      window.Add<Botao>({55 - shift, 32, 6, 6}, "", kUnitWeight, kScaleFace, key::kF4);
  Lista& size = window.Add<Lista>({33 - shift, 39, 15, 6}, "Size");
  TextBox& product_class = window.Add<TextBox>({22 - shift, 39, 10}, "Product Class", digit);
  window.Add<Botao>({49 - shift, 39, 12, 6}, "Report", kListings);
  CheckBox& for_sale = window.Add<CheckBox>({22 - shift, 46, 15}, "For Sale", kPlainField);
  CheckBox& for_composition =
      window.Add<CheckBox>({22 - shift, 49, 15}, "For Composition", kPlainField);
  window.Add<Botao>({38 - shift, 46, 10, 6}, "Units", kUnits);
  window.Add<Botao>({49 - shift, 46, 12, 6}, "Composition", kComposition);
  window.BuildPage(0);
  window.ShowPage(kBasicPage);

  EnableScaleButtons(tare_button, weight_button);
  FillParamList(size, param::kSize, kSizeOffset);
  AddSubFamilies(family);
  AddSubFamilies(filter);
  filter.AddItem(TranslateText("All"), kAllFamilies);
  filter.SelectCode(kAllFamilies);
  // A typed number is taken as a request code and turned into the product's own code, which is
  // what the list entries carry here. A result of 0 means no match and selects nothing.
  window.SetQuickSelect(&products, [](int typed) -> std::optional<CommandCode> {
    if (const int found = FindSaleProductByRequestCode(typed)) return found;
    return std::nullopt;
  });

  // The editor gets three tables because the Units and Composition windows write straight into
  // productpart and unit, and leaving by OK or Cancel has to cover those changes along with the
  // products.
  RecordEditor editor(window,
                      {.help_topic = kProductFileHelp,
                       .export_flag = "EXPRT2",
                       .ok = kOk,
                       .cancel = kCancel,
                       .help = kHelp},
                      gtrlmart, productpart, unit);
  FillListaCodeName(half, gtrlmart, "short_name", true);
  half.AddItem(TranslateText("None\aproduct"), kNoHalfProduct);

  // Starts true so that the first show fills the list.
  bool refresh = true;
  // Code of the product to select after the next rebuild; 0 keeps the current selection.
  int pending = 0;
  // The row as last loaded into the boxes. It is set in show_fields alone, so after a write-back
  // it still holds the old values until the next show.
  ProductRow shown;
  // The picture half of the button name. It has no text box, so it is kept here between
  // show_fields, which splits it off, and write_fields, which joins it on again.
  std::string shown_picture;
  // Holds a value only from the reading of a bar code that no product has until the next
  // write-back.
  std::optional<std::string> read_bar_code;

  const auto rebuild_list = [&] {
    // Read before the list is filled again, since the fill replaces the entries that the selection
    // refers to.
    const int noted = pending > 0 ? pending : static_cast<int>(products.SelectedCode());
    FillListaCodeName(products, gtrlmart, "short_name", true);
    const CommandCode chosen = filter.SelectedCode();
    if (chosen != kAllFamilies) {
      // Runs from the end so that a removal moves only entries already visited: after removing
      // index 5, the old 6 becomes 5, and the loop goes on with 4.
      for (int index = products.size() - 1; index >= 0; --index) {
        const auto product = gtrlmart.FindByKey(products.ItemAt(index)->code);
        if (!product || product->family_code != chosen) products.RemoveAt(index);
      }
    }
    if (noted > 0) products.SelectCode(noted);
    refresh = false;
    pending = 0;
  };

  const auto show_fields = [&] {
    // An empty list gives an empty row with code 0, which the write-back and the commands below
    // take to mean that no product is shown.
    shown = products.empty() ? ProductRow{} : gtrlmart.RowOrEmpty(products.SelectedCode());
    code.SetInt(shown.order_code);
    ShowListCode(family, shown.family_code);
    name.SetText(shown.name);
    SellingFields::Values values = ValuesOf(shown);
    selling.Show(values);
    // price3 to price5 go into these boxes as well as into the price boxes. The visibility set at
    // the end leaves one set in sight.
    percentage.SetNumber(shown.price3);
    base.SetNumber(shown.price4);
    round.SetNumber(shown.price5);
    const ButtonName parts = SplitButtonName(shown.button_name);
    button_name.SetText(parts.caption);
    shown_picture = parts.picture;
    picture.SetImage(parts.picture.empty() ? nullptr : GetPictureByName(parts.picture));
    sort_requests.SetInt(shown.print_sort_order);
    sort_documents.SetInt(shown.print_sort_doc);
    ShowListCode(half, shown.halfdose_code);
    adjustable.SetChecked(shown.change_sale_price);
    // The same flag serves two purposes, so only its caption changes with the type.
    adjustable.SetCaption(shown.product_type == ProductType::kInformation ? "Adjustable Description"
                                                                          : "Adjustable Price");
    // A read bar code stays in its box, whatever refreshes, until the next write-back.
    bar_code.SetText(read_bar_code.value_or(shown.bar_code));
    tare.SetNumber(shown.net_weight, 3);
    unit_weight.SetNumber(shown.unit_weight, 6);
    ShowListCode(size, ListItemCode(shown.product_size, kSizeOffset));
    product_class.SetInt(shown.class_);
    for_sale.SetChecked(shown.forsale);
    for_composition.SetChecked(shown.forpurchase);
    erase.SetCaption(DeletionCaption(shown.deleted));
    // A service tax shows percentage, base and round instead of prices, a withholding shows the
    // percentage alone and no taxes, and any other type shows the five prices with both taxes.
    const ProductType type = shown.product_type;
    const bool service = type == ProductType::kServiceTax;
    const bool withholding = type == ProductType::kWithholding;
    for (TextBox* price : selling.prices) price->SetVisible(!service && !withholding);
    percentage.SetVisible(service || withholding);
    base.SetVisible(service);
    round.SetVisible(service);
    selling.table_tax.SetVisible(!withholding);
    selling.direct_tax.SetVisible(!withholding);
  };

  // Every widget into the product shown last; nothing of the pass when its request code is
  // another product's.
  const auto write_fields = [&] {
    // Ends the hold on the bar code box. The text itself is not lost, because the box still
    // contains it and is read further down.
    read_bar_code.reset();
    if (products.empty() || shown.code == 0) return;
    // Starting from the shown row keeps the fields that have no widget here, such as short_name
    // and version.
    ProductRow product = shown;
    product.order_code = code.GetInt();
    // With nothing selected in the list, for instance because the stored family is not among its
    // entries, the product keeps the family it had.
    if (family.SelectedCode() != kNoCommand) {
      product.family_code = static_cast<int>(family.SelectedCode());
    }
    product.name = name.text().substr(0, kNameLength);
    SellingFields::Values values = ValuesOf(shown);
    selling.Read(values);
    // Switches on the type that was shown, not on the one just chosen, because the visible boxes
    // still belong to the old type. When a withholding is turned into a normal product, price3
    // still comes from the percentage box in this pass.
    switch (shown.product_type) {
      case ProductType::kServiceTax:
        product.price1 = values.prices[0];
        product.price2 = values.prices[1];
        product.price3 = percentage.GetNumber();
        product.price4 = base.GetNumber();
        product.price5 = round.GetNumber();
        break;
      case ProductType::kWithholding: product.price3 = percentage.GetNumber(); break;
      default:
        product.price1 = values.prices[0];
        product.price2 = values.prices[1];
        product.price3 = values.prices[2];
        product.price4 = values.prices[3];
        product.price5 = values.prices[4];
        break;
    }
    product.product_type = static_cast<ProductType>(values.product_type);
    product.button_color = values.button_color;
    product.accounting_type = values.accounting_type;
    product.unit = values.unit;
    product.radio_conversion = values.radio_conversion;
    // Here the newly chosen type counts: a product that becomes a withholding loses both taxes in
    // the same pass, although their boxes were still visible.
    const bool untaxed = product.product_type == ProductType::kWithholding;
    product.table_tax = untaxed ? 0 : values.table_tax;
    product.direct_tax = untaxed ? 0 : values.direct_tax;
    product.comission_group = values.comission_group;
    product.discount_group = values.discount_group;
    std::string caption = button_name.text();
    // The box is filled again from `caption` after the join, so that it shows the caption as the
    // join left it.
    product.button_name = JoinButtonName(caption, shown_picture);
    button_name.SetText(caption);
    product.bar_code = bar_code.text().substr(0, kBarCodeLength);
    product.print_zone = values.print_zone;
    product.print_sort_order = sort_requests.GetInt();
    product.print_sort_doc = sort_documents.GetInt();
    // As with the family, no selection keeps the stored code, while "None" is a real choice and
    // stores 0.
    product.halfdose_code = half.SelectedCode() == kNoCommand
                                ? shown.halfdose_code
                                : static_cast<int>(half.SelectedCode());
    product.change_sale_price = adjustable.checked();
    product.net_weight = tare.GetNumber();
    product.unit_weight = unit_weight.GetNumber();
    product.class_ = product_class.GetInt();
    product.product_size = ChosenNumber(size, shown.product_size);
    product.forsale = for_sale.checked();
    product.forpurchase = for_composition.checked();
    // Only a new request code can clash: the stored one was checked when it was given.
    const auto other = product.order_code == shown.order_code
                           ? std::nullopt
                           : RequestCodeHolder(product.order_code, product.code);
    if (other) {
      ShowErrorDialog(ErrorType::kDatabase,
                      Format(TranslateText("Request code in use Product: %s"), other->short_name));
      return;
    }
    // Most presses change nothing, and the comparison keeps those from touching the table.
    if (product != shown) gtrlmart.Update(product);
  };

  // A card or a scanned bar code picks its product, or becomes the shown product's bar code.
  const auto take_card_read = [&] {
    if (!CardReadReady()) return;
    if (CardReadKind() == CardKind::kGeneric || CardReadKind() == CardKind::kBarCode) {
      const std::string text = CardReadText();
      const BarCodeMatch match = FindProductByBarCode(text, false, BarCodeLookup::kAllProducts);
      if (match.product_code != 0) {
        // The boxes still hold edits of the product shown so far. They must be stored before the
        // selection moves, because show_fields then fills the boxes from the other row.
        write_fields();
        products.SelectCode(match.product_code);
      } else {
        // Kept aside instead of being put into the box, since show_fields runs right after this
        // and would overwrite the box with the stored code.
        read_bar_code = text;
      }
    }
    // Done for the other kinds of card too; otherwise the same read would still be waiting at the
    // next show.
    ClearCardRead();
  };

  editor.is_plain_selection = IsPlainListSelection;
  editor.show = [&] {
    // The order matters: a read may move the selection, the rebuild then keeps that selection, and
    // the fields are loaded last from whatever is selected.
    take_card_read();
    if (refresh) rebuild_list();
    show_fields();
  };
  editor.write_back = [&](CommandCode pressed) {
    selling.RefuseInformationPrices();  // The type goes back to Normal; the prices stay.
    // Set when another product already has the typed bar code. If that code is product 12's and
    // product 7 is shown, 7 is stored with an empty bar code and the list then moves to 12.
    int holder = 0;
    if (pressed == kBarCode && !StrIsBlank(bar_code.text())) {
      const BarCodeMatch match =
          FindProductByBarCode(StrTrim(bar_code.text()), false, BarCodeLookup::kAllProducts);
      if (match.product_code != 0 && match.product_code != shown.code) {
        ShowErrorDialog(ErrorType::kDatabase, "Code already used");
        bar_code.SetText("");
        holder = match.product_code;
      }
    }
    write_fields();
    if (holder != 0) products.SelectCode(holder);
  };
  editor.act = [&](CommandCode pressed) {
    // The shared commands can change the tare and unit weight boxes. This runs after the pass's
    // write-back, so a change is stored here before the next show reloads the boxes from the
    // table.
    if (ActOnSharedPress(pressed, window, advanced, tare, unit_weight)) write_fields();
    switch (pressed) {
      case kUnits:
        if (shown.code != 0) ProductUnitsScreen(gtrlmart, productpart, unit, shown.code);
        break;
      case kComposition:
        if (shown.code != 0) ProductCompositionScreens(gtrlmart, productpart, unit, shown.code);
        break;
      case kPicture:
        ImageSelectionDialog(shown_picture);
        // Without this write the next show would take the picture name from the stored row again
        // and drop the choice.
        write_fields();
        break;
      case kNew:
        if (const int added = NewProductDialog(); added != -1) {
          pending = added;
          refresh = true;
        }
        break;
      case kDelete: {
        // Read again from the table, because the write-back of this same press may have updated
        // the row while `shown` kept the old values.
        ProductRow product = gtrlmart.RowOrEmpty(shown.code);
        if (product.code == 0) break;
        const auto owner = gtrlmfam.FindByKey(product.family_code);
        // Recovery is refused when the product's family is deleted or gone. A product with family
        // 0 has no owner to check and may be recovered.
        if (product.deleted && product.family_code != 0 && (!owner || owner->deleted)) {
          ShowErrorDialog(ErrorType::kDatabase, "This product belongs to a deleted family.");
        } else if (AskToFlipDeletion(product.deleted, product.deleted_date,
                                     {.delete_question = "Do you want to delete the article?",
                                      .recover_question = "Do you want to recover the article?"})) {
          // A deleted product gives up its request and bar codes, which others may then take.
          if (product.deleted) {
            // The flip has already changed `deleted`, so this branch runs on deletion only. A
            // product recovered later comes back without either code and has to be given new ones.
            product.order_code = 0;
            product.bar_code.clear();
          }
          gtrlmart.Update(product);
          refresh = true;
        }
        break;
      }
      case kListings: ShowListingsDialog(gtrlmart); break;
      case kFilter: refresh = true; break;
      case kFamily:
        // The filter follows the new family so that the product stays in the list: set to family
        // 5, it is shown among the products of 5, even if the filter stood on "All". While the
        // filter is on products without a family, neither it nor the list changes here.
        if (filter.SelectedCode() != kNoFamily && family.SelectedCode() != kNoCommand) {
          filter.SelectCode(family.SelectedCode());
          pending = shown.code;
          refresh = true;
        }
        break;
      default: break;
    }
  };
  return editor.Run() ? 0 : 1;
}
