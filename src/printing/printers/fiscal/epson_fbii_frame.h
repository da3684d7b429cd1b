#pragma once

// The command frames of the EPSON TM-T81 FBII printers: {STX, sequence, command word, FS,
// extension word, FS and a field for each field, ETX, the 16-bit sum of every byte from STX to
// ETX as four upper-case hexadecimal digits}. Inside the words and the fields each byte 02, 03
// and 1A to 1F goes after an ESC, so that no text can end the frame or start a field.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint8_t kEpsonFirstSequence = 0x81;
inline constexpr std::uint8_t kEpsonLastSequence = 0xFF;

std::string EpsonFrame(std::uint8_t sequence, std::uint16_t command, std::uint16_t extension,
                       const std::vector<std::string>& fields = {});

// The sequence of the frame after one of `sequence`: 0xFF is followed by 0x81.
std::uint8_t NextEpsonSequence(std::uint8_t sequence);
