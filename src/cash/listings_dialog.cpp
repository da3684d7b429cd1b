#include "cash/listings_dialog.h"

#include "cash/listing_columns_dialog.h"
#include "cash/listings.h"
#include "core/translation.h"
#include "devices/device_lists_screen.h"
#include "printing/system_printer.h"
#include "screen/keys.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/shared_values.h"

namespace {

// A list answers its own code, so that choosing an item is never taken for a button.
enum Command : CommandCode { kPrint = 1, kDelete = 3, kNew = 4, kEdit = 5, kChoice = 6 };
constexpr CommandCode kRowStep = 16;
constexpr CommandCode kRowPart = 15;

void FillListings(Lista& list, const tabela& table) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const ListingDefinitionRow& listing : TableListings(table)) {
    list.AddItem(listing.lst_nome, listing.lst_codg * kRowStep + kRowPart);
  }
  list.RestorePosition(position);
}

int SelectedListing(const Lista& list) {
  return list.SelectedItem() ? static_cast<int>(list.SelectedCode() / kRowStep) : 0;
}

}  // namespace

void ShowListingsDialog(const tabela& table) {
  Window window({0, 0, 44, 36}, TranslateText("Report of %s", ListedTableName(table)));
  window.Centre();
  Lista listings(window, {1, 1, 42, 20}, "Configurations", kChoice);
  Lista printers(window, {1, 22, 20, 6}, "Printer", kChoice);
  Botao print(window, {1, 29, 10, 6}, "Print", kPrint, {Icon::kPrint}, key::kF2);
  Botao remove(window, {12, 29, 10, 6}, "Delete", kDelete);
  Botao add(window, {23, 29, 10, 6}, "New", kNew);
  Botao edit(window, {34, 29, 9, 6}, "Edit", kEdit);
  ListDevicePrinters(printers, PrinterListing::kTicketPrinters);
  const std::string remembered = ListingPrinterValueName(table);
  printers.SelectCode(GetSharedInt(remembered, GetSystemPrinter()));

  int chosen = 0;
  for (;;) {
    FillListings(listings, table);
    const bool listed = !listings.empty();
    print.SetEnabled(listed);
    remove.SetEnabled(listed);
    edit.SetEnabled(listed);
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) break;
    const int listing = SelectedListing(listings);
    if (pressed == kNew) {
      if (AskOkCancel("Are you sure you want to create a new configuration?")) {
        static_cast<void>(AddListing(table));
      }
      continue;
    }
    if (listing == 0) continue;
    if (pressed == kPrint) {
      chosen = listing;
      break;
    }
    if (pressed == kDelete && AskOkCancel("Are you sure you want to delete the configuration?")) {
      static_cast<void>(DeleteListingConfig(table, listing));
    }
    if (pressed == kEdit) ListingColumnsEditor(table, listing);
  }
  // The window goes back to the file screen whatever was asked for.
  ClearExitRequest();
  if (chosen == 0) return;
  const int printer = static_cast<int>(printers.SelectedCode());
  SetSharedInt(remembered, printer, Broadcast::kYes);
  PrintListing(table, chosen, printer);
}
