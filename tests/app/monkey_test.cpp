// A newcomer's hands on a busy night: a seeded operator that logs in to each mode, presses,
// types and swipes at random, and always finds its way back to the login. A crash, a sanitizer
// report, a window that cannot be left, a caption that does not fit or a program that ends by
// itself fails the run, which prints its seed and its path, one step a line, as it goes.
//
// A long run by hand, with a seed and a length of its own:
//
//   MONKEY_SEED=7 MONKEY_STEPS=20000 build/sanitize/tests/app_tests --gtest_filter='Monkey.*'
//
// and MONKEY_SCREEN=small or MONKEY_SCREEN=portrait for the 640 x 480 or the turned screen.
//
// Now and then the hands say yes to leaving the application or closing the day; the terminal
// then starts again on the same site, as it would under its service, and the hands go on. The
// windows that long runs reach, and those they do not, are listed in docs/architecture.md, under
// Tests.

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/main_mode_loop.h"
#include "app/run_program.h"
#include "backoffice/system/block_terminal_screen.h"
#include "cash/safebag.h"
#include "core/clock.h"
#include "core/file.h"
#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/text.h"
#include "devices/device_network.h"
#include "devices/drawer_state.h"
#include "interfaces/day_close_export.h"
#include "screen/display.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "screen/window_stack.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"
#include "shop/access_options.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "shop/cashier_movements.h"
#include "support/free_net.h"
#include "support/operator.h"
#include "support/program_exit.h"
#include "support/temporary_site.h"
#include "support/test_clock.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/journal.h"

namespace {

constexpr unsigned kDefaultSeed = 2026;
constexpr int kDefaultSteps = 1000;
// Steps in a mode before heading back to the login, at most.
constexpr int kLongestStay = 90;
// Different ways out tried on one window before it counts as one that cannot be left.
constexpr int kWaysOutTried = 12;
// Windows met on the way back to the login, at most: deeper than any nesting of the program.
constexpr int kDeepestNesting = 40;
// The starter site's manager, whom every mode lets in.
constexpr std::string_view kManagerCode = "1";

// Questions whose yes ends the program, and whether the hands may say it.
constexpr std::pair<std::string_view, bool> kEndingQuestions[] = {
    {"Are you sure you want to exit application?", true},
    {"Are you sure you want to close the day?", true},
    {"Must start-up program to erase tables.", false},
};
// The question before the terminal is blocked until its password is typed.
constexpr std::string_view kBlockQuestion = "Press OK to block this terminal";
// The field of a withdrawal into a safebag that its bar code fills.
constexpr std::string_view kSafebagCode = "Safebag code";
// The countdown before the day closes by itself at the site's hour.
constexpr std::string_view kAutomaticDayClose = "Automatic Closing Day";
// What a window says while it waits for the drawer to close.
constexpr std::string_view kCloseTheDrawer = "Please close the drawer to continue";
// Of the times the hands meet a question whose yes ends the program, they say yes one in so many.
constexpr int kOneYesIn = 3;

constexpr std::string_view kWayOutCaptions[] = {"Cancel", "Back", "Exit", "No",     "Quit",
                                                "OK",     "Done", "End",  "Request"};
constexpr std::string_view kModeCaptions[] = {"Tables", "Plug-ins", "Requests",
                                              "Files",  "Cashier",  "System"};
constexpr KeyCode kKeys[] = {key::kEnter,
                             key::kEscape,
                             key::kTab,
                             key::kBackspace,
                             key::kDelete,
                             key::kUp,
                             key::kDown,
                             key::kLeft,
                             key::kRight,
                             key::kHome,
                             key::kEnd,
                             key::kPageUp,
                             key::kPageDown,
                             key::kInsert,
                             key::kSpace,
                             key::kF1,
                             key::kF2,
                             key::kF3,
                             key::kF4,
                             key::kF5,
                             key::kF6,
                             key::kF10,
                             key::kTab | key::kShift};
constexpr KeyCode kModifiers[] = {key::kCtrl, key::kAlt, key::kCtrl | key::kAlt,
                                  key::kCtrl | key::kAlt | key::kShift};
constexpr std::string_view kTypedCharacters = "0123456789abcdefghijklmnopqrstuvwxyz ABCXYZ.,-/";

unsigned SeedFromEnvironment() {
  const char* text = std::getenv("MONKEY_SEED");
  return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : kDefaultSeed;
}

int StepsFromEnvironment() {
  const char* text = std::getenv("MONKEY_STEPS");
  return text ? std::atoi(text) : kDefaultSteps;
}

struct TopWindow {
  Window* window = nullptr;
  std::string title;
};

TopWindow Top() {
  const std::vector<Window*> active = ActiveWindows();
  if (active.empty()) return {};
  return {active.front(), active.front()->title()};
}

// Starter products that the hands' site sells in another way.
constexpr int kOlives = 5;     // By weight, 100 g a portion.
constexpr int kHamBoard = 10;  // By weight, 250 g a board.
constexpr int kCheese = 6;     // At the price of the day, typed at the order.
constexpr int kCardMethod = 2;
constexpr int kTillAtStartup = 1;
constexpr int kClosedTill = 2;
constexpr int kManagerLevel = 1;
// What a start of the terminal did, for the test that started it.
constexpr char kLegFile[] = "leg.txt";
// Each start of the terminal after the program ended goes on with a seed of its own.
constexpr unsigned kLegSeedStep = 1000003;

// Terminal 1 of a site as scripts/new-site makes it, with what a Saturday night meets, started as
// the program starts.
class Monkey : public testing::Test {
 protected:
  Monkey() : previous_folder_(std::filesystem::current_path()) {
    const std::filesystem::path site = MakeStarterSite(folder_);
    EXPECT_FALSE(site.empty());
    std::filesystem::current_path(site);
  }
  ~Monkey() override { std::filesystem::current_path(previous_folder_); }

