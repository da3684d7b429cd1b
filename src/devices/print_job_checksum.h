#pragma once

// The check value stored after a serialised print job in a spool file. Its weak form, whose low 16
// bits are always 0x0C00, is what every spool file on disk and every printer driver expects.

#include <cstdint>

#include "core/bytes.h"

std::uint32_t PrintJobChecksum(ByteSpan bytes);
