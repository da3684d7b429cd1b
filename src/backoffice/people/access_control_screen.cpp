/*
 * Edits which options each access level may use, which superior level conditions it, and three
 * passwords. Levels and their rights go to gtrlaccs while the editor runs: show loads the selected
 * level and write_back saves the one noted in `shown`. The passwords belong to no level and are
 * stored after the editor has ended with success. For the master and block passwords, write_back
 * notes whether the field was edited, and the final step relies on those notes.
 */
#include "backoffice/people/access_control_screen.h"

#include <algorithm>
#include <vector>

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/params/param_lists_screen.h"
#include "core/error_queue.h"
#include "core/text.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/rights/access_option_list_screen.h"
#include "shop/param_table.h"
#include "shop/stored_password.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kMark = 4,
  kMaintenance = 5,
  kMaster = 6,
  kBlock = 7,
  kConditioned = 15,
};

constexpr HelpTopicNumber kAccessControlHelp = 5006;
// Choosing a level writes back the one shown before showing the next.
constexpr int kLevelOffset = 14;
constexpr ButtonFace kMarkFace = ButtonFace{Icon::kLeft};
constexpr std::string_view kMasterKey = "PASSBD";
constexpr std::string_view kBlockKey = "PASSBP";
constexpr std::string_view kMaintenanceKey = "PASSBM";
constexpr std::string_view kLettersOnly = "Password should contain letters from 'A' to 'Z' only.";
// Stands in a field for a stored password, which is kept as a hash and cannot be shown.
constexpr std::string_view kStoredPlaceholder = "0000";

// Rows marked kConditionedAccess hold the superior level in access_id. They are returned as
// copies, so write_back can erase rows from the table while it walks through the result.
std::vector<AccessRightRow> ConditionedRows(int level) {
  std::vector<AccessRightRow> rows;
  for (const AccessRightRow& row : gtrlaccs) {
    if (row.group_code == level && row.allow == kConditionedAccess) rows.push_back(row);
  }
  return rows;
}

}  // namespace