  // What the starter site lacks for the windows of a busy night, written in this process before
  // the terminal starts: yesterday's archives, a till that is still closed, notes and coins to
  // count, products by weight and one at a typed price, a card method with two kinds under it,
  // the employees' own tables, a manager who may clock anyone in but orders nothing while the
  // drawer is open, bills already open, and a day that closes by itself at 10 at night.
  // Every other seed opens the till after a countdown, sells on the keyboard-only request screen
  // and withdraws to safebags.
  void PrepareSaturdayNight(unsigned seed) {
    const DayNumber today = GetNowSplit().day;
    folder_.Write("site/files/data/gtrldata.000", DateToText(today - 1) + "\r\n");
    ASSERT_TRUE(RegisterTableDictionary());
    // Yesterday: the till opened on the balance carried over, and closed.
    for (const auto& [doc_type, number, hour] :
         {std::tuple{kTillReceipt, 1, "10:02"}, std::tuple{kTillOutgoing, 2, "23:41"}}) {
      CashierMovement movement =
          doc_type == kTillReceipt
              ? MakeMovement(doc_type, CashierEntity::kCashier, kTillAtStartup,
                             CashierEntity::kOther, static_cast<int>(OtherEntity::kTransport),
                             kCashPayMethod, 150, "Bal. transported")
              : MakeMovement(doc_type, CashierEntity::kOther,
                             static_cast<int>(OtherEntity::kTransport), CashierEntity::kCashier,
                             kTillAtStartup, kCashPayMethod, 150, "Balance transport");
      movement.doc_number = movement.abs_number = number;
      movement.cashier_date = today - 1;
      movement.cashier_hour = hour;
      ASSERT_TRUE(cashier.Insert(movement));
    }
    ASSERT_TRUE(cashier.Save());
    ASSERT_TRUE(ExportDayArchives([](std::string_view) { return false; }));
    ASSERT_EQ(SetLogicDate(today), SetLogicDateResult::kSet);

    ASSERT_TRUE(gtrlcaix.Insert({.codigo = kClosedTill, .dscr = "Bar", .impr = 1, .turno = 1}));
    for (const double face_value : {50.0, 20.0, 10.0, 5.0, 2.0, 1.0, 0.5, 0.2, 0.1}) {
      ASSERT_TRUE(gtrltprm.Insert({.param_type = "FCVL",
                                   .code = Format("%d", static_cast<int>(face_value * 100)),
                                   .description = FormatMoney(face_value),
                                   .param_value = face_value}));
    }
    // The till's close asks what was counted. The day closes by itself at 10 at night,
    // with the bills still open.
    ASSERT_TRUE(SetConfigInt("CXCONT", 1));
    ASSERT_TRUE(SetConfigInt("CXAUTO", 1) && SetConfigText("CXTIME", "22:00:00") &&
                SetConfigInt("CXAEMP", 1) && SetConfigInt("CXFOR", 1));

    for (const auto& [code, portion] : {std::pair{kOlives, 0.1}, std::pair{kHamBoard, 0.25}}) {
      ProductRow weighed = gtrlmart.FindByKey(code).value_or(ProductRow{});
      weighed.unit_weight = portion;
      weighed.accounting_type = 1;
      ASSERT_TRUE(gtrlmart.Update(weighed));
    }
    ProductRow cheese = gtrlmart.FindByKey(kCheese).value_or(ProductRow{});
    cheese.change_sale_price = true;
    ASSERT_TRUE(gtrlmart.Update(cheese));

    for (const auto& [code, name] : {std::pair{4, "Visa"}, std::pair{5, "Debit card"}}) {
      ASSERT_TRUE(paymentmethod.Insert({.code = code,
                                        .parent = kCardMethod,
                                        .rate = 1,
                                        .name = name,
                                        .psymbol = "B",
                                        .forpay = true,
                                        .forfc = true}));
    }

    // Tables 101 to 103 are employees 1 to 3's own.
    AreaRow staff{.code = 4, .description = "Staff", .tables = "101:103"};
    staff.mloc_autf.Set(AreaOption::kSelfConsumptionArea);
    ASSERT_TRUE(gtrltloc.Insert(staff));
    // The manager takes no order while the drawer is open; like everyone on a new site, he
    // clocks in with no reader of fingers.
    ASSERT_FALSE(EmployeeMay(1, AccessOption::kTimeClockNeedsBiometry));
    ASSERT_TRUE(gtrlaccs.InsertOrUpdate(
        {.group_code = kManagerLevel,
         .access_id = static_cast<int>(AccessOption::kRequestWithDrawerOpen),
         .allow = 0}));
    if (seed % 2 == 1) {
      // The till opens at the start after a countdown.
      ASSERT_TRUE(SetConfigInt("AUTFOR", 0));
      ASSERT_TRUE(SetConfigInt("PEDTEC", 1));
      folder_.Append("site/gastrel.ini", "SAFEBAG=1\r\n");
    }
    // Bills open since the evening began, for the waiters' tables and the terrace.
    int process = 1;
    for (const auto& [number, employee, products] :
         {std::tuple{3, 2, std::vector{1, 4, 11, 11}}, std::tuple{7, 1, std::vector{7, 8, 14}},
          std::tuple{12, 3, std::vector{2, 3, 17, 18, 25}}, std::tuple{24, 2, std::vector{10}}}) {
      ASSERT_TRUE(WriteOpenTable(number, employee, process++, products));
    }
    for (tabela* table : std::initializer_list<tabela*>{&gtrlcaix, &gtrltprm, &gtrlmart,
                                                        &paymentmethod, &gtrltloc, &gtrlaccs}) {
      ASSERT_TRUE(table->Save()) << table->name();
    }
    ASSERT_TRUE(CheckpointJournal());
  }

