#pragma once

#include <string>
#include <utility>

namespace platform {

inline constexpr int kNoDescriptor = -1;

// Owns a descriptor of the operating system, and closes it.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, kNoDescriptor)) {}
  Descriptor& operator=(Descriptor other) noexcept {
    std::swap(number_, other.number_);
    return *this;
  }
  ~Descriptor();

  int number() const { return number_; }
  explicit operator bool() const { return number_ != kNoDescriptor; }

 private:
  int number_ = kNoDescriptor;
};

// What waits on a non-blocking descriptor, read without waiting.
struct Waiting {
  std::string bytes;
  bool ended = false;  // The writing end is closed, or reading failed.
};
Waiting ReadWaiting(const Descriptor& descriptor);

}  // namespace platform
