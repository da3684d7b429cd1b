/*
 * Builds the table of texts that a hand-held shows and sends it the entries that changed.
 * UploadHandheldTexts leads the way: it loads the copy stored for the hand-held, builds the table
 * as it should be now, compares the two entry by entry, sends the differences and stores the new
 * table. The copies lie in one file of fixed-size records, found by reading from the start until
 * the hand-held's number matches. Loading, storing and flattening must agree on that layout.
 */
#include "cash/handhelds/handheld_texts.h"

#include <algorithm>
#include <vector>

#include "core/bytes.h"
#include "core/code_page.h"
#include "core/file.h"
#include "core/format.h"
#include "core/log.h"
#include "core/translation.h"
#include "network/employees/request_codes.h"
#include "service/handhelds/radio_request.h"
#include "shop/radio_terminal_settings.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"

namespace {

constexpr std::string_view kStoredTablesFile = "files\\data\\gtrltcom.000";
constexpr std::size_t kTableBytes = sizeof(HandheldTextTable);
// The hand-held's number and its table: 4 + 1024 * 16 = 16388 bytes.
constexpr std::size_t kRecordBytes = 4 + kTableBytes;

constexpr std::string_view kUnusedEntry = "------------    ";
constexpr int kPaymentMethodsEntry = 30;
constexpr int kFirstProductEntry = 32;  // Entry 32 + n is the product of request code n.
// Code 889 lands on entry 32 + 889 = 921, the last one before the fixed report texts that start at
// 922.
constexpr int kHighestProductCode = 889;
// With 91 slots the last employee takes entry 932 + 91 = 1023, the end of the table; more slots
// would write past it.
constexpr int kFirstEmployeeEntry = 932;  // Entry 932 + n is the employee of slot n.
constexpr int kMostPaymentLineLength = 32;
constexpr int kHighestPaymentMethod = 99;

struct FixedText {
  int index;
  const char* text;
};
// Entry 32 is the product entry of code 0, which no product may have, so its text here is not
// overwritten.
constexpr FixedText kFixedTexts[] = {
    {10, "1Request 2Cancel\aCOM 1L"}, {11, "3Subtotal 4Bill\aCOM 1L"},
    {12, "5Transfer 6PPaym\aCOM 1L"}, {13, "7Other 8Discount\aCOM 1L"},
    {15, "Product      Qtd\aCOM 1L"}, {16, "Sending\aCOM 1L"},
    {18, "3Config 5Status\aCOM 1L"},  {20, "Oper.\aCOM 1L"},
    {21, "Invalid option\aCOM 1L"},   {22, "Clock-in     PSW\aCOM 1L"},
    {23, "Clock-out    PSW\aCOM 1L"}, {24, "Remote owner\aCOM 1L"},
    {25, "Change remote\aCOM 1L"},    {26, "Reports\aCOM 1L"},
    {27, "Reset remote\aCOM 1L"},     {28, "Invalid option\aCOM 1L"},
    {29, "1-Without 2-Loss\aCOM 1L"}, {31, " 1-Pass 2-Print\aCOM 1L"},
    {32, "?            ___\aCOM 1L"}, {922, "Employees\aCOM 1L"},
    {923, "Cashier\aCOM 1L"},         {924, "Shifts\aCOM 1L"},
    {925, "Daily Report\aCOM 1L"},    {926, "Open Tables\aCOM 1L"},
    {927, "Printer\aCOM 1L"},         {928, "All Products\aCOM 1L"},
    {929, "Complete\aCOM 1L"},        {931, "Clock\aCOM 1L"},
};

// Plain ASCII, blank-padded, cut at 16 characters.
void Put(HandheldTextTable& table, int index, std::string_view text) {
  // The format pads as well as cuts, so there are 16 characters for the copy below to read even
  // when the text is empty.
  const std::string entry = Format("%-16.16s", ToAscii(text));
  std::copy_n(entry.begin(), kHandheldTextWidth, table[index].begin());
}

void PutTranslated(HandheldTextTable& table, int index, std::string_view text) {
  Put(table, index, TranslateText(text));
}

// "1NUM 2MB 3CHQ ": the methods offered when selling, until the line runs past 32 characters.
std::string PaymentMethodsLine() {
  std::string line;
  for (const PaymentMethodRow& method : paymentmethod) {
    if (method.code < 1 || method.code > kHighestPaymentMethod || !method.forpay) continue;
    line += Format("%d%s ", method.code, method.sigla);
    // Tested after the append, so the last method is whole and the line may end above 32: 30
    // characters plus "4CHQ " give 35.
    if (static_cast<int>(line.size()) > kMostPaymentLineLength) break;
  }
  return line;
}

void PutEmployees(HandheldTextTable& table) {
  for (int slot = 1; slot <= kRequestCodeSlots; ++slot) {
    const std::optional<RequestCodeSlotRow> row = comempcode.FindByKey(slot);
    // A slot without a row, or with employee 0, falls back to the employee whose own code equals
    // the slot number: free slot 7 shows employee 7. If that employee is missing, deleted or
    // nameless, the entry keeps the unused text.
    const int code = row && row->employee != 0 ? row->employee : slot;
    const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(code);
    if (employee && !employee->deleted && !employee->internal_name.empty()) {
      Put(table, kFirstEmployeeEntry + slot, employee->internal_name);
    }
  }
}

// Writes entry after entry with nothing between them, the order in which LoadHandheldTextTable
// takes the bytes apart again.
std::string Flattened(const HandheldTextTable& table) {
  std::string bytes;
  bytes.reserve(kTableBytes);
  for (const auto& entry : table) bytes.append(entry.begin(), entry.end());
  return bytes;
}

// 16384 zero bytes when the file or the hand-held's record is missing, so that all is sent.
HandheldTextTable LoadHandheldTextTable(int handheld) {
  HandheldTextTable table{};
  File file(kStoredTablesFile, FileMode::kRead);
  if (!file.is_open()) return table;
  Bytes record(kRecordBytes);
  // A read shorter than a record ends the search, so an incomplete record at the end of the file
  // counts as missing.
  while (file.Read(record) == kRecordBytes) {
    ByteReader reader(record);
    if (reader.I32() != handheld) continue;
    const ByteSpan bytes = reader.Take(kTableBytes);
    for (std::size_t at = 0; at < bytes.size(); ++at) {
      // Byte 37 of the record's table is character 5 of entry 2, as 37 / 16 = 2 and 37 % 16 = 5.
      table[at / kHandheldTextWidth][at % kHandheldTextWidth] = static_cast<char>(bytes[at]);
    }
    return table;
  }
  return table;
}

// Failures are only logged. The older copy then stays the base of the next comparison, so the
// entries are sent again.
void StoreHandheldTextTable(int handheld, const HandheldTextTable& table) {
  File file(kStoredTablesFile, FileMode::kUpdate);
  if (!file.is_open()) {
    LogMessage(LogClass::kRadio, 1, "the text table of hand-held %d cannot be stored", handheld);
    return;
  }
  Bytes record(kRecordBytes);
  // Ends as the offset of the hand-held's record, or just past the last whole record when it has
  // none, which appends a new one. The third record starts at 2 * 16388 = 32776.
  std::int64_t position = 0;
  while (file.Read(record) == kRecordBytes) {
    if (ByteReader(record).I32() == handheld) break;
    position += kRecordBytes;
  }
  ByteWriter writer;
  writer.I32(handheld);
  writer.Append(AsBytes(Flattened(table)));
  // The search has read past the matching record, so the file must go back to its start to
  // overwrite it.
  file.Seek(position);
  if (!file.Write(writer.bytes()) || !file.Close()) {
    LogMessage(LogClass::kRadio, 1, "the text table of hand-held %d cannot be stored", handheld);
  }
}

}  // namespace

