/*
 * Drives the general editors for gtrltprm, where a table is the set of rows that share a
 * param_type. The tests go from plain code and name lists to lists with a value, lists whose codes
 * are text, and a matrix whose cells join the codes of two other tables. Most of them open an
 * editor, fill boxes by caption, leave by OK or Cancel and compare the rows. Entries that were
 * only looked at, and rows stored with another form of code, get special care because saving could
 * easily add or double them.
 */
#include "backoffice/params/param_editors_screen.h"

#include <gtest/gtest.h>

#include "screen/display.h"
#include "screen/widgets.h"
#include "screen/widgets/grid.h"
#include "support/operator.h"
#include "support/site_fixture.h"
#include "tabledb/dictionary/params.h"

namespace {

using ParamEditors = SiteTest;

// The caption must belong to a TextBox in the window that is open now. Where a caption may be
// absent, the tests call Find themselves and compare with nullptr.
TextBox& Box(const Operator& person, std::string_view caption) {
  return *dynamic_cast<TextBox*>(person.Find(caption));
}

// The last two numbers are the range of codes, so the sizes run from 1 to 9.
void EditSizes() { EditParamCodeNameTable(5071, "Product Sizes", "SIZE", 1, 9); }

TEST_F(ParamEditors, ANamedEntryIsStoredOnOkAndForgottenOnCancel) {
  Operator manager(EditSizes);
  manager.Choose("3");
  manager.Press("Name").Type("XL").PressKey(key::kEnter);
  manager.Choose("4");  // Only looked at: nothing is written for it.
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ParamRow size = gtrltprm.FindByKey("SIZE", "3").value();
  EXPECT_EQ(size.description, "XL");
  EXPECT_EQ(size.param_value, 0);
  // The text column holds the deferred flag of the discount groups; a table without that box still
  // stores "0" in it.
  EXPECT_EQ(size.text, "0");
  EXPECT_FALSE(gtrltprm.ExistsByKey("SIZE", "4"));

  Operator again(EditSizes);
  again.Choose("3");
  EXPECT_EQ(Box(again, "Name").text(), "XL");
  again.Press("Name").Type("XXL").PressKey(key::kEnter);
  // Moving on to another entry must not store the one just typed; both "XXL" and "S" have to
  // vanish with Cancel.
  again.Choose("5");
  again.Press("Name").Type("S").PressKey(key::kEnter);
  again.Press("Cancel");
  ASSERT_TRUE(again.Finished());
  EXPECT_EQ(gtrltprm.FindByKey("SIZE", "3")->description, "XL");
  EXPECT_FALSE(gtrltprm.ExistsByKey("SIZE", "5"));
}

TEST_F(ParamEditors, OnlyTheClientDiscountGroupsHaveTheDeferredBox) {
  Operator sizes(EditSizes);
  EXPECT_EQ(sizes.Find("Deferred"), nullptr);
  sizes.Press("Cancel");

  // The final true adds the box. It is left out in EditSizes, where Find gives nullptr for it.
  Operator manager(
      [] { EditParamCodeNameTable(5025, "Client Discount Group", "GDSC", 1, 99, 0, true); });
  manager.Choose("2");
  manager.Press("Name").Type("Monthly").PressKey(key::kEnter);
  manager.Press("Deferred");
  // Group 1 is visited after the box was ticked for group 2. Its text must still be "0", so the
  // box has to be set again for each chosen entry.
  manager.Choose("1");
  manager.Press("Name").Type("Regulars").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltprm.FindByKey("GDSC", "2")->text, "1");
  EXPECT_EQ(gtrltprm.FindByKey("GDSC", "1")->text, "0");
}