  struct Leg {
    bool passed = false;
    bool program_ended = false;
    int steps = 0;
    std::set<std::string> reached;
  };

  // One start of the terminal, in a process of its own, since the program ends by leaving its
  // process: the hands wander until their steps are taken or the program ends after a yes. The
  // test's clock goes on from where the start left it.
  Leg RunLeg(unsigned seed, int steps) {
    // A start that dies leaves no record, rather than the one before it.
    folder_.Write(kLegFile, "");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      RunLegHere(seed, steps);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return {};
    Leg leg{.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0};
    const std::vector<std::string> lines = SplitLines(folder_.Read(kLegFile));
    if (lines.size() < 3) return {};
    leg.program_ended = lines[0] == "ended";
    leg.steps = ParseInt(lines[1]);
    clock_.AdvanceMs((std::stoll(lines[2]) - clock_.Microseconds()) / 1000);
    leg.reached.insert(lines.begin() + 3, lines.end());
    return leg;
  }

  // In the leg's process; never returns.
  [[noreturn]] void RunLegHere(unsigned seed, int steps);

  // In the starter site, tables 1 to 20 are the dining room's and the others the terrace's.
  static bool WriteOpenTable(int number, int employee, int process,
                             const std::vector<int>& products) {
    const int area = number <= 20 ? 1 : 2;
    Mesa table;
    table.Reset(number, area, true);
    table.state.open = true;
    table.opening.process = process;
    table.opening.table_id = number;
    table.opening.local = area;
    table.opening.opening_emp = employee;
    table.opening.persons = static_cast<int>(products.size()) / 2 + 1;
    for (const int product : products) {
      LinhaDetalhe line =
          LinhaDetalhe::CreateForProduct(product, 1, gtrlmart.RowOrEmpty(product).price1, employee);
      line.table = number;
      table.lines.AppendAndRecompute(line);
    }
    table.opening.total = table.lines.TotalValue();
    const std::optional<Bytes> image = table.Pack();
    return image && ReplaceFile(TableImagePath(number), AsText(*image));
  }

