/*
 * Searches the client table by several criteria at once and lets the user pick one of the rows
 * found. Each change of a criterion makes the dialog's loop build a new Criteria and call Fill,
 * which filters, sorts and relists the clients. The list holds just names and codes, so OK reads
 * the chosen client again by its code. The overload that takes a code wraps the same window and
 * reduces the answer to a code or nothing.
 */
#include "service/closing/client_picker_dialog.h"

#include <algorithm>

#include "core/text.h"
#include "core/translation.h"
#include "screen/widgets.h"
#include "service/client_picker.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kRegular = 3,
  kCriterion = 4,
  kResult = 5,
};

// Past this many rows a search stops: a longer list helps nobody at the counter. With nothing to
// search for, every client is listed, so that the whole list can be scrolled by name.
constexpr int kMostRows = 100;
constexpr CommandCode kAllZones = -1;

// The criteria that are set must all match. Zero means "not asked" for card and code, but zone
// uses -1, so a zone with code 0 can still be searched. Words and observations must arrive folded,
// because they are compared with folded text.
struct Criteria {
  std::vector<std::string> name_words;
  std::int64_t card = 0;
  int code = 0;
  int zone = -1;
  std::string observations;

  bool empty() const {
    return name_words.empty() && card == 0 && code == 0 && zone < 0 && observations.empty();
  }
  bool Match(const ClientRow& client) const {
    const std::string name = FoldText(client.name);
    // Words may stand anywhere and in any order: "sil mar" finds "Maria Silva".
    for (const std::string& word : name_words) {
      if (name.find(word) == std::string::npos) return false;
    }
    if (card != 0 && client.card_number != card) return false;
    if (code != 0 && client.code != code) return false;
    if (zone >= 0 && client.zone != zone) return false;
    return observations.empty() || FoldText(client.obs).find(observations) != std::string::npos;
  }
};

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (std::string& word : Split(FoldText(text), ' ')) {
    // Two spaces in a row yield an empty piece, which is dropped so that it does not count as a
    // criterion.
    if (!word.empty()) words.push_back(std::move(word));
  }
  return words;
}

void Fill(Lista& list, const Criteria& criteria) {
  std::vector<ClientRow> found;
  for (const ClientRow& client : gtrlmcli.Rows()) {
    if (client.deleted || !criteria.Match(client)) continue;
    found.push_back(client);
    // Stops after the 101st match. The cut comes before the sort, so a long result is the first
    // 101 matches in table order, shown by name, and not the first 101 names.
    if (!criteria.empty() && static_cast<int>(found.size()) > kMostRows) break;
  }
  std::stable_sort(found.begin(), found.end(), [](const ClientRow& a, const ClientRow& b) {
    return CompareTextFolded(a.name, b.name) < 0;
  });
  list.Clear();
  for (const ClientRow& client : found) list.AddItem(client.name, client.code);
}

}  // namespace

bool ClientPickerDialog(ClientRow& chosen) {
  Window window({21, 2, 38, 55}, "Clients");
  window.Centre();
  TextBox& name =
      window.Add<TextBox>({1, 1, 36}, "Name\aclient", TextBoxOptions{.code = kCriterion});
  TextBox& card = window.Add<TextBox>(
      {1, 8, 17}, "Card", TextBoxOptions{.format = FieldFormat::kInteger, .code = kCriterion});
  TextBox& code = window.Add<TextBox>(
      {19, 8, 18}, "Code", TextBoxOptions{.format = FieldFormat::kInteger, .code = kCriterion});
  Lista& zone = window.Add<Lista>({1, 15, 17, 6}, "Zone", kCriterion);
  zone.AddItem(TranslateText("(All)\azones"), kAllZones);
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string("ZONA"))) {
    if (!row.deleted) zone.AddItem(row.description, ParseInt(row.code));
  }
  TextBox& observations =
      window.Add<TextBox>({19, 15, 18}, "Observations", TextBoxOptions{.code = kCriterion});
  Lista& results = window.Add<Lista>({1, 22, 36, 25}, "", kResult);
  window.Add<Botao>({1, 48, 14, 6}, "Regular Client", kRegular, ButtonFace{Icon::kPerson});
  window.Add<CancelButton>({16, 48}, kCancel);
  OkButton& ok = window.Add<OkButton>({27, 48}, kOk);

  const auto search = [&] {
    Criteria criteria{.name_words = Words(name.text()),
                      .card = ParseInt64(card.text()),
                      .code = code.GetInt(),
                      .zone = static_cast<int>(std::max<CommandCode>(zone.SelectedCode(), -1)),
                      .observations = FoldText(StrTrim(observations.text()))};
    Fill(results, criteria);
  };
  search();
  // Has to follow the first search, which fills the list.
  results.SelectCode(chosen.code);  // The client of the caller, when listed.
  for (;;) {
    ok.SetEnabled(!results.empty());
    switch (window.Run()) {
      case kCriterion: search(); break;
      case kRegular:
        chosen = ClientRow{.code = kNoClient, .name = TranslateText("Regular Client")};
        return true;
      case kOk:
        // When the code no longer finds a client, the window stays open and `chosen` is unchanged.
        if (const auto client = gtrlmcli.FindByKey(static_cast<int>(results.SelectedCode()))) {
          chosen = *client;
          return true;
        }
        break;
      case kCancel: return false;
      default: break;
    }
  }
}

std::optional<int> ClientPickerDialog(int client) {
  ClientRow chosen{.code = client};
  // Cancelling gives nothing, while "Regular Client" gives kNoClient, so callers can tell the two
  // apart.
  if (!ClientPickerDialog(chosen)) return std::nullopt;
  return chosen.code;
}
