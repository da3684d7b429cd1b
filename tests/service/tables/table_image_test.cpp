/*
 * Checks how a table is packed into its image, stored under temp and loaded again, and how an area
 * with fast loading keeps a summary file beside the images. Tests change a Mesa, pack or save it,
 * then load the bytes into another record or call Restart, after which the contents can come only
 * from the files. Records are looked up again with FindMesa after a Restart, because the list has
 * been built anew. The logic date is fixed in the constructor, as it is written into each image
 * and decides whether the day's figures still count; tests move it on by one to play the next day.
 */
#include "service/tables/table_image.h"

#include <random>

#include "core/format.h"
#include "support/table_fixture.h"

namespace {

using testing::ElementsAre;

class TableImages : public TableTest {
 protected:
  TableImages() {
    EXPECT_EQ(SetLogicDate(DateToDayNumber({2026, 3, 14})), SetLogicDateResult::kSet);
  }

  // As a start-up after a restart would find it.
  static void Restart() {
    ClearTableList();
    BuildTableListAtStartup();
  }

  // The number is padded to four digits, so table 12 is read from temp/gtrl0012.000.
  std::string ImageBytes(int number) const {
    return site.Read(Format("temp/gtrl%04d.000", number));
  }

  // Call it before BuildTableListAtStartup, so that the option is in place when the list is built.
  static void FastLoading() {
    EXPECT_TRUE(gtrltloc.InsertOrUpdate({.code = kArea,
                                         .tables = "1:50",
                                         .mloc_autf = AreaOption::kFastTableLoading,
                                         .price_type = 1}));
  }
};

TEST_F(TableImages, ARequestStoresTheImageThatTheRestartLoads) {
  BuildTableListAtStartup();
  Mesa& table = *FindMesa(12);
  ListaDetalhe request = Request({{kCoffee, 2}, {kWine, 1}});
  ASSERT_EQ(table.AddRequest(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);
  table.Unlock(true);

  const std::string image = ImageBytes(12);
  ASSERT_GE(image.size(), kTableImageHeadSize);
  EXPECT_EQ(image.substr(8, 4), std::string("\x04\x01\x0A\xC4", 4));
  EXPECT_EQ(image[16], 1);
  // A single byte is enough to compare here, because 12 fits in the lowest byte of the number.
  EXPECT_EQ(image[28], 12);
  // A copy, because Restart clears the list that holds the record.
  const ListaDetalhe lines = table.lines;

  Restart();
  const Mesa& loaded = *FindMesa(12);
  EXPECT_TRUE(loaded.is_open());
  EXPECT_EQ(loaded.lines, lines);
  // Two coffees at 1.50 and one wine at 10.00: 3.00 + 10.00 = 13.00.
  EXPECT_DOUBLE_EQ(loaded.total(), 13.00);
  EXPECT_EQ(loaded.opening.persons, 2);
}

// The numbers set are all different, so a field stored at another's offset would be noticed.
TEST_F(TableImages, TheFieldsLieAtTheirOffsets) {
  Mesa& table = FreshTable(7);
  table.state.open = true;
  table.state.times_opened = 3;
  table.state.day_total = 2.5;
  table.state.fiscal_name = "Client";
  // Four different bytes, so that a wrong byte order would show as well.
  table.opening.process = 0x01020304;
  table.opening.opening_hour = "20:15";
  table.opening.persons = 4;
  table.opening.total = 7.25;
  table.name = "Window";

  const Bytes image = *table.Pack();
  // Fields follow one another without padding, at offsets such as 163 that are no multiple of
  // four, so they are read through a ByteReader.
  const auto i32 = [&](std::size_t offset) {
    ByteReader reader(ByteSpan(image).subspan(offset));
    return reader.I32();
  };
  const auto f64 = [&](std::size_t offset) {
    ByteReader reader(ByteSpan(image).subspan(offset));
    return reader.Double();
  };
  EXPECT_EQ(i32(0), 0);
  EXPECT_EQ(i32(12), GetLogicDate());
  EXPECT_EQ(i32(16), 1);
  EXPECT_EQ(i32(28), 7);
  EXPECT_EQ(i32(32), kArea);
  EXPECT_EQ(i32(36), 3);
  EXPECT_EQ(f64(44), 2.5);
  // Seven bytes for six letters: the comparison takes in the zero that ends the text.
  EXPECT_EQ(AsText(ByteSpan(image).subspan(81, 7)), std::string("Client\0", 7));
  EXPECT_EQ(i32(163), 0x01020304);
  EXPECT_EQ(AsText(ByteSpan(image).subspan(179, 6)), std::string("20:15\0", 6));
  EXPECT_EQ(i32(223), 4);
  EXPECT_EQ(i32(227), kNoClient);
  EXPECT_EQ(f64(215), 7.25);
  // The total is set once and found at two offsets, 215 and 251.
  EXPECT_EQ(f64(251), 7.25);
  EXPECT_EQ(AsText(ByteSpan(image).subspan(259, 7)), std::string("Window\0", 7));
  EXPECT_EQ(image.size(), kTableImageHeadSize + 8);  // Two empty line lists.
}

// Random tables come back whole, and any damage to their image is refused.
TEST_F(TableImages, PackingThenLoadingGivesTheSameTableAndDamageIsRefused) {
  // The fixed seed gives the same tables on every run, so a round that fails can be repeated.
  std::mt19937 random(20261228);
  const auto pick = [&](int below) { return static_cast<int>(random() % below); };
  for (int round = 0; round < 200; ++round) {
    Mesa table;
    table.Reset(1 + pick(kHighestTableNumber), kArea, false);
    table.state.open = pick(2) == 1;
    table.state.opened_at = pick(1 << 30);
    table.state.times_opened = pick(50);
    // Quarters are exact in binary, as in 99999 / 4 = 24999.75, so the comparisons after loading
    // can ask for equality.
    table.state.day_total = pick(100000) / 4.0;
    table.state.day_seconds = pick(86400);
    table.state.request_count = pick(9);
    table.state.subtotal_printed = pick(2) == 1;
    table.state.fiscal_tax_number = Format("%09d", pick(1000000000));
    table.opening.process = pick(1 << 30);
    table.opening.persons = pick(20);
    table.opening.client_code = pick(2) ? kNoClient : pick(1000);
    table.opening.total = pick(100000) / 4.0;
    table.name = pick(2) ? "" : Format("Table %d", pick(100));
    for (int line = pick(6); line > 0; --line) {
      table.lines.lines.push_back(
          Line(pick(2) ? kCoffee : kWine, 1 + pick(5), pick(2000) / 4.0, table.number() % 65536));
    }
    for (int line = pick(3) * 2; line > 0; --line) {
      table.cancellations.lines.push_back(Line(kCoffee, 1, 1.5, table.number() % 65536));
    }
    const Bytes image = *table.Pack();
    // The packed lines keep 16 bits of the number, and come back with all of it.
    for (ListaDetalhe* list : {&table.lines, &table.cancellations}) {
      list->ForEachLine([&](LineData& part) { part.table = table.number(); });
    }

    Mesa loaded;
    loaded.Reset(table.number(), kArea, false);
    // A load returns the number of bytes it used; a refused one returns 0, which the check on the
    // damaged image relies on.
    ASSERT_EQ(loaded.LoadFromPacked(image), image.size());
    // Loading counts as a change and raises the counter by one, which is taken back so that the
    // whole states can be compared.
    loaded.state.change_counter -= 1;
    EXPECT_EQ(loaded.state, table.state);
    EXPECT_EQ(loaded.opening, table.opening);
    EXPECT_EQ(loaded.lines, table.lines);
    EXPECT_EQ(loaded.cancellations, table.cancellations);
    EXPECT_EQ(loaded.name, table.name);

    Bytes damaged = image;
    if (pick(2) == 0) {
      // The new size is at most one byte less than the full one, so the image is cut short in each
      // such round.
      damaged.resize(pick(static_cast<int>(image.size())));
    } else {
      // Alters one of bytes 8 to 11. The value XORed in is 1 to 255 and not 0, so the byte is sure
      // to change.
      damaged[8 + pick(4)] ^= static_cast<std::uint8_t>(1 + pick(255));
    }
    // Kept to show that a refused load leaves the record as it was, with no half-loaded lines.
    Mesa untouched = loaded;
    EXPECT_FALSE(loaded.LoadFromPacked(damaged));
    EXPECT_EQ(loaded.lines, untouched.lines);
    EXPECT_EQ(loaded.state, untouched.state);
  }
}

TEST_F(TableImages, AnImageOfAnotherDayKeepsItsLinesButNotTheDayFigures) {
  Mesa table;
  // Area 2 goes into the image on purpose, to differ from the area of the record that loads it.
  table.Reset(3, 2, false);
  table.state.open = true;
  table.state.times_opened = 2;
  table.state.day_total = 40;
  table.state.day_people = 6;
  table.state.day_seconds = 300;
  table.lines.lines.push_back(Line(kCoffee, 2, 1.5, 3));
  const Bytes image = *table.Pack();
  // The date moves after packing, so the image now bears the day before.
  ASSERT_EQ(SetLogicDate(GetLogicDate() + 1), SetLogicDateResult::kSet);

  Mesa loaded;
  loaded.Reset(3, kArea, false);
  ASSERT_TRUE(loaded.LoadFromPacked(image));
  EXPECT_TRUE(loaded.is_open());
  EXPECT_EQ(loaded.lines, table.lines);
  EXPECT_EQ(loaded.area(), kArea);  // Its own, not the image's.
  // The open state and the lines outlast the day, while the figures counted per day start again
  // from 0.
  EXPECT_EQ(loaded.state.times_opened, 0);
  EXPECT_EQ(loaded.state.day_total, 0);
  EXPECT_EQ(loaded.state.day_people, 0);
  EXPECT_EQ(loaded.state.day_seconds, 0);
}

TEST_F(TableImages, LinesOfTablesAbove65535KeepTheirTable) {
  Mesa table;
  // Sixteen bits would keep 70000 as 70000 - 65536 = 4464, so loading has to restore the full
  // number, in add-ons too.
  table.Reset(70000, kArea, false);
  table.state.open = true;
  table.lines.lines.push_back(Line(kCoffee, 1, 1.5, 70000));
  table.lines.lines.back().addons.push_back(Line(kWine, 1, 1, 70000));
  const Bytes image = *table.Pack();

  Mesa loaded;
  loaded.Reset(70000, kArea, false);
  ASSERT_TRUE(loaded.LoadFromPacked(image));
  EXPECT_EQ(loaded.lines.lines[0].table, 70000);
  EXPECT_EQ(loaded.lines.lines[0].addons[0].table, 70000);
}

TEST_F(TableImages, ADamagedImageFileIsRemovedAndTheTableStartsClosed) {
  site.Write("temp/gtrl0004.000", "not an image at all, but long enough to be read");
  BuildTableListAtStartup();
  EXPECT_FALSE(FindMesa(4)->is_open());
  // With the file gone, the next start-up does not meet the same bytes again.
  EXPECT_FALSE(site.Has("temp/gtrl0004.000"));
}

TEST_F(TableImages, FastLoadingReadsOnlyOpenTablesFromTheirImages) {
  FastLoading();
  BuildTableListAtStartup();
  const std::string summary = site.Read("temp/gtrllc01.000");
  // A head of 12 bytes and 16 bytes for each of the 50 tables: 812 in all.
  ASSERT_EQ(summary.size(), 12u + 16u * 50u);
  EXPECT_EQ(summary.substr(0, 8), std::string("\xEF\xBE\xAD\xDE\x05\x01\x00\x00", 8));

  Mesa& open = *FindMesa(5);
  ListaDetalhe request = Request({{kCoffee, 1}});
  ASSERT_EQ(open.AddRequest(request, kWaiter, 0, 0, 3, false), RequestResult::kOk);
  open.Unlock(true);
  // The area starts at table 1, so table 5 is entry 4, at 12 + 16 * 4 = 76.
  EXPECT_EQ(UnpackSummary(AsBytes(site.Read("temp/gtrllc01.000")).subspan(12 + 16 * 4, 16)),
            (TableSummary{.open = true, .times_opened = 1}));

  // A closed table's image is not read: one left over from elsewhere stays unseen.
  Mesa stray;
  stray.Reset(9, kArea, false);
  stray.state.open = true;
  // Written straight to the file and not through a save, so the summary goes on saying that table
  // 9 is closed.
  site.Write("temp/gtrl0009.000", AsText(*stray.Pack()));
  Restart();
  EXPECT_TRUE(FindMesa(5)->is_open());
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kCoffee, 1.0)));
  EXPECT_FALSE(FindMesa(9)->is_open());
}

