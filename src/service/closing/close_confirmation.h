#pragma once

// The steps that both payment screens take when the waiter confirms a close: whether OK prints,
// the number of persons, the meals of a document without details, and the buyer's fiscal data.

#include <optional>
#include <string>

struct Mesa;

// How the close is printed: not, with its details, or without them.
enum class ClosePrint { kNone = 0, kPrinted = 1, kWithoutDetails = 6 };

// OK prints once the bill reaches the area's minimum, or where the area prints a receipt.
ClosePrint PrintOfOk(const Mesa& table);

// The persons where the area asks for them ("Must set the number of persons"), and "Meals" for a
// document without details of one person at most, which then stand for the persons. The persons
// to show, the typed ones or the meals; nothing when the close must wait.
std::optional<int> ConfirmPersons(const Mesa& table, ClosePrint print, int persons);

// The buyer's tax number for a printed document, named where the simplified-invoice rule asks a
// name for a large bill. False when the waiter cancelled it.
bool AskBuyerTaxNumber(const Mesa& table, std::string& tax_number);
