/*
 * Serves the requests by code of the second-generation hand-helds. RunAntennaV2Request reads a
 * 16-bit code and picks the branch: codes whose first decimal digit is 1 go to the table service,
 * the others clock an employee in or out, download the lists, chart hourly sales or print a
 * report. An unknown code is echoed with eight zero bytes, and a payload too short for a code is
 * dropped. Answers built here leave through Answer, which queues them on the link, while table
 * commands and clock-ins run inside a ServedRadioRequest scope.
 */
#include "interfaces/handhelds/second_generation_services.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "cash/clock_in.h"
#include "cash/daily_records.h"
#include "cash/handhelds/employee_command.h"
#include "cash/reports/all_sessions_report.h"
#include "cash/reports/cashier_report.h"
#include "cash/reports/daily_report.h"
#include "cash/reports/daily_totals.h"
#include "cash/reports/session_report.h"
#include "cash/reports/shift_report.h"
#include "cash/statistics_chart.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "interfaces/handhelds/second_generation_link.h"
#include "network/employees/clock_in_record.h"
#include "network/employees/clock_state.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/last_radio_request.h"
#include "service/handhelds/radio_request.h"
#include "service/lines/line_data.h"
#include "service/open_tables_report.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::uint8_t kAnswerPorts = 0x44;

enum RequestCode : int {
  kClockIn = 21,
  kClockOut = 22,
  kListsDownload = 25,
  kTableItems = 100,
  kProductSales = 231,
  // 231 and 234 each have two names, as a request of their own and as an end of the hourly range.
  // 232 and 233 lie within it and are answered with zeros.
  kFirstHourlySales = 231,
  kIncomeChart = 234,
  kLastHourlySales = 234,
  kShiftReport = 244,
  kDailyReport = 245,
  kEmployeeOpenTables = 2411,
  kAllOpenTables = 2412,
  kEmployeeSessionReport = 2421,
  kAllSessionsReport = 2422,
  kCashierReport = 2431,
  kOpenCashiersReport = 2432,
};

// The open-tables report of every employee: an unknown one counts as all.
constexpr int kEveryEmployee = 999;
constexpr int kMostTablePairs = 64;
constexpr int kEveryLine = 896;

// ---- Employee status.

struct StatusFlags {
  std::array<std::uint8_t, 12> bytes{};
  void Set(std::size_t byte, int bit, bool on = true) {
    if (on) bytes.at(byte) |= static_cast<std::uint8_t>(1 << bit);
  }
};

// Packs the rights into bits: Set(9, 5) puts 0x20 in byte 9. The inner test holds when any one of
// the listed options is allowed for the employee's category, so a bit that needs two rights must
// join two tests, as bit 1 of byte 5 does.
StatusFlags EmployeeFlags(const EmployeeRow& employee, int typed_pin) {
  const auto may = [&](std::initializer_list<AccessOption> options) {
    return std::ranges::any_of(options, [&](AccessOption option) {
      return IsOptionAllowedForLevel(employee.category, option);
    });
  };
  using enum AccessOption;
  const bool clocked_in = IsEmployeeClockedIn(employee.code);
  StatusFlags flags;
  flags.Set(0, 0);
  flags.Set(0, 1);
  // Marks a wrong PIN. The typed one is encoded before it is compared with the stored one, and
  // nothing is checked when none was typed.
  flags.Set(0, 2, typed_pin != kNoTypedPin && EncodeEmployeePin(typed_pin) != employee.passwfo);
  flags.Set(1, 0, may({kRequests}) && clocked_in);
  flags.Set(1, 1, may({kCashier}));
  flags.Set(1, 2, may({kSystem}));
  // Opening and closing exclude each other: the first needs the employee clocked out, the second
  // clocked in. A status is therefore out of date once a session opens or closes.
  flags.Set(2, 0, may({kOpenSessionAnyone, kOpenSessionSelf}) && !clocked_in);
  flags.Set(2, 1, may({kCloseSessionAnyone, kCloseSessionSelf}) && clocked_in);
  flags.Set(2, 2, may({kReportAnyClockIn, kReportCashier, kReportDaily}));
  flags.Set(2, 3, may({kTableMap, kReportAnyClockIn, kReportCashier, kReportShift, kReportDaily}));
  flags.Set(2, 4, may({kSystem}));
  flags.bytes[3] = 0x07;
  flags.Set(4, 0, may({kReportDaily}));
  flags.Set(4, 3, may({kReportDaily}));
  flags.Set(5, 0, may({kTableMap}));
  flags.Set(5, 1, may({kReportAnyClockIn}) && may({kReportSelfClockIn}));
  flags.Set(5, 2, may({kReportCashier}));
  flags.Set(5, 3, may({kReportShift}));
  flags.Set(5, 4, may({kReportDaily}));
  flags.bytes[6] = flags.bytes[7] = flags.bytes[8] = 0x3f;
  flags.Set(9, 0, may({kMakeRequests}));
  flags.Set(9, 1, may({kDeleteRequests}));
  flags.Set(9, 2, may({kPrintSubtotals}));
  flags.Set(9, 3, may({kCloseOnRadioTerminal}));
  flags.Set(9, 5, may({kCloseOnRadioTerminal}));
  flags.Set(9, 4, may({kTransfers}));
  flags.Set(9, 6, may({kMakeDiscounts}));
  flags.Set(10, 0, may({kPrintSubtotals}));
  flags.Set(10, 1, may({kCloseOnRadioTerminal}));
  flags.Set(10, 3, may({kCloseOnRadioTerminal}));
  flags.Set(10, 2, may({kTransfers}));
  flags.Set(10, 4, may({kMakeDiscounts}));
  flags.bytes[11] = 0x07;
  return flags;
}

