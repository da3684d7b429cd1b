#pragma once

// Barcodes of printed jobs: Code 128 and Interleaved 2 of 5, as ESC/POS commands for a printer
// that draws them itself, or as images (ink 0, paper 255) for one that prints bitmaps and for the
// screen. Pure functions of the text.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "screen/bitmap.h"

enum class BarcodeSymbology { kCode128 = 0, kInterleaved2of5 = 1 };

namespace code128 {
inline constexpr int kCodeC = 99;
inline constexpr int kCodeB = 100;
inline constexpr int kCodeA = 101;
inline constexpr int kStartA = 103;
inline constexpr int kStartB = 104;
inline constexpr int kStartC = 105;
inline constexpr int kStop = 106;
inline constexpr int kFinalBar = 107;
inline constexpr int kSymbolCount = 108;
inline constexpr int kModules = 11;
// The values that a symbol holds at most, check value and stop included.
inline constexpr std::size_t kMaxValues = 128;
}  // namespace code128

// The 11 modules of a value, from the most significant of its 11 bits; 1 is a bar.
std::uint16_t Code128Pattern(int value);
// The value 0..105 that a character stands for in code set B (control characters give the
// function values); -1 for none.
int Code128Value(char character);

// The shortest sequence for the text, its check value, the stop and the final bar. At equal
// length Start B wins over Start C, and staying in the current set over a switch. Empty when the
// text gives no sequence or one longer than a symbol holds.
std::vector<int> EncodeCode128(std::string_view text);

Bytes EscPosCode128(std::string_view text);
Bytes EscPosItf(std::string_view text);
Bytes RenderBarcodeEscPos(std::string_view text, BarcodeSymbology symbology);

// `spread` thins every bar by that many pixels on its right edge, against ink spread. Empty for
// an empty text or one of more than 32 characters.
std::optional<gtrl_bitmap> Code128Image(std::string_view text, int height_units, int module_width,
                                        int spread);
// Empty unless the text is an even number of digits.
std::optional<gtrl_bitmap> ItfImage(std::string_view text, int height_units, int module_width);
std::optional<gtrl_bitmap> RenderBarcodeBitmap(std::string_view text, int height_units,
                                               int module_width, int spread,
                                               BarcodeSymbology symbology);