  TemporaryFolder folder_;
  std::filesystem::path previous_folder_;
  TestClock clock_;
};

// The hands. Every step is printed before it is taken, so that the path to a crash is on record.
class Hands {
 public:
  // They know the site's maintenance password and the password of a blocked terminal.
  Hands(Operator& screens, TestClock& clock, unsigned seed, std::string password,
        std::string block_password)
      : screens_(screens),
        clock_(clock),
        random_(seed),
        password_(std::move(password)),
        block_password_(std::move(block_password)) {}

  enum class Outcome { kWandered, kFailed, kProgramEnded };

  // Wanders for at most `steps` steps, then goes back to the login; or until the program ends
  // after a yes to leaving it or closing the day.
  Outcome Wander(int steps) {
    int stay = 0;
    for (steps_wandered_ = 0; steps_wandered_ < steps && Healthy(); ++steps_wandered_) {
      reached_.insert(screens_.Title());
      if (screens_.Title() == "Login") {
        LogIn();
        stay = Chance(kLongestStay) + 1;
        continue;
      }
      if (--stay <= 0) {
        if (!GoBackToTheLogin()) break;
        continue;
      }
      Act();
    }
    if (Healthy()) GoBackToTheLogin();
    if (ended_as_asked_) return Outcome::kProgramEnded;
    return testing::Test::HasFailure() ? Outcome::kFailed : Outcome::kWandered;
  }

  int steps_wandered() const { return steps_wandered_; }
  const std::set<std::string>& reached() const { return reached_; }

 private:
  int Chance(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }
  template <typename Element, std::size_t count>
  const Element& OneOf(const Element (&choices)[count]) {
    return choices[Chance(static_cast<int>(count))];
  }

