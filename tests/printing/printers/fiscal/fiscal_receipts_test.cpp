// What each family's printer puts on paper: a sale is printed once and whole, at its amounts,
// whichever answer of the printer is lost on the way, and a bill given away whole is charged 0.
//
// The paper is read from the commands that the scripted printer took, as a printer reads them:
// an opening begins a receipt (one that comes while a receipt is open is refused), the lines go
// into the open receipt, the closing prints it and a cancel voids it. What a receipt charges is
// worked out from its lines as the printer reads their fields, so that a number that left its
// field shows as another amount.

#include <gmock/gmock.h>

#include <cstdlib>

#include "core/format.h"
#include "printing/printers/fiscal/fiscal_printer_fixture.h"
#include "support/scripted_fiscal_printer.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/site.h"

namespace {

using testing::IsEmpty;
using testing::SizeIs;

constexpr int kTable = 12;
constexpr int kArea = 3;
constexpr int kCoffee = 5;
constexpr int kCake = 6;

enum class Part { kOther, kOpen, kLine, kClose, kCancel, kRestart };
using Receipt = std::vector<std::string>;
using Paper = std::vector<Receipt>;

// A decimal field of the family's commands, a comma or a point before its decimals.
double Decimal(std::string_view text) {
  std::string number(text);
  for (char& character : number) {
    if (character == ',') character = '.';
  }
  return std::strtod(number.c_str(), nullptr);
}

double Digits(std::string_view text, std::size_t at, std::size_t length) {
  return Decimal(text.substr(at, length));
}

// The fields of a command apart by `separator`.
std::vector<std::string> Fields(std::string_view command, char separator) {
  std::vector<std::string> fields(1);
  for (const char character : command) {
    if (character == separator) {
      fields.emplace_back();
    } else {
      fields.back() += character;
    }
  }
  return fields;
}

// What the lines of a receipt charge, in money: the items less their discounts, less the
// discount of the sale.
struct Bill {
  double total = 0;
  double last_item = 0;

