/*
 * Writes fixed-width sale files into a `scale/` folder and checks what importing them does to
 * table 5, to the file itself and to the queue of texts. A test builds its lines with `SaleLine`,
 * stores them with `WriteSale`, imports them directly or through a driver's `Poll`, and calls
 * `Settle` before it reads quantities from the table. A file ends up deleted when its sale is
 * registered or its first line is too short, and renamed to a `.bad` name when the sale is
 * refused. The last tests cover a disk that will not let go of the files and the timed scan of the
 * folder.
 */
#include "service/scales/bizerba_scale.h"

#include <gmock/gmock.h>

#include "core/file.h"
#include "core/format.h"
#include "support/queued_texts.h"
#include "support/table_fixture.h"
#include "support/test_disk.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

// A sale line at the scale's fixed places; the first line of a file has 12 characters before it.
std::string SaleLine(int table, int order_code, int employee, int grams, int cents,
                     bool first = true) {
  // The numbers at the ends of these lines are one-based columns, so a changed width shifts the
  // fields after it. The table is split in two: 77 becomes 000000177 here and 00 at column 37,
  // while a table 205 would give 000000105 and 02.
  std::string line = Format("%09d", 100 + table % 100);  // 1: the table's low part.
  line += "000000000";                                   // 10
  line += Format("%06d", order_code);                    // 19
  line += std::string(10, '0');                          // 25
  line += Format("%02d%02d%09d%06d", employee, table / 100, grams, cents);  // 35, 37, 39, 48
  line += std::string(30, ' ');
  // The fields and blanks make 83 characters, and the prefix brings a first line to 95. Later
  // lines of the same file must be built with `first` false, or their fields would sit 12 places
  // too far right.
  return first ? "HEADER012345" + line : line;
}

class BizerbaScale : public TableTest {
 protected:
  BizerbaScale() {
    FreshTable(5);
    // Empties the queue, so that a test comparing the whole list of texts sees just those its own
    // imports caused.
    static_cast<void>(TakeQueuedTexts());
  }

  void WriteSale(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    // Lines end in CR LF, which is why the checks on the kept files' contents add the same ending.
    for (const std::string& line : lines) text += line + "\r\n";
    site.Write("scale/" + name, text);
  }
};

TEST_F(BizerbaScale, ASaleFileBecomesARequestOnItsTableAndIsDeleted) {
  // The third line is too short to hold a sale. It is passed over and does not turn the outcome
  // into a refusal, unlike a short first line.
  WriteSale("b0001.001", {SaleLine(5, kCoffee, kWaiter, 2000, 999),
                          SaleLine(5, kWine, kWaiter, 500, 1234, false), "short line"});
  EXPECT_EQ(ImportScaleSaleFile("scale/b0001.001", false), SaleFileOutcome::kRegistered);
  Settle();
  const Mesa& table = *FindMesa(5);
  EXPECT_THAT(Quantities(table), ElementsAre(Pair(kCoffee, 2.0), Pair(kWine, 0.5)));
  // With the flag false the scale's price is ignored: 9.99 for 2 units would have given 4.995.
  EXPECT_DOUBLE_EQ(table.lines.lines[0].base_price, 1.50) << "the table's price";
  EXPECT_FALSE(NetFileExists("scale/b0001.001"));
  EXPECT_EQ(table.lock_count, 0);
}

TEST_F(BizerbaScale, WithTheScalesPriceTheUnitPriceIsItsLinePriceByTheQuantity) {
  // 999 cents for 2000 grams is 9.99 / 2.000 = 4.995 a unit, so the result is not rounded to
  // cents.
  WriteSale("b0002.001", {SaleLine(5, kCoffee, kWaiter, 2000, 999)});
  EXPECT_EQ(ImportScaleSaleFile("scale/b0002.001", true), SaleFileOutcome::kRegistered);
  Settle();
  EXPECT_DOUBLE_EQ(FindMesa(5)->lines.lines[0].base_price, 4.995);
}

