#pragma once

// A terminal in a folder of its own (setting LURVEX) works on the server's files through messages
// of type LURVEX_PACKET: u8 54, u8 operation, u32 request number, then the operation's fields. The
// server answers u8 54, u8 outcome (101 with data, 102 done, 103 refused or failed), the request
// number and the data.

#include <memory>
#include <string_view>

#include "core/file_store.h"
#include "network/dispatch.h"

// The most bytes that one read asks for.
inline constexpr std::size_t kRemoteReadChunk = 256 * 1024;

// The server's files, for UseServerFiles. Each operation waits for the server's answer.
std::unique_ptr<FileStore> MakeRemoteFileStore();

// Whether the server gives this path to the other terminals: a path inside its site, whatever
// its spelling ("\\", "//", "./", case), that is not its settings file, a key or its journal.
bool IsServedPath(std::string_view path);
// Whether they may also write, truncate, create or delete it: it must be served, and in the
// folders that terminals change (temp, files), or one of the few files of the configuration that
// a terminal's start changes. The server's own files are never among them.
bool MayTerminalsChange(std::string_view path);

// On the server, serves a request; on a client, completes the one that waits.
void HandleFileMessage(const NetMessage& message);
