/*
 * Defines the tables of the business day, the tills, the money movements and the payment methods,
 * one object for each extern declaration in the header. The row types there carry the fields and
 * keys; the entries here add the names and, for three tables, an archive letter.
 */
#include "tabledb/dictionary/cash.h"

// C++ fixes no construction order between globals of different source files, so initialisers
// elsewhere cannot count on these tables being ready.
Table<BusinessDateRow> gtrldata({.object = "gtrldata", .name = "files.data.gtrldata"});
Table<CashierDefinition> gtrlcaix({.object = "gtrlcaix", .name = "files.data.gtrlcaix"});
Table<FinancialCloseRow> fechofin({.object = "fechofin", .name = "files.data.fechofin"});
Table<FinancialBalanceRow> fcbalance({.object = "fcbalance", .name = "files.data.fcbalance"});
// Made by imports from outside; the program only reads them.
Table<OlderPayMethodRow> fps_dat({.object = "fps_dat", .name = "files.fps_dat"});
Table<AccountRow> ccontas_dat({.object = "ccontas_dat", .name = "files.ccontas_dat"});
Table<TaxRateRow> iva_dat({.object = "iva_dat", .name = "files.iva_dat"});
Table<EnvelopeRow> gtrlenv({.object = "gtrlenv", .name = "files.data.gtrlenv"});
Table<EnvelopeOperationRow> gtrlenvo({.object = "gtrlenvo", .name = "files.data.gtrlenvo"});
Table<ClockInRow> gtrlses({.object = "gtrlses", .name = "files.data.gtrlses"});
Table<CashierTransportRow> cashiertransport({
    .object = "cashiertransport",
    .name = "files.data.cashiertransport",
});
// The payment method is part of the key, so a document paid in two ways has two rows.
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
