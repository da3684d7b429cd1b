// The client file and its new-client window, and the small tables around clients and taxes.

#include "backoffice/params/address_zones_screen.h"
#include "backoffice/params/tax_rates_screen.h"
#include "backoffice/people/client_file_screen.h"
#include "backoffice/site/card_series_screen.h"
#include "backoffice/site/cash_options_screens.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/network.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screenshot.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

// Pairs screenshot names with functions that fill the tables a window reads and then open that
// window. AddClients supplies the rows for both pictures of the client file, while the smaller
// pictures write just what they need next to their own screen call. The data goes in before that
// call, because the code after it would not run until the window returns. The table rows are
// written with InsertOrUpdate, so a type and code that appear in several functions, such as GDSC
// 1, can be written again.
void AddClients() {
  const struct {
    const char* type;
    // Held as text, because the zone codes are padded with blanks to three characters, as in "
    // 1", while the other types use the bare digit.
    const char* code;
    const char* description;
  } params[] = {{"TPRC", "1", "Table"},      {"TPRC", "2", "Counter"},  {"GDSC", "1", "Regulars"},
                {"GDSC", "2", "Staff"},      {"QCLI", "1", "Good"},     {"QCLI", "2", "Late payer"},
                {"ZONA", "  1", "Old town"}, {"ZONA", "  2", "Harbour"}};
  for (const auto& p : params) {
    gtrltprm.InsertOrUpdate({.param_type = p.type, .code = p.code, .description = p.description});
  }
  const char* names[] = {"Anna Berg",   "Carlos Dias", "Harbour Hotel", "Ines Moura",
                         "Jon Keller",  "Lena Ortiz",  "Marta Silva",   "Office Park Ltd",
                         "Paul Weiss",  "Rita Nunes"};
  int code = 0;
  for (const char* name : names) {
    // Incremented before use, so codes start at 1: the first name gets code 1 and card 1001, the
    // tenth gets code 10 and card 1010.
    ++code;
    // Apart from code, name and card number the clients are identical. Group 1 and zone 1 have
    // matching GDSC and ZONA rows above, and the balance is the debt with its sign turned.
    gtrlmcli.InsertOrUpdate({.code = code,
                             .name = name,
                             .address = "12 Quay Street",
                             .city = "Porto",
                             .postal_code = "4000-123",
                             .phone = "220 123 456",
                             .tax_number = "500100200",
                             .discount_group = 1,
                             .card_number = 1000 + code,
                             .credit_limit = 250,
                             .total_debt = 48.5,
                             .balance = -48.5,
                             .zone = 1,
                             .obs = "Prefers the window table"});
  }
}

const Screenshot kClientFile("client-file", [] {
  AddClients();
  ClientFileScreen();
});
const Screenshot kClientFileAdvanced("client-file-advanced", [] {
  AddClients();
  // Posted ahead of the screen, since control does not come back here until the screen ends; the
  // key is then already waiting when it starts reading.
  PostKey(key::kF2);
  ClientFileScreen();
});
const Screenshot kNewClient("new-client", [] { NewClientDialog(); });

const Screenshot kTaxRates("tax-rates", [] {
  // This row and the next share code 1 and are told apart by param_type alone: TIVA carries the
  // number 6, MIVA the text M01.
  gtrltprm.InsertOrUpdate({.param_type = "TIVA", .code = "1", .description = "Reduced",
                           .param_value = 6});
  gtrltprm.InsertOrUpdate(
      {.param_type = "MIVA", .code = "1", .description = "Basic food", .text = "M01"});
  TaxRatesScreen();
});
const Screenshot kAddressZones("address-zones", [] {
  // The codigo of 2 is the same number as the param_value of the zone below, so change the two
  // together.
  gtrltwan.InsertOrUpdate({.codigo = 2, .nome = "North store"});
  gtrltprm.InsertOrUpdate({.param_type = "ZONA", .code = "  1", .description = "Old town",
                           .param_value = 2});
  AddressZonesScreen();
});
const Screenshot kTillDocuments("till-documents", [] {
  // Both settings are written explicitly, so the picture does not depend on values they held
  // before.
  SetConfigInt("EXCL01", 0);
  SetConfigInt("EXCL24", 0);
  TillDocumentExclusionsScreen();
});

const Screenshot kCardSeries("card-series", [] {
  gtrltprm.InsertOrUpdate({.param_type = "GDSC", .code = "1", .description = "Regulars"});
  cardseries.InsertOrUpdate({.id = 1,
                             .description = "Bar cards",
                             .start = 1,
                             .end = 100,
                             .maxvalue = 150,
                             .obsreq = "Card table",
                             .active = true});
  // Sets neither maxvalue, obsreq nor active, so the list has a sparse row beside the full one.
  // The ranges 1 to 100 and 500 to 600 do not overlap.
  cardseries.InsertOrUpdate({.id = 2, .description = "Terrace", .start = 500, .end = 600});
  CardSeriesScreen();
});

}  // namespace