  void Item(double amount) {
    total += amount;
    last_item = amount;
  }
  void ItemPercentage(double percentage) { ItemNet(last_item * (1 - percentage / 100)); }
  void ItemNet(double net) {
    total += net - last_item;
    last_item = net;
  }
  void SalePercentage(double percentage) { total *= 1 - percentage / 100; }
};

struct FamilyShow {
  std::string name;
  int family = 0;
  std::string tax;  // The "TIVA" description of the products' VAT code; empty: no row.
  std::function<std::unique_ptr<ScriptedFiscalPrinter>(std::shared_ptr<BiDirBuffer>)> printer;
  std::function<Part(std::string_view)> part;
  std::function<double(const Receipt&)> charged;
  // Loses the answer to the command, the nth that the printer takes from now; empty for a
  // family whose printer does not answer the commands of a receipt.
  std::function<void(ScriptedFiscalPrinter&, std::size_t nth, const std::string&)> lose;
  // A receipt of 0 can be printed; else a bill given away whole is refused.
  bool prints_zero = true;
  // A closing left unanswered keeps its receipt held until the printer answers again, as a
  // printer that is switched off answers nothing.
  bool holds_unanswered_close = false;
};

void PrintTo(const FamilyShow& show, std::ostream* out) { *out << show.name; }

template <typename Scripted>
std::function<std::unique_ptr<ScriptedFiscalPrinter>(std::shared_ptr<BiDirBuffer>)> Make() {
  return [](std::shared_ptr<BiDirBuffer> pipe) { return std::make_unique<Scripted>(pipe); };
}

Part SwedaIfSt200Part(std::string_view command) {
  if (command == "01") return Part::kOpen;
  if (command == "07") return Part::kClose;
  if (command == "08") return Part::kCancel;
  for (const std::string_view line : {"02|", "04|", "55|", "06|"}) {
    if (command.starts_with(line)) return Part::kLine;
  }
  return Part::kOther;
}

double SwedaIfSt200Charged(const Receipt& receipt) {
  Bill bill;
  for (const std::string& line : receipt) {
    const std::vector<std::string> fields = Fields(line, '|');
    if (fields[0] == "02") bill.Item(Decimal(fields[1]) * Decimal(fields[3]));
    if (fields[0] == "04") bill.ItemPercentage(Decimal(fields[1]));
    if (fields[0] == "55" && line.ends_with("%")) bill.SalePercentage(Decimal(fields[1]));
    if (fields[0] == "55" && !line.ends_with("%")) bill.total -= Decimal(fields[1]);
  }
  return bill.total;
}

Part TremolPart(std::string_view command) {
  if (command.starts_with("020;")) return Part::kOpen;
  if (command == "6") return Part::kClose;
  if (command == "9") return Part::kCancel;
  if (command.starts_with("1") || command.starts_with("3") || command.starts_with("5")) {
    return Part::kLine;
  }
  return Part::kOther;
}

double TremolCharged(const Receipt& receipt) {
  Bill bill;
  for (const std::string& line : receipt) {
    if (!line.starts_with("1")) continue;
    // {description; group; price*quantity[:-discount]}
    const std::string amounts = Fields(line, ';').back();
    const std::size_t star = amounts.find('*');
    const std::size_t discount = amounts.find(":-");
    bill.Item(Decimal(amounts.substr(0, star)) * Decimal(amounts.substr(star + 1)) -
              (discount == std::string::npos ? 0 : Decimal(amounts.substr(discount + 2))));
  }
  return bill.total;
}

Part EpsonPart(std::string_view command) {
  if (command.starts_with("0A01")) return Part::kOpen;
  if (command.starts_with("0A06")) return Part::kClose;
  if (command.starts_with("0A18")) return Part::kCancel;
  for (const std::string_view line : {"0A02", "0A03", "0A04", "0A05", "0A22"}) {
    if (command.starts_with(line)) return Part::kLine;
  }
  return Part::kOther;
}

double EpsonCharged(const Receipt& receipt) {
  Bill bill;
  for (const std::string& line : receipt) {
    const std::vector<std::string> fields = Fields(line, '|');
    if (fields[0] == "0A02") bill.Item(Decimal(fields[4]) / 1000 * Decimal(fields[6]) / 100);
    if (fields[0] != "0A04") continue;
    const double value = Decimal(fields[2]);
    if (fields[1] == "0000") bill.ItemPercentage(value / 100);
    if (fields[1] == "0004") bill.ItemNet(value / 100);
    if (fields[1] == "0002") bill.SalePercentage(value / 100);
    if (fields[1] == "0006") bill.total = value / 100;
  }
  return bill.total;
}

// "KXCL" clears what the printer holds and begins again; the payment closes the receipt.
Part SwedaPart(std::string_view command) {
  if (command == "KXCL") return Part::kRestart;
  if (!command.starts_with("KX")) return Part::kOther;
  const std::size_t digits = command.find_first_not_of("0123456789", 2);
  if (digits != 2 && digits != std::string_view::npos && command[digits] == 'T') {
    return Part::kClose;
  }
  return Part::kLine;
}

double SwedaCharged(const Receipt& receipt) {
  Bill bill;
  double quantity = 1;
  for (const std::string& line : receipt) {
    const double number = Decimal(line.substr(2));
    if (line.ends_with("* ")) {
      quantity = number;
    } else if (line.ends_with("GE")) {
      bill.total -= number / 100;
    } else if (line.find('R') != std::string::npos) {
      bill.Item(quantity * number / 100);
      quantity = 1;
    }
  }
  return bill.total;
}

void LoseSwedaReply(ScriptedFiscalPrinter& printer, std::size_t nth, const std::string&) {
  static_cast<ScriptedSweda&>(printer).LoseReply(static_cast<int>(nth));
}

Part BematechPart(std::string_view command) {
  if (command == std::string_view("\0", 1)) return Part::kOpen;
  if (command.starts_with("\"")) return Part::kClose;
  if (command.starts_with("\x09") || command.starts_with(" D") || command.starts_with("H")) {
    return Part::kLine;
  }
  return Part::kOther;
}

// The item {09, code 13, name 29, tax 2, quantity 7, price 8, discount 4} is 64 bytes.
double BematechCharged(const Receipt& receipt) {
  Bill bill;
  for (const std::string& line : receipt) {
    if (line.starts_with("\x09")) {
      EXPECT_THAT(line, SizeIs(64));
      bill.Item(Digits(line, 45, 7) / 1000 * Digits(line, 52, 8) / 100);
      bill.ItemPercentage(Digits(line, 60, 4) / 100);
    } else if (line.starts_with(" D")) {
      EXPECT_THAT(line, SizeIs(6));
      bill.SalePercentage(Digits(line, 2, 4) / 100);
    }
  }
  return bill.total;
}

Part DarumaFs345Part(std::string_view command) {
  if (command == "\x1B\xC8") return Part::kOpen;
  if (command.starts_with("\x1B\xF3")) return Part::kClose;
  for (const std::string_view line : {"\x1B\xCA", "\x1B\xF1", "\x1B\xF2", "\x1B\xC9"}) {
    if (command.starts_with(line)) return Part::kLine;
  }
  return Part::kOther;
}

// The item {ESC CA, tax 2, code 6, 0000, discount 4, price 9, quantity 5, name 16}.
double DarumaFs345Charged(const Receipt& receipt) {
  Bill bill;
  for (const std::string& line : receipt) {
    if (line.starts_with("\x1B\xCA")) {
      EXPECT_THAT(line, SizeIs(48));
      bill.Item(Digits(line, 27, 5) * Digits(line, 18, 9) / 100);
      bill.ItemPercentage(Digits(line, 14, 4) / 100);
    } else if (line.starts_with("\x1B\xF1")) {
      EXPECT_THAT(line, SizeIs(19));
      bill.SalePercentage(Digits(line, 3, 4) / 100);
    }
  }
  return bill.total;
}

Part DarumaFs600Part(std::string_view command) {
  if (!command.starts_with("\x1C"
                           "F") ||
      command.size() < 3) {
    return Part::kOther;
  }
  switch (command[2]) {
    case '\xC8': return Part::kOpen;
    case '\xD2': return Part::kClose;
    case '\xC9':
    case '\xCE':
    case '\xD1': return Part::kLine;
    default: return Part::kOther;
  }
}

// The item {1C "F" C9, tax 2, quantity 7, price 8, then "0" and the discount in 4, or "1" and
// the net value in 11}.
double DarumaFs600Charged(const Receipt& receipt) {
  Bill bill;
  for (const std::string& line : receipt) {
    if (line[2] == '\xC9') {
      bill.Item(Digits(line, 5, 7) / 1000 * Digits(line, 12, 8) / 100);
      if (line[20] == '0') bill.ItemPercentage(Digits(line, 21, 4) / 100);
      if (line[20] == '1') bill.ItemNet(Digits(line, 21, 11) / 100);
    } else if (line[2] == '\xCE') {
      EXPECT_THAT(line, SizeIs(16));
      bill.SalePercentage(Digits(line, 4, 4) / 100);
    }
  }
  return bill.total;
}

const std::vector<FamilyShow> kFamilies = {
    {"SwedaIfSt200StatusLost", 10, "T18,00%", Make<ScriptedSwedaIfSt200>(), SwedaIfSt200Part,
     SwedaIfSt200Charged,
     [](ScriptedFiscalPrinter& printer, std::size_t, const std::string& command) {
       static_cast<ScriptedSwedaIfSt200&>(printer).AnswerOnce(command, std::nullopt);
     },
     false},
    {"SwedaIfSt200SilentOnce", 10, "T18,00%", Make<ScriptedSwedaIfSt200>(), SwedaIfSt200Part,
     SwedaIfSt200Charged,
     [](ScriptedFiscalPrinter& printer, std::size_t, const std::string& command) {
       static_cast<ScriptedSwedaIfSt200&>(printer).LoseAnswersTo(command);
     },
     false},
    {"TremolFp05", 11, "A", Make<ScriptedTremol>(), TremolPart, TremolCharged,
     [](ScriptedFiscalPrinter& printer, std::size_t, const std::string& command) {
       static_cast<ScriptedTremol&>(printer).AnswerOnce(command, std::nullopt);
     }},
    {"EpsonTmT81Fbii", 9, "", Make<ScriptedEpson>(), EpsonPart, EpsonCharged,
     [](ScriptedFiscalPrinter& printer, std::size_t, const std::string& command) {
       auto& epson = static_cast<ScriptedEpson&>(printer);
       epson.ShowOpenReceipt(true);
       epson.LoseReplyTo(command);
     }},
    // A sale given away whole is no receipt to these printers: nothing of it is sent.
    {"SwedaMicropos", 2, "", Make<ScriptedSweda>(), SwedaPart, SwedaCharged, LoseSwedaReply, false,
     true},
    {"SwedaLabor", 4, "", Make<ScriptedSweda>(), SwedaPart, SwedaCharged, LoseSwedaReply, false,
     true},
    {"IcsMicroPos", 8, "", Make<ScriptedSweda>(), SwedaPart, SwedaCharged, LoseSwedaReply, false,
     true},
    // The printer's answers to a receipt's commands are not read: only its status, before it.
    {"Bematech", 1, "", Make<ScriptedBematech>(), BematechPart, BematechCharged, nullptr},
    // A line lost holds the receipt until it comes, late: nothing is sent twice meanwhile.
    {"DarumaFs345", 6, "", Make<ScriptedDarumaFs345>(), DarumaFs345Part, DarumaFs345Charged,
     nullptr},
    // Its command set has no cancel: a receipt whose acknowledgement is lost is built again
    // from its opening, which a printer holding it open refuses.
    {"DarumaFs600", 7, "", Make<ScriptedDarumaFs600>(), DarumaFs600Part, DarumaFs600Charged,
     nullptr},
};

class FiscalReceipts : public FiscalPrinterBench, public testing::WithParamInterface<FamilyShow> {
 protected:
  FiscalReceipts()
      : FiscalPrinterBench(GetParam().family), printer(GetParam().printer(bench.pipe)) {
    AddTable(kTable, kArea);
    EXPECT_TRUE(gtrltloc.Insert({.code = kArea}));
    EXPECT_TRUE(gtrlmart.Insert({.code = kCoffee, .name = "Coffee", .unit = "UN", .table_tax = 1}));
    EXPECT_TRUE(gtrlmart.Insert({.code = kCake, .name = "Cake", .unit = "UN", .table_tax = 1}));
    if (!GetParam().tax.empty()) {
      EXPECT_TRUE(
          gtrltprm.Insert({.param_type = "TIVA", .code = "1", .description = GetParam().tax}));
    }
    driver().settings.SetText("OPERATORPW", "1234");
    driver().Start();
    Run(3000);
    printer->Clear();
  }

