// The back-office screens that are not built yet each say so and change nothing.

#include "backoffice/catalogue/cost_centres_screen.h"
#include "backoffice/catalogue/dailys_menu_screen.h"
#include "backoffice/catalogue/family_file_screen.h"
#include "backoffice/catalogue/fast_pages_screen.h"
#include "backoffice/catalogue/happy_hour_screen.h"
#include "backoffice/catalogue/product_file_screen.h"
#include "backoffice/catalogue/products_in_automatic_screen.h"
#include "backoffice/params/address_zones_screen.h"
#include "backoffice/params/tax_rates_screen.h"
#include "backoffice/people/client_file_screen.h"
#include "backoffice/site/card_series_screen.h"
#include "backoffice/system/keys_screen.h"
#include "screen/message_dialog.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr int kCancelled = 1;

void NotAvailable() { ShowWarningDialog("Not available"); }

}  // namespace

int NewClientForm(std::string_view) {
  NotAvailable();
  return 0;
}

#include "service/screens_above.h"

namespace {
const ScreenRegistration kNewClientFormRegistration{kNewClientForm, NewClientForm};
}  // namespace
// Without the delivery dialogs no client is found by phone.
int SelectClientDialog(std::string_view) { return kNoClient; }
void DailysMenu() { NotAvailable(); }

// Without bookings no product is a booking product and there is nothing to record.

#include "backoffice/bookings/daily_reservations.h"

bool IsBookingProduct(int) { return false; }
int ResolveReservationClient(int, const ListaDetalhe&, int&) { return 0; }
double HandleReservationProduct(int, double&, ListaDetalhe&, int&, const Mesa&, int) { return 0; }
bool RecordDailyReservation(const ListaDetalhe&, int&) { return false; }
// No meal reservations are booked, so there are none to export.
void ExportDailyReservations() {}

// Without a daily plan there is no current meal.
#include "backoffice/catalogue/daily_meals.h"

int GetCurrentDailyMeal() { return 0; }

// Without the euro configuration the rate and currencies stay as they are.
#include "backoffice/site/euro_configuration_screen.h"

void EuroConfigurationScreen() { ShowWarningDialog("Not available"); }
