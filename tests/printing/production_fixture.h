#pragma once

// A server with a kitchen printer for zone 3 (soup, bread and their cheese) and a bar printer for
// zone 4 (beer), a 40-column request layout and a request template, for the tests of tickets.

#include <gmock/gmock.h>

#include <filesystem>

#include "core/format.h"
#include "devices/device_config.h"
#include "devices/device_driver.h"
#include "devices/device_drivers.h"
#include "devices/driver_type.h"
#include "printing/document_layout.h"
#include "printing/print_job_send.h"
#include "printing/print_templates.h"
#include "printing/spool_file.h"
#include "service/tables/table_image.h"
#include "support/table_fixture.h"
#include "tabledb/dictionary/printing.h"

// Keeps every message that reaches it, as a kitchen screen would show them.
class KitchenScreen : public DeviceDriver {
 public:
  int Message(ByteSpan bytes) override {
    // Copied, because the span is just a view of the caller's bytes.
    received->push_back(Bytes(bytes.begin(), bytes.end()));
    return 0;
  }
  // Not owned. The test must point it at a vector that outlives the driver before the first
  // message arrives, as Message does not check for null.
  std::vector<Bytes>* received = nullptr;
};

class ProductionTest : public TableTest {
 protected:
  static constexpr int kSoup = 201;
  static constexpr int kBeer = 202;
  static constexpr int kCheese = 203;
  static constexpr int kBread = 204;
  static constexpr int kKitchen = 2;
  static constexpr int kBar = 3;
  static constexpr int kScreen = 4;

  ProductionTest() {
    Dish(kSoup, "Soup", 2.50, 3, 1);
    Dish(kBeer, "Beer", 1.80, 4, 1);
    // Sort order 0 against 1 for the soup, so the two kitchen dishes differ in order as well as in
    // name.
    Dish(kBread, "Bread", 1.00, 3, 0);
    Dish(kCheese, "Cheese", 0.50, 3, 1, ProductType::kAddOn);
    EXPECT_TRUE(gtrltcdc.Open());
    gtrltcdc.InsertOrUpdate({0, 1, 0, 40, 1, 0x200});
    gtrltcdc.InsertOrUpdate({0, 1, 1, 1, 4, kAlignRight});
    gtrltcdc.InsertOrUpdate({0, 1, 3, 6, 34, kAlignLeft});
    PrintTemplates = {{.key = TemplateKey(kRequestTemplate, 0),
                       .header = {"REQUEST \\nd", "Table \\om"},
                       .footer = {"Total\\vt"}}};
    Devices({{kKitchen, kGenericPrinterType}, {kBar, kGenericPrinterType}});
    gtrltzon.Insert({3, kArea, kKitchen});
    gtrltzon.Insert({4, kArea, kBar});
    BuildTableListAtStartup();
  }
  // Runs before the base class is torn down, so the drivers are closed while the base's site still
  // exists.
  ~ProductionTest() override { CloseDeviceDrivers(); }

  static void Dish(int code, std::string name, double price, int zone, int sort_order,
                   ProductType type = ProductType::kNormal) {
    ProductRow row = Product(code, price, type);
    row.name = name;
    row.short_name = name;
    row.print_zone = zone;
    row.print_sort_order = sort_order;
    Save(row);
  }

  // Builds the complete configuration from this list, one section per printer. A test that needs
  // another device, such as kScreen, has to list the kitchen and bar again too.
  void Devices(std::vector<std::pair<int, std::uint32_t>> printers) {
    std::string config = "[CONNECTIONS]\r\n\r\n";
    for (const auto& [number, type] : printers) {
      config += Format("[%08X]\r\nDEV_ID=0x%08X\r\nPOSTO=1\r\n\r\n", PrinterInstance(number), type);
    }
    site.Write("files/data/gtrldrvs.win", config);
    EXPECT_TRUE(LoadDeviceConfig());
  }

  // The tickets that reached the printer, in order, as their printed lines; taken off its spool.
  std::vector<std::vector<std::string>> Tickets(int printer) {
    std::vector<std::string> names;
    // Printer 2 gives the prefix "i02"; the ending ".000" picks out its spool files among the
    // others in the directory.
    const std::string prefix = Format("i%02d", printer);
    for (const auto& entry : std::filesystem::directory_iterator(site.path() / "temp")) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(prefix) && name.ends_with(".000")) names.push_back(name);
    }
    // A directory is listed in no particular order, so the file names have to supply it.
    std::ranges::sort(names);
    std::vector<std::vector<std::string>> tickets;
    for (const std::string& name : names) {
      const std::optional<Bytes> stream = ReadSpoolFile("temp\\" + name);
      PrintJob job;
      // The stream is tested first so that an empty optional is never dereferenced. A file that
      // fails is still removed below.
      EXPECT_TRUE(stream && job.Deserialize(*stream));
      tickets.push_back(job.RenderTextLines());
      // Removal makes the next call return just the tickets printed since this one.
      std::filesystem::remove(site.path() / "temp" / name);
    }
    return tickets;
  }

  // One request that touches both printers: soup and its cheese belong to zone 3, beer to zone 4.
  static ListaDetalhe SoupWithCheeseAndBeer(Mesa& table) {
    ListaDetalhe request = Request({{kSoup, 2}, {kBeer, 1}});
    EXPECT_TRUE(request.lines[0].AddAddon(kCheese, 1, 0.50, kWaiter, &table, true));
    // The add-on joins after the request was built, so the amounts have to be computed again.
    request.Recompute();
    return request;
  }

  static std::string Pad(std::string text) {
    // Matches the 40-column layout: "Beer" gets 36 spaces after it, and a longer text would be cut
    // at 40.
    text.resize(40, ' ');
    return text;
  }
};
