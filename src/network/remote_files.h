#pragma once

// A terminal in a folder of its own (setting LURVEX) works on the server's files through messages
// of type LURVEX_PACKET: u8 54, u8 operation, u32 request number, then the operation's fields. The
// server answers u8 54, u8 outcome (101 with data, 102 done, 103 refused or failed), the request
// number and the data. The server serves only paths inside its site, and never the signing key or
// its settings file.

#include <memory>
#include <string_view>

#include "core/file_store.h"
#include "network/dispatch.h"

// The most bytes that one read asks for.
inline constexpr std::size_t kRemoteReadChunk = 256 * 1024;

// The server's files, for UseServerFiles. Each operation waits for the server's answer.
std::unique_ptr<FileStore> MakeRemoteFileStore();

// Whether the server gives this path to the other terminals.
bool IsServedPath(std::string_view path);

// On the server, serves a request; on a client, completes the one that waits.
void HandleFileMessage(const NetMessage& message);
