/*
 * Gives the request tests running screens and the bytes to feed them. Screens() writes a device
 * configuration, starts the drivers from it and returns the running devices; RequestData() and
 * TwoSoups() build messages that a test passes to a screen's Message(). Calling Screens() again
 * writes a new configuration and initialises the drivers anew.
 */
#pragma once

// Request Screens running on terminal 1, and the request-data messages that production sends them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/format.h"
#include "devices/device_drivers.h"
#include "service/production/production_tickets.h"
#include "service/production/request_screen.h"
#include "support/device_site.h"

class RequestScreenSite : public DeviceSite {
 protected:
  static constexpr int kSoup = 201;
  static constexpr int kBeer = 202;

  // Screens 1, 2, ... with the defaults of a new instance and the extra keys given.
  std::vector<std::shared_ptr<Device01010004>> Screens(int count,
                                                       std::vector<std::string> extra = {}) {
    std::vector<std::string> config = {"[CONNECTIONS]", ""};
    for (int number = 1; number <= count; ++number) {
      DriverInfo defaults;
      RequestScreenDefaults(defaults);
      config.push_back(Format("[%08X]", MakeInstanceId(kPrinterKind, number)));
      config.push_back(Format("DEV_ID=0x%08X", kRequestScreenType));
      config.push_back("POSTO=1");
      config.push_back(Format("NAME=Kitchen %d", number));
      for (const DeviceProperty& property : defaults.properties()) {
        // A default is left out when an extra line sets the same key, so the section never holds
        // both. With "COLS=9" the default COLS line is skipped and the extra one follows below.
        const bool replaced = std::ranges::any_of(
            extra, [&](const std::string& line) { return line.starts_with(property.name + "="); });
        if (!replaced) config.push_back(property.name + "=" + property.text);
      }
      config.insert(config.end(), extra.begin(), extra.end());
      config.push_back("");
    }
    WriteDeviceConfig(config);
    InitDeviceDrivers();
    std::vector<std::shared_ptr<Device01010004>> screens;
    for (int number = 1; number <= count; ++number) {
      screens.push_back(std::static_pointer_cast<Device01010004>(
          FindRunningDevice(MakeInstanceId(kPrinterKind, number))));
      // An EXPECT does not end the test, so a screen that failed to start is still returned, as a
      // null pointer.
      EXPECT_TRUE(screens.back());
    }
    return screens;
  }

  static LinhaDetalhe Line(int product, std::string description, double quantity, int seq) {
    LinhaDetalhe line;
    line.product_code = product;
    line.description = std::move(description);
    line.qnt = quantity;
    line.seq_number = seq;
    line.operation = 1;
    return line;
  }

  // The fields must go out in this order, as the screen reads them by position. In these tests a
  // negative process marks lines still being typed, and kind 2 a cancellation.
  static Bytes RequestData(int table, int process, int kind, std::string_view title,
                           std::vector<LinhaDetalhe> lines) {
    ListaDetalhe list;
    list.lines = std::move(lines);
    ByteWriter out;
    out.U32(kRequestDataMessage).I32(table).I32(process).I32(kind);
    out.FixedText(title, kRequestDataNameSize);
    EXPECT_TRUE(list.Serialize(out));
    return out.Take();
  }

  // One line of quantity 2, not two lines, so a screen shows a single quantity of 2.
  static Bytes TwoSoups(int table = 7, int process = 12) {
    return RequestData(table, process, 1, Format("Table %d", table), {Line(kSoup, "Soup", 2, 1)});
  }
};