HandheldTextTable BuildHandheldTextTable() {
  HandheldTextTable table;
  // The table starts uninitialised, and this loop gives each entry a value. It must run first,
  // since the later steps overwrite only the entries they have a text for.
  for (int index = 0; index < kHandheldTextEntries; ++index) Put(table, index, kUnusedEntry);
  for (const FixedText& fixed : kFixedTexts) PutTranslated(table, fixed.index, fixed.text);
  const RadioTerminalSettings settings = LoadRadioTerminalSettings();
  PutTranslated(table, 14, settings.card_not_table ? "Card\aCOM 1L" : "Table\aCOM 1L");
  PutTranslated(table, 19, settings.ask_employee ? "Empl.\aCOM 1L" : "Clients\aCOM 1L");
  Put(table, kPaymentMethodsEntry, PaymentMethodsLine());
  for (const ProductRow& product : gtrlmart) {
    // The limits keep products inside their own entries: code 0 would replace entry 32 and code
    // 890 the text of entry 922. Of two products with the same code, the later one in the table
    // stays.
    if (product.deleted || product.order_code < 1 || product.order_code > kHighestProductCode) {
      continue;
    }
    Put(table, kFirstProductEntry + product.order_code, product.short_name);
  }
  PutEmployees(table);
  return table;
}

std::string HandheldText(const HandheldTextTable& table, int index) {
  return std::string(table[index].begin(), table[index].end());
}

// The number only selects the stored copy, as the sending call is given none. The caller must
// therefore be serving that same hand-held.
int UploadHandheldTexts(int handheld, bool all) {
  const HandheldTextTable stored = all ? HandheldTextTable{} : LoadHandheldTextTable(handheld);
  const HandheldTextTable table = BuildHandheldTextTable();
  std::vector<HandheldTextEntry> changed;
  for (int index = kFirstSentHandheldText; index < kHandheldTextEntries; ++index) {
    if (all || table[index] != stored[index]) {
      changed.push_back({.index = index, .text = HandheldText(table, index)});
    }
  }
  // With no difference, nothing is sent and the file is not written.
  if (changed.empty()) return 0;
  SendHandheldTextTable(changed);
  // The whole table is stored, not just the changed entries, and only after the sending call has
  // returned.
  StoreHandheldTextTable(handheld, table);
  return static_cast<int>(changed.size());
}
