/*
 * Turns one business day's session events and documents into slot values for a chosen statistic,
 * and prints them as rows of marks. DrawStatisticsChart lays out the slots, fills them and totals
 * them for the legend. Its array `other` holds clients at first and is refilled with wages for the
 * two cost kinds. PrintStatisticsChart works from the finished data alone, and must get the kind
 * the chart was drawn with, since the kind picks the number format.
 */
#include "cash/statistics_chart.h"

#include <algorithm>
#include <cmath>

#include "cash/daily_records.h"
#include "core/clock.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr int kBarWidth = 20;

// Types 4 and 7 and cancelled documents add neither income nor clients.
bool IsChartedDocument(const DocumentHeaderRow& header) {
  const int type = header.doc_type;
  return !header.canceled && (type == 1 || type == 2 || type == 3 || type == 5 || type == 6 ||
                              (type >= 8 && type <= 18));
}

// Capped at 100, so 30 of 20 gives 100 and 5 of 20 gives 25. With a zero whole, any part counts as
// 100 and no part as 0, which avoids the division.
double Percent(double part, double whole) {
  if (whole == 0) return part == 0 ? 0 : 100;
  return std::min(part / whole * 100, 100.0);
}

}  // namespace

std::array<double, 10> LoadCategoryHourlyCosts() {
  std::array<double, 10> costs{};
  for (int category = 0; category < 10; ++category) {
    // A category without its parameter keeps a cost of 0.
    if (const auto row = gtrltprm.FindByKey(std::string("NACS"), std::to_string(category))) {
      costs[category] = row->param_value;
    }
  }
  return costs;
}

std::optional<StatisticsChartData> DrawStatisticsChart(StatisticsKind kind, int slot_minutes,
                                                       const DailyRecords& records) {
  // A null table stays null through the cast, so the check below still catches it.
  const auto* sessions = static_cast<const Table<SessionOperation>*>(records.session());
  const auto* headers = static_cast<const Table<DocumentHeaderRow>*>(records.fdocheader());
  if (sessions == nullptr || headers == nullptr || sessions->empty()) return std::nullopt;
  const int a = slot_minutes;
  const int first = MinutesFromHhmmText(0, sessions->GetRowCopyAt(0).session_hour);
  int last = 0;
  for (const SessionOperation& row : *sessions) {
    last = std::max(last, MinutesFromHhmmText(first, row.session_hour));
  }
  // Every document stretches the range, even one that is not charted, so all kinds of the same day
  // share the same slots.
  for (const DocumentHeaderRow& row : *headers) {
    last = std::max(last, MinutesFromHhmmText(first, row.closing_hour));
  }
  // The start is rounded down to a slot and the end up to the last minute of its slot. With
  // 15-minute slots, 10:17 to 11:40 is 617 to 700: start is 615, the end is 704, and (704 - 615 +
  // 1) / 15 gives 6 slots.
  const int start = first - first % a;
  const int count = (last + (a - 1 - last % a) - start + 1) / a;
  std::vector<double> income(count), other(count);

  if (kind != StatisticsKind::kPersonnelCosts) {
    for (const DocumentHeaderRow& row : *headers) {
      if (!IsChartedDocument(row)) continue;
      const int slot =
          std::clamp((MinutesFromHhmmText(start, row.closing_hour) - start) / a, 0, count - 1);
      income[slot] += row.total;
      // A document without a number of persons counts as one client.
      other[slot] += row.persons == 0 ? 1 : row.persons;
    }
  }
  if (kind == StatisticsKind::kPersonnelCosts || kind == StatisticsKind::kCostsOverIncome) {
    // For costs over income the loop above has left client counts here; they must go before wages
    // are added, while the income stays.
    std::fill(other.begin(), other.end(), 0);
    const std::array<double, 10> costs = LoadCategoryHourlyCosts();
    // Takes minutes since `start`. Minutes past a whole day wrap to the first slots, and the cap
    // keeps the index inside the arrays.
    const auto slot_of = [&](int minute) {
      return std::min((minute / a) % (kMinutesPerDay / a), count - 1);
    };
    // `rate` is the hourly cost of everyone clocked in at minute `t`. `accumulated` is that rate
    // times minutes, so it is divided by 60 when it goes to a slot.
    double rate = 0;
    double accumulated = 0;
    int t = 0;
    for (const SessionOperation& row : *sessions) {
      // An event that seems earlier than the previous one is moved on by whole days. The loop
      // below only steps forward and would not end if `m` were behind `t`.
      int m = MinutesFromHhmmText(start, row.session_hour) - start;
      while (m < t) m += kMinutesPerDay;
      // Closes each slot between the last event and this one. With 60-minute slots, a rate of 6,
      // `t` 30 and `m` 150, slot 0 gets 30 * 6 / 60 = 3, slot 1 gets 6, and the last 30 minutes
      // stay accumulated for slot 2.
      while (t / a != m / a) {
        const int next = (t / a + 1) * a;
        accumulated += (next - t) * rate;
        other[slot_of(t)] += accumulated / 60;
        accumulated = 0;
        t = next;
      }
      accumulated += (m - t) * rate;
      t = m;
      const bool in = row.operation_type == SessionOperationType::kClockIn;
      // Other events have already moved the time on above, but leave the rate alone.
      if (!in && row.operation_type != SessionOperationType::kClockOut) continue;
      if (const auto employee = gtrlmemp.FindByKey(row.employee_code)) {
        // The last digit of the category picks the cost, so category 12 is paid as category 2.
        rate += (in ? 1 : -1) * costs[employee->category % 10];
      }
    }
    // The cost since the last event belongs to the last slot too.
    other[slot_of(t)] += accumulated / 60;
  }

  StatisticsChartData chart;
  double total_income = 0;
  double total_other = 0;
  for (int i = 0; i < count; ++i) {
    const int slot_start = a * i + start;
    double value = 0;
    switch (kind) {
      case StatisticsKind::kIncome: value = income[i]; break;
      case StatisticsKind::kClients:
      case StatisticsKind::kPersonnelCosts: value = other[i]; break;
      case StatisticsKind::kCostsOverIncome: value = Percent(other[i], income[i]); break;
      case StatisticsKind::kIncomePerClient:
        value = other[i] == 0 ? 0 : income[i] / other[i];
        break;
    }
    chart.points.push_back(
        {.label = FormatMinutesHhmm(slot_start), .tick = slot_start % 60 == 0, .value = value});
    // The ratio legends divide these sums instead of averaging the slots. Costs of 10 and 30 over
    // incomes of 100 and 50 show 10% and 60% in the slots, but 40 / 150 = 26.7% in the legend,
    // which has no cap at 100.
    total_income += income[i];
    total_other += other[i];
  }
  switch (kind) {
    case StatisticsKind::kIncome:
      chart.total = total_income;
      chart.legend = TranslateText("Grand Total %s", FormatMoney(total_income));
      break;
    case StatisticsKind::kClients:
      chart.total = std::round(total_other);
      chart.legend = TranslateText("# Clients %d", static_cast<int>(chart.total));
      break;
    case StatisticsKind::kPersonnelCosts:
      chart.total = total_other;
      chart.legend = TranslateText("Costs w/ Personnel %s", FormatMoney(total_other));
      break;
    case StatisticsKind::kCostsOverIncome:
      if (total_income == 0) {
        chart.legend = TranslateText("Total Costs / Grand Total %s", "---");
      } else {
        chart.total = total_other * 100 / total_income;
        chart.legend = TranslateText("Total Costs / Grand Total %.1f%%", chart.total);
      }
      break;
    case StatisticsKind::kIncomePerClient:
      if (total_other == 0) {
        chart.legend = TranslateText("Grand Total / # Clients %s", "---");
      } else {
        chart.total = total_income / total_other;
        chart.legend = TranslateText("Grand Total / # Clients %s", FormatMoney(chart.total));
      }
      break;
  }
  return chart;
}

