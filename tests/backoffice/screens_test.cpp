#include <gtest/gtest.h>

#include "backoffice/catalogue/exclusions_screen.h"
#include "backoffice/catalogue/image_selection_dialog.h"
#include "backoffice/documents/attributes_screen.h"
#include "backoffice/documents/doc_series_dialog.h"
#include "backoffice/documents/document_attributes.h"
#include "backoffice/loyalty/loyalty_points_screen.h"
#include "backoffice/menus/files_menu_screen.h"
#include "backoffice/payment/payment_methods_screen.h"
#include "core/country.h"
#include "core/settings.h"
#include "screen/picture_container.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/closing/fiscal_data_dialog.h"
#include "service/request/product_button_face_screen.h"
#include "shop/document_series.h"
#include "shop/loyalty_points.h"
#include "shop/payment_methods.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "support/test_disk.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

using FilesMenuScreen = SiteTest;
using PaymentMethodsWindow = SiteTest;
using ExclusionsWindow = SiteTest;
using AttributeInterface = SiteTest;
using FiscalData = SiteTest;
using DocSeries = SiteTest;

// Until a field is typed into, the test puts its text there as the entry dialog would.
void Fill(Operator& person, std::string_view caption, std::string_view text) {
  person.Do([&] {
    auto* field = dynamic_cast<TextBox*>(person.Find(caption));
    ASSERT_NE(field, nullptr) << caption;
    field->SetText(text);
  });
}

template <typename Widget>
Widget* Shown(const Operator& person, std::string_view caption) {
  return dynamic_cast<Widget*>(person.Find(caption));
}

TEST_F(FilesMenuScreen, WithoutAnEmployeeEverythingIsOpenButPlanningAndCardSeries) {
  Operator manager([] { FilesMenu(0); });
  EXPECT_EQ(manager.Title(), "Files");
  ASSERT_NE(manager.Find("Products"), nullptr);
  EXPECT_TRUE(manager.Find("Products")->enabled());
  EXPECT_EQ(manager.Find("Card Series"), nullptr);
  EXPECT_EQ(manager.Find("Production Planning"), nullptr);
  EXPECT_EQ(manager.Find("Products")->window()->height(), 30);
  // Without the export of the parameter table, its menu stays shut.
  EXPECT_FALSE(manager.Find("Tables")->enabled());
  manager.PressKey(key::kEscape);
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kEscape);
}

TEST_F(FilesMenuScreen, AnEmployeeSeesWhatTheLevelAllowsAndTheWindowGrows) {
  EmployeeRow manager_row;
  manager_row.code = 1;
  manager_row.internal_name = "Manager";
  ASSERT_TRUE(gtrlmemp.Insert(manager_row));
  {
    Operator stranger([] { FilesMenu(9); });
    EXPECT_FALSE(stranger.Find("Products")->enabled());
    EXPECT_FALSE(stranger.Find("Exclusions")->enabled());
    stranger.PressKey(key::kEscape);
  }
  ClearExitRequest();

  {
    EmployeeRow waiter;
    waiter.code = 2;
    waiter.category = 2;
    ASSERT_TRUE(gtrlmemp.Insert(waiter));
    ASSERT_TRUE(gtrlaccs.Insert({2, 405, 0}));
    Operator limited([] { FilesMenu(2); });
    EXPECT_FALSE(limited.Find("Products")->enabled());
    EXPECT_TRUE(limited.Find("Families")->enabled());
    limited.PressKey(key::kEscape);
  }
  ClearExitRequest();

  Operator manager([] { FilesMenu(1); });
  EXPECT_TRUE(manager.Find("Products")->enabled());
  ASSERT_NE(manager.Find("Card Series"), nullptr);
  EXPECT_EQ(manager.Find("Card Series")->window()->height(), 33);
  manager.PressKey(key::kEscape);
}

