#include "tabledb/dictionary/cash.h"

Table<BusinessDateRow> gtrldata({.object = "gtrldata", .name = "files.data.gtrldata"});
Table<CashierDefinition> gtrlcaix({.object = "gtrlcaix", .name = "files.data.gtrlcaix"});
Table<FinancialCloseRow> fechofin({.object = "fechofin", .name = "files.data.fechofin"});
Table<ClockInRow> gtrlses({.object = "gtrlses", .name = "files.data.gtrlses"});
Table<CashierTransportRow> cashiertransport({
    .object = "cashiertransport",
    .name = "files.data.cashiertransport",
});
Table<CashierMovement> cashier({
    .object = "cashier",
    .name = "files.data.cashier",
    .archive_letter = 'x',
});
Table<SessionOperation> session({
    .object = "session",
    .name = "files.data.session",
    .archive_letter = 's',
});
Table<PaymentMethodRow> paymentmethod({
    .object = "paymentmethod",
    .name = "files.data.paymentmethod",
});
Table<MobilePayRow> mobilepaytrans({
    .object = "mobilepaytrans",
    .name = "files.data.mobilepaytrans",
    .archive_letter = 'w',
});
// Kept over the day close until it is replayed.
Table<OfflineLoyaltyRow> offlineloyalty({
    .object = "offlineloyalty",
    .name = "files.data.offlineloyalty",
});
