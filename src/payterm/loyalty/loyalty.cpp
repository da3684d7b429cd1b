/*
 * Describes a sale to the loyalty plug-in as one argument text, runs the plug-in and writes its
 * key=value answer back to the header, the discounts and the payments. ProcessLoyaltyForTable
 * drives a step at a table, repeating it for a restart or a retry, and can queue it in
 * offlineloyalty when no answer comes. While that table holds rows, further steps join it.
 * ProcessOfflineLoyalty, scheduled on the server terminal, replays them one at a time in the
 * background; offline_run carries a step from the pass that starts it to the pass that reads its
 * output.
 */
#include "payterm/loyalty/loyalty.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "core/code_page.h"
#include "core/encoding.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/loyalty/loyalty_offline_dialog.h"
#include "screen/message_dialog.h"
#include "shop/area_options.h"
#include "shop/business_day.h"
#include "shop/daily_meals.h"
#include "shop/fecho_mesa.h"
#include "shop/param_table.h"
#include "shop/plugin_runs.h"
#include "shop/tax_numbers.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/row_codec.h"

namespace {

constexpr std::string_view kLoyaltyPlugin = "plugins\\loyalty";
constexpr std::size_t kShortestAnswer = 5;
// "people=1" has 8 characters, so a shorter answer cannot hold a count.
constexpr std::size_t kShortestWalkInAnswer = 8;
constexpr int kGroupCount = 100;
constexpr int kOfflinePeriodMs = 1000;
// After a warning that the replay could not start the plug-in, this many more passes without a
// start go by before the next one.
constexpr int kPassesBetweenWarnings = 150;
constexpr std::size_t kTaxNumberLength = kPaymentTaxNumberSize - 1;
constexpr std::size_t kDisplayLineLength = 20;
constexpr std::size_t kFooterLength = kFechoMesaReservedSize - 1;  // And its terminating 0.
// As many payments as a stored document gives back when it is loaded again.
constexpr int kMostLoyaltyPayments = 32;

// A document of these types takes money back, so its amounts travel negated.
bool IsCreditDocumentType(int doc_type) {
  return doc_type == 9 || doc_type == 17 || doc_type == 18;
}

// The shortest text that reads back as the same number: 2, 1.5, 0.25.
std::string ShortestText(double value) {
  if (value == 0) value = 0;  // No "-0".
  // The shortest form of a double takes at most 24 characters, as in -1.7976931348623157e+308, so
  // to_chars cannot run out of room.
  char buffer[32];
  const auto written = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, written.ptr);
}

std::string ClockText(bool seconds) {
  const HmsTime now = GetNowSplit().time;
  return seconds ? Format("%02d:%02d:%02d", now.hour, now.minute, now.second)
                 : Format("%02d:%02d", now.hour, now.minute);
}

std::string Trimmed(std::string_view text) { return StrTrim(std::string(text)); }

bool PromotionsApart() { return ProgramSettings.GetInt("LoyaltyNoGroupPromo") != 0; }

}  // namespace

// Both & and a newline end a pair, so "a=1&b=2" reads as two lines; either of them inside a value
// has to come URL-encoded.
LoyaltyAnswer::LoyaltyAnswer(std::string_view output) {
  lines_ = Split(ReplaceAll(output, "&", "\n"), '\n');
}

// The first line with the key wins, and its first = divides it, so "a=b=c" gives "b=c". Blanks are
// trimmed from the key but stay in the value, which loses only a closing carriage return. An
// absent key gives the same empty text as an empty value.
std::string LoyaltyAnswer::Text(std::string_view key) const {
  for (const std::string& line : lines_) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && Trimmed(line.substr(0, equals)) == key) {
      std::string value = line.substr(equals + 1);
      if (!value.empty() && value.back() == '\r') value.pop_back();
      return value;
    }
  }
  return {};
}

// The percent escapes stand for UTF-8 bytes, so they are resolved before the conversion to the
// program's own text.
std::string LoyaltyAnswer::Decoded(std::string_view key) const {
  return Utf8ToOwnText(UrlDecode(Text(key)));
}

int LoyaltyAnswer::Int(std::string_view key) const { return ParseInt(Text(key)); }