TEST_F(FilesMenuScreen, TablesOpensItsMenuAndBackReturnsToFiles) {
  ASSERT_TRUE(SetConfigInt("EXPRT6", 1));
  Operator manager([] { FilesMenu(0); });
  manager.Press("Tables");
  EXPECT_EQ(manager.Title(), "Tables");
  EXPECT_TRUE(manager.Shows("Payment Methods"));
  manager.PressKey(key::kEscape);
  EXPECT_EQ(manager.Title(), "Files");
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kNone);
  manager.Press("Tables");
  manager.Do([] { PressToolbarButton(ToolbarChoice::kCashier); });
  EXPECT_TRUE(manager.Finished());
  EXPECT_EQ(ToolbarResult, ToolbarChoice::kCashier);
}

TEST_F(FilesMenuScreen, DailysOpensTheDailyMealsMenu) {
  Operator manager([] { FilesMenu(0); });
  manager.Press("Daily's");
  EXPECT_EQ(manager.Title(), "Daily's");
  EXPECT_TRUE(manager.Shows("Current Meal"));
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Files");
  manager.PressKey(key::kEscape);
}

TEST_F(PaymentMethodsWindow, AMethodHeadsAGroupThatAnotherJoins) {
  Operator manager([] { PaymentMethodsScreen(); });
  EXPECT_EQ(manager.Title(), "Payment Methods");
  manager.Choose("7");
  Fill(manager, "Name", "Cards");
  manager.Press("Use when selling");
  manager.Choose("8");
  EXPECT_EQ(Shown<TextBox>(manager, "Name")->text(), "");
  Fill(manager, "Name", "Debit");
  manager.Do([&] { ASSERT_TRUE(Shown<Lista>(manager, "Group")->SelectCode(7)); });
  manager.Press("Use when selling");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  EXPECT_EQ(paymentmethod.FindByKey(7)->parent, 7);
  EXPECT_EQ(paymentmethod.FindByKey(8)->parent, 7);
  SMLnode tree("methods");
  BuildPaymentMethodTree(tree);
  ASSERT_EQ(tree.ChildCount(), 1);
  EXPECT_EQ(tree.GetText("mp.name"), "Cards");
  EXPECT_EQ(tree.GetText("mp.childs.mp.name"), "Debit");
}

TEST_F(PaymentMethodsWindow, AChangeNotYetWrittenOutlivesARefreshOfTheScreen) {
  PaymentMethodRow cash{.code = 1, .parent = 1, .name = "Cash", .forpay = true};
  ASSERT_TRUE(paymentmethod.Insert(cash));
  Operator manager([] { PaymentMethodsScreen(); });
  manager.Press("Allow change");
  manager.Refresh();  // As the table map's periodic refresh reaches every window.
  EXPECT_TRUE(Shown<CheckBox>(manager, "Allow change")->checked());
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(paymentmethod.FindByKey(1)->change);

  // A refresh alone changes nothing: Cancel leaves at once.
  Operator again([] { PaymentMethodsScreen(); });
  again.Refresh();
  again.Press("Cancel");
  EXPECT_TRUE(again.Finished()) << again.Sees();
}

TEST_F(PaymentMethodsWindow, DeletingMarksTheMethodAndCancelAsksFirst) {
  PaymentMethodRow cash;
  cash.code = 1;
  cash.parent = 1;
  cash.name = "Cash";
  cash.user_code = "CX";
  cash.forpay = true;
  ASSERT_TRUE(paymentmethod.Insert(cash));
  Operator manager([] { PaymentMethodsScreen(); });
  EXPECT_EQ(Shown<TextBox>(manager, "Name")->text(), "Cash");
  manager.PressKey(key::kDelete);
  EXPECT_TRUE(manager.Shows("Are you sure you want to delete this record?"));
  manager.Press("OK");
  EXPECT_EQ(Shown<TextBox>(manager, "Name")->text(), "");
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Shows("Changes have been made. Do you want to clear all changes?"));
  manager.Press("Cancel");
  EXPECT_FALSE(manager.Finished());
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const PaymentMethodRow stored = *paymentmethod.FindByKey(1);
  EXPECT_TRUE(stored.deleted);
  EXPECT_FALSE(stored.forpay);
  EXPECT_EQ(stored.user_code, "CX");
}

