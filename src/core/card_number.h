#pragma once

// A card number is shown, printed and logged only by its last four digits: every card line,
// receipt and frame trace of the payment terminals goes through these.

#include <cstddef>
#include <string>
#include <string_view>

// Every digit but the last four becomes '*'; spaces and other separators stay.
std::string MaskCardNumber(std::string_view number);

// The text with the card-number field at [offset, offset + length) masked; a field that runs past
// the end is masked as far as the text goes.
std::string MaskCardNumberField(std::string_view text, std::size_t offset, std::size_t length);

// The text with every card number in it masked, for a terminal's own text (a receipt it formats)
// that has no fixed card-number field: a run of 13 to 19 digits, which may be written in groups
// of three digits or more split by single spaces or hyphens. Shorter and longer runs stay as they
// are.
std::string MaskCardNumbersInText(std::string_view text);