  ScriptedFiscalPrinter& far_end() const override { return *printer; }

  // 2 x Coffee at 1.50 and a Cake at 3.00, each less its discount per unit, paid in one payment
  // of what is left by method 1.
  void Sell(double coffee_discount, double cake_discount, int milliseconds) {
    const double paid = 6.00 - 2 * coffee_discount - cake_discount;
    SetPayments({{paid, 1}});
    if (ScriptedEpson* epson = dynamic_cast<ScriptedEpson*>(printer.get())) {
      epson->SetTotal(Format("%d", static_cast<int>(Cents(paid))));
    }
    Queue(SaleMessage({.lines = {SaleLine(kCoffee, "Coffee", 2, 1.50, coffee_discount),
                                 SaleLine(kCake, "Cake", 1, 3.00, cake_discount)},
                       .paid = paid,
                       .table = kTable,
                       .area = kArea}));
    Run(milliseconds);
  }

  Paper Printed() const {
    Paper paper;
    std::optional<Receipt> open;
    for (const std::string& command : printer->commands()) {
      switch (GetParam().part(command)) {
        case Part::kOther: break;
        case Part::kRestart: open = Receipt(); break;
        case Part::kOpen:
          if (!open) open = Receipt();
          break;
        case Part::kLine:
          if (open) open->push_back(command);
          break;
        case Part::kClose:
          if (open) {
            open->push_back(command);
            paper.push_back(*open);
            open.reset();
          }
          break;
        case Part::kCancel: open.reset(); break;
      }
    }
    return paper;
  }