void AddPlacesAndProducts() {
  ASSERT_TRUE(gtrltloc.Insert(AreaRow{.code = 1, .description = "Dining room"}));
  ASSERT_TRUE(gtrltloc.Insert(AreaRow{.code = 2, .description = "Terrace"}));
  ASSERT_TRUE(gtrltpos.Insert(TerminalRow{.mpos_codg = 1, .mpos_nome = "Bar"}));
  ProductRow soup;
  soup.code = 10;
  soup.order_code = 5;
  soup.short_name = "Soup";
  soup.forsale = true;
  ASSERT_TRUE(gtrlmart.Insert(soup));
}

TEST_F(ExclusionsWindow, MarksOfAPlaceAreKeptAndOkCommitsThem) {
  AddPlacesAndProducts();
  ASSERT_TRUE(gtrlexcl.Insert({1, ExclusionKind::kTerminal, 3, ExcludedEntity::kAccessOption}));
  Operator manager([] { ExclusionsScreen(); });
  EXPECT_EQ(manager.Title(), "Exclusions");
  manager.Choose("Terrace");
  manager.Do([&] { Shown<Lista>(manager, "Products")->SetMarkedByCode(10, true); });
  manager.Choose("Bar");
  EXPECT_TRUE(Shown<Lista>(manager, "Accesses")->IsMarkedByCode(3));
  EXPECT_FALSE(Shown<Lista>(manager, "Products")->IsMarkedByCode(10));
  manager.Do([&] { Shown<Lista>(manager, "Accesses")->SetMarkedByCode(3, false); });
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlexcl.ExistsByKey(2, ExclusionKind::kArea, 10, ExcludedEntity::kProduct));
  EXPECT_FALSE(gtrlexcl.ExistsByKey(1, ExclusionKind::kTerminal, 3, ExcludedEntity::kAccessOption));
}

TEST_F(ExclusionsWindow, CancelAsksAndDropsEveryPlacesMarks) {
  AddPlacesAndProducts();
  Operator manager([] { ExclusionsScreen(); });
  manager.Do([&] { Shown<Lista>(manager, "Products")->SetMarkedByCode(10, true); });
  manager.Choose("Terrace");
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Shows("Changes were made. Do you want to clear all changes?"));
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrlexcl.empty());
}

TEST_F(AttributeInterface, TheLayoutOfAnAttributeIsStoredAsItsKey) {
  ASSERT_TRUE(gtrltprm.Insert(
      ParamRow{.param_type = "ATRD", .code = "1", .description = "Channel", .param_value = 1}));
  Operator manager([] { EditAttributeInterface(); });
  EXPECT_EQ(manager.Title(), "Edit Interface");
  manager.Do([&] {
    const auto fields = manager.Find("Left")->window()->widgets();
    std::vector<TextBox*> boxes;
    for (Grob* widget : fields) {
      if (auto* box = dynamic_cast<TextBox*>(widget)) boxes.push_back(box);
    }
    ASSERT_EQ(boxes.size(), 6u);
    const int values[] = {1, 29, 40, 6, 80, 36};
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i]->SetInt(values[i]);
  });
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(FindConfigText("ATRIB1"), "1 29 40 6 0");
  EXPECT_EQ(FindConfigText("ATRIB3"), "0 0 0 0 -1");
  EXPECT_EQ(FindConfigText("ATRIBJ"), "71 36");
}

TEST_F(AttributeInterface, WithoutAnActiveAttributeThereIsNothingToPlace) {
  Operator manager([] { EditAttributeInterface(); });
  EXPECT_TRUE(manager.Finished());
}

TEST_F(FiscalData, AnInvalidNumberWarnsButIsAcceptedWithItsBuyer) {
  ProgramSettings.SetString("Country", "PT");
  ReadCountrySetting();
  std::string number;
  bool accepted = false;
  Operator cashier(
      [&] { accepted = FiscalDataDialog(false, 41, number, 0, "123456780", "", "", true, false); });
  EXPECT_TRUE(cashier.Shows("Invalid tax number."));
  cashier.Press("OK");
  EXPECT_EQ(cashier.Title(), "Fiscal Data");
  Fill(cashier, "Tax Number", "123 456 789");
  Fill(cashier, "Name", "Test Buyer");
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_TRUE(accepted);
  EXPECT_EQ(number, "123 456 789");
  EXPECT_EQ(fiscaldata.FindByKey(std::string("123456789"))->name, "Test Buyer");
}

