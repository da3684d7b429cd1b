#pragma once

// A card number is shown, printed and logged only by its last four digits: every card line,
// receipt and frame trace of the payment terminals goes through these.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Every digit but the last four becomes '*'; spaces and other separators stay.
std::string MaskCardNumber(std::string_view number);

// The text with the card-number field at [offset, offset + length) masked; a field that runs past
// the end is masked as far as the text goes.
std::string MaskCardNumberField(std::string_view text, std::size_t offset, std::size_t length);

// Where a text may hold a card number: digits joined by single spaces or hyphens, as card numbers
// are printed, where every group but the last has three digits or more (so that a hex dump's
// pairs and a date's parts stay apart), that come to 13 digits or more.
struct CardNumberRun {
  std::size_t begin = 0;
  std::size_t end = 0;  // One past its last digit.
  int digits = 0;
};
std::optional<CardNumberRun> NextCardNumberRun(std::string_view text, std::size_t from = 0);

// The text with every such run masked down to the last four digits of the whole run, however
// long it is: a card number printed beside an expiry or an authorisation code is one run with
// them. Shorter runs, as amounts, dates and codes are, stay as they are.
std::string MaskCardNumbersInText(std::string_view text);
