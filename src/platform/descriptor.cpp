/*
 * Closes an owned descriptor when its holder goes, and drains a non-blocking one in chunks until
 * nothing waits.
 */
#include "platform/descriptor.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform {

Descriptor::~Descriptor() {
  if (*this) close(number_);
}

Waiting ReadWaiting(const Descriptor& descriptor) {
  Waiting waiting;
  std::array<char, 4096> buffer;
  for (;;) {
    const ssize_t count = read(descriptor.number(), buffer.data(), buffer.size());
    if (count > 0) {
      waiting.bytes.append(buffer.data(), static_cast<std::size_t>(count));
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      // An empty pipe is no end: only a count of 0 or another error sets it.
      waiting.ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
      return waiting;
    }
  }
}

}  // namespace platform
