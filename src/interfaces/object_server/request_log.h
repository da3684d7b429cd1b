#pragma once

// What the object server logs of its messages. Card data that a client injects never reaches the
// log: its parameter is masked in the text and the message is left out of the hex dumps.

#include <string>
#include <string_view>

#include "core/bytes.h"

class SMLnode;
struct WServerClient;

// Whether the request hands the terminal card data.
bool CarriesCardData(const SMLnode& request);
// The message's text as it is logged: masked when it carries card data, cut after 252 characters
// and "..." when it is over 256.
std::string LoggedMessageText(const SMLnode& message, std::string_view text);

void LogReceivedMessage(const WServerClient& client, const SMLnode& request, ByteSpan message);
void LogSentMessage(const WServerClient& client, const SMLnode& message, std::string_view frame);
