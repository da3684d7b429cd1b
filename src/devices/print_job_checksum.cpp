#include "devices/print_job_checksum.h"

std::uint32_t PrintJobChecksum(ByteSpan bytes) {
  std::uint32_t sum = 0x580C00;
  const std::size_t n = bytes.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The weight is the count of bytes from here to the end, modulo 65536.
    sum +=
        (static_cast<std::uint32_t>(bytes[i]) << 16) * static_cast<std::uint32_t>((n - i) & 0xffff);
  }
  return sum;
}
