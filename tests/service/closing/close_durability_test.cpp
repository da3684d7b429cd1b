// A close is all or nothing: whenever the power goes, the bill is afterwards either still open or
// exactly one document with its payment, and its receipt is spooled exactly when the document is
// stored, also when the power goes right after the close.

#include <functional>

#include "core/file.h"
#include "core/format.h"
#include "core/text.h"
#include "devices/device_config.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/spool_file.h"
#include "support/closing_fixture.h"
#include "support/operator.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/printing.h"
#include "tabledb/journal.h"

namespace {

// Before the site: every file of the site, the journal too, is on it.
struct OnTestDisk {
  TestDisk disk;
};

class CloseDurability : public OnTestDisk, public ClosingTest {
 protected:
  CloseDurability() {
    site.Write(
        "files/data/gtrldrvs.win",
        "[CONNECTIONS]\r\n\r\n[01010001]\r\nDEV_ID=0x01010002\r\nNAME=Bar\r\nPOSTO=1\r\n\r\n");
    EXPECT_TRUE(LoadDeviceConfig());
    FindNextSpoolNumber();
    for (const LayoutFieldRow& row :
         {LayoutFieldRow{1, 1, 0, 40, 1, 0x1513}, LayoutFieldRow{1, 1, 3, 6, 24, 2}}) {
      EXPECT_TRUE(gtrltcdc.InsertOrUpdate(row));
    }
    EXPECT_TRUE(gtrltzon.InsertOrUpdate({.zimp_czon = 1, .zimp_cloc = kArea, .zimp_cimp = 1}));
    PrintTemplates = {{.key = TemplateKey(kReceiptTemplate, 0),
                       .header = {"\\ds \\nc", "\\nd"},
                       .footer = {"TOTAL \\vt"}}};
  }

  // What the disk holds of the bill after a restart.
  struct Outcome {
    int documents = 0;
    int payments = 0;
    int movements = 0;
    bool open = false;
    double total = 0;
    bool spooled = false;
  };

  // Runs the close with the power cut after `step` steps, and starts again; whether it was cut.
  // A close that the power let through is followed by a cut all the same.
  bool CutPowerDuring(int step, const std::function<void()>& close) {
    disk.CutPowerAfter(step);
    close();
    const bool cut = disk.power_is_cut();
    disk.RestartKeepingSome(static_cast<unsigned>(step));
    return cut;
  }

  Outcome Stored(int table_number, int process) {
    EXPECT_TRUE(RecoverJournal());
    SettlePrintedSpoolFiles();
    for (tabela* table : std::initializer_list<tabela*>{&fdocheader, &fdocdetail, &fdocfooter,
                                                        &fdochash, &cashier, &doccounter}) {
      static_cast<void>(table->Open());
    }
    Outcome outcome;
    outcome.documents = std::ssize(fdocheader.RowsByFields(&DocumentHeaderRow::process, process));
    outcome.payments = std::ssize(fdocfooter.RowsWithKey(process));
    for (const CashierMovement& row : cashier) {
      if (row.pay_method == kCashPayMethod) ++outcome.movements;
    }
    Mesa stored;
    stored.Reset(table_number, kArea, true);
    if (stored.LoadFromPacked(AsBytes(site.Read(Format("temp/gtrl%04d.000", table_number))))) {
      outcome.open = stored.is_open();
      outcome.total = stored.total();
    }
    for (const std::string& file : NetListDirectory("temp\\i01*.000")) {
      if (!file.empty()) outcome.spooled = true;
    }
    return outcome;
  }
};

TEST_F(CloseDurability, APowerCutAtAnyStepLeavesTheBillOpenOrExactlyOneDocument) {
  int documents_before = 0;
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    const int number = 1 + step;
    ASSERT_LE(number, 50) << "a close takes fewer steps than there are tables";
    Mesa& table = Ordered(number, {{kCoffee, 2}, {kSoup, 1}});
    const int process = table.opening.process;
    for (const std::string& file : NetListDirectory("temp\\i01*.000")) {
      NetRemoveFile("temp\\" + ExtractFileName(file));
    }

    FechoMesa record = Record(1);
    record.doc_imp = 1;
    const bool cut = CutPowerDuring(step, [&] { Close(table, record, kCashPayMethod); });
    const Outcome outcome = Stored(number, process);
    const int movements = outcome.movements - documents_before;
    if (outcome.documents == 0) {
      EXPECT_TRUE(outcome.open);
      EXPECT_DOUBLE_EQ(outcome.total, 7.00);
      EXPECT_EQ(outcome.payments, 0);
      EXPECT_EQ(movements, 0);
      EXPECT_FALSE(outcome.spooled) << "no receipt for a document that does not exist";
    } else {
      EXPECT_EQ(outcome.documents, 1);
      EXPECT_EQ(outcome.payments, 1);
      EXPECT_EQ(movements, 1);
      EXPECT_FALSE(outcome.open);
      EXPECT_TRUE(outcome.spooled) << "the receipt of a stored document";
      ++documents_before;
    }
    DiscardQueuedMessages();
    // The table list shows what is stored.
    table.LoadTempFile();
    if (!cut) {
      EXPECT_EQ(outcome.documents, 1);
      break;
    }
  }
}

