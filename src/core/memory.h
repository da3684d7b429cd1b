#pragma once

#include <cstddef>

#include "core/bytes.h"

// A block of that many zero bytes. When there is no memory for it, the program ends with
// "Not enough memory (size: ...)", as nothing sensible can follow.
Bytes MemAllocOrDie(std::size_t size);