TEST_F(BizerbaScale, AFileWithAShortFirstLineIsDeletedWithoutARequest) {
  // Cutting the line at 80 of its 95 characters removes trailing blanks alone. The sale's fields
  // end at character 65, so the length itself decides here, not a missing field.
  std::string first = SaleLine(5, kCoffee, kWaiter, 2000, 999).substr(0, 80);
  WriteSale("b0003.001", {first});
  EXPECT_EQ(ImportScaleSaleFile("scale/b0003.001", false), SaleFileOutcome::kTooShort);
  EXPECT_FALSE(NetFileExists("scale/b0003.001"));
  EXPECT_FALSE(FindMesa(5)->is_open());
}

// A sale that was not registered whole is kept aside, with its cause told, never deleted.
TEST_F(BizerbaScale, ASaleOfAnUnknownTableOrProductIsKeptAsideAndTold) {
  // No area or table of the fixture is 77, so the whole sale is refused, and the text names the
  // table as put together from its two parts.
  WriteSale("b0004.001", {SaleLine(77, kCoffee, kWaiter, 1000, 150)});
  EXPECT_EQ(ImportScaleSaleFile("scale/b0004.001", false), SaleFileOutcome::kRefused);
  EXPECT_TRUE(NetFileExists("scale/b0004.001.bad"));
  EXPECT_FALSE(NetFileExists("scale/b0004.001"));
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre(HasSubstr("unknown table 77")));

  // The unknown product stands between two good ones to show that the import stops there: the
  // coffee before it is registered, the wine after it is not.
  WriteSale("b0005.001",
            {SaleLine(5, kCoffee, kWaiter, 1000, 150), SaleLine(5, 9999, kWaiter, 1000, 150, false),
             SaleLine(5, kWine, kWaiter, 1000, 150, false)});
  EXPECT_EQ(ImportScaleSaleFile("scale/b0005.001", false), SaleFileOutcome::kRefused);
  Settle();
  // The lines before the unknown product are registered all the same.
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kCoffee, 1.0)));
  EXPECT_TRUE(NetFileExists("scale/b0005.001.bad"));
  // Two texts are expected in this order, the request's own message first and then the import's,
  // which names the product.
  EXPECT_THAT(TakeQueuedTexts(),
              ElementsAre("Invalid articles on request.", HasSubstr("unknown product 9999")));
  EXPECT_EQ(FindMesa(5)->lock_count, 0);
}

TEST_F(BizerbaScale, ASaleThatTheTableRefusesIsKeptAsideWithTheRefusal) {
  constexpr int kAway = 8;  // Not clocked in.
  // The group 1:50 includes table 5, so the employee's table range cannot be what causes the
  // refusal.
  ASSERT_TRUE(gtrlmemp.Insert({.code = kAway, .name = "Rui", .table_group = "1:50"}));
  WriteSale("b0009.001", {SaleLine(5, kCoffee, kAway, 1000, 150)});
  const SaleFileOutcome outcome = ImportScaleSaleFile("scale/b0009.001", false);
  Settle();
  EXPECT_EQ(outcome, SaleFileOutcome::kRefused);
  // A refused sale must leave nothing behind on the table: no lines here, and a lock count back at
  // zero below.
  EXPECT_TRUE(Quantities(*FindMesa(5)).empty());
  EXPECT_TRUE(NetFileExists("scale/b0009.001.bad"));
  EXPECT_FALSE(NetFileExists("scale/b0009.001"));
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre(HasSubstr("b0009.001")));
  EXPECT_EQ(FindMesa(5)->lock_count, 0);

  // The scale writes that name again, and that sale is refused too: both are kept.
  WriteSale("b0009.001", {SaleLine(5, kCoffee, kAway, 2000, 150)});
  // The weights differ, 1000 and 2000 grams, so the two kept files can be told apart. The second
  // takes the name `.2.bad` and the first keeps its contents.
  EXPECT_EQ(ImportScaleSaleFile("scale/b0009.001", false), SaleFileOutcome::kRefused);
  EXPECT_EQ(ReadWholeFile("scale/b0009.001.bad"), SaleLine(5, kCoffee, kAway, 1000, 150) + "\r\n");
  EXPECT_EQ(ReadWholeFile("scale/b0009.001.2.bad"),
            SaleLine(5, kCoffee, kAway, 2000, 150) + "\r\n");
  EXPECT_FALSE(NetFileExists("scale/b0009.001"));
}

