#pragma once

// The buyer's tax number on a fiscal document, and the buyers remembered under their numbers in
// `fiscaldata`, so that the number alone brings the name and address back.

#include <optional>
#include <string>
#include <string_view>

// Without its white space.
std::string NormaliseTaxNumber(std::string_view text);
// Upper case, without white space, at most 31 characters: the key of `fiscaldata`.
std::string TaxNumberNormalForm(std::string_view text);

// Nine digits whose last is the check digit, after an optional "PT"; a number that begins with a
// letter is foreign and valid with 7 characters or more.
bool IsValidPortugueseTaxNumber(std::string_view number);

struct TaxNumberLookup {
  std::string name;
  std::string address;
  bool valid = true;  // False only in Portugal, for a number whose check digit is wrong.
};
enum class PseudoTaxNumber { kKeep, kClear };
// The buyer remembered under the number, or else the client who has it. With kClear, a pseudo
// number ("#" and a document's reference) is emptied in `number`.
TaxNumberLookup LookupTaxNumber(std::string& number,
                                PseudoTaxNumber pseudo = PseudoTaxNumber::kKeep);

// Remembers the buyer under the number's normal form, dated with the business date, for every
// terminal.
[[nodiscard]] bool SaveFiscalEntity(std::string_view number, std::string_view name,
                                    std::string_view address);

// The number under which a buyer without a tax number is remembered: "#" and the reference.
std::string PseudoTaxNumberOf(int reference);

struct ClientFiscalFields {
  int client_code = 0;
  std::string tax_number;
  std::string name;
  std::string address;
};
// The client's, or its associate's, tax number, name and address; nothing for an unknown client.
std::optional<ClientFiscalFields> LoadClientFiscalFields(int client_code, bool use_associate);

// With ACLICH on, offers to store a changed tax number in the client's file; never a pseudo one.
void OfferSaveClientTaxNumber(int client_code, std::string_view number);
