/*
 * Offers the qualifying employees as pages of buttons and waits until one is chosen or the window
 * is left. The list is built once, before the window opens, and the same EmployeeChoice later
 * tests employees named by card, login key or typed code. One set of buttons serves all pages:
 * show_page refills it, and a press is turned back into a list index through the current page.
 */
#include "network/employees/select_employee_dialog.h"

#include <memory>
#include <vector>

#include "core/text.h"
#include "network/employees/employees_with_access.h"
#include "screen/card_read.h"
#include "screen/input.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "shop/employee_identification.h"
#include "shop/terminal_keys.h"

namespace {

enum Command : CommandCode { kPrevious = 1, kNext = 2, kFirstEmployee = 100 };

constexpr int kButtonsPerRow = 4;
constexpr int kMaxButtonsPerPage = 24;
constexpr int kButtonWidth = 10;
constexpr int kButtonHeight = 6;
constexpr int kColumnStep = 11;
constexpr int kRowStep = 7;
constexpr int kWindowWidth = 47;
constexpr int kEmployeeCodeDigits = 6;
// The window stands around this row, with room for its frame and the page buttons.
constexpr int kMiddleRow = 27;
constexpr int kRowsBesideButtons = 10;

// Rounds up for a count of 0 or more: 25 employees at 24 a page need 2 pages.
int CeilDiv(int a, int b) { return (a + b - 1) / b; }

struct Layout {
  int pages = 1;
  int buttons_per_page = 0;
  int rows = 0;
};

// Spreads the rows evenly over the pages instead of filling the first ones. For 30 employees: 2
// pages, 8 rows in all, so 4 rows and 16 buttons on each page. A count of 0 gives one page without
// buttons.
Layout LayOut(int count) {
  Layout layout;
  layout.pages = std::max(1, CeilDiv(count, kMaxButtonsPerPage));
  layout.buttons_per_page = CeilDiv(CeilDiv(count, kButtonsPerRow), layout.pages) * kButtonsPerRow;
  layout.rows = layout.buttons_per_page / kButtonsPerRow;
  return layout;
}

// A digit pressed with Ctrl or Alt does not count, so it cannot open the number entry.
std::optional<int> DigitOf(const KeyEvent& key) {
  if ((key.code & (key::kCtrl | key::kAlt)) != 0) return std::nullopt;
  if (key.character >= '0' && key.character <= '9') return key.character - '0';
  return std::nullopt;
}

// The "Employee" number entry, which takes the digit still queued as its first.
std::optional<int> AskEmployeeCode() {
  const std::optional<std::string> typed = RunEntryDialog(
      {.title = "Employee", .format = FieldFormat::kInteger, .max_length = kEmployeeCodeDigits});
  if (!typed) return std::nullopt;
  return ParseInt(*typed);
}

}  // namespace