  std::unique_ptr<ScriptedFiscalPrinter> printer;
};

TEST_P(FiscalReceipts, AnAnswerLostAfterAnyCommandOfAReceiptLeavesItPrintedOnceAndWhole) {
  if (!GetParam().lose) GTEST_SKIP() << "the printer does not answer a receipt's commands";
  Sell(0, 0, 5000);
  const Paper sold = Printed();
  ASSERT_THAT(sold, SizeIs(1));
  EXPECT_NEAR(GetParam().charged(sold.front()), 6.00, 0.001);
  const std::vector<std::string> commands = printer->commands();
  static_cast<void>(QueuedTexts());

  bool in_receipt = false;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Part part = GetParam().part(commands[i]);
    in_receipt = in_receipt || part == Part::kOpen || part == Part::kRestart;
    if (!in_receipt || part == Part::kOther) continue;
    SCOPED_TRACE(commands[i]);
    printer->Clear();
    GetParam().lose(*printer, i + 1, commands[i]);
    Sell(0, 0, 60'000);
    EXPECT_EQ(Printed(), sold);
    if (part == Part::kClose && GetParam().holds_unanswered_close) {
      EXPECT_FALSE(driver().Stop(false));
      break;
    }
    EXPECT_TRUE(driver().Stop(false));
    static_cast<void>(QueuedTexts());
    if (part == Part::kClose) break;
  }
}

TEST_P(FiscalReceipts, ABillGivenAwayWholeIsChargedNothingAndALineGivenAwayOnlyItself) {
  Sell(1.50, 0, 5000);
  Paper paper = Printed();
  ASSERT_THAT(paper, SizeIs(1));
  EXPECT_NEAR(GetParam().charged(paper.front()), 3.00, 0.001);
  static_cast<void>(QueuedTexts());

  printer->Clear();
  Sell(1.50, 3.00, 5000);
  paper = Printed();
  if (GetParam().prints_zero) {
    ASSERT_THAT(paper, SizeIs(1));
    EXPECT_NEAR(GetParam().charged(paper.front()), 0, 0.001);
  } else {
    EXPECT_THAT(paper, IsEmpty());
  }
  EXPECT_TRUE(driver().Stop(false));
}

INSTANTIATE_TEST_SUITE_P(Families, FiscalReceipts, testing::ValuesIn(kFamilies),
                         [](const testing::TestParamInfo<FamilyShow>& info) {
                           return info.param.name;
                         });

}  // namespace
