#include "backoffice/people/employee_file_screen.h"

#include <cstdlib>

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "cash/listings_dialog.h"
#include "core/format.h"
#include "core/set.h"
#include "core/text.h"
#include "core/translation.h"
#include "printing/current_date_time.h"
#include "screen/card_read.h"
#include "screen/message_dialog.h"
#include "screen/table_lists.h"
#include "screen/widgets.h"
#include "service/rights/access_confirmation.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "shop/param_table.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kAdvanced = 4,
  kNew = 5,
  kDelete = 6,
  kCardNumber = 14,
  kTables = 17,
  kName = 18,
  kReport = 193,
};

enum DialogCommand : CommandCode {
  kDialogOk = 1,
  kDialogCancel = 2,
  kDialogHelp = 3,
  kDialogCode = 10,
  kShortName = 11,
  kFullName = 12,
};

constexpr HelpTopicNumber kNewEmployeeHelp = 5004;
constexpr HelpTopicNumber kEmployeeFileHelp = 5005;
// Page 1 shows while "Advanced" is up, the personal page while it is down.
constexpr int kWorkPage = 1;
constexpr int kPersonalPage = 2;
constexpr int kNormalPrice = 6;
constexpr int kNewEmployeeColour = 255;
constexpr std::string_view kAllTables = "1:99999";
constexpr ButtonFace kAssistantOkFace = ButtonFace{Icon::kRight};
constexpr ButtonFace kAssistantCancelFace = ButtonFace{Icon::kLeft};
constexpr ButtonFace kOkFace = ButtonFace{Icon::kOk};
constexpr ButtonFace kCancelFace = ButtonFace{Icon::kCancel};
constexpr ButtonFace kReportFace = ButtonFace{Icon::kListings};
constexpr std::string_view kDefaultLanguageItem = "\t(default)";
constexpr CommandCode kDefaultLanguageCode = 15;

struct Choice {
  int value;
  std::string_view text;
};
constexpr Choice kProducesFor[] = {
    {0, "Doesn't produce"}, {1, "Himself"}, {2, "Group"}, {3, "All"}};
constexpr Choice kReceivesFrom[] = {
    {0, "Doesn't receive"}, {1, "Himself"}, {2, "Group"}, {3, "All"}};

void FillChoices(Lista& list, std::span<const Choice> choices) {
  for (const Choice& choice : choices) {
    list.AddItem(TranslateText(choice.text), ListItemCode(choice.value));
  }
}

void FillEmployees(Lista& list) { FillListaCodeName(list, gtrlmemp, "internal_name", true); }

// The employee other than `code` that holds the card, if any.
std::optional<EmployeeRow> CardHolder(std::int64_t card, int code) {
  for (const EmployeeRow& employee : gtrlmemp) {
    if (employee.card_number == card && employee.code != code) return employee;
  }
  return std::nullopt;
}

// Asked of the level's own rights: a maintenance visit that allows everything ends, and the
// employee would then be locked out of the file.
bool MayEditEmployees(int level) {
  return AccessLevelOptionAllowed(level, AccessOption::kFiles) &&
         AccessLevelOptionAllowed(level, AccessOption::kEmployees);
}

}  // namespace

int NewEmployeeDialog() {
  Window window({6, 8, 34, 22}, "New Employee");
  TextBox& short_name = window.Add<TextBox>({1, 1, 20}, "Short Name",
                                            TextBoxOptions{.code = kShortName, .max_length = 16});
  TextBox& code = window.Add<TextBox>(
      {22, 1, 11}, "Code",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kDialogCode, .max_length = 6});
  TextBox& name = window.Add<TextBox>({1, 8, 32}, "New Employee Name",
                                      TextBoxOptions{.code = kFullName, .max_length = 40});
  window.Add<HelpButton>({1, 15}, kDialogHelp);
  window.Add<CancelButton>({12, 15}, kDialogCancel);
  Botao& ok = window.Add<OkButton>({23, 15}, kDialogOk);
  code.SetInt(0);

  CommandCode pressed = kNoCommand;
  for (;;) {
    if (pressed == kShortName && StrIsBlank(name.text())) name.SetText(short_name.text());
    if (pressed == kDialogHelp) ShowHelp(kNewEmployeeHelp);
    ok.SetEnabled(!StrIsBlank(name.text()) && !StrIsBlank(short_name.text()) &&
                  !gtrlmemp.ExistsByKey(code.GetInt()));
    pressed = window.Run();
    if (pressed == kDialogOk || pressed == kDialogCancel) break;
  }
  window.hide();
  if (pressed == kDialogCancel) return -1;
  const int typed = code.GetInt();
  if (typed != 0 && gtrlmemp.ExistsByKey(typed)) {
    ShowErrorDialog(ErrorType::kInternal, "Code in use by other employee");
    return -1;
  }
  const std::optional<int> new_code = typed != 0 ? typed : gtrlmemp.NewKey();
  if (!new_code) return -1;
  RefreshCurrentDateTime();
  EmployeeRow employee{.code = *new_code,
                       .name = name.text().substr(0, 35),
                       .internal_name = short_name.text().substr(0, 16),
                       .hire_date = CurrentDate().business_date,
                       .button_color = kNewEmployeeColour,
                       .table_group = std::string(kAllTables)};
  employee.category = MostRestrictedAccessLevel().value_or(0);
  return gtrlmemp.Insert(employee) ? employee.code : -1;
}

