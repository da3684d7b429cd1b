// Every receipt on the paper once, whole, at its amounts: a Legal Printer is reloaded, or its
// terminal loses its power, at each command of two receipts, and the next driver takes up what
// the first left.

#include <gmock/gmock.h>

#include <functional>
#include <memory>

#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "printing/printers/fiscal/fiscal_queue_file.h"
#include "support/scripted_fiscal_printer.h"
#include "support/test_disk.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::HasSubstr;

constexpr int kArea = 3;
constexpr int kTable = 12;
constexpr int kSecondProcess = kSaleProcess + 1;

using PrinterMaker =
    std::function<std::unique_ptr<ScriptedFiscalPrinter>(std::shared_ptr<BiDirBuffer>)>;

template <typename Printer>
PrinterMaker Make() {
  return [](std::shared_ptr<BiDirBuffer> pipe) { return std::make_unique<Printer>(pipe); };
}

struct FamilyCase {
  std::string name;
  int family = 0;
  PrinterMaker printer;
  // What each of the two receipts must show of its amounts.
  std::vector<std::string> amounts;
  // The tax row's description, whose code the printer takes.
  std::string tax = "01T";
};

enum class Cut { kReload, kPowerCut };

// The disk comes first: the site's files are opened on it.
struct DiskFirst {
  TestDisk disk;
};

class FiscalReceiptOnce : protected DiskFirst, public DeviceSite {
 protected:
  FiscalReceiptOnce() {
    auto table = std::make_unique<Mesa>();
    table->Reset(kTable, kArea, false);
    AddMesa(std::move(table));
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 5, .name = "Coffee", .unit = "UN", .table_tax = 1}));
    EXPECT_TRUE(gtrlmart.Insert({.code = 6, .name = "Cake", .unit = "UN", .table_tax = 1}));
    Paid(0, 3.00, 1);
    EXPECT_TRUE(fdocfooter.InsertOrUpdate(
        {.process = kSecondProcess, .seq_number = 0, .pay_value = 2.00, .pay_method = 3}));
  }
  ~FiscalReceiptOnce() override { ClearTableList(); }

  // A printer of the family on a fresh port, with nothing kept for it.
  void Begin(const FamilyCase& c) {
    // False where the row was there already.
    static_cast<void>(gtrltprm.InsertOrUpdate(
        {.param_type = "TIVA", .code = "1", .description = c.tax, .param_value = 23}));
    bench = std::make_unique<PrinterOnPort<Device01010003>>(1);
    ASSERT_TRUE(StoreFiscalQueue(bench->printer->instance_id, {}));
    bench->printer->settings.SetText("NAME", "Fiscal");
    bench->printer->settings.SetInt("PRINTERTYPE", c.family);
    printer = c.printer(bench->pipe);
    bench->printer->Start();
  }

  // 2 x Coffee at 1.50 paid 3.00 by method 1, then a Cake at 2.00 paid by method 3.
  void QueueSales() {
    for (const auto& [line, paid] : {std::pair{SaleLine(5, "Coffee", 2, 1.50), 3.00},
                                     std::pair{SaleLine(6, "Cake", 1, 2.00), 2.00}}) {
      LinhaDetalhe sold = line;
      if (sold.product_code == 6) sold.process = kSecondProcess;
      static_cast<void>(bench->printer->Message(
          SaleMessage({.lines = {sold}, .paid = paid, .table = kTable, .area = kArea})));
    }
  }

  void Run(int milliseconds) {
    for (int elapsed = 0; elapsed < milliseconds; elapsed += 10) Step();
  }
  void Step() {
    bench->printer->Poll();
    printer->Serve();
    clock.AdvanceMs(10);
  }

  // A new driver of the instance on the port, started: what a reload or a restart brings.
  void NewDriver() {
    auto fresh = std::make_shared<Device01010003>();
    fresh->instance_id = bench->printer->instance_id;
    fresh->settings = bench->printer->settings;
    fresh->outputs().assign(3, std::nullopt);
    fresh->inputs().assign(1, std::nullopt);
    fresh->inputs()[0].emplace(bench->pipe, DeviceLink::Side::kConsumer);
    bench->pipe->consumer = fresh;
    bench->printer = fresh;
    fresh->Start();
  }

  // A reload waits for the stop in the "Device Shutdown" window, where the operator aborts the
  // wait after 5 s and so forces it. (A Tremol FP05 that waits 10 s for an answer gives its
  // receipt up, and tells so.)
  void Reload() {
    bool stopped = false;
    for (int waited = 0; waited < 5000 && !stopped; waited += 10) {
      Step();
      stopped = bench->printer->Stop(false);
    }
    if (!stopped) {
      EXPECT_TRUE(bench->printer->Stop(true));
    }
    printer->LoseInFlight();
    NewDriver();
  }

  // The power goes: the driver ends without its stop, and the disk keeps only some of what it
  // was not told to sync.
  void CutPower(unsigned seed) {
    Run(500);
    disk.RestartKeepingSome(seed);
    printer->LoseInFlight();
    NewDriver();
  }

  static void Drain() {
    while (TakeQueuedMessage()) {
    }
  }

  std::unique_ptr<PrinterOnPort<Device01010003>> bench;
  std::unique_ptr<ScriptedFiscalPrinter> printer;
};

