#include "platform/descriptor.h"

#include <unistd.h>

namespace platform {

Descriptor::~Descriptor() {
  if (*this) close(number_);
}

}  // namespace platform
