// The open tables as the mobile wallet looks for the bill that a payment names, and where its
// receipt goes.

#include "payterm/wallet/mobile_wallet.h"
#include "service/closing/document_printing.h"
#include "service/tables/mesa.h"

namespace {

constexpr int kReferenceLimit = 10'000'000;

std::optional<int> FindOpenTableProcess(int reference) {
  std::optional<int> found;
  ForEachMesa([&](Mesa& table) {
    if (!found && table.is_open() && table.opening.process % kReferenceLimit == reference) {
      found = table.opening.process;
    }
  });
  return found;
}

std::optional<std::pair<std::string, std::vector<int>>> OpenTable(int process) {
  const Mesa* table = FindOpenMesaByProcess(process);
  if (table == nullptr) return std::nullopt;
  return std::pair{table->DisplayName(),
                   table->DocumentPrinters(DocumentKind::kConsultation, 0, 0)};
}

const WalletTablesRegistration kRegistration{
    {.find_open = FindOpenTableProcess, .open_table = OpenTable}};

}  // namespace
