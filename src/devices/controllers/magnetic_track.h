#pragma once

// The bits of a magnetic stripe track as a reader's data port delivers them, least significant
// bit first, decoded into the characters between its start and end sentinels.

#include <optional>
#include <string>

#include "core/bytes.h"

enum class MagneticTrack { kTrack1, kTrack2 };

// Empty when the bits hold no valid track: a missing start sentinel, a parity error or a check
// character that does not balance.
std::optional<std::string> DecodeMagneticTrack(ByteSpan bits, MagneticTrack track);
// The bytes in the opposite order and each byte's bits reversed: the bits of a card swiped
// backwards, put the right way round.
Bytes ReverseTrackBits(ByteSpan bits);
