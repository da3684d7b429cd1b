/*
 * Checks a list of order lines: adding, merging and removing products, packing the list, filtering
 * it and sharing out menu values. A row is a pair of line index and part, where part 0 is the line
 * itself and part 1 its first add-on. Adding and removing read the selected row and update it, and
 * the widget tests check that what is shown follows the list. The filter and menu tests at the end
 * change whole lists against the catalogue and its tables.
 */
#include "service/lines/lista_detalhe.h"

#include "core/sml.h"
#include "screen/widgets/lista.h"
#include "service/request/line_list_screen.h"
#include "support/catalogue_fixture.h"

namespace {

using testing::ElementsAre;

class LineList : public CatalogueTest {
 protected:
  static Bytes Serialized(const ListaDetalhe& list) {
    ByteWriter out;
    EXPECT_TRUE(list.Serialize(out));
    return out.Take();
  }
  // The first four bytes hold the line count from the low end and the list's flags in the last
  // one, so an unflagged list of one line gives 1, 0, 0, 0.
  static Bytes Head(const Bytes& bytes) { return Bytes(bytes.begin(), bytes.begin() + 4); }
  static std::vector<std::string> Rows(const Lista& widget) {
    std::vector<std::string> rows;
    for (const ListItem& item : widget.items()) rows.push_back(item.text);
    return rows;
  }
  // Products 10 and 11 in two lines, the second selected.
  static ListaDetalhe TwoLines(LineSelection& selection, bool merge) {
    Product(10, 1.50);
    Product(11, 2.00);
    ListaDetalhe list;
    list.AddProduct(10, 1, 1.50, kWaiter, selection, nullptr, merge);
    list.AddProduct(11, 1, 2.00, kWaiter, selection, nullptr, merge);
    // Adding a product selects its line, so the second is selected when the list is handed over;
    // the removal and merge tests start from that.
    EXPECT_EQ(selection, (LineRow{1, 0}));
    return list;
  }
};

TEST_F(LineList, SameProductTwiceWithTheMergeFlagIsOneRow) {
  Product(10, 1.50);
  ListaDetalhe list;
  Lista widget(nullptr, {0, 0, 20, 20});
  AddProductInList(&widget, list, 10, 1, 1.50, kWaiter, nullptr, true);
  AddProductInList(&widget, list, 10, 1, 1.50, kWaiter, nullptr, true);
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(list.lines[0].qnt, 2);
  EXPECT_THAT(Rows(widget), ElementsAre("2 P10"));
  // Two units at 1.50 make 3.00: the merged row is shown again with its new quantity and amount,
  // not just left in place.
  EXPECT_EQ(widget.items()[0].amount, 3.00);
  EXPECT_EQ(Head(Serialized(list)), (Bytes{1, 0, 0, 0}));
}

TEST_F(LineList, LinesThatDifferStayApartWhenMerging) {
  struct Case {
    const char* what;
    void (*change)(ProductRow&);
    int employee;
    double price;
  };
  // The first two cases vary the second call, the other two the product itself. With a weighed
  // product or a changeable price, even two identical calls must give two lines.
  const Case cases[] = {
      {"another employee", [](ProductRow&) {}, kWaiter + 1, 1.50},
      {"another price", [](ProductRow&) {}, kWaiter, 1.60},
      {"weighed", [](ProductRow& product) { product.accounting_type = 1; }, kWaiter, 1.50},
      {"changeable price", [](ProductRow& product) { product.change_sale_price = true; }, kWaiter,
       1.50},
  };
  for (const Case& each : cases) {
    ProductRow product = Product(10, 1.50);
    each.change(product);
    Save(product);
    ListaDetalhe list;
    LineSelection selection;
    list.AddProduct(10, 1, 1.50, kWaiter, selection, nullptr, true);
    list.AddProduct(10, 1, each.price, each.employee, selection, nullptr, true);
    EXPECT_EQ(list.size(), 2) << each.what;
  }
  // The last case left the price changeable, which alone would keep the lines apart, so the plain
  // product is set up again before the discount is tried.
  Product(10, 1.50);
  ListaDetalhe discounted;
  LineSelection selection;
  discounted.AddProduct(10, 1, 1.50, kWaiter, selection, nullptr, true);
  discounted.lines[0].discount = 0.10;
  discounted.AddProduct(10, 1, 1.50, kWaiter, selection, nullptr, true);
  EXPECT_EQ(discounted.size(), 2);
}

TEST_F(LineList, PackedListKeepsItsFlagsInTheTopByteAndReadsBack) {
  Product(10, 1.50);
  ListaDetalhe list = List({Line(10, 1, 1.50), Line(10, 2, 1.50), Line(10, 3, 1.50)});
  list.flags = Flags<ListFlag>(ListFlag::kNoServiceCharge);
  const Bytes packed = Serialized(list);
  // Three lines, and the flag as 2 in the fourth byte.
  EXPECT_EQ(Head(packed), (Bytes{3, 0, 0, 2}));
  EXPECT_LE(packed.size(), list.SerializedSize());
  ListaDetalhe back;
  ByteReader in(packed);
  ASSERT_TRUE(back.Deserialize(in));
  EXPECT_EQ(back, list);

  // A count larger than the bytes that follow is refused.
  Bytes damaged = packed;
  // The count now promises a fourth line that has no bytes. The target still holds three lines
  // from the read above, so finding it empty shows that a failed read clears it.
  damaged[0] = 4;
  ByteReader short_in(damaged);
  EXPECT_FALSE(back.Deserialize(short_in));
  EXPECT_TRUE(back.empty());
}

// Flattening turns each add-on into a line of its own, right after the line it belongs to, marked
// is_addon and given that line's state. Folding relies on this order and mark to put it back.
TEST_F(LineList, FlatteningAndFoldingGiveTheSameLines) {
  LinhaDetalhe first = Line(10, 1, 5.00);
  first.addons = {Line(11, 1, 0.20).data(), Line(12, 2, 0.30).data()};
  first.state = LineState::kRegistered;
  ListaDetalhe list = List({first, Line(13, 1, 2.00)});
  const ListaDetalhe original = list;
  list.FlattenAddons();
  ASSERT_EQ(list.size(), 4);
  EXPECT_TRUE(list.lines[1].is_addon);
  EXPECT_EQ(list.lines[2].state, LineState::kRegistered);
  list.FoldAddons();
  EXPECT_EQ(list, original);

  ListaDetalhe headless = List({Line(11, 1, 0.20), Line(13, 1, 2.00)});
  headless.lines[0].is_addon = true;
  headless.FoldAddons();
  // An add-on with no line before it has nowhere to go and is dropped.
  ASSERT_EQ(headless.size(), 1);
  EXPECT_EQ(headless.lines[0].product_code, 13);
}

TEST_F(LineList, RemovingTheLastUnitSelectsTheRowBefore) {
  LineSelection selection;
  ListaDetalhe list = TwoLines(selection, false);
  // Removal returns the index of the line that still stands, or nothing once the line is gone.
  // Index 0 is therefore a success and has to be told apart from an empty result.
  EXPECT_FALSE(list.RemoveQuantity(selection, 1, false));
  ASSERT_EQ(list.size(), 1);
  EXPECT_EQ(selection, (LineRow{0, 0}));
  EXPECT_EQ(list.RemoveQuantity(selection, 0.5, false), 0);
  EXPECT_EQ(list.lines[0].qnt, 0.5);
  LineSelection none;
  // Without a selection nothing is taken off: the 0.5 left on the line is still there for the next
  // call to remove.
  EXPECT_FALSE(list.RemoveQuantity(none, 1, false));
  EXPECT_FALSE(list.RemoveQuantity(selection, 0.5, false));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(selection, std::nullopt);
}

TEST_F(LineList, AMergeKeepsTheSelectedLineOrSelectsTheLineThatTookIt) {
  LineSelection selection;
  ListaDetalhe list = TwoLines(selection, true);
  EXPECT_EQ(list.AddProduct(11, 1, 2.00, kWaiter, selection, nullptr, true), 1);
  EXPECT_EQ(selection, (LineRow{1, 0}));
  EXPECT_EQ(list.AddProduct(10, 1, 1.50, kWaiter, selection, nullptr, true), 0);
  EXPECT_EQ(selection, (LineRow{0, 0}));
  EXPECT_EQ(list.size(), 2);
  EXPECT_EQ(list.lines[0].qnt, 2);
}

TEST_F(LineList, AddonsGoToTheSelectedLineAndShowUnderIt) {
  Product(10, 5.00);
  Product(11, 0.20, ProductType::kAddOn);
  ListaDetalhe list;
  Lista widget(nullptr, {0, 0, 42, 20});
  // An add-on needs a selected line to go to; on an empty list it is refused.
  EXPECT_FALSE(AddProductInList(&widget, list, 11, 1, 0.20, kWaiter, nullptr, false));
  AddProductInList(&widget, list, 10, 1, 5.00, kWaiter, nullptr, false);
  EXPECT_EQ(AddProductInList(&widget, list, 11, 1, 0.20, kWaiter, nullptr, false), 0);
  EXPECT_EQ(SelectedLineRow(&widget, list), (LineRow{0, 1}));
  EXPECT_EQ(widget.SelectedCode(), LineRowTag(0, 1));
  // The space before P11 sets the add-on off under its line.
  EXPECT_THAT(Rows(widget), ElementsAre("0010\tP10\t1\t5.00\t5.00", "0011\t P11\t1\t0.20\t0.20"));
  EXPECT_EQ(list.Part({0, 1}), &list.lines[0].addons[0]);
  EXPECT_EQ(list.Part({0, 2}), nullptr);
  // A part number beyond the last add-on is brought back to the last one, so 255 gives part 1
  // here.
  EXPECT_EQ(list.RowOfLine(0, 255), (LineRow{0, 1}));

  // Taking the add-on's unit off selects its line.
  EXPECT_EQ(RemoveQuantityInList(&widget, list, 1, false), 0);
  EXPECT_EQ(widget.SelectedCode(), LineRowTag(0, 0));
  EXPECT_THAT(Rows(widget), ElementsAre("0010\tP10\t1\t5.00\t5.00"));
}

TEST_F(LineList, AMenuShowsItsValueOnItsOwnRowOnly) {
  Product(10, 5.00);
  Product(40, 9.00);
  LinhaDetalhe menu = LinhaDetalhe::CreateForProduct(40, 1, 4.00, kWaiter);
  menu.promotion = 1;
  LineData component = LinhaDetalhe::CreateForProduct(10, 1, 5.00, kWaiter).data();
  component.promotion = 1;
  menu.addons.push_back(component);
  ListaDetalhe list;
  list.lines.push_back(menu);
  Lista widget(nullptr, {0, 0, 42, 20});
  widget.SetStyle(ListStyle::kAmounts);
  ShowLinesInList(&widget, list, false, false);
  ASSERT_EQ(widget.items().size(), 2u);
  // The menu's own price is 4.00, and with its component of 5.00 the value shown is 9.00. The
  // component's row leaves the value columns blank, so the 5.00 does not appear to count twice.
  EXPECT_EQ(widget.RowText(widget.items()[0]), "0040\tP40\t1\t4.00\t9.00\t9.00");
  EXPECT_EQ(widget.RowText(widget.items()[1]), "0010\t P10\t1\t5.00\t\t");
}

TEST_F(LineList, TreeDocumentRowsReadBack) {
  Product(10, 1.50);
  ListaDetalhe list = List({Line(10, 1, 1.50), Line(10, 2, 1.60)});
  SMLnode node("lines");
  list.ToSmlRows(node);
  EXPECT_EQ(node.ChildCount(), 2);
  ListaDetalhe back;
  back.FromSmlRows(node);
  // Plain equality works here because these lines have no table, state or consultation numbers
  // set, which tree rows do not carry.
  EXPECT_EQ(back, list);
}

}  // namespace

