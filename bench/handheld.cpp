// An order of five products from a radio hand-held, as its receiver relays it to the server in a
// FROM_ANTENA message: queued, decoded in an idle pass, served by the table service and stored
// with its table, against the same order through XML-RPC ("RequestServer.Order", parsed and
// answered by the route). An order that is taken is answered with nothing but the antenna's own
// acknowledgement, so the hand-held's side ends once its order is stored, where the XML-RPC call
// answers. Each side ends with the server's queue handled, as a loop pass would. A lone server, in
// a site of its own.

#include <stdexcept>

#include "core/format.h"
#include "core/scheduler.h"
#include "core/sml.h"
#include "devices/handheld_messages.h"
#include "figure.h"
#include "interfaces/handhelds/first_generation_requests.h"
#include "interfaces/xmlrpc.h"
#include "lone_server.h"
#include "network/dispatch.h"
#include "service/tables/mesa.h"
#include "support/temporary_site.h"
#include "tabledb/dictionary/cash.h"

namespace {

constexpr int kWaiter = 7;
constexpr int kHandheld = 7;
constexpr int kHandheldTable = 12;
constexpr int kRpcTable = 13;
constexpr std::uint32_t kReceiver = 0x03010001;
constexpr int kProducts = 5;

std::string RpcOrder() {
  std::string lines;
  for (int product = 1; product <= kProducts; ++product) {
    lines += Format(
        "<value><struct><member><name>product_code</name><value><i4>%d</i4></value></member>"
        "<member><name>qnt</name><value><double>1</double></value></member></struct></value>",
        product);
  }
  return Format(
      "<?xml version=\"1.0\"?><methodCall><methodName>RequestServer.Order</methodName><params>"
      "<param><value><i4>%d</i4></value></param><param><value><i4>%d</i4></value></param>"
      "<param><value><array><data>%s</data></array></value></param></params></methodCall>",
      kRpcTable, kWaiter, lines);
}

// The hand-held's packet as its receiver hears it: header, table, aux, then the pairs.
Bytes OrderPacket(int order_number) {
  ByteWriter packet;
  packet.U8(0xAE).U8(0xAE).U8('P').U16(kHandheld).U16(0).U16(order_number).U16(kProducts);
  packet.U16(kHandheldTable).U16(0);
  for (int product = 1; product <= kProducts; ++product) packet.U16(product).U16(1);
  return packet.Take();
}

// Runs the tasks until the table holds the order.
void AwaitOrder(int table) {
  for (int pass = 0; FindMesa(table)->lines.empty(); ++pass) {
    if (pass == 1000) throw std::runtime_error(Format("no order on table %d", table));
    RunScheduler({.timeout_ms = 0, .return_when_ran = true}, "handheld bench");
  }
}

const Figure kHandheldOrder("handheld", AtMost(2.0), [] {
  TemporarySite site;
  StartLoneServer(kProducts, kWaiter);
  static_cast<void>(gtrlses.Insert({.codigo = kWaiter, .comando = kHandheld, .numero = 1}));
  for (const int table : {kHandheldTable, kRpcTable}) {
    static_cast<void>(FindMesa(table)->Open(kWaiter, 2, 1000 + table));  // Numbered already.
  }
  StartAntennaRequestsTask();

  int order_number = 0;
  const std::string rpc_text = RpcOrder();
  const auto from_handheld = [&] {
    FindMesa(kHandheldTable)->lines.FreeLines();
    // A packet sent again would be dropped: each has an order number of its own.
    HandleFromAntena({FromAntenaMessage(kReceiver, OrderPacket(++order_number)), 2});
    AwaitOrder(kHandheldTable);
    NetProcessQueuedMessages();
  };
  const auto through_rpc = [&] {
    FindMesa(kRpcTable)->lines.FreeLines();
    SMLnode request;
    if (!request.ParseString(rpc_text)) throw std::runtime_error("parse");
    const SMLnode reply = XmlRpcAnswer(request, 3);
    if (reply.ToString(SmlForm::kTagText).find("<i4>1</i4>") == std::string::npos) {
      throw std::runtime_error("the order was refused: " + reply.ToString(SmlForm::kTagText));
    }
    NetProcessQueuedMessages();
  };
  // Both ways work before they are timed.
  from_handheld();
  through_rpc();

  const double ratio = TimeRatio(from_handheld, through_rpc);
  StopAntennaRequestsTask();
  return ratio;
});

}  // namespace
