#pragma once

// The display record that the internal and customer displays queue for the peripheral controller
// they hang on: the selector, the four 32-character texts and the two amounts, 145 bytes.

#include <cstddef>
#include <string>

#include "core/bytes.h"

class DeviceLink;

inline constexpr std::size_t kControllerDisplayRecord = 145;

// One record from what the display queued; bytes that are missing read as 0.
Bytes ReadControllerDisplayRecord(const DeviceLink& display);

// The record's two lines of `columns` in plain ASCII: each text from the left and its amount text
// at the right end, a blank before it.
struct ControllerDisplayLines {
  std::string first;
  std::string second;
};
ControllerDisplayLines LayOutControllerDisplay(ByteSpan record, int columns);
