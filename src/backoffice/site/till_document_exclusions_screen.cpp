#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/site/cash_options_screens.h"
#include "cash/screens_above.h"
#include "core/format.h"
#include "core/translation.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode {
  kHelp = 3,
  kRemove = 4,
  kAdd = 5,
};

constexpr HelpTopicNumber kTillDocumentsHelp = 5020;
constexpr std::string_view kClientTicketKey = "EXCLVC";
constexpr ButtonFace kAddFace = ButtonFace{Icon::kRight};

// The sides of a cash movement, by the digit that names them in an exclusion key.
constexpr std::string_view kKinds[] = {"Till",  "Purse",     "Client Account", "Employee Account",
                                       "Sales", "Purchases", "Balance",        "Compensation"};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

std::string ExclusionKey(int source, int destination) {
  return {
      'E', 'X', 'C', 'L', static_cast<char>('0' + source), static_cast<char>('0' + destination)};
}

// The pair of kinds that a key names, or none for a key that is not an exclusion.
std::optional<std::pair<int, int>> ExclusionPair(std::string_view key) {
  if (key.size() != 6 || !key.starts_with("EXCL")) return std::nullopt;
  const int source = key[4] - '0';
  const int destination = key[5] - '0';
  if (source < 0 || source >= kKindCount || destination < 0 || destination >= kKindCount) {
    return std::nullopt;
  }
  return std::pair{source, destination};
}

CommandCode PairCode(int source, int destination) {
  return ListItemCode(16 * source + destination);
}

std::string PairText(int source, int destination) {
  return Format("%s -> %s", TranslateText(kKinds[source]).c_str(),
                TranslateText(kKinds[destination]).c_str());
}

}  // namespace

void TillExclusionsList(Lista& list) {
  list.Clear();
  for (const ConfigKeyRow& row : gtrlsc01) {
    if (row.codigo != kWholeSite) continue;
    if (const auto pair = ExclusionPair(row.tipo)) {
      list.AddItem(PairText(pair->first, pair->second), PairCode(pair->first, pair->second));
    }
  }
}

void TillDocumentExclusionsScreen() {
  Window window({25, 9, 36, 31}, "Till documents");
  Lista& from = window.Add<Lista>({1, 1, 15, 6}, "From");
  Lista& to = window.Add<Lista>({1, 7, 15, 6}, "To");
  window.Add<Botao>({1, 13, 7, 6}, "", kRemove, kDeleteButtonFace, key::kDelete);
  window.Add<Botao>({9, 13, 7, 6}, "", kAdd, kAddFace, key::kInsert);
  Lista& exclusions = window.Add<Lista>({17, 1, 18, 25}, "Exclusions");
  window.Add<HelpButton>({3, 20}, kHelp);
  CheckBox& client_ticket =
      window.Add<CheckBox>({1, 27, 34}, "Do not print client verification ticket");
  for (int kind = 0; kind < kKindCount; ++kind) {
    from.AddItem(TranslateText(kKinds[kind]), ListItemCode(kind));
    to.AddItem(TranslateText(kKinds[kind]), ListItemCode(kind));
  }
  client_ticket.SetChecked(FindConfigInt(kClientTicketKey).value_or(0) != 0);
  TillExclusionsList(exclusions);

  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) break;
    switch (pressed) {
      case kHelp: ShowHelp(kTillDocumentsHelp); break;
      case kAdd: {
        const int source = ListItemNumber(from.SelectedCode());
        const int destination = ListItemNumber(to.SelectedCode());
        const std::string key = ExclusionKey(source, destination);
        if (FindConfigInt(key)) break;
        if (SetConfigInt(key, 0)) {
          exclusions.AddItem(PairText(source, destination), PairCode(source, destination));
        }
        break;
      }
      case kRemove: {
        if (exclusions.empty()) break;
        const int pair = ListItemNumber(exclusions.SelectedCode());
        if (EraseConfigKey(ExclusionKey(pair / 16, pair % 16))) TillExclusionsList(exclusions);
        break;
      }
      default: break;
    }
  }
  SetConfigInt(kClientTicketKey, client_ticket.checked() ? 1 : 0);
}

namespace {
const ScreenRegistration kRegistration{kTillDocumentExclusionsScreen, TillDocumentExclusionsScreen};
}  // namespace