  // Every window that the hands act on counts as reached; the countdown of the automatic day
  // close is followed by the program's end.
  void Note(const std::string& what) {
    const std::string title = screens_.Title();
    std::fprintf(stderr, "monkey %zu [%s] %s\n", ++steps_taken_, title.c_str(), what.c_str());
    reached_.insert(title);
    if (title == kAutomaticDayClose) end_expected_ = true;
  }

  bool Healthy() {
    if (screens_.Finished()) {
      if (!end_expected_) {
        ADD_FAILURE() << "The program ended by itself after step " << steps_taken_;
      }
      ended_as_asked_ = end_expected_;
      return false;
    }
    return !testing::Test::HasFailure();
  }

  void LogIn() {
    if (Chance(3) == 0) {
      const std::string_view mode = OneOf(kModeCaptions);
      Note(Format("mode %s", mode));
      TouchCaption(mode);
    }
    Note("log in");
    screens_.Type(kManagerCode).PressKey(key::kEnter);
  }

  // True when a widget reads so and a touch at its middle reaches it.
  bool TouchCaption(std::string_view caption) {
    const Grob* widget = screens_.Find(caption);
    if (!widget || !widget->enabled()) return false;
    const PixelPoint middle = widget->area().centre();
    if (widget->window()->WidgetAt(middle) != widget) return false;
    screens_.Touch(middle);
    return true;
  }

  std::vector<Window*> WindowsInReach() const {
    std::vector<Window*> windows = ActiveWindows();
    if (Window* toolbar = DockedToolbar()) windows.push_back(toolbar);
    return windows;
  }

  // The widgets of the top window that a touch reaches, and, once in a while, the toolbar's.
  std::vector<const Grob*> Pressable() {
    std::vector<Window*> windows = ActiveWindows();
    if (windows.empty() || Chance(12) == 0) windows = WindowsInReach();
    std::vector<const Grob*> found;
    for (const Window* window : windows) {
      for (const Grob* widget : window->widgets()) {
        if (!widget->IsShownOnPage() || !widget->enabled()) continue;
        if (window->WidgetAt(widget->area().centre()) == widget) found.push_back(widget);
      }
      if (!found.empty() && window != windows.back()) break;
    }
    return found;
  }

  PixelPoint PointIn(const PixelRect& area) {
    return {area.x + Chance(std::max(1, area.width)), area.y + Chance(std::max(1, area.height))};
  }

  void Act() {
    if (AnswerEndingQuestion() || RefuseAnUnknownBlock() || OpenMaintenance() || ScanASafebag()) {
      return;
    }
    const int choice = Chance(100);
    if (choice < 55) return PressSomething();
    if (choice < 65) return TypeText();
    if (choice < 77) return PressAKey();
    if (choice < 85) return Swipe();
    if (choice < 90) {
      const PixelRect screen = CellsToPixels(WholeGrid());
      const PixelPoint point = PointIn(screen);
      Note(Format("touch %d,%d", point.x, point.y));
      screens_.Touch(point);
      return;
    }
    if (choice < 94) {
      const int milliseconds = 1 + Chance(120000);
      Note(Format("wait %d ms", milliseconds));
      screens_.LetTimePass(clock_, milliseconds);
      return;
    }
    if (choice < 95) return MoveTheDrawer(!DrawerState());
    Note("escape");
    screens_.PressKey(key::kEscape);
  }

  void PressSomething() {
    const std::vector<const Grob*> widgets = Pressable();
    if (widgets.empty()) {
      Note("nothing to press: escape");
      screens_.PressKey(key::kEscape);
      return;
    }
    const Grob& widget = *widgets[Chance(static_cast<int>(widgets.size()))];
    // Anywhere on it, so that a list's row or a keyboard's key is chosen too.
    PixelPoint point = PointIn(widget.area());
    if (widget.window()->WidgetAt(point) != &widget) point = widget.area().centre();
    std::string caption = widget.ShownText();
    if (const std::size_t end = caption.find('\n'); end != std::string::npos) caption.resize(end);
    Note(Format("press \"%s\" at %d,%d", caption, point.x, point.y));
    screens_.Touch(point);
  }

