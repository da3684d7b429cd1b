// The windows of home delivery and of the wide-area link, on a site with a delivery area, a
// courier, a client with an order to repeat and two remote networks.

#include "backoffice/system/remote_networks_screen.h"
#include "cash/delivery/distribute_screen.h"
#include "core/clock.h"
#include "network/dispatch.h"
#include "network/document_counters.h"
#include "network/wan_link.h"
#include "network/wan_messages_screen.h"
#include "screenshot.h"
#include "service/delivery/client_information_screen.h"
#include "service/delivery/client_search_dialogs.h"
#include "service/delivery_orders.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/orders.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"

namespace {

// Sets up one delivery site in the tables and opens the delivery and wide-area windows on it. Each
// picture calls DeliverySite first, because the later steps refer to its codes: client 7, tables
// 101 and 102, courier 5 and payment methods 1 and 2. Two pictures then add orders of their own to
// gtrldlvr. The results of the inserts are discarded, so a refused row does not stop a picture.
void DeliverySite() {
  AreaRow area{.code = 2, .description = "Home delivery", .tables = "101:110"};
  // This option is what marks area 2 as a delivery area; the description is only text.
  area.mloc_autf.Set(AreaOption::kDeliveryArea);
  static_cast<void>(gtrltloc.Insert(area));
  // Creates tables for 101 to 103, the start of the area's range 101:110. The 2 given to Reset is
  // the area code from above.
  for (int number = 101; number <= 103; ++number) {
    auto table = std::make_unique<Mesa>();
    table->Reset(number, 2, false);
    // Ownership moves to AddMesa, so the pointer must not be used after this line.
    AddMesa(std::move(table));
  }
  static_cast<void>(gtrlmemp.Insert({.code = 5, .name = "Rui Costa", .internal_name = "Rui"}));
  // The codigo is that of the courier just inserted, and kDistribute puts the same 5 in the entr
  // of its second order.
  static_cast<void>(gtrlses.Insert({.codigo = 5, .numero = 1}));
  static_cast<void>(gtrltprm.Insert({.param_type = "ZONA", .code = "1", .description = "Centre"}));
  static_cast<void>(gtrltprm.Insert({.param_type = "ZONA", .code = "2", .description = "Riverside"}));
  static_cast<void>(paymentmethod.Insert({.code = 1, .name = "Cash", .psymbol = "A", .forpay = true}));
  static_cast<void>(paymentmethod.Insert({.code = 2, .name = "Card", .psymbol = "B", .forpay = true}));
  static_cast<void>(gtrlmcli.Insert({.code = 7,
                                     .name = "Maria Silva",
                                     .address = "Rua das Flores 10",
                                     .city = "Lisboa",
                                     .postal_code = "1200-195",
                                     .phone = "212 345 678",
                                     .zone = 1}));
  static_cast<void>(gtrltwan.Insert({.codigo = 12, .nome = "Porto", .addr = "192.168.0.12", .net = 1}));
  static_cast<void>(gtrltwan.Insert({.codigo = 14, .nome = "Faro", .addr = "192.168.0.14", .net = 1}));
}

const Screenshot kClientInformation("client-information", [] {
  DeliverySite();
  // Uses table 101 and client 7, the pair the window is opened with below. The time is relative to
  // Now(), so it lies ahead of the clock whenever the picture is made.
  static_cast<void>(gtrldlvr.Insert({.proc = -5, .mesa = 101, .obsp = "No onions", .mpag = 1,
                                     .hora = Now() + 1800, .ccli = 7}));
  // Static, so the list outlives this function, as the window is given its address. Every run of
  // the function shares this one object.
  static ListaDetalhe lines;
  ClientInformationScreen(101, 7, &lines);
});

const Screenshot kNewClient("new-client", [] {
  DeliverySite();
  // These are the digits of client 7's phone number, without the blanks it is stored with.
  NewClientForm("212345678");
});

const Screenshot kSearchClient("search-client", [] {
  DeliverySite();
  SearchClientDialog(false);
});

const Screenshot kRemoteNetworks("remote-networks", [] {
  DeliverySite();
  RemoteNetworksScreen();
});

const Screenshot kWanText("wan-text-message", [] {
  DeliverySite();
  WanTextMessageScreen();
});

const Screenshot kDistribute("distribute", [] {
  DeliverySite();
  // The persons list asks the server's counter for the free group; this program is its own server.
  SetNetHandler(NetMessageType::kSerialNumberRequest, HandleSerialNumberRequest);
  // Both directions are registered before the screen opens: one handler answers the request as the
  // server, this one takes the answer back as the terminal.
  SetNetHandler(NetMessageType::kSerialNumberReply, HandleSerialNumberReply);
  // This order leaves entr at its default, while the next one names courier 5, so the window has
  // an order of each sort. They also differ in payment method, 1 and 2.
  static_cast<void>(gtrldlvr.Insert({.proc = 11, .mesa = 101, .obsp = "No onions", .mpag = 1,
                                     .hora = Now() + 1800, .ccli = 7}));
  // Due at Now() + 300, ahead of the first order's Now() + 1800 although it is inserted later.
  static_cast<void>(gtrldlvr.Insert({.proc = 12, .entr = 5, .mesa = 102, .mpag = 2,
                                     .hora = Now() + 300, .ccli = 7}));
  DeliveryDistributeScreen(1);
});

}  // namespace