// A folder whose files cannot be deleted, nor renamed once `renames_` is off, as where the scale
// keeps them open or the terminal may not change them.
class StuckScaleFolder : public TestDisk {
 public:
  // Reports failure for paths containing `scale/` without touching the file, and passes other
  // paths to `TestDisk`, so the rest of the site's files behave as usual.
  bool Remove(const std::string& path) override {
    return path.find("scale/") == std::string::npos && TestDisk::Remove(path);
  }
  // Looks at the source path alone, and lets the rename through while `renames_` is true.
  bool Rename(const std::string& from, const std::string& to) override {
    return (renames_ || from.find("scale/") == std::string::npos) && TestDisk::Rename(from, to);
  }
  bool renames_ = true;
};

TEST_F(BizerbaScale, ASaleWhoseFileCannotBeDeletedOrKeptAsideIsRegisteredOnce) {
  // With deletes failing and renames still working, the import has to find another way than
  // deletion to keep a registered file from being read again.
  StuckScaleFolder disk;
  WriteSale("b0010.001", {SaleLine(5, kCoffee, kWaiter, 1000, 150)});
  EXPECT_EQ(ImportScaleSaleFile("scale/b0010.001", false), SaleFileOutcome::kRegistered);
  Settle();
  // The same path is offered a second time. Its outcome is left open, and what counts is that the
  // coffee stays at 1.0 and does not become 2.0.
  ImportScaleSaleFile("scale/b0010.001", false);
  Settle();
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kCoffee, 1.0)));

  // Nor is a file that cannot even be taken out of the scan, nor one that cannot be kept aside.
  disk.renames_ = false;
  WriteSale("b0011.001", {SaleLine(5, kWine, kWaiter, 1000, 150)});
  WriteSale("b0012.001", {SaleLine(77, kWine, kWaiter, 1000, 150)});
  for (int scan = 0; scan < 3; ++scan) {
    // A good sale is not registered when its file can be neither deleted nor renamed, since each
    // later scan would register it again. Which other outcome is returned is not fixed here.
    EXPECT_NE(ImportScaleSaleFile("scale/b0011.001", false), SaleFileOutcome::kRegistered);
    ImportScaleSaleFile("scale/b0012.001", false);
    Settle();
  }
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kCoffee, 1.0)));
  EXPECT_EQ(FindMesa(5)->lock_count, 0);
  // Three scans of b0012.001 tell its cause once, and the two other files add no text.
  EXPECT_THAT(TakeQueuedTexts(), ElementsAre(HasSubstr("unknown table 77")));
}

TEST_F(BizerbaScale, TheFolderIsScannedEveryTwoSecondsWhateverTheCaseOfItsNames) {
  DriverInfo info;
  // The setting is written `Scale` while the files go to `scale/`, and one file name starts with a
  // capital, so folder and file are both matched without regard to case.
  info.SetText("DIR", "Scale");
  Device04010002 scale;
  scale.SetParameters(info);
  scale.Start();
  WriteSale("B0006.010", {SaleLine(5, kCoffee, kWaiter, 1000, 150)});
  site.Write("scale/b0007.bad", "kept");
  // In this test `Poll` returns false when it has scanned the folder and true when the time for
  // the next scan has not come.
  EXPECT_FALSE(scale.Poll());
  EXPECT_FALSE(NetFileExists("scale/B0006.010"));
  EXPECT_TRUE(NetFileExists("scale/b0007.bad"));
  WriteSale("b0008.011", {SaleLine(5, kWine, kWaiter, 1000, 150)});
  Settle();
  // The clock is advanced 1000 ms and then 1100 ms: the first stays short of two seconds, and the
  // sum of 2100 ms passes them.
  network.clock.AdvanceMs(1000);
  EXPECT_TRUE(scale.Poll());
  EXPECT_TRUE(NetFileExists("scale/b0008.011"));
  network.clock.AdvanceMs(1100);
  EXPECT_FALSE(scale.Poll());
  Settle();
  EXPECT_THAT(Quantities(*FindMesa(5)), ElementsAre(Pair(kCoffee, 1.0), Pair(kWine, 1.0)));
}

}  // namespace