  // The till's drawer, opened or closed by hand, as its sensor reports it.
  void MoveTheDrawer(bool open) {
    Note(open ? "open the drawer" : "close the drawer");
    const std::uint8_t status[] = {static_cast<std::uint8_t>(DeviceNetMessage::kDrawerStatusInfo),
                                   static_cast<std::uint8_t>(open ? 1 : 0)};
    screens_.Do([&] { HandleDrawerStatus(status); });
  }

  void TypeText() {
    std::string text;
    // Now and then more than any field holds.
    for (int length = Chance(5) == 0 ? 20 + Chance(60) : 1 + Chance(10); length > 0; --length) {
      text += kTypedCharacters[Chance(static_cast<int>(kTypedCharacters.size()))];
    }
    Note(Format("type \"%s\"", text));
    screens_.Type(text);
  }

  void PressAKey() {
    KeyCode code = OneOf(kKeys);
    // With Ctrl, Alt and Shift too: the maintenance keys, and letters as no field expects them.
    if (Chance(8) == 0) {
      code = (Chance(2) ? OneOf(kKeys) : 16 + Chance(35)) | OneOf(kModifiers);
    }
    Note(Format("key %d", code));
    screens_.PressKey(code);
  }

  void Swipe() {
    std::vector<const Grob*> lists;
    for (const Window* window : ActiveWindows()) {
      for (const Grob* widget : window->widgets()) {
        if (widget->IsShownOnPage() && dynamic_cast<const Lista*>(widget)) lists.push_back(widget);
      }
      if (!lists.empty()) break;
    }
    const PixelRect area =
        lists.empty() ? CellsToPixels(WholeGrid()) : lists[Chance(lists.size())]->area();
    const PixelPoint from = PointIn(area);
    const PixelPoint to = PointIn(area);
    Note(Format("swipe %d,%d to %d,%d", from.x, from.y, to.x, to.y));
    screens_.Drag(from, to);
  }

  // Now and then a yes to leaving the program or closing the day, and the windows that follow;
  // never to the restart that erases the tables, which would ask again at the next start.
  bool AnswerEndingQuestion() {
    for (const auto& [question, may_say_yes] : kEndingQuestions) {
      if (!screens_.Shows(question)) continue;
      if (may_say_yes && Chance(kOneYesIn) == 0 && TouchCaption("OK")) {
        Note(Format("say yes to \"%s\"", question));
        end_expected_ = true;
        return true;
      }
      Note(Format("refuse \"%s\"", question));
      if (!TouchCaption("Cancel") && !TouchCaption("No")) screens_.PressKey(key::kEscape);
      return true;
    }
    return false;
  }

  // Nobody blocks a terminal whose password they do not know: the hands know the site's setting,
  // but not one that they typed themselves in Access Control.
  bool RefuseAnUnknownBlock() {
    if (!screens_.Shows(kBlockQuestion)) return false;
    bool known = false;
    screens_.Do([&] { known = !FindConfigText("PASSBP"); });
    if (known) return false;
    Note("refuse to block the terminal");
    if (!TouchCaption("Cancel")) screens_.PressKey(key::kEscape);
    return true;
  }

  // A withdrawal into a safebag reads the bag's bar code, an EAN-13 that nobody types by chance.
  bool ScanASafebag() {
    if (!screens_.Shows(kSafebagCode) || Chance(3) != 0) return false;
    std::string code;
    for (int digit = 0; digit < 12; ++digit) code += static_cast<char>('0' + Chance(10));
    code += static_cast<char>('0' + Ean13CheckDigit(code));
    Note(Format("scan the safebag %s", code));
    if (!TouchCaption(kSafebagCode)) return false;
    screens_.Type(code).PressKey(key::kEnter);
    return true;
  }