int EmployeeFileScreen(bool assistant) {
  Window window({0, 3, 63, 45}, "Employee File");
  window.Add<Relevo>({21, 8, 41, 36});
  Lista& employees = window.Add<Lista>({1, 1, 19, 29}, "Internal Name", 16);
  TextBox& code = window.Add<TextBox>(
      {40, 1, 7}, "Code", TextBoxOptions{.format = FieldFormat::kInteger, .editable = false});
  TextBox& name = window.Add<TextBox>({20, 1, 19}, "Name\aclient",
                                      TextBoxOptions{.code = kName, .max_length = 35});
  Lista& level = window.Add<Lista>({48, 1, 14, 6}, "Access Level", 16);
  Botao& advanced =
      window.Add<Botao>({11, 38, 9, 6}, "Advanced", kAdvanced, ButtonFace{}, key::kF2);
  advanced.SetMode(ButtonMode::kToggle);
  window.Add<Botao>({1, 31, 9, 6}, "OK", kOk, assistant ? kAssistantOkFace : kOkFace, key::kEnter);
  window.Add<Botao>({1, 38, 9, 6}, "Cancel", kCancel,
                    assistant ? kAssistantCancelFace : kCancelFace, key::kEscape);
  window.Add<Botao>({11, 31, 9, 6}, "Help", kHelp, ButtonFace{}, key::kF1);

  window.BuildPage(kWorkPage);
  Lista& comission = window.Add<Lista>({22, 37, 13, 6}, "Comission Group");
  Lista& produces = window.Add<Lista>({35, 37, 13, 6}, "Produces for:");
  Lista& receives = window.Add<Lista>({48, 37, 13, 6}, "Receives from:");
  window.Add<Botao>({50, 9, 11, 6}, "New", kNew, kNewButtonFace, key::kInsert);
  Botao& erase =
      window.Add<Botao>({50, 16, 11, 6}, "Delete", kDelete, kDeleteButtonFace, key::kDelete);
  TextBox& tables = window.Add<TextBox>({22, 9, 26}, "Tables\achair",
                                        TextBoxOptions{.code = kTables, .max_length = 32});
  const TextBoxOptions amount{.format = FieldFormat::kAmount, .code = kPlainField};
  const TextBoxOptions percent{
      .format = FieldFormat::kInteger, .code = kPlainField, .max_length = 5};
  TextBox& consumption_base = window.Add<TextBox>({22, 23, 16}, "Consumption Base", amount);
  Lista& consumption_price = window.Add<Lista>({22, 30, 13, 6}, "Price of Consump.");
  TextBox& consumption_percent = window.Add<TextBox>({35, 30, 6}, "%", percent);
  ColorBox& colour =
      window.Add<ColorBox>({39, 23}, 0, ColorBoxOptions{.editable = true, .code = kPlainField});
  TextBox& offer_base = window.Add<TextBox>({46, 23, 15}, "Offers Base", amount);
  Lista& offer_price = window.Add<Lista>({42, 30, 13, 6}, "Price of Offers");
  TextBox& offer_percent = window.Add<TextBox>({55, 30, 6}, "%", percent);
  TextBox& password = window.Add<TextBox>(
      {22, 16, 12}, "Password",
      TextBoxOptions{
          .format = FieldFormat::kInteger, .code = kPlainField, .max_length = 4, .masked = true});
  TextBox& card = window.Add<TextBox>(
      {35, 16, 13}, "Card Number",
      TextBoxOptions{.format = FieldFormat::kInteger, .code = kCardNumber, .max_length = 10});

  window.BuildPage(kPersonalPage);
  const auto text_field = [&](CellSpan place, std::string_view caption, int length) -> TextBox& {
    return window.Add<TextBox>(place, caption,
                               TextBoxOptions{.code = kPlainField, .max_length = length});
  };
  TextBox& address = text_field({22, 9, 39}, "Address", 35);
  TextBox& city = text_field({22, 15, 22}, "City or Province", 30);
  TextBox& postal_code = text_field({45, 15, 16}, "Postal Code", 25);
  TextBox& tax_number = text_field({22, 21, 20}, "Taxing Number", 20);
  TextBox& identification = text_field({43, 21, 18}, "Identification", 20);
  TextBox& phone = text_field({22, 27, 20}, "Phone", 20);
  TextBox& hire_date =
      window.Add<TextBox>({43, 27, 18}, "Date of Admission",
                          TextBoxOptions{.format = FieldFormat::kDate, .code = kPlainField});
  CheckBox& update_cc =
      window.Add<CheckBox>({22, 33, 39}, "Set current acount at clock-out", kPlainField);
  Lista& language = window.Add<Lista>({22, 37, 24, 6}, "Language");
  window.Add<Botao>({50, 37, 11, 6}, "Report", kReport, kReportFace);
  window.BuildPage(0);
  window.ShowPage(kWorkPage);

  FillEmployees(employees);
  FillParamList(level, param::kAccessLevel);
  FillParamList(comission, param::kEmployeeComissionGroup);
  FillChoices(produces, kProducesFor);
  FillChoices(receives, kReceivesFrom);
  FillParamList(consumption_price, param::kPriceType);
  FillParamList(offer_price, param::kPriceType);
  offer_price.AddItem(TranslateText("Normal Price"), ListItemCode(kNormalPrice));
  const std::vector<Language> languages = AvailableLanguages();
  language.AddItem(kDefaultLanguageItem, kDefaultLanguageCode);
  for (std::size_t n = 0; n < languages.size(); ++n) {
    if (languages[n].code.empty()) continue;
    language.AddItem(languages[n].code + "\t" + languages[n].native_name,
                     ListItemCode(static_cast<int>(n) + 1));
  }
  name.SetEditable(IsConfigOn("CH_EMP"));
  ClearCardRead();

  RecordEditor editor(window,
                      {.help_topic = kEmployeeFileHelp,
                       .export_flag = "EXPRT3",
                       .ok = kOk,
                       .cancel = kCancel,
                       .help = kHelp},
                      gtrlmemp);
  EmployeeRow shown;
  const auto display = [&] {
    shown = employees.empty() ? EmployeeRow{} : gtrlmemp.RowOrEmpty(employees.SelectedCode());
    erase.SetCaption(DeletionCaption(shown.deleted));
    code.SetInt(shown.code);
    name.SetText(shown.name);
    ShowListCode(level, ListItemCode(shown.category));
    ShowListCode(comission, ListItemCode(shown.comission_code));
    ShowListCode(produces, ListItemCode(shown.send_to));
    ShowListCode(receives, ListItemCode(shown.receive_from));
    tables.SetText(shown.table_group);
    consumption_base.SetNumber(shown.base_consumption);
    ShowListCode(consumption_price, ListItemCode(shown.consumption_price));
    consumption_percent.SetInt(static_cast<int>(shown.perc_consumption_price));
    colour.SetColour(shown.button_color);
    offer_base.SetNumber(shown.base_offer);
    ShowListCode(offer_price, ListItemCode(shown.offer_price_code));
    offer_percent.SetInt(static_cast<int>(shown.perc_offer_price));
    password.SetInt(DecodeEmployeePin(shown.passwfo));
    card.SetInt(shown.card_number);
    address.SetText(shown.address);
    city.SetText(shown.city);
    postal_code.SetText(shown.postal_code);
    tax_number.SetText(shown.tax_number);
    identification.SetText(shown.identification);
    phone.SetText(shown.phone);
    hire_date.SetDate(shown.hire_date);
    update_cc.SetChecked(shown.update_cc);
    CommandCode language_code = kDefaultLanguageCode;
    for (std::size_t n = 0; n < languages.size(); ++n) {
      if (!shown.dictionary.empty() && languages[n].code == shown.dictionary) {
        language_code = ListItemCode(static_cast<int>(n) + 1);
      }
    }
    language.SelectCode(language_code);
    const bool consumes = IsOptionAllowedForLevel(shown.category, AccessOption::kSelfConsumption);
    const bool offers = IsOptionAllowedForLevel(shown.category, AccessOption::kMakeDiscounts);
    for (Grob* widget : std::initializer_list<Grob*>{&consumption_base, &consumption_price,
                                                     &consumption_percent}) {
      widget->SetEnabled(consumes);
    }
    for (Grob* widget : std::initializer_list<Grob*>{&offer_base, &offer_price, &offer_percent}) {
      widget->SetEnabled(offers);
    }
  };
  const auto write_fields = [&] {
    if (employees.empty() || shown.code == 0) return;
    EmployeeRow employee = gtrlmemp.RowOrEmpty(shown.code);
    employee.name = name.text().substr(0, 35);
    employee.phone = phone.text().substr(0, 20);
    employee.hire_date = hire_date.GetDate();
    employee.address = address.text().substr(0, 35);
    employee.city = city.text().substr(0, 30);
    employee.postal_code = postal_code.text().substr(0, 25);
    employee.tax_number = tax_number.text().substr(0, 20);
    employee.identification = identification.text().substr(0, 20);
    employee.receive_from = ChosenNumber(receives, shown.receive_from);
    employee.send_to = ChosenNumber(produces, shown.send_to);
    employee.comission_code = ChosenNumber(comission, shown.comission_code);
    employee.update_cc = update_cc.checked();
    const CommandCode chosen_language = language.SelectedCode();
    employee.dictionary.clear();
    if (chosen_language != kNoCommand && chosen_language != kDefaultLanguageCode) {
      employee.dictionary = languages[ListItemNumber(chosen_language) - 1].code;
    }
    const int new_level = ChosenNumber(level, shown.category);
    if (new_level != shown.category && shown.code == CurrentEmployee() &&
        !MayEditEmployees(new_level)) {
      ShowWarningDialog("The current employee must be able to access employee files.");
    } else {
      employee.category = new_level;
    }
    Set table_set;
    if (table_set.Parse(tables.text())) {
      employee.table_group = tables.text().substr(0, 32);
    } else {
      ShowErrorDialog(ErrorType::kFormat, "Invalid table group");
    }
    employee.passwfo = EncodeEmployeePin(password.GetInt());
    employee.button_color = colour.colour();
    employee.offer_price_code = ChosenNumber(offer_price, shown.offer_price_code);
    employee.perc_offer_price = offer_percent.GetInt();
    employee.base_offer = offer_base.GetNumber();
    employee.consumption_price = ChosenNumber(consumption_price, shown.consumption_price);
    employee.perc_consumption_price = consumption_percent.GetInt();
    employee.base_consumption = consumption_base.GetNumber();
    employee.card_number = std::llabs(card.GetInt());
    if (employee.card_number != 0) {
      if (const auto holder = CardHolder(employee.card_number, employee.code)) {
        ShowErrorDialog(
            ErrorType::kDatabase,
            Format(TranslateText("Card number in use. Employee: %s"), holder->internal_name));
        return;
      }
    }
    if (employee != gtrlmemp.RowOrEmpty(shown.code)) gtrlmemp.Update(employee);
  };
  // A card read while the file waits becomes the shown employee's card, as if typed.
  const auto take_card_read = [&] {
    if (!CardReadReady()) return;
    const std::int64_t number = std::llabs(CardReadNumber());
    ClearCardRead();
    card.SetInt(number);
    write_fields();
  };
  editor.is_plain_selection = IsPlainListSelection;
  editor.show = [&] {
    take_card_read();
    display();
  };
  editor.write_back = [&](CommandCode) { write_fields(); };
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kAdvanced: window.ShowPage(advanced.down() ? kPersonalPage : kWorkPage); break;
      case kNew:
        if (const int added = NewEmployeeDialog(); added != -1) {
          FillEmployees(employees);
          employees.SelectCode(added);
        }
        break;
      case kDelete: {
        EmployeeRow employee = gtrlmemp.RowOrEmpty(shown.code);
        if (employee.code == 0) break;
        if (!employee.deleted && employee.code == CurrentEmployee()) {
          ShowWarningDialog("Can not delete the current employee.");
          break;
        }
        RefreshCurrentDateTime();
        if (AskToFlipDeletion(employee.deleted, employee.deleted_date,
                              {.delete_question = "Do you want to delete the employee?",
                               .recover_question = "Do you want to recover the employee?"})) {
          gtrlmemp.Update(employee);
        }
        FillEmployees(employees);
        employees.SelectCode(employee.code);
        break;
      }
      case kReport: ShowListingsDialog(gtrlmemp); break;
      default: break;
    }
  };
  return editor.Run() ? 0 : 1;
}