// Empty text passes, so the password may be left blank. Small letters pass too, because the text
// is turned to capitals when it is saved.
bool IsValidMaintenancePassword(std::string_view text) {
  return std::ranges::all_of(
      text, [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

void AccessControlScreen() {
  Window window({4, 2, 54, 53}, "Access Control");
  Lista& levels = window.Add<Lista>({1, 1, 30, 6}, "Access Level");
  Lista& options = window.Add<Lista>({1, 7, 30, 45});
  Botao& mark = window.Add<Botao>({31, 7, 7, 12}, "", kMark, kMarkFace, key::kSpace);
  options.AttachMarkButton(mark);
  window.Add<OkButton>({43, 1}, kOk);
  window.Add<CancelButton>({43, 8}, kCancel);
  window.Add<HelpButton>({43, 15}, kHelp);
  CheckBox& conditioned = window.Add<CheckBox>({32, 22, 21}, "Conditioned Access", kConditioned);
  Lista& superior = window.Add<Lista>({32, 25, 21, 6}, "Superior");
  window.Add<Texto>({32, 31}, "General");
  window.Add<Relevo>({32, 33, 21, 19});
  TextBox& master = window.Add<TextBox>(
      {33, 34, 19}, "Master Password",
      TextBoxOptions{
          .format = FieldFormat::kInteger, .code = kMaster, .max_length = 4, .masked = true});
  TextBox& block =
      window.Add<TextBox>({33, 40, 19}, "Block Terminal",
                          TextBoxOptions{.code = kBlock, .max_length = 20, .masked = true});
  TextBox& maintenance =
      window.Add<TextBox>({33, 46, 19}, "Maintenance password",
                          TextBoxOptions{.code = kMaintenance, .max_length = 20, .masked = true});
  FillParamList(levels, param::kAccessLevel, kLevelOffset);
  FillParamList(superior, param::kAccessLevel);
  // The placeholder shows merely that a password exists. The two flags below tell it apart from
  // something typed, even when the typed text is the same.
  if (HasStoredPassword(kMasterKey)) master.SetText(kStoredPlaceholder);
  if (HasStoredPassword(kBlockKey)) block.SetText(kStoredPlaceholder);
  // This password is kept as config text, so the field starts with the stored value itself and
  // needs no edited flag.
  maintenance.SetText(GetConfigText(kMaintenanceKey));
  bool master_edited = false;
  bool block_edited = false;

  RecordEditor editor(window, {.help_topic = kAccessControlHelp}, gtrlaccs);
  // -1 stands for no level on the screen; show and write_back then leave the rights alone.
  int shown = -1;
  // The "Conditioned Access" box must not pass as a plain selection, because write_back is where a
  // superior level is proposed for it.
  editor.is_plain_selection = [](CommandCode pressed) {
    return pressed != kConditioned && IsPlainListSelection(pressed);
  };
  editor.show = [&] {
    shown = levels.empty() ? -1 : ListItemNumber(levels.SelectedCode());
    if (shown < 0) return;
    FillAccessOptionList(shown, options);
    options.SyncMarkButton();
    const std::vector<AccessRightRow> rows = ConditionedRows(shown);
    // A superior of 0 is how an unconditioned level is stored, so a row may exist while the box
    // stays unchecked.
    const bool is_conditioned = !rows.empty() && rows.front().access_id != 0;
    conditioned.SetChecked(is_conditioned);
    ShowListCode(superior, is_conditioned ? ListItemCode(rows.front().access_id) : kNoCommand);
  };
  editor.write_back = [&](CommandCode pressed) {
    // The mark has to change in the list before SaveAccessOptionList below stores the list.
    if (pressed == kMark) options.MarkFromButton();
    if (pressed == kMaster) master_edited = true;
    if (pressed == kBlock) block_edited = true;
    // This is just an early warning: the text stays in the field and the level is still saved.
    // may_commit is the step that refuses it.
    if (pressed == kMaintenance && !IsValidMaintenancePassword(maintenance.text())) {
      ShowWarningDialog(kLettersOnly);
    }
    // Stands after the password presses, which have to be noted even when there is no level to
    // save.
    if (shown < 0) return;
    SaveAccessOptionList(shown, options);
    // The superior is part of the key, so without the erasing an old row would remain beside the
    // new one. Example: when level 3 changes its superior from 1 to 2, row (3, 1) goes and row (3,
    // 2) is added.
    for (const AccessRightRow& row : ConditionedRows(shown)) {
      gtrlaccs.EraseByKey(row.group_code, row.access_id);
    }
    // A box just checked proposes the first level, which the operator then changes.
    if (conditioned.checked() && superior.SelectedCode() == kNoCommand) superior.SelectIndex(0);
    const int superior_level = conditioned.checked() ? ChosenNumber(superior, 0) : 0;
    gtrlaccs.InsertOrUpdate(
        {.group_code = shown, .access_id = superior_level, .allow = kConditionedAccess});
  };
  editor.may_commit = [&] {
    if (IsValidMaintenancePassword(maintenance.text())) return true;
    ShowWarningDialog(kLettersOnly);
    return false;
  };
  // When Run returns false, none of the three passwords is written. Rights are not handled here,
  // as write_back has already passed them to the table.
  if (!editor.Run()) return;

  const auto store = [](std::string_view key, bool edited, std::string_view typed) {
    // An unedited field may hold the placeholder, which must not be stored as if it were the
    // password.
    if (edited) {
      if (!StorePassword(key, typed)) QueueErrorDialog(ErrorType::kFile, "Password not saved");
    } else {
      HashClearStoredPassword(key);
    }
  };
  // The master password is stored as the text of a number. A blank field has to give an empty text
  // here and not a number such as "0".
  store(kMasterKey, master_edited,
        StrIsBlank(master.text()) ? std::string() : std::to_string(master.GetInt()));
  store(kBlockKey, block_edited, block.text());
  SetConfigText(kMaintenanceKey, ToUpper(maintenance.text()));
}
