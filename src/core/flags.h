#pragma once

#include <initializer_list>
#include <type_traits>

// A set of the bits that `Flag` names. It keeps its number, for files and messages.
template <typename Flag>
class Flags {
 public:
  using Bits = std::underlying_type_t<Flag>;

  constexpr Flags() = default;
  constexpr Flags(Flag flag) : bits_(static_cast<Bits>(flag)) {}
  constexpr Flags(std::initializer_list<Flag> flags) {
    for (const Flag flag : flags) Set(flag);
  }
  static constexpr Flags FromBits(Bits bits) { return static_cast<Flag>(bits); }

  constexpr bool Has(Flag flag) const { return HasAny(flag); }
  constexpr bool HasAny(Flags flags) const { return (bits_ & flags.bits_) != 0; }
  constexpr void Set(Flag flag, bool on = true) {
    bits_ = on ? bits_ | static_cast<Bits>(flag) : bits_ & ~static_cast<Bits>(flag);
  }
  constexpr void Clear(Flag flag) { Set(flag, false); }
  constexpr Bits bits() const { return bits_; }

  constexpr bool operator==(const Flags&) const = default;

 private:
  Bits bits_ = 0;
};
