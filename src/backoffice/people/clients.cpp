#include "backoffice/people/clients.h"

#include "core/text.h"

ClientRow ApplyAssociateClient(const ClientRow& client) {
  if (client.associate == 0) return client;
  return gtrlmcli.FindByKey(client.associate).value_or(client);
}

ChainEnd FindAssociationRoot(int target, int start, ClientChain chain) {
  // A chain that loops without passing through the target would never end: after as many steps
  // as there are clients it has been round, and counts as circular.
  const int steps = gtrlmcli.size() + 1;
  int code = start;
  for (int step = 0; step <= steps; ++step) {
    if (code == target) return ChainEnd::kTarget;
    if (code == 0) return ChainEnd::kEnd;
    const auto client = gtrlmcli.FindByKey(code);
    if (!client) return ChainEnd::kMissing;
    code = chain == ClientChain::kAssociate ? client->associate : client->monolevel_client;
  }
  return ChainEnd::kTarget;
}

std::optional<ClientRow> ClientWithCardNumber(std::int64_t card_number, int except) {
  for (const ClientRow& client : gtrlmcli) {
    if (client.code != except && client.card_number == card_number) return client;
  }
  return std::nullopt;
}

std::optional<ClientRow> ClientWithTaxNumber(std::string_view tax_number, int except) {
  const std::string wanted = StrTrim(tax_number);
  for (const ClientRow& client : gtrlmcli) {
    if (client.code != except && StrTrim(client.tax_number) == wanted) return client;
  }
  return std::nullopt;
}
