#pragma once

// The commands of the request screen, by group. Each works on the screen's state and widgets; the
// screen's loop (request_screen.cpp) dispatches to them by the kind of the command code.

#include <optional>
#include <string>

#include "service/request/request_layout_screen.h"
#include "service/request/request_state.h"

class ShownTable;
class Window;

struct RequestScreen {
  RequestState& state;
  RequestWidgets& widgets;
  Window& window;
  ShownTable& consumption;  // The table's lines and total, in widgets.consumption and its total.
};

// The bars (request_bars.cpp).
void LoadBars(RequestScreen& screen);
void StoreBarPositions(const RequestScreen& screen);
void OnBarCommand(RequestScreen& screen, CommandCode code);
// Fills the product grid of the selected sub-family or page.
void RebuildProducts(RequestScreen& screen);

// Product entry (product_entry.cpp).
struct ProductAddition {
  int product = 0;
  double quantity = 0;  // 0: from the quantity field.
  std::optional<double> price;
  int serial = -1;  // -1: none.
};
void AddProductToRequest(RequestScreen& screen, ProductAddition addition);
void OnProductButton(RequestScreen& screen, int index);
void OnRequestLineSelected(RequestScreen& screen);
void DeleteRequestLine(RequestScreen& screen);
void AddProductByCode(RequestScreen& screen);
void RunBookingClientRule(RequestScreen& screen, int client);
// A card read or a waiting key, outside the buttons.
void HandleInputOutsideButtons(RequestScreen& screen);
void AskNumberOfClients(RequestScreen& screen);
// The customer display after a line was added or deleted.
void ShowRequestOnCustomerDisplay(const RequestScreen& screen, const LinhaDetalhe* changed,
                                  bool cancelled);
// Writes the serial number's digits into the '#' characters, from the right.
std::string FillSerialDigits(std::string_view description, int serial);

// Request, payment and table commands (table_commands.cpp).
void EnableCommandButtons(RequestScreen& screen);
std::string RequestWindowTitle(const RequestState& state);
// Button 58 adds a product by its code for employees who may not grant offers.
bool OfferButtonIsProductByCode(const RequestWidgets& widgets);
void MakeRequest(RequestScreen& screen);
void OnTableCommand(RequestScreen& screen, CommandCode code);
void PrintRequestSubtotal(RequestScreen& screen);
void OnPanelCommand(RequestScreen& screen, int index);
// The consumption view while the panel toggle is down, else the payment panel.
void ShowPageOfToggle(RequestScreen& screen);
void RecomputeChange(RequestScreen& screen);
// After a payment the panel shows what was paid until the next command.
void ClearPaymentPanel(RequestScreen& screen);
void RefreshTotals(RequestScreen& screen);
void ShowTableAndRequestOnDisplay(const RequestScreen& screen);
void SetQuantityField(RequestScreen& screen, double quantity);
// Moves the screen to another table: the lists follow it.
void MoveToTable(RequestScreen& screen, int table_number);
// True when the drawer wait was cancelled.
bool WaitDrawerClosed(bool may_cancel);