TEST_F(FiscalReceiptOnce, AReloadOrAPowerCutAtAnyCommandPrintsEachReceiptOnceWhole) {
  const std::vector<FamilyCase> families = {
      {"Bematech", 1, Make<ScriptedBematech>(), {"H0100000000000300", "H0300000000000200"}},
      {"Sweda micropos", 2, Make<ScriptedSweda>(), {"KX150R1Coffee", "KX200R1Cake"}},
      {"Sarema Record", 3, Make<ScriptedSarema>(), {"300H1T", "200H3T"}},
      {"Sweda Labor", 4, Make<ScriptedSweda>(), {"KX300T2", "KX200T4"}},
      {"Fasy", 5, Make<ScriptedFasy>(), {":42:49:43:53:48:65", "0;#S50:43:48:48:65"}},
      {"ICS MicroP.O.S.", 8, Make<ScriptedSweda>(), {"KX300T2", "KX200T4"}},
      {"Sweda IF ST200",
       10,
       [](std::shared_ptr<BiDirBuffer> pipe) {
         auto printer = std::make_unique<ScriptedSwedaIfSt200>(pipe);
         printer->RefuseOpeningWhileOpen();
         return printer;
       },
       {"06|01|3,00", "06|03|2,00"}},
      {"Tremol FP05", 11, Make<ScriptedTremol>(), {"50;0;3.00", "52;0;2.00"}, "A"},
  };
  for (const FamilyCase& family : families) {
    SCOPED_TRACE(family.name);
    // Undisturbed, the two receipts and how many commands the printer takes for them.
    Begin(family);
    QueueSales();
    Run(40'000);
    const std::vector<std::vector<std::string>> paper = printer->paper();
    ASSERT_EQ(paper.size(), 2u);
    for (std::size_t i = 0; i < paper.size(); ++i) {
      EXPECT_THAT(testing::PrintToString(paper[i]), HasSubstr(family.amounts[i]));
    }
    EXPECT_TRUE(bench->printer->Stop(false));
    const int commands = printer->receipt_commands();
    Drain();

    for (int taken = 0; taken < commands; ++taken) {
      for (const Cut cut : {Cut::kReload, Cut::kPowerCut}) {
        SCOPED_TRACE(testing::Message() << (cut == Cut::kReload ? "reload" : "power cut")
                                        << " after " << taken << " commands");
        Begin(family);
        printer->HoldAfter(taken);
        QueueSales();
        Run(3000);
        if (cut == Cut::kReload) {
          Reload();
        } else {
          CutPower(static_cast<unsigned>(taken));
        }
        printer->HoldAfter(std::nullopt);
        Run(40'000);
        EXPECT_EQ(printer->paper(), paper);
        EXPECT_FALSE(printer->receipt_open());
        EXPECT_TRUE(bench->printer->Stop(false));
        Drain();
      }
    }
  }
}

}  // namespace
