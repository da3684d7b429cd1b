/*
 * Lists who can take delivery orders and closes an order once it was delivered. Rows of gtrldlvr
 * carry in entr the code of an employee or, when negative, of a lettered group; which groups are
 * in use is worked out from those rows at each call and stored nowhere else. Closing an order
 * copies its row, document header and client into fdocorder and erases the row, which also takes
 * it off its carrier's list.
 */
#include "service/delivery/delivery_runs.h"

#include <algorithm>
#include <set>

#include "core/clock.h"
#include "core/dates.h"
#include "core/format.h"
#include "core/log.h"
#include "core/translation.h"
#include "network/document_counters.h"
#include "network/employees/clock_state.h"
#include "screen/icon.h"
#include "service/delivery_orders.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/documents.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {

constexpr int kGroupCounter = 33;
constexpr int kDueMinutes = 15;
constexpr int kShownOrders = 6;
constexpr int kEarlyHour = 6;

// Rows count here whatever their proc, while OrdersOf takes only positive ones, so a group can be
// in use and still show 0 orders.
std::set<int> GroupsInUse() {
  std::set<int> groups;
  for (const DeliveryOrderRow& row : gtrldlvr) {
    if (IsDeliveryGroup(row.entr)) groups.insert(row.entr);
  }
  return groups;
}

// Builds tab-separated columns: the count, six urgency cells, the name. The count covers all
// orders even when more than six exist; with two orders, four empty cells follow so that the name
// stays in the eighth column.
std::string PersonText(int code, const std::string& name) {
  const std::vector<DeliveryOrderRow> orders = OrdersOf(code);
  std::string text = Format("%2d", static_cast<int>(orders.size()));
  int column = 0;
  for (const DeliveryOrderRow& order : orders) {
    if (column == kShownOrders) break;
    text += '\t';
    text += '@';
    text += UrgencyLetter(DeliveryUrgency(order));
    ++column;
  }
  for (; column < kShownOrders; ++column) text += '\t';
  return text + "\t" + name;
}

}  // namespace

int DeliveryUrgency(const DeliveryOrderRow& order) {
  // An order 30 seconds past its time gives 0 and is still due; it turns late at a full minute.
  // With 14:59 left it is due, with 15:00 on time.
  const std::int64_t minutes = (order.hora - Now()) / 60;  // Truncated towards zero.
  if (minutes < 0) return 2;
  return minutes < kDueMinutes ? 1 : 0;
}

char UrgencyLetter(int urgency) { return static_cast<char>('U' + urgency); }

int NewDeliveryGroupCode() {
  const std::set<int> in_use = GroupsInUse();
  // Checked before the loop below, which could find no free letter and would not end if all were
  // taken.
  if (in_use.size() >= kGroupCount) return 0;
  // Step 0 reads the counter without moving it, so repeated calls offer the same group until an
  // order uses it.
  std::optional<std::int64_t> value = GetCounterForCurrentSeries(kGroupCounter, 0);
  if (!value) return 0;
  // Counter value 27 leaves remainder 1, hence code -2, group B. Stepping by one from any value
  // reaches each letter within 26 steps.
  int code = -1 - static_cast<int>(*value % kGroupCount);
  while (in_use.contains(code)) {
    value = GetCounterForCurrentSeries(kGroupCounter, 1);
    if (!value) return 0;
    code = -1 - static_cast<int>(*value % kGroupCount);
  }
  return code;
}

std::string DeliveryGroupName(int code) {
  // Code -1 gives 'A' and -26 gives 'Z'; codes outside that range give no letter.
  return Format("%s %c", TranslateText("Group"), static_cast<char>('A' - 1 - code));
}

std::vector<DeliveryOrderRow> OrdersOf(int code) {
  std::vector<DeliveryOrderRow> orders;
  for (const DeliveryOrderRow& row : gtrldlvr) {
    if (row.entr == code && row.proc > 0) orders.push_back(row);
  }
  return orders;
}

