/*
 * Builds and prints a paper slip about a hand-held request that was answered with an error.
 * PrintRadioErrorSlip gets its text from RadioErrorSlipLines, which reads the request through
 * CurrentRadioRequest, so it has to run while that request is still being served. Two
 * configuration values, chosen by the result, decide whether a slip is made and on which printer.
 * Employee and message stand on every slip, while the details of what was asked are added only for
 * a refusal.
 */
#include "service/handhelds/radio_error_slip.h"

#include <optional>

#include "core/format.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "shop/product_utilities.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::size_t kSlipWidth = 31;
constexpr std::size_t kMostPairLines = 32;
constexpr std::size_t kLineWidth = 16;
constexpr int kPaymentMethodBits = 0x7f;
// A cancellation with aux 1 is executed without waste.
constexpr int kWithoutWaste = 1;

std::string_view SwitchKey(RadioResult result) {
  // A refusal has its own switch and printer. Every other result that reaches a slip shares the
  // second pair of keys.
  return result == RadioResult::kRefused ? "ERRCHM" : "ERRCHS";
}
std::string_view PrinterKey(RadioResult result) {
  return result == RadioResult::kRefused ? "ERRIMM" : "ERRIMS";
}

// The employee clocked in on the hand-held; without one, the employee that the request names.
int SlipEmployee(const RadioRequestContext& context) {
  if (context.handheld != 0) {
    for (const ClockInRow& row : gtrlses.RowsByFields(&ClockInRow::comando, context.handheld)) {
      // Rows with a zero numero are passed over, and the first other row decides.
      if (row.numero != 0) return row.codigo;
    }
    // With a hand-held but nobody clocked in on it, the employee named in the request is not used.
    // The zero makes EmployeeLine print the hand-held's number instead.
    return 0;
  }
  return context.request ? context.request->employee : 0;
}

std::string EmployeeLine(const RadioRequestContext& context) {
  const int code = SlipEmployee(context);
  const std::optional<EmployeeRow> employee = code != 0 ? gtrlmemp.FindByKey(code) : std::nullopt;
  if (employee) return TranslateText("Emp.%s", employee->internal_name);
  // The number comes from the context, or from the request when the context has none. It is 0 when
  // there is no request either.
  const int handheld =
      context.handheld != 0 ? context.handheld : (context.request ? context.request->handheld : 0);
  return TranslateText("Remote %d", handheld);
}

std::optional<std::string> PayOptionLine(int aux) {
  int method = aux & kPaymentMethodBits;
  // Method 0 reads as method 1: an aux of 0x80 has only the print bit set, leaves 0 after the mask
  // and shows the name of method 1. A method that is not in the file gives no line at all.
  if (method == 0) method = 1;
  const std::optional<PaymentMethodRow> row = paymentmethod.FindByKey(method);
  if (!row) return std::nullopt;
  return TranslateText("Pay option %s\aL20", row->name);
}

void AddPairLines(std::vector<std::string>& lines, RadioPairs pairs) {
  // Pairs after the 32nd are left off the slip without a note.
  for (std::size_t at = 0; at < pairs.size() && at < kMostPairLines; ++at) {
    const RadioPair& pair = pairs[at];
    // The pair holds a request code, not a product key, so it is translated first. Zero means that
    // no product has the code, and the slip then shows the code itself.
    const int product = FindSaleProductByRequestCode(pair.code);
    const std::optional<ProductRow> row = product != 0 ? gtrlmart.FindByKey(product) : std::nullopt;
    lines.push_back(row ? Format("%-15.15s %4d", row->short_name, pair.quantity)
                        : TranslateText("Invalid >%d<", pair.code));
  }
}