TEST_F(CloseDurability, AReceiptPrintedBeforeAPowerCutIsNotPrintedAgain) {
  FechoMesa record = Record(1);
  record.doc_imp = 1;
  ASSERT_TRUE(Close(Ordered(1, {{kCoffee, 2}}), record, kCashPayMethod));
  // The printer prints the first receipt, as its driver does.
  const std::vector<std::string> printed = NetListDirectory("temp\\i01*.000");
  ASSERT_EQ(printed.size(), 1u);
  const std::string first = "temp\\" + ExtractFileName(printed.front());
  MarkSpoolFilePrinted(1, ParseInt(std::string_view(first).substr(8)));
  ASSERT_TRUE(NetRemoveFile(first));
  ASSERT_TRUE(Close(Ordered(2, {{kSoup, 1}}), record, kCashPayMethod));

  // Only what was synced stays: the journal writes both receipts' files again.
  disk.Restart();
  static_cast<void>(Stored(2, 0));
  const std::vector<std::string> waiting = NetListDirectory("temp\\i01*.000");
  ASSERT_EQ(waiting.size(), 1u);
  EXPECT_NE("temp\\" + ExtractFileName(waiting.front()), first);
  DiscardQueuedMessages();
}

TEST_F(CloseDurability, ACloseThatTheFullDiskRefusesLeavesTheBillAsTheJournalHasIt) {
  Mesa& table = Ordered(5, {{kSoup, 1}});
  // The coffee reaches the journal but not the table's file, and the close then finds no room.
  disk.FillUpAfter(0);
  Ordered(5, {{kCoffee, 2}});
  static_cast<void>(Close(table, Record(1), kCashPayMethod));
  EXPECT_THAT(fdocheader.Rows(), testing::IsEmpty());
  EXPECT_TRUE(table.is_open());
  EXPECT_THAT(Quantities(table),
              testing::ElementsAre(testing::Pair(kSoup, 1.0), testing::Pair(kCoffee, 2.0)));

  disk.Repair();
  DiscardQueuedMessages();
  ASSERT_TRUE(Close(table, Record(1), kCashPayMethod));
  ASSERT_EQ(fdocheader.Rows().size(), 1u);
  EXPECT_DOUBLE_EQ(fdocheader.Rows()[0].total, 7.00);
}

// A bottle kept on table 40 gives a glass to every bill of the area that closes: only to a close
// that the disk took.
class ClosingProductDurability : public CloseDurability {
 protected:
  static constexpr int kGlass = 301;
  static constexpr int kBottle = 40;

  ClosingProductDurability() {
    Product(kGlass, 0.50);
    EXPECT_TRUE(gtrltaut.Insert(
        {.code = kArea + 100, .product_code = kGlass, .qnt = 1, .table_id = kBottle}));
    EXPECT_TRUE(paymentmethod.Insert({.code = kCashPayMethod,
                                      .parent = kCashPayMethod,
                                      .rate = 1,
                                      .name = "Cash",
                                      .psymbol = "@",
                                      .forpay = true}));
    Ordered(kBottle, {{kGlass, 2}});
  }

  // Through the payment screen; whether the bill closed.
  bool PayInCash(Mesa& table) {
    const EmployeeRow employee = gtrlmemp.RowOrEmpty(kWaiter);
    bool cancelled = true;
    Operator waiter([&] { table.CloseWithPayment(employee, false, &cancelled); });
    waiter.Press("Cash").Press("OK");
    EXPECT_TRUE(waiter.Finished());
    Settle();
    return !cancelled;
  }

