#pragma once

// Small named numbers that the terminals share: remembered choices, pages and window options. A
// change is sent to the other terminals when the caller asks, and the server keeps them across
// restarts.
//
//   SetSharedInt(Format("UME%06d", employee), table, Broadcast::kYes);

#include <cstddef>
#include <string_view>

#include "core/bytes.h"

enum class Broadcast { kNo, kYes };

// A longer name is neither stored nor found.
inline constexpr std::size_t kSharedNameLength = 15;

// 0 when there is none.
int GetSharedInt(std::string_view name);
// `absent` when there is none: a choice that nobody made yet.
int GetSharedInt(std::string_view name, int absent);
double GetSharedDouble(std::string_view name);
void SetSharedInt(std::string_view name, int value, Broadcast broadcast);
void SetSharedDouble(std::string_view name, double value, Broadcast broadcast);

// A value sent by another terminal: SC_NEW_KNOWLEDGE after its type byte, which is the name in 16
// bytes, the value's length in one and the value. It is not sent on again.
void OnSharedValueMessage(ByteSpan body);

// The values as the server kept them. False when the file is damaged; the sound values are loaded.
bool LoadSharedValues();
// Writes them all when one has changed since they were loaded or saved.
[[nodiscard]] bool SaveSharedValues();
// The same as a write of the open transaction, so that the values are stored with its tables.
[[nodiscard]] bool RecordSharedValues();
