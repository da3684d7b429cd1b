#include "interfaces/object_server/request_log.h"

#include "core/format.h"
#include "core/log.h"
#include "core/sml.h"
#include "interfaces/object_server/connection.h"

namespace {

constexpr std::size_t kLongestLoggedText = 256;
constexpr std::size_t kLoggedTextCut = 252;

std::string Cut(std::string text) {
  if (text.size() > kLongestLoggedText) {
    text.resize(kLoggedTextCut);
    text += "...";
  }
  return text;
}

}  // namespace

bool CarriesCardData(const SMLnode& request) {
  const std::string method = request.GetText("data.method");
  return method == "InjectCardData" || method == "InjectEmployeeCard";
}

std::string LoggedMessageText(const SMLnode& message, std::string_view text) {
  if (!CarriesCardData(message)) return Cut(std::string(text));
  SMLnode masked = message;
  if (SMLnode* pars = masked.Find("data.pars"); pars && pars->ChildCount() > 0) {
    SMLnode& data = *pars->Child(0);
    data.Clear(true);
    data.SetText("****");
  }
  return Cut(masked.Serialize(SmlForm::kTagText));
}

void LogReceivedMessage(const WServerClient& client, const SMLnode& request, ByteSpan message) {
  if (IsLogging(LogClass::kWServer, 3)) {
    const bool binary = !message.empty() && message.front() == 0;
    const std::string text =
        binary ? request.Serialize(SmlForm::kTagText) : std::string(AsText(message));
    LogLine(LogClass::kWServer, 3,
            Format("message received: handle %d, size %d, \"%s\"", client.socket.descriptor(),
                   static_cast<int>(message.size()) + 1, LoggedMessageText(request, text)));
  }
  if (!CarriesCardData(request)) LogHexDump(LogClass::kWServer, 4, message);
}

void LogSentMessage(const WServerClient& client, const SMLnode& message, std::string_view frame) {
  if (!IsLogging(LogClass::kWServer, 3)) return;
  if (client.mode == WServerMode::kBinary) {
    LogMessage(LogClass::kWServer, 3, "message sent: handle %d, size %d",
               client.socket.descriptor(), static_cast<int>(frame.size()));
    LogHexDump(LogClass::kWServer, 4, AsBytes(frame));
    return;
  }
  LogLine(LogClass::kWServer, 3,
          Format("message sent: handle %d, size %d, \"%s\"", client.socket.descriptor(),
                 static_cast<int>(frame.size()) - 1,
                 LoggedMessageText(message, frame.substr(0, frame.size() - 1))));
}