int SelectEmployeeWithAccess(std::optional<AccessOption> option, std::string_view title) {
  EmployeeChoice choice{.option = option};
  // Only the requests' option narrows the choice, and only if someone suitable is clocked in;
  // otherwise all employees with access are offered.
  choice.clocked_in_only =
      option == AccessOption::kRequests && CountClockedInEmployeesWithOption(option) > 0;
  if (!choice.clocked_in_only && CountEmployeesWithOption(option) == 0) {
    ShowErrorDialog(ErrorType::kAccess, "There are no employees with access to this option");
    return -1;
  }
  const std::vector<EmployeeRow> employees = QualifyingEmployees(choice);
  const Layout layout = LayOut(static_cast<int>(employees.size()));
  const int height = layout.rows * kRowStep + kRowsBesideButtons;
  const std::string shown_title =
      !title.empty() ? std::string(title)
                     : (choice.clocked_in_only ? "Employees clocked-in" : "Employees");
  Window window({0, 0, kWindowWidth, height}, shown_title);
  window.Centre();
  // Keeps the column that Centre chose and replaces the row: 4 rows of buttons give a height of 38
  // and a top at 27 - 19 = 8.
  window.Move({window.place().x, kMiddleRow - height / 2});
  Relevo frame(window, {0, 0, kWindowWidth, layout.rows * kRowStep + 1});
  std::vector<std::unique_ptr<Botao>> buttons;
  for (int i = 0; i < layout.buttons_per_page; ++i) {
    const CellRect place{1 + (i % kButtonsPerRow) * kColumnStep,
                         1 + (i / kButtonsPerRow) * kRowStep, kButtonWidth, kButtonHeight};
    // The command carries the position on the page, not the employee, so it stays valid when the
    // page changes.
    buttons.push_back(std::make_unique<Botao>(window, place, "", kFirstEmployee + i));
  }
  const int bar = layout.rows * kRowStep + 2;
  Botao previous(window, {1, bar, kButtonWidth, kButtonHeight}, "Previous", kPrevious,
                 {Icon::kLeft}, key::kPageUp);
  Botao next(window, {kWindowWidth - 1 - kButtonWidth, bar, kButtonWidth, kButtonHeight}, "Next",
             kNext, {Icon::kRight}, key::kPageDown);

  // Login keys and typed codes can name anyone, so they are tested here; the buttons come from the
  // list already filtered.
  const auto qualifies = [&](int code) {
    const auto row = gtrlmemp.FindByKey(code);
    return row && EmployeeQualifies(*row, choice);
  };
  int page = 0;
  const auto show_page = [&] {
    for (int i = 0; i < layout.buttons_per_page; ++i) {
      // With 16 buttons a page, the first button of page 1 (the second page) shows employee 16 of
      // the list.
      const std::size_t index = static_cast<std::size_t>(page * layout.buttons_per_page + i);
      Botao& button = *buttons[i];
      if (index < employees.size()) {
        button.SetCaption(CaptionSpacesToBreaks(StrTrim(employees[index].internal_name)));
        button.SetColour({Icon::kNone, employees[index].button_color});
        button.Enable();
      } else {
        button.SetCaption("");
        button.SetColour({});
        button.Disable();
      }
    }
  };
  show_page();

  // Drops a card read before the window opened, so that it does not choose an employee here.
  ClearCardRead();
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true, .pass = PassMode::kUnboundKeys});
    // A card is handled before exit and buttons, and one that does not qualify leaves the window
    // open. This is the only way of choosing that sets EmployeeIdentityConfirmed.
    if (CardReadReady()) {
      EmployeeRow found;
      const int code = IdentifyEmployee(&found);
      ClearCardRead();
      if (code > 0 && EmployeeQualifies(found, choice)) {
        EmployeeIdentityConfirmed = true;
        return code;
      }
      continue;
    }
    if (ExitRequested()) {
      ClearEscape();
      return -1;
    }
    if (pressed >= kFirstEmployee) {
      const std::size_t index =
          static_cast<std::size_t>(page * layout.buttons_per_page + pressed - kFirstEmployee);
      if (index < employees.size()) return employees[index].code;
    } else if (pressed == kPrevious || pressed == kNext) {
      if (layout.pages > 1) {
        // Wraps at both ends: with 3 pages, Previous on page 0 gives (0 + 2) % 3 = 2.
        page = (page + (pressed == kNext ? 1 : layout.pages - 1)) % layout.pages;
        show_page();
      }
    } else if (pressed == kNoCommand && KeyWaiting()) {
      // The key is only looked at here. A login key or an unused key is then taken with GetKey, or
      // it would be met again on the next pass, while a digit stays queued for AskEmployeeCode.
      const KeyEvent key = *PeepKey();
      if (const int bound = EmployeeOfLoginKey(key.code); bound > 0) {
        GetKey();
        if (qualifies(bound)) return bound;
      } else if (DigitOf(key)) {
        if (const std::optional<int> code = AskEmployeeCode(); code && qualifies(*code)) {
          return *code;
        }
      } else {
        GetKey();
      }
    }
  }
}