// Leaves the message a confirmed one, so the link repeats it until the hand-held confirms it. The
// payload must stay within kLongestAntennaV2Payload.
void Answer(int handheld, std::uint8_t ports, Bytes payload) {
  QueueAntennaV2Message({.destination = static_cast<std::uint8_t>(handheld),
                         .ports = ports,
                         .payload = std::move(payload)});
}

// ---- Table requests.

bool IsTableRequestCode(int code) { return std::to_string(code).front() == '1'; }

// 0x1234 gives 0x3412; bits above the lower 16 are dropped.
int SwappedBytes(int aux) { return ((aux & 0xff) << 8) | ((aux >> 8) & 0xff); }

// What the table service gets for one code. The pairs start at byte 7, after the code (2 bytes),
// form (1), employee (2) and table (2), or at 9 where a two-byte aux comes before them. A set
// only_pair replaces whatever pairs the payload holds.
struct TableRequest {
  int letter = 0;
  int aux = 0;
  std::size_t pairs_from = 7;
  std::optional<RadioPair> only_pair;
};

// What a code asks in either form; letter 0 for none, which the table service does nothing with.
TableRequest TableRequestOf(int code, bool form, int aux) {
  constexpr std::size_t kAfterAux = 9;
  switch (code) {
    case 110: return {form ? 'S' : 'P', aux};
    // As the hand-held labels them: 120 with waste (aux 1), 121 without (aux 0). The table
    // service takes aux 1 as without waste; the values go as the hand-held sends them.
    case 120: return form ? TableRequest{'C', SwappedBytes(aux)} : TableRequest{'A', 1};
    case 121: return form ? TableRequest{0, aux} : TableRequest{'A', 0};
    case 130: return form ? TableRequest{'T', aux, kAfterAux} : TableRequest{'S', aux};
    case 140: return form ? TableRequest{'G', aux} : TableRequest{'C', SwappedBytes(aux)};
    case 150: return {form ? 'D' : 0, aux};
    case 151:
      return form ? TableRequest{0, aux} : TableRequest{'T', aux, 7, RadioPair{kEveryLine, 1}};
    case 152: return form ? TableRequest{0, aux} : TableRequest{'T', aux, kAfterAux};
    case 160: return form ? TableRequest{'E', aux} : TableRequest{'G', SwappedBytes(aux)};
    case 170: return {form ? 0 : 'D', aux};
    default: return {0, aux};
  }
}

void ExecuteTableRequest(const RadioRequest& request, RadioPairs pairs) {
  // Must be a named object: a temporary would end before the command runs, while this one lasts
  // until the command has returned.
  const ServedRadioRequest served(0, request, pairs);
  ShowRemoteCommand(request, pairs);
  HandleHandheldCommand(request, pairs);
}