TEST_F(TableImages, ASummaryOfAnotherDayStillLoadsTheTablesLeftOpen) {
  FastLoading();
  BuildTableListAtStartup();
  Mesa& open = *FindMesa(5);
  ListaDetalhe request = Request({{kWine, 1}});
  ASSERT_EQ(open.AddRequest(request, kWaiter, 0, 0, 2, false), RequestResult::kOk);
  open.Unlock(true);
  Mesa& closed = *FindMesa(6);
  // Table 6 stays closed but has figures for the day, which must be gone after the date moves.
  closed.state.times_opened = 4;
  closed.state.day_total = 80;
  ASSERT_TRUE(closed.SaveTempFiles());

  ASSERT_EQ(SetLogicDate(GetLogicDate() + 1), SetLogicDateResult::kSet);
  Restart();
  EXPECT_TRUE(FindMesa(5)->is_open());
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(std::pair(kWine, 1.0)));
  EXPECT_EQ(FindMesa(6)->state.times_opened, 0);
  EXPECT_EQ(FindMesa(6)->state.day_total, 0);
  const std::string summary = site.Read("temp/gtrllc01.000");
  // Bytes 8 to 11 of the summary hold its logic date, which the restart has brought up to the new
  // day.
  ByteReader head(AsBytes(summary).subspan(8, 4));
  EXPECT_EQ(head.I32(), GetLogicDate());
  EXPECT_TRUE(UnpackSummary(AsBytes(summary).subspan(12 + 16 * 4, 16)).open);
  // Entry 5, at 12 + 16 * 5 = 92, is table 6: its four openings are gone and the entry equals an
  // empty one.
  EXPECT_EQ(UnpackSummary(AsBytes(summary).subspan(12 + 16 * 5, 16)), TableSummary{});
}