  double StoredGlasses() {
    Mesa stored;
    stored.Reset(kBottle, kArea, true);
    if (!stored.LoadFromPacked(AsBytes(site.Read(Format("temp/gtrl%04d.000", kBottle))))) {
      return 0;
    }
    return stored.is_open() ? stored.lines.QuantityOfProduct(kGlass) : 0;
  }
};

TEST_F(ClosingProductDurability, ARefusedCloseLeavesTheSourceTableItsLines) {
  Mesa& table = Ordered(5, {{kSoup, 1}});
  disk.FailAfter(0);
  EXPECT_FALSE(PayInCash(table));
  EXPECT_THAT(fdocheader.Rows(), testing::IsEmpty());
  EXPECT_THAT(Quantities(table), testing::ElementsAre(testing::Pair(kSoup, 1.0)));
  EXPECT_THAT(Quantities(*FindMesa(kBottle)), testing::ElementsAre(testing::Pair(kGlass, 2.0)));
  EXPECT_EQ(FindMesa(kBottle)->LockStatus(), -1);

  disk.Repair();
  DiscardQueuedMessages();
  EXPECT_TRUE(PayInCash(table));
  ASSERT_EQ(fdocheader.Rows().size(), 1u);
  EXPECT_DOUBLE_EQ(fdocheader.Rows()[0].total, 4.50);
  disk.RestartKeepingAll();
  EXPECT_DOUBLE_EQ(StoredGlasses(), 1);
}

// Wherever the power goes, the glass is on the stored document or still in the bottle, and is
// taken from the bottle only for a stored document.
TEST_F(ClosingProductDurability, APowerCutNeverLosesTheGlass) {
  for (int step = 0;; ++step) {
    SCOPED_TRACE(step);
    const int number = 1 + step;
    ASSERT_LT(number, kBottle) << "a close takes fewer steps than there are tables";
    const double before = StoredGlasses();
    if (before < 2) Ordered(kBottle, {{kGlass, 2 - before}});
    Mesa& table = Ordered(number, {{kSoup, 1}});
    const int process = table.opening.process;

    const bool cut = CutPowerDuring(step, [&] { PayInCash(table); });
    const Outcome outcome = Stored(number, process);
    const double glasses = StoredGlasses();
    if (outcome.documents == 0) {
      EXPECT_TRUE(outcome.open);
      EXPECT_DOUBLE_EQ(outcome.total, 4.00) << "the closing product is stored only with the close";
      EXPECT_DOUBLE_EQ(glasses, 2) << "the bottle gave a glass to a close that was lost";
    } else {
      EXPECT_EQ(outcome.documents, 1);
      EXPECT_DOUBLE_EQ(fdocheader.RowsByFields(&DocumentHeaderRow::process, process)[0].total,
                       4.50);
      EXPECT_GE(glasses, 1);
    }
    DiscardQueuedMessages();
    table.LoadTempFile();
    FindMesa(kBottle)->LoadTempFile();
    if (!cut) {
      EXPECT_EQ(outcome.documents, 1);
      EXPECT_DOUBLE_EQ(glasses, 1);
      break;
    }
  }
}

}  // namespace

namespace {

TEST_F(CloseDurability, AReceiptThatTheFullDiskCannotTakeIsSpooledOnceThereIsRoom) {
  Mesa& table = Ordered(1, {{kCoffee, 2}, {kSoup, 1}});
  const int process = table.opening.process;
  // The journal has its room already; the receipt's own file finds none.
  disk.FillUpAfter(0);
  FechoMesa record = Record(1);
  record.doc_imp = 1;
  ASSERT_TRUE(Close(table, record, kCashPayMethod));
  for (const std::string& file : NetListDirectory("temp\\i01*.000")) {
    EXPECT_FALSE(ReadSpoolFile("temp\\" + ExtractFileName(file)));
  }
  disk.Repair();
  disk.Restart();

  const Outcome outcome = Stored(1, process);
  EXPECT_EQ(outcome.documents, 1);
  EXPECT_FALSE(outcome.open);
  EXPECT_TRUE(outcome.spooled);
  DiscardQueuedMessages();
}

}  // namespace
