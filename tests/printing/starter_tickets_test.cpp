// The tickets that a new site prints.

#include <gmock/gmock.h>

#include <filesystem>

#include "core/money.h"
#include "devices/device_drivers.h"
#include "printing/document_print_record.h"
#include "printing/print_job.h"
#include "printing/print_job_send.h"
#include "printing/printers/screen_printer.h"
#include "production_fixture.h"
#include "shop/product_utilities.h"
#include "support/paths.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/params.h"

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::SizeIs;

class StarterTickets : public ProductionTest {
 protected:
  StarterTickets() {
    ClearTableList();
    for (const char* folder : {"files", "config"}) {
      std::filesystem::copy(SourceFolder() + "/assets/starter/" + folder, site.path() / folder,
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
    }
    for (tabela* table : std::initializer_list<tabela*>{&gtrlmart, &gtrltloc, &gtrltprm, &gtrltzon,
                                                        &gtrltcdc, &gtrlmfam}) {
      EXPECT_TRUE(table->Open()) << table->name();
    }
    LoadPrintTemplateFile();
    EXPECT_TRUE(LoadDeviceConfig());
    BuildTableListAtStartup();
  }
};

TEST_F(StarterTickets, FoodGoesToTheKitchenAndDrinksToTheBar) {
  const int broth = FindSaleProductByRequestCode(101);
  const int beer = FindSaleProductByRequestCode(411);
  ASSERT_NE(broth, 0);
  ASSERT_NE(beer, 0);
  Mesa& table = *FindMesa(7);
  const int cheese = FindSaleProductByRequestCode(501);
  ListaDetalhe request = Request({{broth, 2}, {beer, 1}});
  ASSERT_TRUE(request.lines[0].AddAddon(cheese, 1, 0, kWaiter, &table, true));
  request.Recompute();
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);

  const auto kitchen = Tickets(kKitchen);
  const auto bar = Tickets(kBar);
  ASSERT_THAT(kitchen, SizeIs(1));
  ASSERT_THAT(bar, SizeIs(1));
  EXPECT_THAT(kitchen[0], Contains(HasSubstr("Green broth")));
  EXPECT_THAT(kitchen[0], Contains(testing::StartsWith("   2 Green broth")));
  // Add-ons stand out under their dish.
  EXPECT_THAT(kitchen[0], Contains(testing::StartsWith("     1 Extra cheese")));
  EXPECT_THAT(kitchen[0], testing::Not(Contains(HasSubstr("beer"))));
  EXPECT_THAT(bar[0], Contains(HasSubstr("Draught beer")));
  for (const auto* ticket : {&kitchen[0], &bar[0]}) {
    for (const std::string& line : *ticket) EXPECT_LE(line.size(), 40u) << line;
  }
}

// The kitchen, the bar and the till of a new site print to files of the site: a waiter who sends
// a request or prints a receipt is not stopped by a window, and each file keeps to its own papers.
TEST_F(StarterTickets, TheKitchenTheBarAndTheTillPrintWithoutTakingTheScreen) {
  std::filesystem::create_directory(site.path() / "printers");
  InitDeviceDrivers();
  for (const int printer : {1, 2, 3}) {
    const std::shared_ptr<DeviceDriver> device = FindRunningDevice(PrinterInstance(printer));
    ASSERT_NE(device, nullptr) << printer;
    EXPECT_EQ(dynamic_cast<const Device01010002*>(device.get()), nullptr) << printer;
  }
  ListaDetalhe request =
      Request({{FindSaleProductByRequestCode(101), 1}, {FindSaleProductByRequestCode(411), 1}});
  ASSERT_EQ(FindMesa(7)->AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);

  const auto printed = [&](const char* file, const char* text) {
    return WaitUntil([&] { return site.Read(file).find(text) != std::string::npos; }, 5000,
                     Urgency::kAllTasks, "test");
  };
  EXPECT_TRUE(printed("printers/kitchen.txt", "Green broth"));
  EXPECT_TRUE(printed("printers/bar.txt", "Draught beer"));
  EXPECT_THAT(site.Read("printers/kitchen.txt"), testing::Not(HasSubstr("beer")));
  EXPECT_THAT(site.Read("printers/receipts.txt"), testing::Not(HasSubstr("Green broth")));

  // A receipt of the till ends with a form feed, so that one document is told from the next.
  PrintJob receipt;
  receipt.AddText("Obrigado\n");
  receipt.AddCodeByte(PrintJobCode::kEndDocument);
  receipt.Send(1, nullptr);
  EXPECT_TRUE(printed("printers/receipts.txt", "Obrigado\n\f"));
}

// A bill of 19.00 paid with a note of 20: the method, what was handed over and the change stand
// in one column, the right edge of the paper.
TEST_F(StarterTickets, AReceiptShowsWhatWasHandedOverAndTheChangeInOneColumn) {
  constexpr int kCash = 1;  // The starter's first payment method.
  ASSERT_TRUE(paymentmethod.Open());
  DocumentPrintRecord record;
  record.payments = {{.amount = 19.00, .payment_method = kCash}};
  record.amount_paid = 20.00;
  record.change = 1.00;
  for (const int type : {kReceiptTemplate, kInvoiceTemplate, kSimpleInvoiceTemplate}) {
    PrintJob job;
    PrintTemplateSection(job, TemplateKey(type, 0), TemplateSection::kFooter, record);
    const std::vector<std::string> lines = job.RenderTextLines();
    const auto line_of = [&](std::string_view label) {
      const auto found = std::ranges::find_if(
          lines, [&](const std::string& line) { return line.starts_with(label); });
      return found == lines.end() ? std::string() : *found;
    };
    const std::string paid = line_of("Cash");
    const std::string handed = line_of("Entregue");
    const std::string change = line_of("Troco");
    EXPECT_THAT(paid, testing::EndsWith(FormatMoney(19.00))) << type;
    EXPECT_THAT(handed, testing::EndsWith(FormatMoney(20.00))) << type;
    EXPECT_THAT(change, testing::EndsWith(FormatMoney(1.00))) << type;
    EXPECT_EQ(paid.size(), 40u) << paid;
    EXPECT_EQ(handed.size(), 40u) << handed;
    EXPECT_EQ(change.size(), 40u) << change;
  }
}

}  // namespace
