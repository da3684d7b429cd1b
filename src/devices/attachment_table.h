#pragma once

// Which driver types may hang on which output slot of which device, and which stand on their own
// at the top of a terminal's device tree.

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t kTopLevelParent = 1;

struct AttachmentRule {
  std::uint32_t parent;  // A type code, or kTopLevelParent.
  std::uint32_t slot;    // Output slot counted from 0.
  std::uint32_t mask;
  std::uint32_t value;

  bool Allows(std::uint32_t type) const { return (type & mask) == value; }
};

// The rules in their fixed order.
const std::vector<AttachmentRule>& AttachmentTable();

// The registered types allowed on the slot, each once, rule by rule and in table order within a
// rule.
std::vector<std::uint32_t> AllowedTypes(std::uint32_t parent, std::uint32_t slot);

bool IsTopLevelType(std::uint32_t code);