  // The keypad of the maintenance password shows a digit under each letter.
  bool OpenMaintenance() {
    if (password_.empty() || screens_.Title() != "Password" || Chance(4) == 0) return false;
    std::string digits;
    for (const char letter : password_) {
      const auto* field = dynamic_cast<const TextBox*>(screens_.Find(std::string(1, letter)));
      if (!field) return false;
      digits += field->text();
    }
    Note("type the maintenance password");
    if (!TouchCaption("Password")) return false;
    screens_.Type(digits).PressKey(key::kEnter);
    TouchCaption("OK");
    return true;
  }

  // A way out of the top window that a person would try: escape, the exit bar, the window's own
  // buttons that end it, its close button; the next attempt on the same window tries the next.
  void TryWayOut(const Window& window, int attempt) {
    std::vector<const Grob*> buttons;
    for (const std::string_view caption : kWayOutCaptions) {
      for (const Grob* widget : window.widgets()) {
        if (widget->IsShownOnPage() && widget->enabled() && widget->ShownText() == caption &&
            window.WidgetAt(widget->area().centre()) == widget) {
          buttons.push_back(widget);
        }
      }
    }
    const std::optional<PixelRect> close = window.CloseButtonArea();
    const int ways = 2 + static_cast<int>(buttons.size()) + (close ? 1 : 0);
    const int way = attempt % ways;
    if (way == 0 && screens_.Shows("Shift+Esc")) {
      Note("leave: shift escape, as the window says");
      screens_.PressKey(key::kShift | key::kEscape);
    } else if (way == 0) {
      Note("leave: escape");
      screens_.PressKey(key::kEscape);
    } else if (way == 1) {
      Note("leave: the exit bar");
      if (!TouchCaption("Back")) screens_.PressKey(key::kEscape);
    } else if (way - 2 < static_cast<int>(buttons.size())) {
      const Grob& button = *buttons[way - 2];
      Note(Format("leave: \"%s\"", button.ShownText()));
      screens_.Touch(button.area().centre());
    } else {
      Note("leave: the close button");
      screens_.Touch(close->centre());
    }
  }

  // Leaves window after window, each at most kWaysOutTried times, until the login shows. A
  // window that comes up on the way (a warning) is left as well, and the one under it tried again.
  bool GoBackToTheLogin() {
    // The ways out tried on each window, and the way that it was first tried with.
    std::map<std::pair<const Window*, std::string>, std::pair<int, int>> attempts;
    // A question that comes up again each time its window is tried (discard the changes?) is a
    // new window each time: it starts on the next way out, so that it is answered both ways.
    std::map<std::string, int> met;
    for (int round = 0; round < kDeepestNesting * kWaysOutTried; ++round) {
      if (!Healthy()) return false;
      if (screens_.Title() == "Login") return true;
      if (AnswerEndingQuestion() || RefuseAnUnknownBlock()) continue;
      const std::vector<Window*> shown = ShownWindows();
      std::erase_if(attempts, [&](const auto& entry) {
        return std::ranges::find(shown, entry.first.first) == shown.end();
      });
      const TopWindow top = Top();
      if (!top.window) {
        ADD_FAILURE() << "No window takes input, and the login is not there";
        return false;
      }
      const auto [entry, first_time] = attempts.try_emplace({top.window, top.title}, 0, 0);
      auto& [tried, first_way] = entry->second;
      if (first_time) first_way = met[top.title]++;
      if (tried == kWaysOutTried) {
        ADD_FAILURE() << "The window \"" << top.title << "\" cannot be left; it shows:\n"
                      << screens_.Sees();
        return false;
      }
      // A window that waits for the drawer is left by closing it, once the window's own ways
      // were tried; a blocked terminal by its password.
      if (tried > 0 && DrawerState() && screens_.Shows(kCloseTheDrawer)) {
        ++tried;
        MoveTheDrawer(false);
        continue;
      }
      if (top.title == "Blocked Terminal" && tried % 2 == 1) {
        ++tried;
        Note("unblock the terminal with its password");
        if (TouchCaption("Password")) screens_.Type(block_password_).PressKey(key::kEnter);
        continue;
      }
      TryWayOut(*top.window, first_way + tried++);
    }
    ADD_FAILURE() << "The login did not come back; on top is \"" << screens_.Title() << "\"";
    return false;
  }