double LoyaltyAnswer::Double(std::string_view key) const { return ParseDouble(Text(key)); }

std::string UrlEncodeUtf8(std::string_view text) { return UrlEncode(OwnTextToUtf8(text)); }

// Lists the rates of the product's discount group for client groups 1 to 99, as "group:rate"
// joined by semicolons: rates of 10 for group 1 and 7.5 for group 3 give "1:10;3:7.5". A client
// group counts only when its parameter text is "1", and one without a matrix cell is left out.
std::string DiscountGroupRatesText(const ProductRow& product) {
  std::string text;
  for (int group = 1; group < kGroupCount; ++group) {
    const std::optional<ParamRow> client_group = FindParamRow(param::kClientDiscountGroup, group);
    if (!client_group || StrTrim(client_group->text) != "1") continue;
    const std::optional<ParamRow> cell =
        FindParamRow(param::kDiscountMatrix, FormatMatrixCellCode(group, product.discount_group));
    if (!cell) continue;
    text += Format("%d:%s;", group, ShortestText(cell->param_value));
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// A null record means that the table is not being closed: closing is then 0, and the payments and
// the close.* fields are left out. Texts that may hold & or = are URL-encoded, as either would
// break the pairs apart.
std::string LoyaltyArgumentText(LoyaltySale& sale, const FechoMesa* record, LoyaltyEvent event,
                                int restart_count, bool refund) {
  const DocumentHeaderRow& header = sale.header();
  // The record's document type goes before the header's, since the close may issue another type
  // than the one the table was opened with.
  const int sale_sign = IsCreditDocumentType(record ? record->doc_type : header.doc_type) ? -1 : 1;
  const bool cancellation = event == LoyaltyEvent::kCancellation;
  // A cancellation sends its amounts negated whatever the document type; otherwise only credit
  // documents do. The total above the lines goes without a sign, and sale_signal tells the
  // direction.
  const double multiplier = cancellation ? -1 : sale_sign;
  const int employee = record ? record->closing_emp : header.opening_emp;

  std::string text = Format(
      "process=%d&cancel=%d&employee=%d&employee_group=%d&total=%.2f&persons=%d&closing=%d"
      "&area=%d&accumulator=%d&refund=%d&sale_signal=%d",
      header.process, cancellation ? 1 : 0, employee, gtrlmemp.RowOrEmpty(employee).category,
      std::fabs(header.total), header.persons, record ? 1 : 0, sale.area(), sale.table_number(),
      refund ? 1 : 0, sale_sign);
  text += Format("&client_code=%d&client_group=%d&restart_count=%d", header.client_code,
                 gtrlmcli.RowOrEmpty(header.client_code).discount_group, restart_count);
  text += Format("&time=%s&cashier_date=%s&event_type=%d&clock_time=%s",
                 StrIsBlank(header.closing_hour) ? ClockText(false) : header.closing_hour,
                 DateToIsoText(GetLogicDate()), static_cast<int>(event), ClockText(true));
  if (record) {
    text += Format("&pcount=%d", static_cast<int>(record->payments.size()));
    int number = 1;
    // Payments are numbered from 1 as method, amount and name: 12.5 by method 2 on a credit
    // document starts "p1=2,-12.50,".
    for (const PaymentLine& payment : record->payments) {
      text += Format("&p%d=%d,%.2f,%s", number++, payment.method, payment.amount * multiplier,
                     UrlEncodeUtf8(paymentmethod.RowOrEmpty(payment.method).name));
    }
    text += Format(
        "&close.origin=%d&close.device=%d&close.doc_type=%d&close.doc_imp=%d"
        "&close.change=%s",
        record->origin, record->device, record->doc_type, record->doc_imp,
        ShortestText(record->change));
    // The first payment's description and tax number stand for the whole document.
    if (!record->payments.empty()) {
      text += Format("&close.dscr=%s&close.nif=%s", UrlEncodeUtf8(record->payments[0].dscr),
                     UrlEncodeUtf8(record->payments[0].nif));
    }
  }
  text += Format("&meal=%d", GetCurrentDailyMeal());
  if (record && record->related_proc != 0) text += Format("&related_proc=%d", record->related_proc);

  const bool short_names = ProgramSettings.GetInt("LoyaltyShortName") != 0;
  std::array<double, kGroupCount> group_quantity{};
  std::array<double, kGroupCount> group_value{};
  int number = 0;
  for (const LoyaltyLine& line : sale.Lines(PromotionsApart())) {
    ++number;
    const ProductRow product = gtrlmart.RowOrEmpty(line.product_code);
    // A group outside 0 to 99 counts in the nearest end, which keeps the index inside the two
    // arrays of sums.
    const int group = std::clamp(product.discount_group, 0, kGroupCount - 1);
    const double quantity = line.quantity * multiplier;
    const double net = line.net * multiplier;
    // The fields are separated by commas, so the rates text inside them uses colons and
    // semicolons. Its order is fixed, because the values carry no names of their own.
    text += Format("&l%d=%d,%d,%s,%d,%s,%s,%s,%.1f,%d,%s,%d", number, group, product.family_code,
                   ShortestText(quantity), line.product_code, ShortestText(net),
                   ShortestText(line.discount * multiplier),
                   UrlEncodeUtf8(short_names ? product.short_name : product.name), line.tax,
                   static_cast<int>(product.product_type), DiscountGroupRatesText(product),
                   line.order_code);
    group_quantity[group] += quantity;
    group_value[group] += net;
  }
  text += Format("&lcount=%d", number);
  // The sums are multiplied once more, as the plug-ins read them; a credit document that is
  // cancelled keeps the lines' own sign instead.
  const double group_multiplier = cancellation && sale_sign == -1 ? 1 : multiplier;
  // For a quantity of 2, a plain sale sends 2 * 1 = 2, a credit document or a cancelled sale -2 *
  // -1 = 2, and a cancelled credit document -2 * 1 = -2.
  for (int group = 0; group < kGroupCount; ++group) {
    if (group_quantity[group] == 0) continue;
    const std::string name =
        FindParamRow(param::kProductDiscountGroup, group).value_or(ParamRow{}).description;
    text += Format("&group_quantity_%d=%.2f&group_value_%d=%.2f&group_name_%d=%s", group,
                   group_quantity[group] * group_multiplier, group,
                   group_value[group] * group_multiplier, group, UrlEncodeUtf8(name));
  }
  text +=
      Format("&open.date=%s&open.shift=%d&open.nabs=%d&open.hour=%s",
             DateToIsoText(header.doc_date), header.shift, header.abs_number, header.opening_hour);
  text += Format(
      "&open.open_emp=%d&open.close_emp=%d&open.doc_type=%d&open.n_doc=%d"
      "&open.cancel=%d",
      header.opening_emp, header.closing_emp, header.doc_type, header.doc_number,
      header.canceled ? 1 : 0);
  const std::array<int, 4> attributes = {header.atr1, header.atr2, header.atr3, header.atr4};
  for (std::size_t i = 0; i < attributes.size(); ++i) {
    text += Format("&open.atr%d=%d", static_cast<int>(i) + 1, attributes[i]);
  }
  return text;
}

// Takes over the document type, the buyer and the footer, each only when the answer gives it. It
// runs before ApplyLoyaltyPayments, which copies the record's payments as the pattern for the
// answer's lines.
void ApplyLoyaltyToRecord(const LoyaltyAnswer& answer, FechoMesa& record) {
  if (const int doc_type = answer.Int("doctype"); doc_type != 0) {
    record.doc_type = doc_type;
    // A doc_imp of 0 stays 0; only one already set follows the new type.
    if (record.doc_imp != 0) record.doc_imp = doc_type;
  }
  const std::string nif = answer.Decoded("nif");
  if (!nif.empty()) {
    // A failure here is only logged: the tax number still goes on the payments below.
    if (!SaveFiscalEntity(nif, answer.Decoded("name"), answer.Decoded("address"))) {
      LogMessage(LogClass::kData, 1, "The buyer of the loyalty system could not be stored");
    }
    for (PaymentLine& payment : record.payments) payment.nif = nif.substr(0, kTaxNumberLength);
  }
  const std::string footer = answer.Decoded("doc_footer");
  if (!footer.empty()) {
    // Cleared first, so that a shorter footer leaves nothing of an earlier one behind and the last
    // byte stays 0.
    record.reserved.fill(0);
    std::copy_n(footer.begin(), std::min(footer.size(), kFooterLength), record.reserved.begin());
  }
}

// Goes through the columns of the header's schema and not through the answer, so an unknown
// "header." key is ignored. A column named persons would be set by "header.persons=4". An empty
// value counts as absent, so an answer cannot blank a column.
void ApplyLoyaltyHeader(const LoyaltyAnswer& answer, DocumentHeaderRow& header) {
  Record row = ToRecord(header);
  const SchemaPtr& schema = SchemaOf<DocumentHeaderRow>();
  for (int field = 0; field < schema->field_count(); ++field) {
    const std::string key = "header." + schema->fields()[field].name;
    if (answer.Text(key).empty()) continue;
    row.SetText(field, answer.Decoded(key));
  }
  header = FromRecord<DocumentHeaderRow>(row);
}

// Returns the reason for a refusal, or nothing when the payments were taken. Both refusals come
// before SetPayments, so the record's payments and change are then still untouched. The total has
// to be the one after discounts, because the payments are measured against it.
std::optional<std::string> ApplyLoyaltyPayments(const LoyaltyAnswer& answer, double total,
                                                FechoMesa& record) {
  double charged = record.change != 0 ? total + record.change : 0;
  // Without payments in the answer this leaves the excess at 0, so no line is reduced further
  // down.
  double paid = total;
  std::vector<PaymentLine> lines = record.payments;
  if (const int count = answer.Int("pcount"); count > 0) {
    if (count > kMostLoyaltyPayments) {
      return TranslateText("The loyalty system answered %d payments; a bill holds at most %d.",
                           count, kMostLoyaltyPayments);
    }
    const std::string nif = answer.Decoded("nif");
    lines.assign(static_cast<std::size_t>(count), PaymentLine{});
    double negative = 0;
    paid = 0;
    for (int i = 0; i < count; ++i) {
      PaymentLine& line = lines[i];
      // Each line starts as a copy of an existing payment, taken in turn, to keep the fields that
      // the answer does not give: with two payments in the record, the third line starts from the
      // first.
      if (!record.payments.empty()) line = record.payments[i % record.payments.size()];
      const std::string value = answer.Text(Format("p%d", i + 1));
      int method = 0;
      double amount = 0;
      char description[18] = {};
      // The count of parts read decides what is replaced: "2,15.00" sets method and amount and
      // keeps the description, while a line without an amount gets 0. The width of 17 leaves room
      // in the buffer for the terminating 0.
      const int read = std::sscanf(value.c_str(), "%d,%lf,%17[^\n]", &method, &amount, description);
      if (read >= 1) line.method = method;
      line.amount = read >= 2 ? amount : 0;
      if (read >= 3) line.dscr = Format("~%s", std::string_view(description));
      if (!nif.empty()) line.nif = nif.substr(0, 32);
      paid += line.amount;
      if (line.amount < 0) negative += -line.amount;
    }
    // Payments that leave part of the bill unpaid would close it as paid all the same.
    if (paid >= 0 && IsNonZeroAmount(total - paid) && paid < total) {
      return TranslateText("The loyalty system's payments of %s do not pay the total of %s.",
                           FormatMoney(paid), FormatMoney(total));
    }
    // Negative lines are money handed back, so what the client gave is the sum of the positive
    // ones. With a total of 20 and payments of 50 and -30, paid is 20, charged 50 and the change
    // 30.
    if (negative != 0) charged = paid + negative;
  }
  record.SetPayments(lines);
  record.change = std::max(0.0, charged - total);
  // What the loyalty system paid over the total comes off cash first, then off the others; a
  // line gives up to what it holds, and never more than it has.
  double excess = paid - total;
  for (const bool cash : {true, false}) {
    for (PaymentLine& line : record.payments) {
      if (excess < 1e-9) return std::nullopt;
      if ((line.method == 1) != cash || line.amount <= 0) continue;
      // With 15 in cash and 10 by card on a total of 8, the excess is 17: the cash line gives 15
      // and drops to 0, then the card line gives 2 and keeps 8.
      const double taken = std::min(line.amount, excess);
      line.amount = RoundMoneyAmount(line.amount - taken);
      excess -= taken;
    }
  }
  return std::nullopt;
}

namespace {

// The one background run of the replay, and the step it replays.
struct OfflineRun {
  bool running = false;
  // Empty until the background run ends; its presence, not its text, tells that the run is over.
  std::optional<std::string> output;
  OfflineLoyaltyRow step;
};
OfflineRun offline_run;
// At 0 the next failed start warns; above 0 it stays quiet.
int passes_since_warning = 0;
SchedulerTask offline_task;

// The old output is dropped before the start, or the next pass would take it for this run's. When
// the start fails, running stays false and a later pass is free to try again.
bool StartOfflineRun(const std::vector<std::string>& arguments) {
  offline_run.output.reset();
  offline_run.running = StartPluginInBackground(
      kLoyaltyPlugin, arguments, [](const std::string& output) { offline_run.output = output; });
  return offline_run.running;
}

LoyaltyReplaySource& ReplaySource() {
  static LoyaltyReplaySource source;
  return source;
}

}  // namespace

// False tells the caller to stop the step: the card prompt was cancelled or the row could not be
// stored. Only a closing step asks for the card; the others are stored with a blank number.
bool OfflineLoyaltyEntry(int process, LoyaltyEvent event) {
  std::string card;
  if (event == LoyaltyEvent::kClosing) {
    const std::optional<std::string> typed = AskOfflineCardNumber();
    if (!typed) return false;
    card = *typed;
  }
  // A subtotal and then the close of the same table are both closing steps: the later one, with
  // the card typed at the close, takes the place of the first.
  if (!offlineloyalty.InsertOrUpdate(
          {.process = process, .event = event, .date = GetLogicDate(), .card_number = card}) ||
      !offlineloyalty.Save()) {
    LogMessage(LogClass::kData, 1, "The offline loyalty step of process %d was not stored",
               process);
    // Closed all the same, the sale would never reach the loyalty system.
    ShowErrorDialog(ErrorType::kDatabase, "The offline loyalty step could not be recorded.");
    return false;
  }
  return true;
}

// Works in two ways. Without offline_extra it waits for the plug-in and applies the answer to the
// sale and the record. With it, the run is only started in the background, kDone means no more
// than that, and nothing is applied to the sale.
LoyaltyRun RunLoyaltyPlugin(LoyaltySale& sale, FechoMesa* record, LoyaltyEvent event,
                            int restart_count, LoyaltyAsked& asked, bool refund,
                            const std::string* offline_extra) {
  const DocumentHeaderRow& header = sale.header();
  // The reply is kept in the caller's variable, so a restart or a retry does not ask again. An
  // area that has the do-not-prompt option set counts as using the card without a question.
  if (asked == LoyaltyAsked::kAsk &&
      GetAreaOptionValue(sale.area(), AreaSetting::kLoyaltyDoNotPrompt, 0) == 0) {
    if (!AskConfirmation(Format(TranslateText("Table total: %s\nClient uses loyalty card?"),
                                FormatMoney(header.total)),
                         "Yes", "No")) {
      asked = LoyaltyAsked::kNoCard;
      return LoyaltyRun::kDone;
    }
  }
  asked = LoyaltyAsked::kCardUsed;
  std::vector<std::string> arguments = {
      "-p", LoyaltyArgumentText(sale, record, event, restart_count, refund)};
  if (offline_extra) {
    arguments[1] += *offline_extra;
    arguments.emplace_back("-s");
    return StartOfflineRun(arguments) ? LoyaltyRun::kDone : LoyaltyRun::kNoAnswer;
  }
  const std::string output = RunPluginAndWait(kLoyaltyPlugin, arguments);
  if (output.size() < kShortestAnswer) return LoyaltyRun::kNoAnswer;
  const LoyaltyAnswer answer(output);
  if (answer.Int("abort") != 0) return LoyaltyRun::kAborted;
  // An answer whose payments cannot stand is refused whole: the bill stays as it was.
  const std::optional<FechoMesa> record_before =
      record ? std::optional<FechoMesa>(*record) : std::nullopt;
  const DocumentHeaderRow header_before = sale.header();
  // Read before the header is changed: a sale that came in with a total of 0 gets no discounts,
  // and so has none to take back on a refusal.
  const bool discounted = sale.header().total != 0;
  if (record) ApplyLoyaltyToRecord(answer, *record);
  ApplyLoyaltyHeader(answer, sale.header());
  if (discounted) sale.ApplyDiscounts(answer, PromotionsApart());
  if (record) {
    if (const std::optional<std::string> refusal =
            ApplyLoyaltyPayments(answer, sale.header().total, *record)) {
      LogMessage(LogClass::kData, 1, "The loyalty answer of process %d was refused: %s",
                 header_before.process, *refusal);
      // The discounts are undone first and the saved header is put back after them, so that the
      // header ends exactly as it was. The caller gets kNoAnswer and offers the operator the same
      // choices as for a silent plug-in.
      if (discounted) sale.TakeDiscountsBack();
      sale.header() = header_before;
      *record = *record_before;
      ShowErrorDialog(ErrorType::kGeneral, *refusal);
      return LoyaltyRun::kNoAnswer;
    }
  }
  const std::string display_text = answer.Decoded("costumer_display");
  if (!display_text.empty()) {
    // The text is not empty, so there is at least a first line. The newline between the two has to
    // arrive encoded, as %0A, because a raw one would end the value.
    const std::vector<std::string> display = Split(display_text, '\n');
    sale.ShowOnCustomerDisplay(
        std::pair{display[0].substr(0, kDisplayLineLength),
                  display.size() > 1 ? display[1].substr(0, kDisplayLineLength) : std::string()});
  }
  return answer.Int("restart") != 0 ? LoyaltyRun::kRestart : LoyaltyRun::kDone;
}

// kStop tells the caller not to go on with the step. The area's option can switch the loyalty
// system off, and forced overrides that.
LoyaltyOutcome ProcessLoyaltyForTable(LoyaltySale& sale, FechoMesa* record, LoyaltyEvent event,
                                      LoyaltyAsked& asked, bool refund, bool forced) {
  const int process = sale.header().process;
  if (GetAreaOptionValue(sale.area(), AreaSetting::kUseLoyaltySystem, 0) == 0 && !forced) {
    return LoyaltyOutcome::kGoOn;
  }
  // Once the loyalty system is offline, every further step is queued behind the pending ones.
  if (!offlineloyalty.empty()) {
    asked = LoyaltyAsked::kCardUsed;
    return OfflineLoyaltyEntry(process, event) ? LoyaltyOutcome::kGoOn : LoyaltyOutcome::kStop;
  }
  LoyaltyOutcome outcome = LoyaltyOutcome::kGoOn;
  int restart = 0;
  for (bool again = true; again;) {
    again = false;
    // The restart count reaches the plug-in as restart_count and grows only when the plug-in
    // itself asks for another run; a retry chosen by the operator repeats the same count.
    switch (RunLoyaltyPlugin(sale, record, event, restart, asked, refund, nullptr)) {
      case LoyaltyRun::kDone: outcome = LoyaltyOutcome::kGoOn; break;
      case LoyaltyRun::kAborted: outcome = LoyaltyOutcome::kStop; break;
      case LoyaltyRun::kRestart:
        ++restart;
        again = true;
        break;
      case LoyaltyRun::kNoAnswer:
        switch (AskLoyaltyOffline()) {
          case LoyaltyOfflineChoice::kCancel: outcome = LoyaltyOutcome::kStop; break;
          // The table goes on without the loyalty system, and nothing is queued for later.
          case LoyaltyOfflineChoice::kCloseTable: outcome = LoyaltyOutcome::kGoOn; break;
          case LoyaltyOfflineChoice::kOffline:
            outcome =
                OfflineLoyaltyEntry(process, event) ? LoyaltyOutcome::kGoOn : LoyaltyOutcome::kStop;
            break;
          case LoyaltyOfflineChoice::kTryAgain: again = true; break;
        }
        break;
    }
  }
  sale.ShowOnCustomerDisplay(std::nullopt);
  return outcome;
}

// Gives the number of people that the plug-in answers, or a negative code: -4 when the area does
// not use this, -3 while offline steps are pending, -2 without a usable answer, -1 when the
// plug-in aborted or gave no number.
int LoyaltyWalkIn(int area, int table_number) {
  if (GetAreaOptionValue(area, AreaSetting::kUseLoyaltySystem, 0) == 0 ||
      GetAreaOptionValue(area, AreaSetting::kLoyaltyAsksPeople, 0) == 0) {
    return -4;
  }
  if (!offlineloyalty.empty()) return -3;
  const std::string output =
      RunPluginAndWait(kLoyaltyPlugin, {"-p", Format("walkin=1&accumulator=%d", table_number)});
  if (output.size() < kShortestWalkInAnswer || output == "ERROR") return -2;
  const LoyaltyAnswer answer(output);
  if (answer.Int("abort") != 0 || answer.Text("people").empty()) return -1;
  return answer.Int("people");
}

LoyaltyReplaySourceRegistration::LoyaltyReplaySourceRegistration(LoyaltyReplaySource source) {
  ReplaySource() = std::move(source);
}

// One pass of the replay: it first settles a finished run, then starts the next step. False while
// a run is still out or when no step is left; true when a step was started, dropped or failed to
// start.
bool ProcessOfflineLoyalty() {
  if (offline_run.running) {
    if (!offline_run.output) return false;
    const std::string output = std::move(*offline_run.output);
    // Clears the run but keeps its step, which is still needed to erase the row from the queue.
    offline_run = {.step = offline_run.step};
    // Only a step that the loyalty system took leaves the queue; any other is tried again.
    if (output.size() > kShortestAnswer && output.find("abort=0") != std::string::npos) {
      if (!offlineloyalty.Erase(offline_run.step) || !offlineloyalty.Save()) {
        LogMessage(LogClass::kData, 1, "The replayed loyalty step of process %d stays queued",
                   offline_run.step.process);
      }
    }
  }
  if (offlineloyalty.empty()) return false;
  std::vector<OfflineLoyaltyRow> steps = offlineloyalty.Rows();
  // The event goes before the process number: event 0 of process 9 is replayed before event 1 of
  // process 4.
  const OfflineLoyaltyRow step =
      *std::ranges::min_element(steps, {}, [](const OfflineLoyaltyRow& row) {
        return std::pair{row.event, row.process};
      });
  std::optional<LoyaltyReplaySale> found;
  if (ReplaySource()) found = ReplaySource()(step.process, step.date);
  if (!found || !found->sale) {
    // A step whose sale cannot be found has nothing to send, and left in place it would come up
    // first again on the next pass and hold up the rest.
    static_cast<void>(offlineloyalty.Erase(step));
    static_cast<void>(offlineloyalty.Save());
    return true;
  }
  // Set ahead of the start, which resets only the output and the running flag; the pass that reads
  // the output erases this very row.
  offline_run.step = step;
  const std::string extra = "&offline_card_number=" + UrlEncode(step.card_number);
  // Any value but kAsk keeps the question about the card from opening during the background work.
  LoyaltyAsked asked = LoyaltyAsked::kCardUsed;
  FechoMesa* record = found->record ? &*found->record : nullptr;
  if (RunLoyaltyPlugin(*found->sale, record, step.event, 0, asked, found->refund, &extra) ==
      LoyaltyRun::kDone) {
    passes_since_warning = 0;
    return true;
  }
  if (passes_since_warning == 0) {
    QueueWarningDialog(TranslateText("Could not run the offline loyalty plugin"));
  }
  // The remainder is taken by 151: the first failure warns, the next 150 count from 1 to 150 in
  // silence, and the 152nd warns again. A start that succeeds sets the count to 0, so the failure
  // after it warns at once.
  passes_since_warning = (passes_since_warning + 1) % (kPassesBetweenWarnings + 1);
  return true;
}

// Other terminals return at once and only add to the queue. The task is held in a variable of the
// file, so it outlives this call.
void StartLoyaltyOfflineTask() {
  if (!IsServerTerminal()) return;
  offline_task =
      SchedulerTask("loyalty offline processing", ProcessOfflineLoyalty, {}, kOfflinePeriodMs);
}
