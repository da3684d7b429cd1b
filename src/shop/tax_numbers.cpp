/*
 * Cleans and checks a buyer's tax number, finds the name and address that belong to it, and
 * remembers them. Saving and looking up a fiscal entity use the same normal form, so a number
 * typed with spaces or in lower case finds the row saved under it. The client file is separate: a
 * number offered to it is cut to length but not normalised.
 */
#include "shop/tax_numbers.h"

#include <cctype>

#include "core/format.h"
#include "core/settings.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "shop/business_day.h"
#include "shop/clients.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::size_t kNumberLength = 31;
constexpr std::size_t kNameLength = 40;
constexpr std::size_t kClientTaxNumberLength = 20;
constexpr std::size_t kForeignNumberLength = 7;
constexpr char kPseudoMark = '#';

// The cast is needed because std::isspace is undefined for negative values, which a plain char
// above 127 can have.
bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsPortugal() {
  return EqualsIgnoringCase(StrTrim(ProgramSettings.GetString("Country")), "PT");
}

}  // namespace

std::string NormaliseTaxNumber(std::string_view text) {
  std::string number;
  for (const char c : text) {
    if (!IsBlank(c)) number += c;
  }
  return number;
}

std::string TaxNumberNormalForm(std::string_view text) {
  return StrLeft(ToUpper(NormaliseTaxNumber(text)), kNumberLength);
}

bool IsValidPortugueseTaxNumber(std::string_view number) {
  number = number.substr(0, std::min(number.size(), kNumberLength));
  // Only the upper-case prefix is removed, so callers should pass the normal form: "pt" would be
  // taken for the start of a foreign number and judged by length alone.
  if (number.starts_with("PT")) number.remove_prefix(2);
  if (!number.empty() && std::isalpha(static_cast<unsigned char>(number[0]))) {
    return number.size() >= kForeignNumberLength;
  }
  if (number.size() != 9 || !StrIsAllDigits(number.substr(0, 8))) return false;
  // The first eight digits are weighted 9 down to 2. For 123456789 the sum is 156 and the
  // remainder by 11 is 2, so the check digit is 11 - 2 = 9 and the number is valid. Remainders 0
  // and 1 give the check digit 0.
  int sum = 0;
  for (int i = 0; i < 8; ++i) sum += (9 - i) * (number[i] - '0');
  const int remainder = sum % 11;
  const char check = remainder < 2 ? '0' : static_cast<char>('0' + 11 - remainder);
  return number[8] == check;
}

TaxNumberLookup LookupTaxNumber(std::string& number, PseudoTaxNumber pseudo) {
  TaxNumberLookup found;
  const std::string normal = TaxNumberNormalForm(number);
  if (!StrIsBlank(normal)) {
    // Remembered buyers come before clients. Clients are searched for the number as given and then
    // for its normal form, since their file may hold either.
    if (const auto entity = fiscaldata.FindByKey(normal)) {
      found.name = entity->name;
      found.address = entity->address;
    } else if (auto client = gtrlmcli.FindByFields(&ClientRow::tax_number, number)) {
      found.name = client->name;
      found.address = client->address;
    } else if (auto same = gtrlmcli.FindByFields(&ClientRow::tax_number, normal)) {
      found.name = same->name;
      found.address = same->address;
    }
  }
  // Only the caller's number is emptied: the name and address found under it are still returned,
  // and the result stays valid because the check for Portugal is skipped.
  if (pseudo == PseudoTaxNumber::kClear && normal.starts_with(kPseudoMark)) {
    number.clear();
    return found;
  }
  found.valid = !IsPortugal() || IsValidPortugueseTaxNumber(normal);
  return found;
}

bool SaveFiscalEntity(std::string_view number, std::string_view name, std::string_view address) {
  const FiscalDataRow entity{TaxNumberNormalForm(number), StrLeft(name, kNameLength),
                             StrLeft(address, kNameLength), GetLogicDate()};
  fiscaldata.InsertOrUpdate(entity);
  return fiscaldata.Save();
}

std::string PseudoTaxNumberOf(int reference) { return Format("#%d", reference); }

std::optional<ClientFiscalFields> LoadClientFiscalFields(int client_code, bool use_associate) {
  auto client = gtrlmcli.FindByKey(client_code);
  if (!client) return std::nullopt;
  if (use_associate) client = ApplyAssociateClient(*client);
  return ClientFiscalFields{client->code, client->tax_number, client->name, client->address};
}

void OfferSaveClientTaxNumber(int client_code, std::string_view number) {
  // A pseudo number names a document's buyer, not the client: in the client's file it would
  // stand on every later bill of the client, in place of a tax number.
  if (!IsConfigOn("ACLICH") || number.starts_with(kPseudoMark)) return;
  auto client = gtrlmcli.FindByKey(client_code);
  // The question is asked only when the client exists and the number differs, compared as exact
  // text.
  if (!client || client->tax_number == number) return;
  if (!AskOkCancel("Do you wish to save the new tax number on the current client file?")) return;
  client->tax_number = StrLeft(number, kClientTaxNumberLength);
  gtrlmcli.InsertOrUpdate(*client);
  (void)gtrlmcli.Save();
}
