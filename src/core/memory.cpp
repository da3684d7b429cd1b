/*
 * Turns a failed allocation, be it bad_alloc or length_error, into FatalError, which does not
 * return.
 */
#include "core/memory.h"

#include <new>
#include <stdexcept>

#include "core/format.h"
#include "core/program_end.h"

Bytes MemAllocOrDie(std::size_t size) {
  try {
    return Bytes(size);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  FatalError(Format("Not enough memory (size: %zd)!\n", size));
}
