#include "devices/tree_requests.h"

#include <algorithm>

#include "core/error_queue.h"
#include "core/sml.h"
#include "core/text.h"

int LookupTreeCommand(std::span<const TreeCommand> commands, std::string_view name) {
  for (const TreeCommand& command : commands) {
    if (EqualsIgnoringCase(command.name, name)) return command.code;
  }
  return -1;
}

bool PendingTreeRequests::Add(const SMLnode& request, TreeReplyCallback callback) {
  const int code = Lookup(request.GetText("command.name"));
  if (code < 0) return false;
  pending_.push_back({code, request.GetInt("command.id", 0), TickClock(), std::move(callback)});
  return true;
}

int PendingTreeRequests::Cancel(std::string_view command, int id) {
  const int code = Lookup(command);
  if (code < 0) return -1;
  std::erase_if(pending_, [&](const PendingTreeRequest& entry) {
    return entry.command == code && entry.id == id;
  });
  return 0;
}

int PendingTreeRequests::Dispatch(const SMLnode& document, bool any_nonzero_reply) {
  const SMLnode* name = document.Find("command.name");
  if (!name) return -1;
  const int code = Lookup(name->Text());
  if (code < 0) return -1;
  const int reply = document.GetInt("command.reply", 0);
  if (reply == 1 || (any_nonzero_reply && reply != 0)) {
    const int id = document.GetInt("command.id", 0);
    const Ticks now = TickClock();
    // The callbacks run waits of their own, which may add or cancel requests: the answered ones
    // leave the list before any of them is called.
    std::vector<TreeReplyCallback> answered;
    std::erase_if(pending_, [&](PendingTreeRequest& entry) {
      if (entry.command == code && entry.id == id) {
        answered.push_back(std::move(entry.callback));
        return true;
      }
      return now - entry.submitted > kExpiry;
    });
    for (const TreeReplyCallback& callback : answered) {
      if (callback) callback(document);
    }
  }
  if (code == kShowMessageCommand) QueueWarningDialog(document.GetText("data.text"));
  return 0;
}
