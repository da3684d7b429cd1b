#pragma once

// The readers and writers behind SMLnode::Parse and SMLnode::Serialize.

#include <string>
#include <string_view>

#include "core/sml.h"

// Deeper documents are refused: they would exhaust the stack.
inline constexpr int kDeepestSmlNesting = 200;

// The attribute that marks the packed text of a binary leaf.
inline constexpr std::string_view kSmlPackingAttribute = "packing";
inline constexpr std::string_view kSmlPacking = "base64";

struct SmlReading {
  std::optional<SMLnode> root;
  std::size_t stopped_at = 0;  // The document's end, or its fault.
};

bool IsSmlNameCharacter(char character);
// A name as it is after reading. Only ASCII letters change, as the code page is not known.
std::string LowerSmlName(std::string_view name);

std::string WriteSmlTagText(const SMLnode& root);
SmlReading ReadSmlText(std::string_view text);

// A zero byte, the root, and the CRC-32 of both. A node is its kind (8 bits), its name (a block),
// and then its value (a block) or the number of its children (32 bits) and each of them.
std::string WriteSmlBinary(const SMLnode& root);
SmlReading ReadSmlBinary(ByteSpan bytes);