namespace {

class LineFilters : public CatalogueTest {};

TEST_F(LineFilters, ExcludedAndUnknownProductsLeaveTheList) {
  ProductRow excluded = Product(10, 1.00);
  excluded.family_code = 120;
  Save(excluded);
  Product(11, 0.20, ProductType::kAddOn);
  ProductRow excluded_addon = Product(12, 0.30, ProductType::kAddOn);
  excluded_addon.family_code = 130;
  Save(excluded_addon);
  Product(13, 2.00);
  // Product 10 is in family 120 and is removed by the exclusion of family 100, so the match does
  // not need equal codes.
  EXPECT_TRUE(gtrlexcl.Insert({.local_code = kArea,
                               .ex_type = ExclusionKind::kArea,
                               .entity = 100,
                               .entity_type = ExcludedEntity::kFamily}));
  EXPECT_TRUE(gtrlexcl.Insert({.local_code = kArea,
                               .ex_type = ExclusionKind::kArea,
                               .entity = 130,
                               .entity_type = ExcludedEntity::kFamily}));
  LinhaDetalhe kept = Line(13, 1, 2.00);
  kept.addons = {Line(11, 1, 0.20).data(), Line(12, 1, 0.30).data()};
  ListaDetalhe lines = List({Line(10, 1, 1.00), kept, Line(99, 1, 1.00)});
  EXPECT_EQ(lines.RemoveExcludedProducts(Table(5)), 3);
  ASSERT_EQ(lines.size(), 1);
  ASSERT_EQ(lines.lines[0].addons.size(), 1u);
  EXPECT_EQ(lines.lines[0].addons[0].product_code, 11);

  ListaDetalhe delivery = List({Line(13, 1, 2.00), Line(99, 1, 1.00)});
  delivery.RemoveUnorderable();
  EXPECT_EQ(delivery.size(), 1);
}

TEST_F(LineFilters, OnlyTheLastDiscountLineIsHandedOver) {
  Product(13, 2.00);
  Product(93, 0, ProductType::kWithholding);
  LinhaDetalhe first = Line(93, 1, -1.00);
  LinhaDetalhe last = Line(93, 1, -2.00);
  ListaDetalhe lines = List({first, Line(13, 1, 2.00), last});
  ASSERT_TRUE(lines.PeekDiscountLine());
  EXPECT_EQ(lines.PeekDiscountLine()->base_price, -1.00);
  // Peeking gives the first discount line and removes nothing. Taking gives the last one but
  // removes them all, so of three lines one is left and a second call finds none.
  const auto taken = lines.TakeDiscountLine();
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->base_price, -2.00);
  EXPECT_EQ(lines.size(), 1);
  EXPECT_FALSE(lines.TakeDiscountLine());
}