// The table's ordered products, as the table service sends them for editing: the count, the
// table, the persons and the pairs {request code, quantity}.
struct EditList {
  std::vector<RadioPair> pairs;
};
// A count of 0 gives an empty list, but a block too short for its count gives none at all: the
// check after the loop lets no partial list out.
std::optional<EditList> ReadEditList(ByteSpan block) {
  ByteReader reader(block);
  const int count = reader.U8();
  reader.Skip(3);  // The table and the persons.
  EditList list;
  for (int at = 0; at < count; ++at) {
    const int code = reader.U16();
    const int quantity = reader.U16();
    list.pairs.push_back({code, quantity});
  }
  if (!reader.ok()) return std::nullopt;
  return list;
}

// Asks the table service with letter A and the single pair {0, 0}, then turns its local reply into
// an answer. That reply is shared state: it is cleared first, so that an old one is not read as
// this table's, and again after the list has been copied out of it.
void SendTableItems(int handheld, const RadioRequest& asked) {
  constexpr std::uint8_t kItemsFollow = 3;
  constexpr std::uint8_t kTableExists = 1;
  constexpr std::uint8_t kNoSuchTable = 2;
  constexpr std::size_t kItemsHeader = 9;
  ClearLocalRadioReply();
  RadioRequest request = asked;
  request.letter = 'A';
  request.pair_count = 1;
  const RadioPair edit[] = {{0, 0}};
  ExecuteTableRequest(request, edit);
  std::optional<EditList> list = ReadEditList(LocalRadioReply().data);
  // A list that does not fit one message is not sent cut: the hand-held gets the table alone.
  if (list && kItemsHeader + 4 * list->pairs.size() > kLongestAntennaV2Payload) list.reset();
  ByteWriter payload;
  payload.U16(kTableItems).U16(static_cast<std::uint16_t>(request.table));
  if (list && !list->pairs.empty()) {
    payload.U8(kItemsFollow).Zeros(3).U8(static_cast<std::uint8_t>(list->pairs.size()));
    for (const RadioPair& pair : list->pairs) {
      // Quantity before code: the reverse of the block just read, and the order in which the
      // hand-held sends its own pairs.
      payload.U16(static_cast<std::uint16_t>(pair.quantity))
          .U16(static_cast<std::uint16_t>(pair.code));
    }
  } else {
    // An empty, unreadable or too long list ends here, so the status tells only whether the table
    // is found.
    payload.U8(FindMesa(request.table) ? kTableExists : kNoSuchTable).Zeros(3).U8(0);
  }
  ClearLocalRadioReply();
  Answer(handheld, kAnswerPorts, payload.Take());
}

void RunTableRequest(int handheld, int code, ByteSpan payload) {
  ByteReader reader(payload);
  reader.Skip(2);
  const bool form = reader.U8() != 0;
  const int employee = reader.U16();
  const int table = reader.U16();
  int aux = 0;
  // The aux sits in bytes 7 and 8, low byte first; an 8-byte payload holds its low byte only and a
  // shorter one gives 0. Where the pairs start at byte 7, the first quantity is read from these
  // same two bytes.
  if (payload.size() >= 9) {
    aux = payload[7] | payload[8] << 8;
  } else if (payload.size() == 8) {
    aux = payload[7];
  }
  RadioRequest request{.handheld = handheld, .employee = employee, .table = table};
  if (code == kTableItems) {
    SendTableItems(handheld, request);
    return;
  }
  const TableRequest kind = TableRequestOf(code, form, aux);
  std::vector<RadioPair> pairs;
  if (kind.only_pair) {
    pairs.push_back(*kind.only_pair);
  } else if (payload.size() > kind.pairs_from) {
    // Whole pairs only: one that the payload holds in part is not read.
    ByteReader items(payload.subspan(kind.pairs_from));
    // A 17-byte payload with pairs from byte 7 has 10 bytes left: 2 pairs, and 2 bytes that are
    // ignored.
    const std::size_t count =
        std::min<std::size_t>((payload.size() - kind.pairs_from) / 4, kMostTablePairs);
    for (std::size_t at = 0; at < count; ++at) {
      const int quantity = items.U16();
      const int request_code = items.U16();
      pairs.push_back({request_code, quantity});
    }
  }
  request.letter = kind.letter;
  request.aux = kind.aux;
  request.pair_count = static_cast<int>(pairs.size());
  ExecuteTableRequest(request, pairs);
}

// ---- Clock-in and clock-out.