TEST_F(FiscalData, ABuyerWithoutANumberIsKeptUnderTheDocument) {
  ProgramSettings.SetString("Country", "PT");
  ReadCountrySetting();
  std::string number;
  Operator cashier([&] { FiscalDataDialog(true, 41, number, 0, "", "Walk-in", "", false, false); });
  EXPECT_EQ(cashier.Find("Cancel"), nullptr);
  cashier.Press("OK");
  EXPECT_TRUE(cashier.Shows("The name and address must be filled in."));
  cashier.Press("OK");
  Fill(cashier, "Address", "Square 1");
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(number, "#41");
  EXPECT_EQ(fiscaldata.FindByKey(std::string("#41"))->address, "Square 1");
}

TEST_F(FiscalData, TheClientsFileIsOfferedANewNumberButNeverADocumentsPseudoNumber) {
  ProgramSettings.SetString("Country", "PT");
  ReadCountrySetting();
  ASSERT_TRUE(SetConfigInt("ACLICH", 1));
  ASSERT_TRUE(
      gtrlmcli.Insert({.code = 40, .name = "Rita", .address = "Rua 2", .tax_number = "500000000"}));
  std::string number;
  {
    // The client's name and address, but no number: the buyer goes under the document's number.
    Operator cashier([&] { FiscalDataDialog(false, 41, number, 40, "", "", "", true, false); });
    cashier.PressCode(4);  // "Use client information"
    Fill(cashier, "Tax Number", "");
    cashier.Press("OK");
    EXPECT_TRUE(cashier.Finished()) << cashier.Sees();
  }
  EXPECT_EQ(number, "#41");
  EXPECT_EQ(gtrlmcli.FindByKey(40)->tax_number, "500000000");

  Operator cashier([&] { FiscalDataDialog(false, 42, number, 40, "", "", "", true, false); });
  cashier.PressCode(4);
  Fill(cashier, "Tax Number", "123456789");
  cashier.Press("OK");
  EXPECT_TRUE(cashier.Shows("Do you wish to save the new tax number on the current client file?"));
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(gtrlmcli.FindByKey(40)->tax_number, "123456789");
}

TEST_F(FiscalData, WithoutADocumentABuyerWithoutANumberIsNotRemembered) {
  ProgramSettings.SetString("Country", "PT");
  ReadCountrySetting();
  std::string number = "unchanged";
  Operator cashier([&] { FiscalDataDialog(false, -1, number, 0, "", "Walk-in", "", true, false); });
  cashier.Press("OK");
  ASSERT_TRUE(cashier.Finished());
  EXPECT_EQ(number, "");
  EXPECT_TRUE(fiscaldata.empty());
}

TEST_F(FiscalData, CountriesWithoutTheWindowKeepTheNumber) {
  ProgramSettings.SetString("Country", "ES");
  ReadCountrySetting();
  std::string number;
  EXPECT_TRUE(FiscalDataDialog(false, 1, number, 0, "B1234567", "", "", true, false));
  EXPECT_EQ(number, "B1234567");
}

TEST_F(DocSeries, FieldsAreInsertedAndTheExampleFollows) {
  ASSERT_TRUE(gtrldata.Insert({DateToDayNumber({2027, 3, 1})}));
  Operator manager([] { DocSeriesDialog(); });
  EXPECT_TRUE(manager.Shows("Do you want to proceed?"));
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Doc Series");
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Choose("Year").Choose("Year");
  manager.Do([&] { Shown<TextBox>(manager, "Qnt")->SetInt(2); });
  manager.Press("Insert");
  manager.Choose("Store").Choose("Store");
  manager.Press("Insert");
  EXPECT_EQ(Shown<TextBox>(manager, "Series mask")->text(), "yysss");
  manager.Do([&] { Shown<TextBox>(manager, "Series mask")->SetText("yyss"); });
  manager.Choose("Year").Choose("Year");
  manager.Do([&] { Shown<TextBox>(manager, "Qnt")->SetInt(0); });
  manager.Press("Insert");
  EXPECT_EQ(Shown<TextBox>(manager, "Example")->text(), "2702");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetDocumentSeriesMask(), "yyss");
  EXPECT_EQ(MakeDocumentSeries(1, 1, 2), "2702");
}