TEST_F(LineFilters, AnAddonProductMayStandForAnother) {
  Product(10, 5.00);
  Product(11, 0.20, ProductType::kAddOn);
  ProductRow double_sauce = Product(14, 0.20, ProductType::kAddOn);
  double_sauce.price3 = 0.35;
  Save(double_sauce);
  // One unit of add-on 11 becomes two of product 14. The price field chooses which of the
  // product's prices applies, here price3, so 0.35 replaces the 0.20 that was passed in.
  EXPECT_TRUE(gtrltaut.Insert({.code = 11 + 1000, .product_code = 14, .qnt = 2, .price = 3}));
  LinhaDetalhe line = Line(10, 1, 5.00);
  ASSERT_TRUE(line.AddAddon(11, 1, 0.20, kWaiter, nullptr, false));
  EXPECT_EQ(line.addons[0].product_code, 14);
  EXPECT_EQ(line.addons[0].qnt, 2);
  EXPECT_EQ(line.addons[0].base_price, 0.35);
}

// Three steps, each checked before the next row is added: with no warehouse known the answer is 1,
// then the first one not deleted (6, as 4 is deleted), and a row for the zone itself goes before
// both.
TEST_F(LineFilters, TheWarehouseOfAZoneFallsBackToTheFirstOne) {
  EXPECT_EQ(WarehouseForZone(kArea, 3), 1);
  EXPECT_TRUE(gtrlmarm.Insert({.code = 4, .deleted = true}));
  EXPECT_TRUE(gtrlmarm.Insert({.code = 6}));
  EXPECT_EQ(WarehouseForZone(kArea, 3), 6);
  EXPECT_TRUE(gtrltzar.Insert({.local_code = kArea, .zone_code = 3, .warehouse_code = 9}));
  EXPECT_EQ(WarehouseForZone(kArea, 3), 9);
}

}  // namespace