void ClockInOrOut(int handheld, int code, int employee) {
  // The slip of a refusal names the employee.
  const ServedRadioRequest served(0, RadioRequest{.handheld = handheld, .employee = employee}, {});
  // An unknown employee gets the refusal only: no status goes out, and a pending remote clock-in
  // is not reset.
  if (!gtrlmemp.ExistsByKey(employee)) {
    const RadioAnswer refused = EmployeeNotRegistered();
    RadioTerminalWriteLine(refused.text, refused.result);
    return;
  }
  RadioAnswer answer;
  if (code == kClockIn) {
    const int cashier = GetConfigInt("CXDEMP", 1);
    const ClockInResult result =
        ClockInEmployee(employee, cashier, GetConfigInt("GBOLSA", 0) != 0,
                        FindConfigNumber("GFMBOL").value_or(0), handheld, true);
    answer = ClockInAnswer(result, employee, handheld, cashier, false);
  } else {
    answer = ClockOutAnswer(CloseEmployeeSession(employee, true, 0, CloseMode::kManual), employee);
  }
  PendingRemoteClockInState() = {};
  // Sent after the session was opened or closed, because the flags read the clock state anew; any
  // earlier, the hand-held would get the old rights.
  SendHandheldEmployeeStatus(employee, kNoTypedPin, handheld);
  RadioTerminalWriteLine(answer.text, answer.result);
}

// ---- Hourly sales.

constexpr int kHours = 24;
constexpr int kBarHeight = 32;
// The bars start at this hour.
constexpr int kFirstBarHour = 6;

// 14:35 gives 14. The clamp keeps the result a valid index into the 24 hours.
int HourOf(std::string_view label) {
  return std::clamp(ParseInt(label.substr(0, 2)), 0, kHours - 1);
}

// Answers with the code, the quantity, the sum and 24 bar heights, 32 bytes in all. Only 231
// counts a quantity; for the other codes it stays 0.
void SendHourlySales(int handheld, int code, int argument) {
  std::array<double, kHours> values{};
  double quantity = 0;
  if (code == kProductSales) {
    for (const DetailRow& line : fdocdetail) {
      if (line.operation_type != 1 || line.request_code != argument) continue;
      values[static_cast<std::size_t>(HourOf(line.operation_time))] += NetValueOf(ToLineData(line));
      quantity += line.qnt;
    }
  } else if (code == kIncomeChart) {
    DailyRecords records;
    records.Open(GetLogicDate());
    if (const auto chart = DrawStatisticsChart(StatisticsKind::kIncome, 60, records)) {
      for (const ChartPoint& point : chart->points) {
        values[static_cast<std::size_t>(std::clamp(ParseInt(point.label), 0, kHours - 1))] =
            point.value;
      }
    }
  }
  double sum = 0;
  for (const double value : values) sum += value;
  const double largest = *std::ranges::max_element(values);
  // The fields hold no sign: a refund that takes an hour, or the day, below nothing goes as 0,
  // and so does a bar below the axis.
  ByteWriter payload;
  payload.U16(static_cast<std::uint16_t>(code))
      .U16(static_cast<std::uint16_t>(std::clamp(RoundToInt(quantity), 0, 0xffff)));
  payload.U32(static_cast<std::uint32_t>(std::max(RoundToInt(sum), 0)));
  for (int bar = 0; bar < kHours; ++bar) {
    // Bar 0 is 6 h, bar 17 is 23 h, bar 18 wraps round to midnight and bar 23 is 5 h.
    const double value = values[static_cast<std::size_t>((bar + kFirstBarHour) % kHours)];
    // Keeps the division below from a largest value of 0. With 200 as the largest, an hour of 50
    // gets a bar of 50 * 32 / 200 = 8.
    const bool drawn = sum != 0 && largest > 0;
    payload.U8(drawn ? static_cast<std::uint8_t>(
                           std::clamp(RoundToInt(value * kBarHeight / largest), 0, kBarHeight))
                     : 0);
  }
  Answer(handheld, kAnswerPorts, payload.Take());
}

// ---- Reports.

SessionReportBlocks SessionBlocks() {
  return {IsConfigOn("GAP11"), IsConfigOn("GAP12"), IsConfigOn("GAP13"), IsConfigOn("GAP14")};
}

void PrintCashierOf(const CashierDefinition& cashier, int printer) {
  if (cashier.aberta == 0) return;
  PrintCashierReport(GetLogicDate(), cashier.turno, cashier.codigo, IsConfigOn("GAP21"),
                     IsConfigOn("GAP22"), IsConfigOn("GAP24"), false, printer);
}