  Operator& screens_;
  TestClock& clock_;
  std::mt19937 random_;
  std::string password_;
  std::string block_password_;
  std::size_t steps_taken_ = 0;
  int steps_wandered_ = 0;
  // After a yes to leaving or closing the day, or the automatic day close.
  bool end_expected_ = false;
  bool ended_as_asked_ = false;
  std::set<std::string> reached_;
};

void Monkey::RunLegHere(unsigned seed, int steps) {
  bool program_ended = false;
  int taken = 0;
  std::set<std::string> reached;
  {
    // The start-up's own windows are the first that the hands meet.
    Operator screens([] {
      static_cast<void>(ExitCodeOf([] {
        StartTerminal({.terminal = 1, .network = FreeNetNumber()});
        if (const char* screen = std::getenv("MONKEY_SCREEN")) {
          ChangeScreenMode({.mode = std::string_view(screen) == "small" ? ScreenMode::k640x480
                                                                        : ScreenMode::kAutomatic,
                            .portrait = std::string_view(screen) == "portrait"});
        }
        MainModeLoop();
      }));
    });
    Hands hands(screens, clock_, seed, GetConfigText("PASSBM"),
                ProgramSettings.GetString(kBlockPasswordSetting));
    const Hands::Outcome outcome = hands.Wander(steps);
    program_ended = outcome == Hands::Outcome::kProgramEnded;
    taken = hands.steps_wandered();
    reached = hands.reached();
    if (outcome == Hands::Outcome::kWandered) {
      screens.Do([] { PressToolbarButton(ToolbarChoice::kEndProgram); });
      EXPECT_TRUE(screens.Finished());
    }
  }
  std::string record = Format("%s\n%d\n%lld\n", program_ended ? "ended" : "wandered", taken,
                              static_cast<long long>(clock_.Microseconds()));
  for (const std::string& title : reached) record += title + "\n";
  folder_.Write(kLegFile, record);
  std::fflush(nullptr);
  const int code = testing::Test::HasFailure() ? 1 : 0;
  // After its own end the program leaves as it does; else the leak check runs at the exit.
  if (program_ended) _exit(code);
  std::exit(code);
}

TEST_F(Monkey, RandomHandsAlwaysFindTheirWayBackToTheLogin) {
  const unsigned seed = SeedFromEnvironment();
  const int steps = StepsFromEnvironment();
  std::fprintf(stderr, "monkey seed %u, %d steps\n", seed, steps);
  PrepareSaturdayNight(seed);
  if (HasFatalFailure()) return;
  std::set<std::string> reached;
  int left = steps;
  for (int leg = 0; left > 0; ++leg) {
    const Leg done = RunLeg(seed + kLegSeedStep * static_cast<unsigned>(leg), left);
    ASSERT_TRUE(done.passed) << "seed " << seed << ", " << steps << " steps, start " << leg + 1
                             << ": the path is above";
    reached.insert(done.reached.begin(), done.reached.end());
    left -= std::max(done.steps, 1);
    if (!done.program_ended) break;
    std::fprintf(stderr, "monkey starts the terminal again\n");
  }
  std::string titles;
  for (const std::string& title : reached) titles += " \"" + title + "\"";
  std::fprintf(stderr, "monkey reached%s\n", titles.c_str());
}

}  // namespace
