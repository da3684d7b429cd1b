#pragma once

// The text messages of the wide-area link, as the remote messages screen opens them.

// "Messages Waiting": the messages received and still to send (on the server).
void WanMessagesScreen();
// "Text Messages": writes a text message to another site.
void WanTextMessageScreen();
