#pragma once

// The messages that the display facing the client at the counter receives: what its drivers read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/bytes.h"

// The item message: two lines of a left text and an amount, and the two amounts.
inline constexpr std::size_t kDisplayItemSize = 146;
inline constexpr std::uint8_t kDisplayItemMessage = 1;
inline constexpr std::uint8_t kDisplayContentMessage = 2;
inline constexpr std::uint8_t kDisplayModeMessage = 0xFF;
inline constexpr std::size_t kDisplayTextField = 32;
inline constexpr std::size_t kFirstTextOffset = 2;
inline constexpr std::size_t kFirstAmountTextOffset = 34;
inline constexpr std::size_t kSecondTextOffset = 66;
inline constexpr std::size_t kSecondAmountTextOffset = 98;
inline constexpr std::size_t kFirstAmountOffset = 130;
inline constexpr std::size_t kSecondAmountOffset = 138;

// The item message as its fields. The texts are in the program's own page, at most 31 characters.
struct CustomerDisplayItem {
  std::uint8_t kind = kDisplayItemMessage;
  std::uint8_t flag = 0;  // The caller's flag; the display drivers read it as the line selector.
  std::string first_text;
  std::string first_amount_text;
  std::string second_text;
  std::string second_amount_text;
  double first_amount = 0;
  double second_amount = 0;

  Bytes ToBytes() const;
};

// The layout of text displays: each line `width` blanks, its left text from the start and its
// amount text at the end with a blank before it, both converted into the display's code page.
// `message` is the item message from its flag byte on.
void CustomerDisplayFitLines(ByteSpan message, std::string& line1, std::string& line2, int width,
                             std::string_view code_page);