TEST_F(ParamEditors, PrintingZonesArePaddedFindPlainCodesAndKeepTheFirstTwoNames) {
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "ZIMP", .code = " 1", .description = "Documents"}));
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "ZIMP", .code = "6", .description = "Grill"}));
  // The 2 before the end is the code width, so zone 5 is stored as " 5" with a leading space.
  Operator manager(
      [] { EditParamCodeNameTable(5033, "Requests Printing Zone", "ZIMP", 1, 99, 2); });
  // The editor opens on zone 1, whose name is fixed.
  EXPECT_FALSE(Box(manager, "Name").editable());
  manager.Choose("5");
  EXPECT_TRUE(Box(manager, "Name").editable());
  manager.Press("Name").Type("Pastry").PressKey(key::kEnter);
  manager.Choose("6");
  EXPECT_EQ(Box(manager, "Name").text(), "Grill");
  manager.Press("Name").Type("Charcoal").PressKey(key::kEnter);
  // Zone 2 has no row in this test and is locked all the same, so the lock goes by number and not
  // by what is stored.
  manager.Choose("2");
  EXPECT_FALSE(Box(manager, "Name").editable());
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltprm.FindByKey("ZIMP", " 5")->description, "Pastry");
  EXPECT_EQ(gtrltprm.FindByKey("ZIMP", "6")->description, "Charcoal");
  // Zone 6 was stored without padding. The editor has to find it as "6" and update that row; a new
  // row under " 6" would leave the zone there twice.
  EXPECT_FALSE(gtrltprm.ExistsByKey("ZIMP", " 6"));
  EXPECT_EQ(gtrltprm.FindByKey("ZIMP", " 1")->description, "Documents");
}

TEST_F(ParamEditors, ValuesAreAmountsOrNumbersAndATypedEntryIsLiveAgain) {
  // The last argument picks the value box: false gives "Value" as a plain number, true gives
  // "Cost" as an amount.
  Operator numbers(
      [] { EditParamCodeNameValues(5074, "Standard Comissions", "CMFX", 1, 9, false); });
  EXPECT_EQ(Box(numbers, "Value").format(), FieldFormat::kNumber);
  EXPECT_EQ(numbers.Find("Cost"), nullptr);
  numbers.Press("Cancel");

  // A deleted entry with a name and a cost, so that leftovers of it would be noticed if the editor
  // showed them.
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "NACS",
                               .code = "7",
                               .description = "Old manager",
                               .param_value = 3,
                               .deleted = true,
                               .deleted_date = 40000}));
  Operator manager([] { EditParamCodeNameValues(5028, "Access Levels", "NACS", 1, 99, true); });
  EXPECT_EQ(Box(manager, "Cost").format(), FieldFormat::kAmount);
  manager.Choose("7");
  // The deleted row is treated as an empty entry: no name and a cost of 0, although the row still
  // holds both.
  EXPECT_EQ(Box(manager, "Name").text(), "");
  EXPECT_EQ(Box(manager, "Cost").GetNumber(), 0);
  manager.Press("Name").Type("Supervisor").PressKey(key::kEnter);
  manager.Press("Cost").Type("2.5").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  const ParamRow level = gtrltprm.FindByKey("NACS", "7").value();
  EXPECT_EQ(level.description, "Supervisor");
  EXPECT_DOUBLE_EQ(level.param_value, 2.5);
  // Typing into the entry reuses its row, which must then lose both the flag and the date of
  // deletion.
  EXPECT_FALSE(level.deleted);
  EXPECT_EQ(level.deleted_date, 0);
}

// Here 2 is the longest code allowed, as the cut from "KGX" to "KG" in the next test shows.
void EditUnits() { EditParamTextCodeTable(5032, "Measurement Units", "UNID", 2, 10); }

TEST_F(ParamEditors, ANewUnitIsOneRowUntilItGetsACodeOfItsOwn) {
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "UNID", .code = "UN", .description = "Unit"}));
  Operator manager(EditUnits);
  manager.Press("New").Press("New");
  manager.Do([] {
    // Two presses of New give one row under the provisional code "NV"; with "UN" that makes 2 and
    // not 3. The row is in the table before OK.
    EXPECT_EQ(gtrltprm.RowsWithKey(std::string("UNID")).size(), 2u);
    EXPECT_EQ(gtrltprm.FindByKey("UNID", "NV")->description, "New");
  });
  EXPECT_EQ(Box(manager, "Code").text(), "NV");
  manager.Press("Code").Type("KGX").PressKey(key::kEnter);
  EXPECT_EQ(Box(manager, "Code").text(), "KG");
  manager.Press("Name").Type("Kilogram").PressKey(key::kEnter);
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  // Giving the unit its own code moves the row, so nothing may stay behind under "NV".
  EXPECT_FALSE(gtrltprm.ExistsByKey("UNID", "NV"));
  EXPECT_EQ(gtrltprm.FindByKey("UNID", "KG")->description, "Kilogram");
  EXPECT_EQ(gtrltprm.FindByKey("UNID", "UN")->description, "Unit");
}