ChartFormatter StatisticsFormatter(StatisticsKind kind) {
  switch (kind) {
    case StatisticsKind::kClients: return FormatChartInteger;
    case StatisticsKind::kCostsOverIncome: return FormatChartPercent;
    default: return FormatChartAmount;
  }
}

void PrintStatisticsChart(const StatisticsChartData& chart, StatisticsKind kind, DayNumber day) {
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCentredLine(chart.legend);
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCentredLine(TranslateText("day %s", DateToText(day)));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  const DayAndTime now = GetNowSplit();
  job.AddCentredLine(TranslateText("Report - date %s  hour %02d:%02d\aLEN 40", DateToText(now.day),
                                   now.time.hour, now.time.minute));
  job.AddSeparatorLine(1);
  double scale = -1e10;
  for (const ChartPoint& point : chart.points) scale = std::max(scale, point.value);
  // Avoids dividing by zero on a day whose largest value is zero.
  if (std::abs(scale) < 1e-6) scale = 1;
  const ChartFormatter format = StatisticsFormatter(kind);
  for (const ChartPoint& point : chart.points) {
    // A negative slot, such as one of credit notes, has no bar, even on a day of nothing else.
    const int width =
        point.value < 0 ? 0
                        : std::clamp(static_cast<int>(std::lround(point.value / scale * kBarWidth)),
                                     0, kBarWidth);
    // The columns take 5 + 1 + 13 + 1 characters and the bar up to 20, so a row fits in 40.
    job.AddLine(Format("%-5s %13s %s", point.label, format(point.value), std::string(width, '#')));
  }
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(GetSystemPrinter(), nullptr);
}