// The disk comes first: the site's files are opened on it.
struct OnTestDisk {
  TestDisk disk;
};
class DocSeriesOnDisk : public OnTestDisk, public SiteTest {};

TEST_F(DocSeriesOnDisk, AMaskThatTheDiskRefusesKeepsTheDialogAndTheSeries) {
  ASSERT_TRUE(SetDocumentSeriesMask("sss"));
  Operator manager([] { DocSeriesDialog(); });
  manager.Do([&] { Shown<TextBox>(manager, "Series mask")->SetText("yysss"); });
  disk.FailAfter(0);
  manager.Press("OK");
  EXPECT_TRUE(manager.Shows("The series mask could not be stored.")) << manager.Sees();
  manager.Press("OK");
  EXPECT_EQ(manager.Title(), "Doc Series");
  EXPECT_EQ(GetDocumentSeriesMask(), "sss");
  disk.Repair();
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetDocumentSeriesMask(), "yysss");
}

TEST_F(DocSeries, AMaskThatBeginsWithTheManualMarkCannotBeSaved) {
  ASSERT_TRUE(SetDocumentSeriesMask("A1ss"));
  Operator manager([] { DocSeriesDialog(); });
  EXPECT_EQ(Shown<TextBox>(manager, "Series mask")->text(), "A1ss");
  EXPECT_TRUE(manager.Find("OK")->enabled());
  manager.Do([&] { Shown<TextBox>(manager, "Series mask")->SetText("M"); });
  manager.Choose("Store").Choose("Store");
  manager.Press("Insert");
  EXPECT_EQ(Shown<TextBox>(manager, "Series mask")->text(), "Ms");
  EXPECT_FALSE(manager.Find("OK")->enabled());
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(GetDocumentSeriesMask(), "A1ss");
}

}  // namespace

namespace {

using AttributesWindow = SiteTest;
using Typing = SiteTest;

// The list of the window that has that many items.
Lista* ListOfSize(const Operator& person, std::string_view caption, int size) {
  for (Grob* widget : person.Find(caption)->window()->widgets()) {
    if (auto* list = dynamic_cast<Lista*>(widget); list && list->size() == size) return list;
  }
  return nullptr;
}

// Touches the widget of that code, in the window that shows the caption.
void TouchCode(Operator& person, std::string_view caption, CommandCode code) {
  for (Grob* widget : person.Find(caption)->window()->widgets()) {
    if (widget->code() == code) {
      person.Touch(widget->area().centre());
      return;
    }
  }
  ADD_FAILURE() << "No widget answers " << code;
}

// Presses the field and types into its entry dialog.
void TypeInto(Operator& person, std::string_view caption, std::string_view text) {
  person.Press(caption).Type(text).PressKey(key::kEnter);
}

TEST_F(AttributesWindow, AnActiveAttributeWithTwoOfferedValues) {
  Operator manager([] { AttributesScreen(); });
  EXPECT_EQ(manager.Title(), "Atributes");
  TypeInto(manager, "Atribute", "Channel");
  manager.Press("Active Atribute");
  manager.Choose("(1)");
  TypeInto(manager, "Value", "Phone");
  TouchCode(manager, "Value", 4);  // The mark button.
  manager.Choose("(3)");
  TypeInto(manager, "Value", "Web");
  TouchCode(manager, "Value", 4);
  EXPECT_TRUE(ListOfSize(manager, "Value", 100)->IsMarked(3));
  manager.Press("Active Atribute").Press("Active Atribute");
  EXPECT_EQ(manager.Find("Value")->window()->width(), 45);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  EXPECT_EQ(GetAttributeName(1).name, "Channel");
  EXPECT_TRUE(GetAttributeName(1).active);
  EXPECT_EQ(CountActiveAttributeValues(1), 2);
  EXPECT_EQ(gtrltprm.FindByKey(std::string("ATR1"), std::string("3"))->description, "Web");
}

TEST_F(AttributesWindow, AnInactiveAttributeHidesItsValues) {
  Operator manager([] { AttributesScreen(); });
  EXPECT_EQ(manager.Find("Active Atribute")->window()->width(), 23);
  manager.Press("Active Atribute");
  EXPECT_EQ(manager.Find("Active Atribute")->window()->width(), 45);
  manager.Press("Cancel");
  EXPECT_TRUE(manager.Finished());
  EXPECT_TRUE(gtrltprm.empty());
}

TEST_F(Typing, ANumberTypedAgainBringsItsBuyerBack) {
  ProgramSettings.SetString("Country", "PT");
  ReadCountrySetting();
  std::string number;
  {
    Operator cashier([&] { FiscalDataDialog(false, 1, number, 0, "", "", "", true, false); });
    TypeInto(cashier, "Tax Number", "123456780");
    EXPECT_TRUE(cashier.Shows("Invalid tax number."));
    cashier.Press("OK");
    TypeInto(cashier, "Tax Number", "123456789");
    EXPECT_FALSE(cashier.Shows("Invalid tax number."));
    TypeInto(cashier, "Name", "Test Buyer");
    cashier.Press("OK");
    ASSERT_TRUE(cashier.Finished());
  }
  EXPECT_EQ(fiscaldata.FindByKey(std::string("123456789"))->name, "Test Buyer");

  Operator cashier([&] { FiscalDataDialog(false, 2, number, 0, "", "", "", true, false); });
  TypeInto(cashier, "Tax Number", "123456789");
  EXPECT_EQ(Shown<TextBox>(cashier, "Name")->text(), "Test Buyer");
  cashier.Press("Cancel");
}

}  // namespace

