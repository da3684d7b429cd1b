#pragma once

// The object server: an outside application opens windows, widgets, bitmaps, print jobs and
// tables on this terminal over TCP, calls their methods and gets the presses of its widgets back.
// Every message is a tree document. A connection speaks text (each document followed by the byte
// 0x03) unless its first four bytes are the binary magic; then a 32-byte header and frames of an
// 8-byte head and a binary document follow.
//
// Settings (gastrel.ini): DisableAPI (non-zero: never started), WSERVERPORT (11000 when absent or
// 0) and WSERVERALLOW (the IPv4 addresses, parted by commas, of the other machines whose
// applications may connect; this machine's loopback address always may).
//
// It runs on the scheduler; a connection owns the resources it made, and no other connection can
// name them. Resources with a persistence id outlive their connection.

#include <cstddef>
#include <cstdint>
#include <string_view>

class SMLnode;
class Window;

inline constexpr int kWServerDefaultPort = 11000;
// A frame that announces more, or a text message that grows past it without its end, ends the
// connection: a stranger must not make the terminal hold its memory for it.
inline constexpr std::size_t kWServerLargestMessage = 16 << 20;
// What a connection may be owed before it counts as one that does not read its replies.
inline constexpr std::size_t kWServerLargestBacklog = 16 << 20;
// Connections at once; those beyond are closed as they come.
inline constexpr int kWServerConnections = 32;
// What the resources of all connections may hold together, so that no application, nor all of
// them at once, can take the memory that the terminal's own screens need. A request that would go
// beyond fails with "Not enough memory" and changes nothing; what a resource held is given back
// when it goes.
inline constexpr int kWServerMostResources = 4096;
// The pixels of the bitmaps: as many as one bitmap of the largest size.
inline constexpr std::int64_t kWServerMostPixels = std::int64_t{4096} * 4096;
// The bytes of what the other resources hold: list items, texts, grid cells, printed lines and
// table rows.
inline constexpr std::int64_t kWServerMostContent = std::int64_t{32} << 20;
// The dialogs that wait for the operator, when an application asks for one more, and its text.
inline constexpr int kWServerMostDialogs = 64;
inline constexpr std::size_t kWServerLongestDialog = 64 << 10;

inline constexpr std::uint32_t kWServerConnectionMagic = 0xfa57da7a;
inline constexpr std::uint32_t kWServerFrameMagic = 0xfa574ead;
inline constexpr std::size_t kWServerConnectionHeader = 32;
inline constexpr std::size_t kWServerFrameHeader = 8;
inline constexpr char kWServerTextEnd = 0x03;

struct WServerClient;

void WServerStart();
void WServerStop();
bool WServerRunning();
// The port listened on; 0 when stopped.
int WServerPort();
int WServerClientCount();

// Sends one reply in the connection's framing.
void WServerSendMessage(const SMLnode& message, WServerClient& client);
void WServerReplyError(const SMLnode& request, WServerClient& client, std::string_view text);
// Fills an empty reply with "msg", "header" and "command" as the request asks and returns its
// "data"; null, and nothing added, when the request asks for no reply.
SMLnode* WServerBuildReply(SMLnode& reply, const SMLnode& request);
void WServerDispatch(const SMLnode& request, WServerClient& client);

// A press in a window of an outside application, or -1 for input that pressed nothing.
void WServerNotifyWindowResult(Window& window, std::int64_t result);

// While a client builds its screen the display waits half a second, so that it is drawn at once.
void HoldScreenUpdates();
void ReleaseScreenUpdates();
