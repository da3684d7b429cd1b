#pragma once

// The terminal network around the program's life: the start with the client's announcement (and
// its check that client and server share the folder), the stop, and the small messages that keep
// the terminals together.

#include <functional>
#include <string>
#include <string_view>

#include "network/dispatch.h"

inline constexpr std::string_view kNetCheckFile = "temp/netcheck.000";

// "Terminal %d", translated.
std::string TerminalDisplayName();

// Connects, sets the handlers of this room and announces the terminal. A client waits until the
// server has taken it in, so that every change from then on reaches it.
void StartTerminalNetwork();
// A client tells the server that it stops; then the network closes.
void NetShutdown();

// Watches the staff messages' table, once the start-up has emptied the network's queue.
void RegisterMessageTableCallback();

void SendClientStartup();
void AskServerTime();

void HandleClientStartup(const NetMessage& message);
void HandleClientReply(const NetMessage& message);
void HandleTerminateClient(const NetMessage& message);
void HandleClientTerminated(const NetMessage& message);
void HandleWarnShutdown(const NetMessage& message);

// What a room does on this terminal when the server warns that the day is closing, registered in
// the room's own file:
//
//   const DayClosingWarningReaction kEndVisit{"Maintenance visit", EndVisitAtTheClose};
//
// The reactions run in the order of their names.
class DayClosingWarningReaction {
 public:
  DayClosingWarningReaction(std::string_view name, std::function<void()> react);
};
void HandleAskServerTime(const NetMessage& message);
void HandleServerTime(const NetMessage& message);
void HandleUserMessage(const NetMessage& message);

// Bodies of TERMINATE_CLIENT and USER_MESSAGE, for whoever sends them.
Bytes TerminateClientMessage(bool show, std::string_view text);
// The 64 bytes of TERMINATE_CLIENT that end the day: the text "End of Day.", not shown.
Bytes EndOfDayMessage();
Bytes UserMessage(std::string_view text);
