#pragma once

#include <sys/types.h>
#include <string>

// An X display of its own on the first free number, for as long as it lives. Empty when the
// machine has no Xvfb.
class VirtualDisplay {
 public:
  explicit VirtualDisplay(const std::string& size = "1024x768x24");
  VirtualDisplay(const VirtualDisplay&) = delete;
  ~VirtualDisplay();

  // ":N", or empty.
  const std::string& name() const { return name_; }

 private:
  pid_t server_ = 0;
  std::string name_;
};

// Whether a program of that name is installed.
bool HasProgram(const std::string& name);
