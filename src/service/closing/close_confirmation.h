#pragma once

// The steps that both payment screens take when the waiter confirms a close: whether OK prints,
// the number of persons, the meals of a document without details, and the buyer's fiscal data.

#include <string>

class TextBox;
struct Mesa;

// How the close is printed: not, with its details, or without them.
enum class ClosePrint { kNone = 0, kPrinted = 1, kWithoutDetails = 6 };

// OK prints once the bill reaches the area's minimum, or where the area prints a receipt.
ClosePrint PrintOfOk(const Mesa& table);

// The persons where the area asks for them ("Must set the number of persons"), and "Meals" for a
// document without details of one person at most, which `persons` then shows. False when the
// close must wait.
bool ConfirmPersons(const Mesa& table, ClosePrint print, TextBox& persons);

// The buyer's tax number for a printed document, named where the simplified-invoice rule asks a
// name for a large bill. False when the waiter cancelled it.
bool AskBuyerTaxNumber(const Mesa& table, std::string& tax_number);
