#include "payterm/link/epay_message.h"

EpayMessage MakeEpayRequest(std::string_view command, int id) {
  SMLnode message("msg");
  SMLnode& header = message.AddElement("header");
  header.AddText("to", epay::kTerminals);
  header.AddText("from", epay::kFrontOffice);
  SMLnode& fields = message.AddElement("command");
  fields.AddText("name", command);
  fields.AddInt("id", id);
  fields.AddInt("reply", 0);
  message.AddElement("data");
  return message;
}

EpayMessage MakeEpayReply(const EpayMessage& request, bool ok, double paid,
                          std::string_view reason) {
  SMLnode reply("msg");
  SMLnode& header = reply.AddElement("header");
  header.AddText("to", request.GetText("header.from", epay::kFrontOffice));
  header.AddText("from", request.GetText("header.to", epay::kTerminals));
  SMLnode& command = reply.AddElement("command");
  command.AddText("name", request.GetText("command.name", epay::kPay));
  command.AddText("id", request.GetText("command.id", "0"));
  command.AddInt("reply", 1);
  SMLnode& data = reply.AddElement("data");
  data.AddInt("reply", ok ? 1 : 0);
  if (paid != 0) data.AddDouble("paid", paid);
  if (!reason.empty()) data.AddText("reason", reason);
  return reply;
}
