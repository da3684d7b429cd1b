/*
 * Asks for a buyer's tax number, name and address in a loop that ends on OK or on a permitted
 * cancel. Where the Angolan rules do not apply, no window opens and the initial number is handed
 * back. Typing a number and taking the client's data both run the same lookup, which normalises
 * the number and may fill the other fields. OK settles the number, remembers the buyer under it,
 * and only then writes the caller's result.
 */
#include "service/closing/fiscal_data_dialog.h"

#include "core/country.h"
#include "core/settings.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/tax_numbers.h"
#include "tabledb/dictionary/documents.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kNumberFormat = 3,
  kUseClient = 4,
  // Has no case in the loop below: it only brings control back to the top, where the address field
  // is enabled or cleared again.
  kNameOrAddress = 13,
  kNumber = 14,
};

constexpr ButtonFace kNumberFormatFace = ButtonFace{Icon::kByCode};

bool StartsAsFreeText() {
  return EqualsIgnoringCase(StrTrim(ProgramSettings.GetString("Country")), "AO");
}

}  // namespace

bool FiscalDataDialog(bool require_name_and_address, int reference, std::string& number,
                      int client_code, std::string_view initial_number,
                      std::string_view initial_name, std::string_view initial_address,
                      bool cancel_allowed, bool use_associate) {
  // The countries whose documents name their buyers.
  if (!HasCountryFeature(CountryFeature::kAngolanRules)) {
    number = initial_number;
    return true;
  }
  const bool has_client = client_code != 0 && client_code != kNoClient;
  Window window({19, 10, 34, 29}, "Fiscal Data");
  TextBox& tax_number = window.Add<TextBox>({1, 1, 25}, "Tax Number",
                                            TextBoxOptions{.format = FieldFormat::kInteger,
                                                           .code = kNumber,
                                                           .max_length = 32,
                                                           .text = std::string(initial_number)});
  Botao& format = window.Add<Botao>({27, 1, 6, 6}, "", kNumberFormat, kNumberFormatFace);
  format.SetMode(ButtonMode::kToggle);
  TextBox& name = window.Add<TextBox>(
      {1, 8, 32}, "Name",
      TextBoxOptions{.code = kNameOrAddress, .max_length = 40, .text = std::string(initial_name)});
  TextBox& address = window.Add<TextBox>(
      {1, 15, 32}, "Address\astreet",
      TextBoxOptions{
          .code = kNameOrAddress, .max_length = 40, .text = std::string(initial_address)});
  Botao& use_client = window.Add<Botao>({1, 22, 10, 6}, "Use client\\information", kUseClient);
  use_client.SetVisible(has_client);
  window.Add<CancelButton>({12, 22}, kCancel).SetVisible(cancel_allowed);
  window.Add<OkButton>({23, 22}, kOk);
  // Sets the button and the field's format together, so that the starting state and a later press
  // cannot disagree.
  const auto set_free_text = [&](bool free_text) {
    format.SetDown(free_text);
    tax_number.SetFormat(free_text ? FieldFormat::kText : FieldFormat::kInteger);
  };
  set_free_text(StartsAsFreeText());

  // Stays 0 until the client's data is loaded. Later edits do not reset it, so OK passes this
  // client with whatever number is finally accepted.
  int chosen_client = 0;
  const auto look_up = [&](bool fill) {
    std::string typed = NormaliseTaxNumber(tax_number.text());
    tax_number.SetText(typed);
    const TaxNumberLookup found = LookupTaxNumber(typed);
    // Only a warning: the number may still be accepted.
    if (!found.valid && !StrIsBlank(typed)) {
      ShowErrorDialog(ErrorType::kDatabase, "Invalid tax number.");
    }
    // The opening call stops here, so that the initial name and address survive; only the number
    // has been normalised and checked.
    if (!fill) return;
    if (!StrIsBlank(found.name)) name.SetText(found.name);
    if (!StrIsBlank(found.address)) address.SetText(found.address);
  };
  look_up(false);

  for (;;) {
    const bool named = !StrIsBlank(name.text());
    // An address is kept only with a name, so a blank name empties and disables it before each run
    // of the window.
    if (!named) address.SetText("");
    address.SetEnabled(named);
    switch (window.Run()) {
      case kNumberFormat: set_free_text(format.down()); break;
      case kNumber: look_up(true); break;
      case kUseClient:
        if (const auto client = LoadClientFiscalFields(client_code, use_associate)) {
          tax_number.SetText(client->tax_number);
          name.SetText(client->name);
          address.SetText(client->address);
          chosen_client = client->client_code;
          // Runs after the client's fields are in, so a non-blank name or address from the lookup
          // replaces the client's.
          look_up(true);
        }
        break;
      case kCancel:
        if (cancel_allowed) return false;
        break;
      case kOk: {
        if (require_name_and_address && (StrIsBlank(name.text()) || StrIsBlank(address.text()))) {
          ShowErrorDialog(ErrorType::kDatabase, "The name and address must be filled in.");
          break;
        }
        std::string accepted = tax_number.text();
        // Leading '#' marks are dropped, so "##12" becomes "12"; text made only of them becomes
        // empty and is treated below as no number.
        accepted.erase(0, accepted.find_first_not_of('#'));
        // A buyer without a number is remembered under the document that names it; without a
        // document there is nothing to remember it under.
        if (StrIsBlank(accepted) && !StrIsBlank(name.text()) && reference >= 0) {
          accepted = PseudoTaxNumberOf(reference);
        }
        if (!StrIsBlank(accepted)) (void)SaveFiscalEntity(accepted, name.text(), address.text());
        OfferSaveClientTaxNumber(chosen_client, accepted);
        // Written only on acceptance: a cancel leaves the caller's string as it was. It may be
        // blank, as a missing number does not stop OK.
        number = accepted;
        return true;
      }
    }
  }
}
