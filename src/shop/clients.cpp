#include "shop/clients.h"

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

namespace {

// The first client other than `except` whose field is equal, read in place: the press that checks
// it must stay quick with a large client file.
template <typename Matches>
std::optional<ClientRow> FindOtherClient(std::string_view field_name, int except, Matches matches) {
  const int field = gtrlmcli.FieldIndex(field_name);
  const int code = gtrlmcli.FieldIndex("code");
  const RowStore& rows = gtrlmcli.rows();
  for (int index = 0; index < rows.size(); ++index) {
    const RowView row = rows[index];
    if (matches(row, field) && row.Int(code) != except) return gtrlmcli.FindByKey(row.Int(code));
  }
  return std::nullopt;
}

}  // namespace

std::optional<ClientRow> ClientWithCardNumber(std::int64_t card_number, int except) {
  return FindOtherClient("card_number", except,
                         [&](RowView row, int field) { return row.Int(field) == card_number; });
}

std::optional<ClientRow> ClientWithTaxNumber(std::string_view tax_number, int except) {
  const std::string wanted = StrTrim(tax_number);
  return FindOtherClient("tax_number", except, [&](RowView row, int field) {
    return StrTrim(row.Text(field)) == wanted;
  });
}