// What was asked; false when the letter has no details.
bool AddDetails(std::vector<std::string>& lines, const RadioRequest& request, RadioPairs pairs) {
  const int table = request.table;
  const auto pay_option = [&] {
    if (auto line = PayOptionLine(request.aux)) lines.push_back(*std::move(line));
  };
  // Bill, sub-total and discount return at once because they have no list of articles. The other
  // known letters break out of the switch to add a blank line and their pairs.
  switch (request.letter) {
    case 'C':
      lines.push_back(TranslateText("Table %d Bill\aL20", table));
      pay_option();
      return true;
    case 'S':
      lines.push_back(TranslateText("Table %d SubTotal\aL20", table));
      pay_option();
      return true;
    case 'G':
      lines.push_back(TranslateText("Parcial P.Table %d\aL20", table));
      pay_option();
      break;
    case 'P':
      lines.push_back(TranslateText("Request T. %d\aL20", table));
      lines.push_back(TranslateText("persons %d", request.aux));
      break;
    case 'T':
      lines.push_back(TranslateText("Transf.Table %d\aL20", table));
      lines.push_back(TranslateText("to Table %d\aL20", request.aux));
      break;
    case 'E': lines.push_back(TranslateText("Edit Table %d\aL20", table)); break;
    case 'A':
      lines.push_back(TranslateText("Cancel. Table %d\aL20", table));
      // As the table service executes it: aux 1 cancels without waste.
      lines.push_back(request.aux == kWithoutWaste ? TranslateText("without waste")
                                                   : TranslateText("with waste"));
      break;
    case 'D':
      lines.push_back(TranslateText("Discount Table %d", table));
      lines.push_back(TranslateText("percentage %d%%", request.aux));
      return true;
    // Nothing has been added at this point, and the caller relies on that when it removes the last
    // line.
    default: return false;
  }
  lines.emplace_back();
  AddPairLines(lines, pairs);
  return true;
}

// An edit request asks for the table's order: it has nothing to show.
bool IsEditRequest(const RadioRequest& request, RadioPairs pairs) {
  return request.letter == 'A' && pairs.size() == 1 && pairs[0].code == 0;
}

std::string Framed(std::string_view text) { return " |" + std::string(text) + "|"; }

}  // namespace

std::vector<std::string> RadioErrorSlipLines(std::string_view text, RadioResult result) {
  // A switch missing from the configuration counts as 0, so slips are off until it is set.
  if (result == RadioResult::kDone || GetConfigInt(SwitchKey(result), 0) == 0) return {};
  const RadioRequestContext& context = CurrentRadioRequest();
  // Padding to 32 characters gives both halves their full 16, so the frame closes even for a short
  // text: a message of 12 characters has a blank second row.
  const std::string screen = Format("%-32.32s", text);
  std::vector<std::string> lines = {TranslateText("ERROR MESSAGE\aC20"),
                                    "",
                                    EmployeeLine(context),
                                    "",
                                    "  ----------------  ",
                                    Framed(std::string_view(screen).substr(0, kLineWidth)),
                                    Framed(std::string_view(screen).substr(kLineWidth)),
                                    "  ----------------  ",
                                    ""};
  const RadioPairs pairs = context.pairs;
  // Without a request in the context there are no details to show, and the reference passed to
  // AddDetails would have nothing behind it.
  const bool details =
      result == RadioResult::kRefused && context.request && !IsEditRequest(*context.request, pairs);
  // Only a letter without details gives up the blank line below the frame.
  if (details && !AddDetails(lines, *context.request, pairs)) lines.pop_back();
  for (std::string& line : lines) {
    // Applied last, so it also cuts long employee names and translated texts to 31 characters.
    if (line.size() > kSlipWidth) line.resize(kSlipWidth);
  }
  return lines;
}

void PrintRadioErrorSlip(std::string_view text, RadioResult result) {
  if (result == RadioResult::kDone) return;
  const std::optional<int> printer = FindConfigInt(PrinterKey(result));
  const std::vector<std::string> lines = RadioErrorSlipLines(text, result);
  // An empty list means that the slip is switched off. This test also protects the call to front
  // below.
  if (lines.empty() || !printer) return;
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCode(PrintJobCode::kEmphasis);
  // The title alone is printed with emphasis, so the remaining lines start at index 1.
  job.AddDoubleLine(lines.front());
  job.AddCode(PrintJobCode::kEmphasisOff);
  for (std::size_t at = 1; at < lines.size(); ++at) job.AddDoubleLine(lines[at]);
  job.AddCode(PrintJobCode::kEndDocument);
  job.Send(*printer, nullptr);
}
