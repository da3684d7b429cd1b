/*
 * Checks one order line in the forms it takes: packed to bytes and back, written to a tree row and
 * back, and recorded in tables. The packing tests build a line, change some fields, send it
 * through Packed and Unpacked and compare whole lines, so a field lost on the way shows up. The
 * packed form is an add-on count, a state byte, then the line's data, which opens with its flag
 * bytes. The later tests work on the add-ons a line owns: their tax, place, price, split and
 * numbering.
 */
#include "service/lines/linha_detalhe.h"

#include "core/sml.h"
#include "support/catalogue_fixture.h"
#include "tabledb/association_ranking.h"
#include "tabledb/dictionary/documents.h"

namespace {

using testing::ElementsAre;

class OrderLine : public CatalogueTest {
 protected:
  static Bytes Packed(const LinhaDetalhe& line) {
    ByteWriter out;
    EXPECT_TRUE(line.Pack(out));
    return out.Take();
  }
  // Besides a successful read, no byte may be left over: a reader that stops early would otherwise
  // pass unnoticed and spoil whatever is packed next.
  static LinhaDetalhe Unpacked(const Bytes& bytes) {
    LinhaDetalhe line;
    ByteReader in(bytes);
    EXPECT_TRUE(line.Unpack(in));
    EXPECT_EQ(in.remaining(), 0u);
    return line;
  }
  static int DataFlags(const Bytes& packed) { return packed[2] | packed[3] << 8; }
};

TEST_F(OrderLine, PlainSaleLinePacksIntoThirtyEightBytesAndBack) {
  Product(10, 1.50);
  LinhaDetalhe line = Line(10, 2, 1.50);
  const Bytes packed = Packed(line);
  // The 40 bytes are 2 in front plus the 38 of the data, so the flags sit at offsets 2 and 3, low
  // byte first: 0x7F, 0x01 is 0x017F.
  ASSERT_EQ(packed.size(), 40u);  // The add-on count and the state byte come first.
  EXPECT_EQ(packed[2], 0x7F);
  EXPECT_EQ(packed[3], 0x01);
  ByteWriter data;
  line.data().Pack(data);
  EXPECT_EQ(data.size(), 38u);
  EXPECT_EQ(Unpacked(packed), line);
}

// Each case is measured against the plain line, flags 0x017F and 38 bytes. A quantity of 40000 or
// 0.5 clears bit 1 and adds 6 bytes, while -3 still fits the short form. Promotion 3 costs no
// bytes because it lies in the flags themselves: 3 << 9 is 0x0600, giving 0x077F.
TEST_F(OrderLine, FieldsTakeTheirLongFormOnlyWhenTheyNeedIt) {
  Product(10, 1.50);
  struct Case {
    void (*change)(LinhaDetalhe&);
    int flags;
    std::size_t size;
  };
  const Case cases[] = {
      {[](LinhaDetalhe& line) { line.qnt = 40000; }, 0x017D, 44},
      {[](LinhaDetalhe& line) { line.qnt = 0.5; }, 0x017D, 44},
      {[](LinhaDetalhe& line) { line.qnt = -3; }, 0x017F, 38},
      {[](LinhaDetalhe& line) { line.tax = 6.5; }, 0x016F, 41},
      {[](LinhaDetalhe& line) { line.warehouse_code = 300; }, 0x41FF, 41},
      {[](LinhaDetalhe& line) { line.promotion = 3; }, 0x077F, 38},
      {[](LinhaDetalhe& line) { line.table = 70000; }, 0x117F, 40},
      {[](LinhaDetalhe& line) { line.description = "Own text"; }, 0x217F, 56},
      {[](LinhaDetalhe& line) { line.operation = 0x52; }, 0x017E, 39},
  };
  for (const Case& each : cases) {
    LinhaDetalhe line = Line(10, 2, 1.50);
    each.change(line);
    ByteWriter data;
    line.data().Pack(data);
    // The data is packed alone here, without count and state byte, so its flags start at offset 0.
    EXPECT_EQ(data.bytes()[0] | data.bytes()[1] << 8, each.flags);
    EXPECT_EQ(data.size(), each.size);
    LinhaDetalhe back = Unpacked(Packed(line));
    if (line.table == 70000) {
      EXPECT_EQ(back.table, 70000 % 65536);  // The packed form keeps 16 bits of it.
      // 70000 comes back as 4464; putting the full number back lets the comparison below still
      // cover the remaining fields.
      back.table = line.table;
    }
    EXPECT_EQ(back, line);
  }
}

// 300 is 0x12C, so the low byte 0x2C comes first, then 0x01 and 0x00. The code is the last thing
// packed for this line, which is why the test looks at the end.
TEST_F(OrderLine, WarehouseAbove255TakesThreeBytes) {
  Product(10, 1.50);
  LinhaDetalhe line = Line(10, 2, 1.50);
  line.warehouse_code = 300;
  ByteWriter data;
  line.data().Pack(data);
  const Bytes& bytes = data.bytes();
  EXPECT_THAT(std::vector<std::uint8_t>(bytes.end() - 3, bytes.end()),
              ElementsAre(0x2C, 0x01, 0x00));
}

// The flag words seen above have bit 8 set, which is bit 0 of the second byte. With that byte
// erased, the reader meets 0x34, the low byte of the process, finds the bit clear and must take
// the flags as one byte long.
TEST_F(OrderLine, OlderOneByteFlagsReadWithoutPromotionOrTable) {
  Product(10, 1.50);
  LinhaDetalhe line = Line(10, 2, 1.50);
  line.process = 0x1234;  // Its low byte has bit 0 clear, so it cannot pass for a flag byte.
  ByteWriter data;
  line.data().Pack(data);
  Bytes old = data.Take();
  old.erase(old.begin() + 1);  // The high flag byte.
  LineData back;
  ByteReader in(old);
  ASSERT_TRUE(back.Unpack(in));
  EXPECT_EQ(back.process, 0x1234);
  EXPECT_EQ(back.promotion, 0);
  EXPECT_EQ(back.table, 0);
  EXPECT_EQ(back.qnt, 2);
}

TEST_F(OrderLine, StateMarkConsultationsAndAddonsTravelPacked) {
  Product(10, 1.50);
  Product(11, 0.20, ProductType::kAddOn);
  LinhaDetalhe line = Line(10, 2, 1.50);
  line.state = LineState::kRegistered;
  line.hidden = 5;
  line.subdoc_numbers = {7, 8};
  ASSERT_TRUE(line.AddAddon(11, 1, 0.20, kWaiter, nullptr, false));
  const Bytes packed = Packed(line);
  EXPECT_EQ(packed[0], 1);
  // The state byte shares its bits: the low ones hold the state and a mark, the upper four the
  // hidden value. Here 1 + 8 + 80 is 0x59.
  EXPECT_EQ(packed[1], 1 | 8 | 5 << 4);
  // PackedSize is an upper bound for reserving room, not the exact length.
  EXPECT_LE(packed.size(), line.PackedSize());
  EXPECT_EQ(Unpacked(packed), line);
}

// Tries every shorter length, from no bytes to one byte missing, so the cut falls in the line as
// well as in its add-on. The target starts out filled, which shows that a failed read clears it.
TEST_F(OrderLine, CutBytesAreRefusedAndLeaveNothing) {
  Product(10, 1.50);
  LinhaDetalhe line = Line(10, 2, 1.50);
  line.addons.push_back(line.data());
  const Bytes packed = Packed(line);
  for (std::size_t size = 0; size < packed.size(); ++size) {
    LinhaDetalhe back = Line(10, 1, 1);
    ByteReader in(ByteSpan(packed).first(size));
    EXPECT_FALSE(back.Unpack(in)) << size;
    EXPECT_TRUE(back.addons.empty());
    EXPECT_EQ(back.product_code, 0);
  }
}

TEST_F(OrderLine, TreeDocumentRowKeepsTheDataButNotTheTableOrState) {
  Product(10, 1.50);
  Product(11, 0.20, ProductType::kAddOn);
  LinhaDetalhe line = Line(10, 2, 1.50);
  line.operation = 4;
  line.table = 12;
  line.state = LineState::kRegistered;
  line.subdoc_numbers = {3};
  ASSERT_TRUE(line.AddAddon(11, 1, 0.20, kWaiter, nullptr, false));
  SMLnode row("row");
  line.ToSml(row);
  EXPECT_EQ(row.GetText("main.taxcode"), "2");
  LinhaDetalhe back;
  back.FromSml(row);
  EXPECT_EQ(back.operation, 4);
  EXPECT_EQ(back.table, 0);
  EXPECT_EQ(back.state, LineState::kNew);
  EXPECT_TRUE(back.subdoc_numbers.empty());
  // Once the three fields the row leaves out are restored, equality proves that the others, add-on
  // included, survived.
  back.table = line.table;
  back.state = line.state;
  back.subdoc_numbers = line.subdoc_numbers;
  EXPECT_EQ(back, line);
}

TEST_F(OrderLine, AddonsCountAtTheirOwnTaxWithoutIt) {
  LinhaDetalhe line = Line(10, 1, 12.30);
  LineData addon = line.data();
  addon.base_price = 1.23;
  line.addons.push_back(addon);
  // The add-on is a copy and has the line's tax: 12.30 / 1.23 is 10.00 and 1.23 / 1.23 is 1.00,
  // together 11.00.
  EXPECT_NEAR(line.ValueWithoutTaxWithAddons(), 11.00, 1e-9);
  EXPECT_NEAR(line.NetValueWithAddons(), 13.53, 1e-9);
}

TEST_F(OrderLine, SizeVariantChainThatLoopsEnds) {
  ProductRow main = Product(20, 1.00);
  main.product_size = 1;
  Save(main);
  ProductRow small = Product(30, 0.50, ProductType::kAddOn);
  small.product_size = 2;
  small.halfdose_code = 31;
  Save(small);
  ProductRow other = Product(31, 0.60, ProductType::kAddOn);
  other.product_size = 3;
  other.halfdose_code = 31;  // Points at itself, never back to the start.
  Save(other);
  // Product 20 has size 1, but the chain 30, 31, 31 offers only sizes 2 and 3, so the add-on asked
  // for is returned unchanged. Once 31 leads to 32, which has size 1, that one is found.
  EXPECT_EQ(AddonVariantForSize(30, 20), 30);

  ProductRow large = Product(32, 0.80, ProductType::kAddOn);
  large.product_size = 1;
  Save(large);
  other.halfdose_code = 32;
  Save(other);
  EXPECT_EQ(AddonVariantForSize(30, 20), 32);
}

TEST_F(OrderLine, AddonOfTheSameOrderTakesMoreAtItsPlace) {
  Product(10, 5.00);
  Product(11, 0.20, ProductType::kAddOn);
  Product(12, 0.30, ProductType::kAddOn);
  LinhaDetalhe line = Line(10, 1, 5.00);
  int position = 0;
  ASSERT_TRUE(line.AddAddon(11, 1, 0.20, kWaiter, nullptr, false, &position));
  ASSERT_TRUE(line.AddAddon(12, 1, 0.30, kWaiter, nullptr, false, &position));
  EXPECT_EQ(position, 2);
  position = 2;
  // The result is an index from 0, while position counts from 1. The position passed in names
  // product 12, yet the unit joins product 11 and position is moved to it. Index 0 is a success; a
  // refusal is an empty result.
  EXPECT_EQ(line.AddAddon(11, 1, 0.20, kWaiter, nullptr, false, &position), 0);
  EXPECT_EQ(position, 1);
  ASSERT_EQ(line.addons.size(), 2u);
  EXPECT_EQ(line.addons[0].qnt, 2);
  // A consumption product takes no add-ons.
  Product(13, 20.00, ProductType::kConsumption);
  LinhaDetalhe minimum = Line(13, 1, 20.00);
  EXPECT_FALSE(minimum.AddAddon(11, 1, 0.20, kWaiter, nullptr, false));
  EXPECT_TRUE(minimum.addons.empty());
}

TEST_F(OrderLine, MenuComponentGivesItsPriceBackWhenRemoved) {
  LinhaDetalhe menu = Line(40, 1, 5.00);
  LineData component = menu.data();
  component.base_price = 3.00;
  component.promotion = 1;
  menu.addons.push_back(component);
  // Add-ons are counted from 1 here. A menu's own price is what its components leave of the total,
  // so taking out the 3.00 component raises it from 5.00 to 8.00.
  menu.RemoveAddonUnit(1);
  EXPECT_TRUE(menu.addons.empty());
  EXPECT_EQ(menu.base_price, 8.00);
}

TEST_F(OrderLine, SplittingSharesQuantitiesOut) {
  ProductRow weighed = Product(10, 2.00);
  weighed.accounting_type = 1;
  Save(weighed);
  for (const auto& [quantity, pieces] :
       {std::pair{3.0, std::vector{1.0, 1.0, 1.0}}, {2.5, {1.0, 1.0, 0.5}}, {0.0, {0.0}}}) {
    LinhaDetalhe line = Line(10, quantity, 2.00);
    ListaDetalhe destination;
    line.SplitQuantity(destination, 1);
    std::vector<double> got;
    for (const LinhaDetalhe& piece : destination.lines) got.push_back(piece.qnt);
    // The last piece takes the remainder, 2.5 giving 1, 1 and 0.5, and a quantity of zero still
    // yields one piece.
    EXPECT_EQ(got, pieces);
    EXPECT_EQ(line.qnt, 0);
  }
  // A piece of nothing takes the line whole rather than never ending.
  LinhaDetalhe line = Line(10, 2, 2.00);
  ListaDetalhe destination;
  line.SplitQuantity(destination, 0);
  ASSERT_EQ(destination.size(), 1);
  EXPECT_EQ(destination.lines[0].qnt, 2);
}

TEST_F(OrderLine, NumberingRunsThroughTheAddons) {
  LinhaDetalhe line = Line(10, 1, 1);
  line.addons.resize(2);
  // The line takes 5 and its add-ons 6 and 7; the result, 8, is the number for the next line.
  EXPECT_EQ(line.Number(5, 99), 8);
  EXPECT_EQ(line.seq_number, 5);
  EXPECT_EQ(line.addons[1].seq_number, 7);
  EXPECT_EQ(line.addons[1].process, 99);
}

}  // namespace

namespace {

class LineRecords : public CatalogueTest {};

TEST_F(LineRecords, ConsultationsAndAssociationsAreRecordedForTheDocument) {
  Product(10, 5.00);
  Product(11, 0.20, ProductType::kAddOn);
  LinhaDetalhe line = Line(10, 1, 5.00);
  line.seq_number = 3;
  for (int number = 0; number < 300; ++number) line.AddSubdocNumber(number);
  EXPECT_EQ(line.subdoc_numbers.size(), kMaxSubdocNumbers);
  line.subdoc_numbers = {41, 42};
  // The rows carry the line's sequence number, so it has to be set before this call.
  line.WriteSubdocRelations(900);
  const std::vector<SubdocRelationRow> rows = subdocdetail.RowsWithKey(std::int64_t{900});
  ASSERT_EQ(rows.size(), 1u);  // One row a line: the later number takes its place.
  EXPECT_EQ(rows[0].line, 3);

  ASSERT_TRUE(line.AddAddon(11, 1, 0.20, kWaiter, nullptr, false));
  line.RankAddonAssociations();
  EXPECT_THAT(CopyAssociations(10, 4), ElementsAre(11));
}

}  // namespace