namespace {

using PointsWindow = SiteTest;
using ProductButtons = SiteTest;

TEST_F(PointsWindow, OkStoresTheSchemeAndCancelNothing) {
  {
    Operator manager([] { LoyaltyPointsConfigScreen(); });
    manager.Press("Points configuration active");
    manager.Press("Cancel");
    ASSERT_TRUE(manager.Finished());
  }
  EXPECT_FALSE(FindConfigInt("PNTACT"));

  Operator manager([] { LoyaltyPointsConfigScreen(); });
  EXPECT_EQ(manager.Title(), "Points");
  manager.Press("Points configuration active").Press("Allow discount");
  TypeInto(manager, "Value per point", "10");
  manager.Choose("round").Choose("floor");
  manager.Choose("(no printer)").Choose("(system printer)");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(FindConfigText("PNTVAL"), "10.00");
  EXPECT_EQ(FindConfigInt("PNTRND"), 1);
  EXPECT_EQ(FindConfigInt("PNTIMP"), kSystemPointsPrinter);
  EXPECT_EQ(PointsForValue(25), 2);
}

TEST_F(ProductButtons, CaptionRequestCodeColourAndPicture) {
  ProductPictures().Add("soup", gtrl_bitmap(4, 4));
  ProductRow soup;
  soup.code = 1;
  soup.order_code = 12;
  soup.button_name = "Green soup@SOUP";
  soup.button_color = 40;
  Botao button(nullptr, {0, 0, 10, 6}, "", 1);
  SetProductButtonFace(button, soup, true);
  EXPECT_EQ(button.caption(), "#12#Green soup");
  EXPECT_EQ(button.face().colour, 40);
  SetProductButtonFace(button, soup, false);
  EXPECT_EQ(button.caption(), "Green soup");
  EXPECT_EQ(button.image(), ProductPictures().Find("Soup"));
  EXPECT_NE(button.image(), nullptr);
  soup.button_color = 0;
  SetProductButtonFace(button, soup, false);
  EXPECT_EQ(button.face().colour, colour::kDefault);
}

TEST_F(ProductButtons, ThePictureIsChosenByName) {
  ProductPictures().Add("bread", gtrl_bitmap(4, 4));
  ProductPictures().Add("soup", gtrl_bitmap(4, 4));
  std::string name = "SOUP";
  {
    Operator manager([&] { ImageSelectionDialog(name); });
    EXPECT_EQ(Shown<Lista>(manager, "Available Images")->SelectedItem()->text, "soup");
    manager.Choose("bread").Press("Cancel");
  }
  EXPECT_EQ(name, "SOUP");
  Operator manager([&] { ImageSelectionDialog(name); });
  manager.Choose("(None)").Press("OK");
  EXPECT_EQ(name, "");
}

}  // namespace
