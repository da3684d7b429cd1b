#pragma once

// Requests that a driver passes to a device as tree documents and whose replies come back later,
// such as a card payment through a payment terminal or the outside program behind an API device.
// A request names its command in command.name and carries its requester's number in command.id;
// a reply has command.reply 1 and the same name and id. The requester is called back once, on
// the driver's poll, with the first reply for its id; later ones find nobody.

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "core/clock.h"

class SMLnode;

// Gets the reply document; it lives only for the call, so the callee copies what it needs.
using TreeReplyCallback = std::function<void(const SMLnode& reply)>;

struct TreeCommand {
  std::string_view name;
  int code = 0;
};

// The commands that every tree-document device knows; a device may add its own.
inline constexpr int kQueryCommand = 1;
inline constexpr int kEpayCommand = 10;
inline constexpr int kShowMessageCommand = 20;

// The table of the devices that know only these, in the order of every device's table.
inline constexpr TreeCommand kBasicTreeCommands[] = {
    {"QUERY", kQueryCommand}, {"EPAY", kEpayCommand}, {"SHOWMESSAGE", kShowMessageCommand}};

// The code of the name, compared without regard to case; -1 for a name the table lacks.
int LookupTreeCommand(std::span<const TreeCommand> commands, std::string_view name);

// A driver that takes such requests: a payment terminal, an API device.
class TreeRequestReceiver {
 public:
  virtual ~TreeRequestReceiver() = default;
  // Never waits; with `want_reply` the callback gets the reply from the driver's poll.
  virtual void SubmitRequest(const SMLnode& request, bool want_reply,
                             TreeReplyCallback callback) = 0;
  // Forgets the requester; -1 for an unknown command.
  virtual int CancelRequest(std::string_view command, int id) = 0;
};

// A requester that waits for a reply: {command code, command id, when it asked, callback}.
struct PendingTreeRequest {
  int command = 0;
  int id = 0;
  Ticks submitted = 0;
  TreeReplyCallback callback;
};

// The requests of one device that wait for their replies. One that is never answered is forgotten
// 600 s after it was made, at the next reply that comes: a card payment may take minutes.
class PendingTreeRequests {
 public:
  static constexpr Ticks kExpiry = 60000;

  explicit PendingTreeRequests(std::span<const TreeCommand> commands) : commands_(commands) {}

  int Lookup(std::string_view name) const { return LookupTreeCommand(commands_, name); }
  // Remembers the requester when the request's command is in the table, and tells whether it did.
  bool Add(const SMLnode& request, TreeReplyCallback callback);
  // Forgets every requester of that command and id; -1, and nothing forgotten, for an unknown
  // command.
  int Cancel(std::string_view command, int id);
  void Clear() { pending_.clear(); }

  // Hands a received document to its requesters: with command.reply 1 every requester of the same
  // command and id is called and forgotten, and those older than kExpiry are forgotten uncalled;
  // a SHOWMESSAGE's data.text is queued as a warning. -1 when the command is missing or unknown.
  int Dispatch(const SMLnode& document, bool any_nonzero_reply = false);

  std::size_t size() const { return pending_.size(); }

 private:
  std::span<const TreeCommand> commands_;
  std::vector<PendingTreeRequest> pending_;
};