// Queues no answer to the hand-held. The argument is a shift, an employee or a cashier, depending
// on the code, and the reports on all ignore it.
void PrintReport(int code, int argument, int printer) {
  const DayNumber day = GetLogicDate();
  switch (code) {
    case kShiftReport:
      if (argument != 0) {
        PrintShiftReport(day, argument, IsConfigOn("GAP31"), IsConfigOn("GAP32"), false, printer);
      }
      break;
    case kDailyReport:
      PrintDailyReport(day,
                       {.levels = GetConfigInt("GAP41"),
                        .area_levels = GetConfigInt("GAP43"),
                        .sales_per_hour = IsConfigOn("PRTHOR")},
                       false, printer);
      break;
    case kEmployeeOpenTables: PrintOpenTablesReport(argument, printer); break;
    case kAllOpenTables: PrintOpenTablesReport(kEveryEmployee, printer); break;
    case kEmployeeSessionReport:
      if (const std::optional<ClockInRow> session = gtrlses.FindByKey(argument);
          session && session->numero != 0) {
        static_cast<void>(PrintEmployeeSessionReport(day, argument, session->numero, true,
                                                     SessionBlocks(), nullptr, true, false, printer,
                                                     0));
      }
      break;
    case kAllSessionsReport:
      PrintAllSessionsReport(day, SessionBlocks(), printer, 0, true, 0);
      break;
    case kCashierReport:
      if (const std::optional<CashierDefinition> cashier = gtrlcaix.FindByKey(argument)) {
        PrintCashierOf(*cashier, printer);
      }
      break;
    case kOpenCashiersReport:
      for (const CashierDefinition& cashier : gtrlcaix.Rows()) PrintCashierOf(cashier, printer);
      break;
    default: break;
  }
}

// Must name the same codes as the switch in PrintReport: one missing here is echoed as unknown,
// one missing there is accepted and prints nothing.
bool IsReportCode(int code) {
  switch (code) {
    case kShiftReport:
    case kDailyReport:
    case kEmployeeOpenTables:
    case kAllOpenTables:
    case kEmployeeSessionReport:
    case kAllSessionsReport:
    case kCashierReport:
    case kOpenCashiersReport: return true;
    default: return false;
  }
}

}  // namespace

// An employee who is not found gets twelve zero bytes. A known one has at least bits 0 and 1 of
// the first byte set, so the two can be told apart.
void SendHandheldEmployeeStatus(int employee, int typed_pin, int handheld) {
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  const StatusFlags flags = row ? EmployeeFlags(*row, typed_pin) : StatusFlags{};
  ByteWriter payload;
  payload.U16(static_cast<std::uint16_t>(employee)).Append(flags.bytes);
  Answer(handheld, kAntennaV2StatusPorts, payload.Take());
}

void RunAntennaV2Request(int handheld, std::uint8_t, ByteSpan payload) {
  ByteReader reader(payload);
  const int code = reader.U16();
  if (!reader.ok()) return;
  // The argument; a payload of three bytes holds its low byte only.
  const int argument =
      (payload.size() > 2 ? payload[2] : 0) | (payload.size() > 3 ? payload[3] << 8 : 0);
  if (IsTableRequestCode(code)) {
    RunTableRequest(handheld, code, payload);
  } else if (code == kClockIn || code == kClockOut) {
    ClockInOrOut(handheld, code, argument);
  } else if (code == kListsDownload) {
    SendAntennaV2Lists(handheld);
  } else if (code >= kFirstHourlySales && code <= kLastHourlySales) {
    SendHourlySales(handheld, code, payload.size() >= 4 ? argument : 0);
  } else if (IsReportCode(code)) {
    // The printer is the last two bytes, low byte first: F4 00 02 00 05 00 is report 244 for shift
    // 2 on printer 5. In a four-byte payload the printer fills the argument's place, so the
    // argument counts only from six bytes on.
    const int printer = payload[payload.size() - 2] | payload[payload.size() - 1] << 8;
    PrintReport(code, payload.size() >= 6 ? argument : 0, printer);
  } else {
    ByteWriter echo;
    echo.U16(static_cast<std::uint16_t>(code)).Zeros(8);
    Answer(handheld, kAnswerPorts, echo.Take());
  }
}
