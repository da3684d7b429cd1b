#pragma once

// What the tests of the readers share: every card read that reaches the screens, in order.

#include <string>
#include <vector>

#include "screen/card_read.h"
#include "support/device_site.h"
#include "support/wired_driver.h"

class ReaderTest : public DeviceSite {
 protected:
  ReaderTest() {
    ClearCardRead();
    SetCardKeyLookup([this](std::string_view text) -> std::optional<KeyCode> {
      reads.emplace_back(text);
      return std::nullopt;
    });
  }
  ~ReaderTest() override { SetCardKeyLookup(nullptr); }

  std::vector<std::string> reads;
};