std::vector<DeliveryPerson> DeliveryPersons() {
  std::vector<DeliveryPerson> persons;
  const std::set<int> in_use = GroupsInUse();
  // A 0 means that no group is free or the counter could not be read; the list then starts with
  // the groups in use.
  if (const int free = NewDeliveryGroupCode(); free != 0) {
    persons.push_back({free, PersonText(free, "[" + DeliveryGroupName(free) + "]")});
  }
  for (int code = -1; code >= -kGroupCount; --code) {
    if (in_use.contains(code)) persons.push_back({code, PersonText(code, DeliveryGroupName(code))});
  }
  for (const EmployeeRow& employee : gtrlmemp) {
    // An employee who clocked out is not listed, even while rows still carry that code.
    if (!IsEmployeeClockedIn(employee.code)) continue;
    if (!IsOptionAllowedForLevel(employee.category, AccessOption::kDeliver)) continue;
    persons.push_back({employee.code, PersonText(employee.code, employee.internal_name)});
  }
  return persons;
}

std::int64_t ClockTextToSeconds(std::string_view text) {
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= text.size()) return Now();
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; });
  };
  const std::string_view hours_text = text.substr(0, colon);
  std::string_view minutes_text = text.substr(colon + 1);
  // Trailing characters that are no digits are dropped, so "21:40h" reads as 21:40. A second colon
  // stays in the text and makes it unreadable: "21:40:10" gives the current time.
  while (!minutes_text.empty() && (minutes_text.back() < '0' || minutes_text.back() > '9')) {
    minutes_text.remove_suffix(1);
  }
  if (!digits(hours_text) || !digits(minutes_text)) return Now();
  const int hours = ParseInt(hours_text);
  const int minutes = ParseInt(minutes_text);
  // The business day's date: a run closed after midnight belongs to the day it began.
  std::int64_t seconds = DayNumberToSeconds(GetLogicDate()) + hours * 3600 + minutes * 60 + 30;
  // On the business day's date "21:40" is 78030 seconds after midnight, while "1:10" becomes 4230
  // + 86400, the following calendar day.
  if (hours < kEarlyHour) seconds += 86400;
  return seconds;
}

// Does nothing for a temporary (negative) number, or when the delivery row or the document header
// is missing. A second call for a stored order therefore ends early, as its row is gone.
void UpdateDeliveryOrderRecord(int process, int run, int count) {
  if (process < 0) return;
  const std::optional<DeliveryOrderRow> order = gtrldlvr.FindByKey(process);
  if (!order) return;
  const std::optional<DocumentHeaderRow> header = fdocheader.FindByKey(process);
  if (!header) return;
  const ClientRow client = gtrlmcli.RowOrEmpty(header->client_code);
  const EmployeeRow closer = gtrlmemp.RowOrEmpty(header->closing_emp);
  // Also serves as the time of preparation when the order's hora_p is 0.
  const std::int64_t dispatched = ClockTextToSeconds(header->closing_hour);
  const DeliveryRecordRow record{.proc = process,
                                 .order_num = run,
                                 .count = count,
                                 .emp_atendedor = header->opening_emp,
                                 .hora_atendimento = ClockTextToSeconds(header->opening_hour),
                                 .emp_despachador = header->closing_emp,
                                 .hora_despacho = dispatched,
                                 .emp_entregador = order->entr,
                                 .hora_prevista = order->hora,
                                 .hora_retorno = Now(),
                                 .entreg_nint = closer.internal_name,
                                 .mcli_nome = client.name,
                                 .mcli_mora = client.address,
                                 .mcli_loca = client.city,
                                 .mcli_cpos = client.postal_code,
                                 .mcli_telf = client.phone,
                                 .mcli_obsv = client.obs,
                                 .mcli_obsm = client.address_obs,
                                 .hora_preparado = order->hora_p != 0 ? order->hora_p : dispatched,
                                 .entreg_nome = closer.name};
  Transaction transaction;
  // Record and erasure share one transaction, and the commit is reached only after both tables
  // were saved; otherwise an order could be in both tables or in neither.
  const bool stored = fdocorder.InsertOrUpdate(record) && fdocorder.Save() &&
                      gtrldlvr.Erase(*order) && gtrldlvr.Save() && transaction.Commit();
  if (!stored) {
    LogMessage(LogClass::kDeliv, 1, "The delivered order of process %d was not recorded", process);
  }
}