TEST_F(TableImages, ASummaryThatNoLongerFitsItsAreaIsRebuiltFromTheImages) {
  FastLoading();
  BuildTableListAtStartup();
  Mesa& open = *FindMesa(8);
  ListaDetalhe request = Request({{kCoffee, 2}});
  ASSERT_EQ(open.AddRequest(request, kWaiter, 0, 0, 0, false), RequestResult::kOk);
  open.Unlock(true);
  // Five bytes in place of 812, so which tables are open can be learned only from the images.
  site.Write("temp/gtrllc01.000", "short");

  Restart();
  EXPECT_TRUE(FindMesa(8)->is_open());
  const std::string summary = site.Read("temp/gtrllc01.000");
  ASSERT_EQ(summary.size(), 12u + 16u * 50u);
  EXPECT_TRUE(UnpackSummary(AsBytes(summary).subspan(12 + 16 * 7, 16)).open);
}

TEST_F(TableImages, ASaveOutsideTheAreaLeavesItsSummaryAlone) {
  FastLoading();
  BuildTableListAtStartup();
  const std::string before = site.Read("temp/gtrllc01.000");
  Mesa outside;
  // The area holds tables 1 to 50. An entry for 60 would start at 12 + 16 * 59 = 956, past the
  // summary's end at 812.
  outside.Reset(60, kArea, false);
  outside.state.open = true;
  ASSERT_TRUE(outside.SaveTempFiles());
  EXPECT_EQ(site.Read("temp/gtrllc01.000"), before);
  EXPECT_TRUE(site.Has("temp/gtrl0060.000"));
}

