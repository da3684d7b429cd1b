#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tabledb/dictionary/people.h"

// The client whose account and fiscal data stand for this one: its associate, when it has one.
ClientRow ApplyAssociateClient(const ClientRow& client);

// The two chains that tie a client to a higher one.
enum class ClientChain { kAssociate = 0, kMonolevel = 1 };

// Where following the chain from `start` in the client file's working view leads.
enum class ChainEnd {
  kEnd = 0,      // It reached 0.
  kTarget = 1,   // It came to `target`, or looped: the chain would be circular.
  kMissing = 2,  // A code on the way has no client.
};
ChainEnd FindAssociationRoot(int target, int start, ClientChain chain);

// The client, other than `except`, that holds this card number or tax number.
std::optional<ClientRow> ClientWithCardNumber(std::int64_t card_number, int except);
std::optional<ClientRow> ClientWithTaxNumber(std::string_view tax_number, int except);
