#pragma once

// What a waiter's radio hand-held asks of a table: order, sub-total, bill, partial payment,
// cancellation, transfer, discount and the editing of the order. The radio link hands over one
// request at a time, with the hand-held to answer set as the one being served; every outcome is
// answered on its two lines of 16 characters through RadioTerminalWriteLine, with result 1 for a
// refusal or an error. Each operation takes the table's lock itself and releases it before it
// returns.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "service/handhelds/radio_request.h"

class ListaDetalhe;
struct Mesa;

// The letters of the table requests.
enum class HandheldLetter : int {
  kOrder = 'P',
  kSubtotal = 'S',
  kBill = 'C',
  kPartialPayment = 'G',
  kCancel = 'A',
  kEditedOrder = 'E',
  kTransfer = 'T',
  kDiscount = 'D',
};

// An item code that stands for every line of the table in a transfer.
inline constexpr int kEveryLineCode = 896;
// A quantity above this orders half doses: 91 is one half dose.
inline constexpr int kHalfDoseQuantityBase = 90;

// The site's key: an order's aux is the number of the employee who orders, not the people count.
inline constexpr std::string_view kOrderNamesEmployeeKey = "PEDEMP";

// The entry point. `pairs` holds at least `request.pair_count` items; more are ignored.
void HandleHandheldCommand(const RadioRequest& request, RadioPairs pairs);

// Every answer of the table requests leaves through these, to RadioTerminalWriteLine and
// RadioTerminalSendData, and passes the listener on its way; none listens while it is empty.
void AnswerHandheldText(const std::string& text, RadioResult result);
void SendHandheldData(ByteSpan block);
void SetHandheldAnswerListener(std::function<void(const RadioAnswer&)> listener);

// Replaces each request code by the code of the product for sale that has it, -1 for none; a
// quantity above 90 of a product with a half dose orders quantity - 90 of the half dose.
void HandheldItemsToProducts(std::span<RadioPair> items);

// The items as order lines of the table: HandheldItemsToProducts, then the code list. Answers
// the number of items that built no valid line, with `lines` empty when there was one.
int HandheldItemsToLines(std::vector<RadioPair> items, ListaDetalhe& lines, int employee,
                         const Mesa& table);

// The operations, once the dispatcher found the employee and checked the table and the
// employee's access to it. `items` are request codes, as the hand-held sent them.
void HandheldOrderRequest(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                          int employee);
[[nodiscard]] bool HandheldSubtotalAllowed(const Mesa& table, const RadioRequest& request,
                                           int employee);
void HandheldSubtotalRequest(Mesa& table, const RadioRequest& request, int employee);
void HandheldBillRequest(Mesa& table, const RadioRequest& request, int employee);
void HandheldPartialPayment(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                            int employee);
void HandheldCancelRequest(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                           int employee);
void HandheldTransferRequest(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                             int employee);
void HandheldDiscountRequest(Mesa& table, const RadioRequest& request, int employee);

// The editing of a table's order on the hand-held (handheld_order_edit.cpp): a cancellation with
// one item of code 0 asks for the table's order, which is sent as a list of request codes and
// quantities; the edited list that comes back orders what went up and cancels what went down.
void RadioSendTableOrderForEdit(Mesa& table, const RadioRequest& request, int employee);
void RadioApplyTableOrderEdit(Mesa& table, const RadioRequest& request, RadioPairs items,
                              int employee);