TEST_F(TableImages, AnotherTerminalsImageLoadsIntoItsTable) {
  BuildTableListAtStartup();
  Mesa other;
  other.Reset(15, 9, false);
  other.state.open = true;
  other.lines.lines.push_back(Line(kWine, 3, 10, 15));
  Bytes image = *other.Pack();
  OnTableFileWritten("temp\\gtrl0015.000", image);
  EXPECT_THAT(Quantities(*FindMesa(15)), ElementsAre(std::pair(kWine, 3.0)));
  // The image was packed with area 9, but the record keeps the area it has at this site.
  EXPECT_EQ(FindMesa(15)->area(), kArea);

  image[0] = 35;
  // Byte 1 names the table in the message: the lines go to 16, although the number at offset 28
  // still says 15.
  image[1] = 16;
  HandleTableChanged({.body = image, .source = 2});
  EXPECT_THAT(Quantities(*FindMesa(16)), ElementsAre(std::pair(kWine, 3.0)));
  HandleTableChanged({.body = image, .source = POSTO});  // Its own message.
  OnTableFileWritten("temp\\other.000", image);
  EXPECT_FALSE(FindMesa(17)->is_open());
}

TEST_F(TableImages, NumbersOutsideOneTo99999GetNoRecord) {
  EXPECT_TRUE(gtrltloc.InsertOrUpdate({.code = 2, .tables = "0,99999,100000", .price_type = 1}));
  BuildTableListAtStartup();
  EXPECT_EQ(FindMesa(0), nullptr);
  EXPECT_NE(FindMesa(99999), nullptr);
  // The 50 tables of the first area and 99999 make 51; 0 and 100000 are left out.
  EXPECT_EQ(TableListCount(), 51);
}

}  // namespace
