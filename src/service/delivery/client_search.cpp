/*
 * Finds a delivery's clients by bringing the searched text and the stored one to the same plain
 * form and comparing the two. Phone numbers pass through KeepPhoneCharacters and match by their
 * endings; names and addresses pass through NormaliseSearchText and match word by word. The two
 * scans over gtrlmcli apply these tests, skip deleted rows and return copies of the rows.
 * StreetAddress stands apart: it composes the address text from the parts of the street form.
 */
#include "service/delivery/client_search.h"

#include <algorithm>

#include "core/code_page.h"
#include "core/format.h"
#include "core/text.h"

namespace {

constexpr std::size_t kMostSearched = 63;
constexpr std::size_t kMostNumbers = 32;
constexpr std::size_t kMostSearchResults = 100;
constexpr int kAddressWidth = 34;

// Either text may be the shorter one, so 212345678 matches 351212345678 whichever of them was
// stored. An empty text ends every other, so the callers have to keep empty ones out.
bool EndsOneAnother(std::string_view a, std::string_view b) {
  const std::string_view shorter = a.size() <= b.size() ? a : b;
  const std::string_view longer = a.size() <= b.size() ? b : a;
  return longer.ends_with(shorter);
}

}  // namespace

std::string KeepPhoneCharacters(std::string_view text) {
  std::string kept;
  for (const char c : text.substr(0, kMostSearched)) {
    if ((c >= '0' && c <= '9') || c == ',' || c == '/') kept.push_back(c);
  }
  return kept;
}

std::vector<std::string> StoredPhoneNumbers(std::string_view stored) {
  std::vector<std::string> numbers;
  std::vector<std::string> parts = Split(KeepPhoneCharacters(stored), ',');
  if (parts.size() > kMostNumbers) parts.resize(kMostNumbers);
  for (const std::string& part : parts) {
    const std::vector<std::string> pieces = Split(part, '/');
    if (pieces.empty()) continue;
    const std::string& base = pieces[0];
    // An empty number would be the ending of every search, and so match every caller.
    if (!base.empty()) numbers.push_back(base);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const std::string& ending = pieces[i];
      if (ending.empty()) continue;
      // For 212345678/79 the first 9 - 2 = 7 digits, 2123456, are kept and 79 follows them. An
      // ending as long as the base, or one after an empty base, stands as a number of its own.
      numbers.push_back(ending.size() >= base.size()
                            ? ending
                            : base.substr(0, base.size() - ending.size()) + ending);
    }
  }
  return numbers;
}

bool PhoneNumbersMatch(std::string_view searched, std::string_view stored) {
  const std::string wanted = KeepPhoneCharacters(searched);
  if (wanted.empty()) return false;
  const std::vector<std::string> numbers = StoredPhoneNumbers(stored);
  return std::ranges::any_of(
      numbers, [&](const std::string& number) { return EndsOneAnother(number, wanted); });
}

std::string NormaliseSearchText(std::string_view text) {
  const std::string plain = ToUpper(ToAscii(text.substr(0, kMostSearched)));
  std::string kept;
  for (char c : plain) {
    // A comma parts two words, so NOVA,12 becomes NOVA 12 and not NOVA12.
    if (c == ',') c = ' ';
    const bool wanted = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ';
    if (!wanted) continue;
    kept.push_back(c);
  }
  std::string normal;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    // A run of blanks keeps only its last one, and a blank at the end goes. One blank can stay in
    // front; it makes an empty word in ClientTextMatches, which is skipped there.
    if (kept[i] == ' ' && (i + 1 == kept.size() || kept[i + 1] == ' ')) continue;
    normal.push_back(kept[i]);
  }
  return normal;
}

bool ClientTextMatches(std::string_view searched, std::string_view stored) {
  const std::string words = NormaliseSearchText(searched);
  const std::string text = NormaliseSearchText(stored);
  if (words.empty() || text.empty()) return false;
  for (const std::string& word : Split(words, ' ')) {
    if (!word.empty() && text.find(word) == std::string::npos) return false;
  }
  return true;
}

std::vector<ClientRow> ClientsByPhone(std::string_view phone) {
  std::vector<ClientRow> found;
  for (const ClientRow& client : gtrlmcli) {
    if (client.deleted) continue;
    if (PhoneNumbersMatch(phone, client.phone) || PhoneNumbersMatch(phone, client.fax)) {
      found.push_back(client);
    }
  }
  return found;
}

std::vector<ClientRow> SearchClients(const ClientSearch& search) {
  std::vector<ClientRow> found;
  for (const ClientRow& client : gtrlmcli) {
    if (client.deleted) continue;
    if (!StrIsBlank(search.phone) && !PhoneNumbersMatch(search.phone, client.phone) &&
        !PhoneNumbersMatch(search.phone, client.fax)) {
      continue;
    }
    if (!StrIsBlank(search.name) && !ClientTextMatches(search.name, client.name)) continue;
    if (!StrIsBlank(search.address) && !ClientTextMatches(search.address, client.address)) {
      continue;
    }
    if (search.code != 0 && client.code != search.code) continue;
    found.push_back(client);
    // Tested after the row was added, so the result can hold one client more than the limit.
    if (found.size() > kMostSearchResults) break;
  }
  return found;
}

std::string StreetAddress(std::string_view street, int door, std::string_view floor) {
  const std::string number = Format("%d %s", door, floor);
  const int width = kAddressWidth - static_cast<int>(number.size());
  // Door 12 and floor 3E make a number of 5 characters, which leaves 34 - 5 = 29 for the street,
  // 35 in all with the comma. A number of 34 characters or more leaves no street.
  const std::size_t kept = static_cast<std::size_t>(std::max(width, 0));
  return Format("%s,%s", street.substr(0, std::min(street.size(), kept)), number);
}
