#pragma once

// The file that keeps a Legal Printer's queue across a stop by force, a reload of the devices or
// a power cut: every sale, reading and reduction that the printer has not taken yet, in order.
// It is "temp\fqTTIIIIIIII.que" (the terminal, the instance id in hex) on this machine, never the
// server's, since the printer's queue must outlast the network too. It is replaced whole on every
// change, so that after a power cut it holds the queue as it was or as it became; an empty queue
// has no file.
//
// {"GFQ2", u32 count; per work: i32 attempts left, u32 size, the device message, u8 1 when its
// commands went out (the printer may hold it half), i32 count of the sale's payments (-1 when
// none were kept) and each {f64 value, i32 method}; u32 CRC-32 of everything before}. A "GFQ1"
// file, of before the payments were kept, has neither payments nor begun works.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/bytes.h"

struct FiscalWork;

std::string FiscalQueuePath(std::uint32_t instance_id);

Bytes EncodeFiscalQueue(std::span<const FiscalWork* const> works);
// Empty for bytes that are not a whole queue.
std::optional<std::vector<FiscalWork>> DecodeFiscalQueue(ByteSpan bytes);

// True when the file holds the works, or, for none, is gone.
[[nodiscard]] bool StoreFiscalQueue(std::uint32_t instance_id,
                                    std::span<const FiscalWork* const> works);
// No works without a file; empty when the file is there and cannot be read, which is then set
// aside as "temp\fqTTIIIIIIII.bad" for whoever can mend it.
std::optional<std::vector<FiscalWork>> LoadFiscalQueue(std::uint32_t instance_id);