TEST_F(ParamEditors, AUnitKeepsItsCodeWhenAnotherUnitHasTheTypedOne) {
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "UNID", .code = "KG", .description = "Kilogram"}));
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "UNID", .code = "UN", .description = "Unit"}));
  Operator manager(EditUnits);
  manager.Choose("UN");
  manager.Press("Code").Type("KG").PressKey(key::kEnter);
  // "KG" belongs to another row, so the box goes back to the old code and neither unit is
  // overwritten.
  EXPECT_EQ(Box(manager, "Code").text(), "UN");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  EXPECT_EQ(gtrltprm.FindByKey("UNID", "KG")->description, "Kilogram");
  EXPECT_EQ(gtrltprm.FindByKey("UNID", "UN")->description, "Unit");
}

// GDSM holds the cells, GDSA gives the columns and GDSC the rows.
void EditDiscounts() { EditParamMatrix(5027, "Client\\Product Discount", "GDSM", "GDSA", "GDSC"); }

TEST_F(ParamEditors, AMatrixNeedsEntriesOnBothSides) {
  // Only the client side gets an entry. With no GDSA row the matrix has no columns, so the editor
  // shows its message and ends without writing.
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "GDSC", .code = "1", .description = "Regulars"}));
  Operator manager(EditDiscounts);
  EXPECT_TRUE(manager.Shows("Incomplete Data."));
  manager.PressKey(key::kEnter);
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(gtrltprm.ExistsByKey("GDSM"));
}

TEST_F(ParamEditors, OkInTheDiscountMatrixWritesEveryCellUnderItsTwoCodes) {
  for (const auto& [type, code, name] : {std::tuple{"GDSC", "1", "Regulars"},
                                         {"GDSC", "2", "Staff"},
                                         {"GDSA", "1", "Drinks"},
                                         {"GDSA", "10", "Desserts"}}) {
    ASSERT_TRUE(gtrltprm.Insert({.param_type = type, .code = code, .description = name}));
  }
  // The cell of client group 2 and product group 10: the client code comes first, and group 10 is
  // written as the single character D.
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "GDSM", .code = "2D", .param_value = 15}));
  Operator manager(EditDiscounts);
  EXPECT_TRUE(manager.Shows("Staff\t0.00\t15.00"));
  // The cell of the regulars' drinks: past the heading column, in the row under the headings.
  const Grob* grid = manager.Find("\tDrinks\tDesserts");
  ASSERT_NE(grid, nullptr);
  const PixelRect area = grid->area();
  // A grid row is three text cells high.
  const int row = 3 * CellHeight();
  // The heading column is 15 cells wide, so this is one cell into the first value column. Down, it
  // is one whole row past the headings plus half a row: with a cell height of 10 that is 30 + 15 =
  // 45, the middle of the second row, which spans 30 to 60.
  manager.Touch({area.x + 15 * CellWidth() + CellWidth(), area.y + row + row / 2});
  manager.Type("5").PressKey(key::kEnter);
  EXPECT_TRUE(manager.Shows("Regulars\t5.00\t0.00"));
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());
  std::vector<std::pair<std::string, double>> cells;
  for (const ParamRow& cell : gtrltprm.RowsWithKey(std::string("GDSM")))
    cells.emplace_back(cell.code, cell.param_value);
  // OK writes all 2 * 2 cells, also those at 0, in key order. The typed 5 is under "11", and the
  // 15 stored before is unchanged.
  EXPECT_EQ(cells, (std::vector<std::pair<std::string, double>>{
                       {"11", 5}, {"1D", 0}, {"21", 0}, {"2D", 15}}));
}

TEST_F(ParamEditors, CancelInTheMatrixWritesNothing) {
  // Both sides need an entry, or the editor would stop at its message and Cancel would never be
  // tried.
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "GCOE", .code = "1", .description = "Waiters"}));
  ASSERT_TRUE(gtrltprm.Insert({.param_type = "GCOA", .code = "1", .description = "Wines"}));
  Operator manager(
      [] { EditParamMatrix(5031, "Employee\\Products Comission", "GCOM", "GCOA", "GCOE"); });
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());
  EXPECT_FALSE(gtrltprm.ExistsByKey("GCOM"));
}

}  // namespace
