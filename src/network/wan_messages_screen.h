#pragma once

// The windows of the wide-area link's text messages, and the list of the messages waiting on the
// server.

#include <memory>
#include <string>
#include <vector>

class Lista;
class WAN_Message;

// "Messages Waiting": the messages received and still to send (on the server).
void WanMessagesScreen();
// "Text Messages": writes a text message to another site.
void WanTextMessageScreen();
// Shows a text that another site sent.
void ShowWanTextMessage(const std::string& text, int origin);
// One row a message, "hh:mm" and its network, keeping the selected row.
void FillWanMessageList(Lista& list, const std::vector<std::unique_ptr<WAN_Message>>& messages);
