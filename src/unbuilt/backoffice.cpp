// The back-office screens that are not built yet each say so and change nothing.

#include "backoffice/catalogue/cost_centres_screen.h"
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

// Without the euro configuration the rate and currencies stay as they are.
#include "backoffice/site/euro_configuration_screen.h"

void EuroConfigurationScreen() { ShowWarningDialog("Not available"); }