namespace {

class MenuValues : public CatalogueTest {};

// Three components of 1.00 share a reduction of 1.00 to the cent, and a menu whose components
// are worth nothing keeps its own value.
TEST_F(MenuValues, AMenusOwnValueIsSharedToTheCentAmongItsComponents) {
  const auto menu_of = [](double own, double component) {
    LinhaDetalhe menu = Line(40, 1, own);
    menu.promotion = 1;
    for (const int product : {20, 21, 22}) {
      LineData part = Line(product, 1, component).data();
      // A promotion other than 0 marks the part as a component of the menu; without it, it would
      // be an extra with a price of its own.
      part.promotion = 1;
      menu.addons.push_back(part);
    }
    ListaDetalhe list;
    list.lines.push_back(menu);
    return list;
  };
  ListaDetalhe shared = menu_of(-1.00, 1.00);
  shared.SpreadMenuValues();
  const LinhaDetalhe& menu = shared.lines.front();
  // The menu's own value ends at 0 and the total stays 3.00 - 1.00 = 2.00: spreading moves value
  // between the parts but must not change what is paid.
  EXPECT_NEAR(menu.NetValue(), 0, 1e-9);
  EXPECT_NEAR(menu.NetValueWithAddons(), 2.00, 1e-9);
  for (const LineData& part : menu.addons) {
    // Each share of the 2.00 is 0.6667, rounded to 0.67. The last component takes what is left,
    // 2.00 - 1.34 = 0.66, so that the cents add up.
    EXPECT_NEAR(NetValueOf(part), part.product_code == 22 ? 0.66 : 0.67, 1e-9);
  }

  // The components total 0, which gives no proportion to share the 5.00 by.
  ListaDetalhe free_components = menu_of(5.00, 0);
  free_components.SpreadMenuValues();
  EXPECT_NEAR(free_components.lines.front().NetValue(), 5.00, 1e-9);
}

}  // namespace
