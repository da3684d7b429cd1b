/*
 * Stores staff messages as one table row per recipient, prints printer copies and marks messages
 * read when their reader is at this terminal. Sending commits the rows of a message together and
 * prints afterwards. A table change or a change of employee leads to MarkEmployeeMessagesRead,
 * which stamps the unread rows and brings up the message window. Two flags steer this: one stops
 * the marking from calling itself, the other prevents a second window.
 */
#include "service/staff_messages.h"

#include <algorithm>

#include "core/clock.h"
#include "core/format.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/printer_list.h"
#include "network/document_counters.h"
#include "network/network_startup.h"
#include "printing/print_job.h"
#include "screen/input.h"
#include "service/staff_message_screen.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

constexpr char kStoredLineBreak = '|';

// Set by the window itself for as long as it runs; while true, new messages refresh it and do not
// queue another.
bool window_open = false;
// Storing the marks changes the table again, which calls back here.
bool marking = false;

}  // namespace

std::string MessageEmployeeName(int code) {
  const auto row = gtrlmemp.FindByKey(code);
  return row ? StrTrim(row->internal_name) : std::string();
}

std::string MessageTerminalName(int code) {
  const auto row = gtrltpos.FindByKey(code);
  return row ? StrTrim(row->mpos_nome) : std::string();
}

std::vector<MessageRecipient> StaffMessageRecipients(int employee) {
  std::vector<MessageRecipient> recipients;
  // With no recipients the window has nothing to mark, so its Send button stays disabled.
  if (!EmployeeMay(employee, AccessOption::kSendMessages)) return recipients;
  if (EmployeeMay(employee, AccessOption::kSendMessagesToPrinters)) {
    for (const ListedDevice& printer : ListDevicePrinters(PrinterListing::kTicketPrinters)) {
      recipients.push_back({MessageRecipient::Kind::kPrinter, printer.number, printer.name});
    }
  }
  for (const TerminalRow& terminal : gtrltpos) {
    recipients.push_back(
        {MessageRecipient::Kind::kTerminal, terminal.mpos_codg, StrTrim(terminal.mpos_nome)});
  }
  for (const ClockInRow& clock_in : gtrlses) {
    if (clock_in.numero <= 0 || !EmployeeMay(clock_in.codigo, AccessOption::kReceiveMessages)) {
      continue;
    }
    recipients.push_back(
        {MessageRecipient::Kind::kEmployee, clock_in.codigo, MessageEmployeeName(clock_in.codigo)});
  }
  return recipients;
}

std::string StoredMessageText(std::string_view text) {
  std::string stored;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] == '\r') {
      stored += kStoredLineBreak;
      // Skips the second half of a "\r\n" pair, so "a\r\nb" is stored as "a|b" with a single
      // break; a lone "\r" or "\n" also gives one.
      if (index + 1 < text.size() && text[index + 1] == '\n') ++index;
    } else {
      stored += text[index] == '\n' ? kStoredLineBreak : text[index];
    }
  }
  // Cut after the conversion, so a "\r\n" pair uses one place of the 140 and not two.
  if (stored.size() > kStaffMessageLength) stored.resize(kStaffMessageLength);
  return stored;
}

std::string ShownMessageText(std::string_view stored) {
  std::string shown(stored);
  std::ranges::replace(shown, kStoredLineBreak, '\n');
  return shown;
}

bool IsMessageFor(const StaffMessageRow& row, int employee) {
  // Rows for a terminal or a printer leave to_employee at 0; the check for a positive number keeps
  // them from matching an employee code of 0.
  return row.to_terminal == POSTO || (row.to_employee > 0 && row.to_employee == employee);
}

std::vector<StaffMessageRow> StaffMessagesOf(int employee) {
  std::vector<StaffMessageRow> rows;
  for (const StaffMessageRow& row : message) {
    // The sender sees one row per recipient: a message to three people appears three times in his
    // list. A row that is both from and for him is added once.
    if (IsMessageFor(row, employee) || row.from_employee == employee) rows.push_back(row);
  }
  return rows;
}

// The rows share one id and are told apart by seq_number, counted from 1 in the order of the
// recipients. They are stored all or not at all: a failed insert returns before Commit, which
// drops the rows already inserted.
int SendStaffMessage(int employee, int answered_id, std::string_view text,
                     std::span<const MessageRecipient> recipients) {
  if (recipients.empty()) return 0;
  const std::optional<std::int64_t> number = GetCounterForCurrentSeries(kStaffMessageCounter, 1);
  if (!number) return 0;
  const int id = static_cast<int>(*number);
  const std::string stored = StoredMessageText(text);
  const std::int64_t now = Now();
  // Copies wait here until the commit has succeeded, so nothing is printed for a message that was
  // not stored.
  std::vector<std::pair<StaffMessageRow, int>> printed;
  EditSession edit(message);
  int seq_number = 0;
  for (const MessageRecipient& recipient : recipients) {
    StaffMessageRow row{.id = id,
                        .seq_number = ++seq_number,
                        .in_reply_to_id = answered_id,
                        .from_terminal = POSTO,
                        .from_employee = employee,
                        .message = stored,
                        .sent_timestamp = now};
    switch (recipient.kind) {
      case MessageRecipient::Kind::kPrinter:
        // A printed copy is read as it comes out.
        row.to_terminal = -recipient.number;
        row.recv_timestamp = now;
        row.recv_terminal = POSTO;
        row.recv_employee = employee;
        printed.emplace_back(row, recipient.number);
        break;
      case MessageRecipient::Kind::kTerminal: row.to_terminal = recipient.number; break;
      case MessageRecipient::Kind::kEmployee: row.to_employee = recipient.number; break;
    }
    if (!message.Insert(row)) {
      LogMessage(LogClass::kNet, 1, "Message %d could not be stored for recipient %d", id,
                 seq_number);
      return 0;
    }
  }
  if (!edit.Commit()) return 0;
  for (const auto& [row, printer] : printed) PrintStaffMessage(row, printer);
  return id;
}

PrintJob StaffMessageJob(const StaffMessageRow& row) {
  const DayAndTime now = GetNowSplit();
  const PackedDate date = DayNumberToDate(now.day);
  PrintJob job;
  job.AddCode(PrintJobCode::kStartDocument);
  job.AddCentredLine(TranslateText("date %s  hour %02d:%02d\aLEN 40",
                                   Format("%02d/%02d/%04d", date.day, date.month, date.year),
                                   now.time.hour, now.time.minute));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  // The labels are padded on the left to 14 characters so that the colons line up: "Message from"
  // gets two blanks, "sent from" five.
  job.AddLine(
      Format("%14s: %s", TranslateText("Message from"), MessageEmployeeName(row.from_employee)));
  job.AddLine(
      Format("%14s: %s", TranslateText("sent from"), MessageTerminalName(row.from_terminal)));
  job.AddCodeByte(PrintJobCode::kLineFeed);
  // Stored "|" marks become line breaks first, so each starts a new printed line.
  for (const std::string& line : Split(ShownMessageText(row.message), '\n')) job.AddLine(line);
  job.AddCodeByte(PrintJobCode::kLineFeed);
  job.AddCode(PrintJobCode::kEndDocument);
  return job;
}

void PrintStaffMessage(const StaffMessageRow& row, int printer) {
  StaffMessageJob(row).Send(printer, nullptr);
}

void MarkEmployeeMessagesRead(int employee) {
  // marking is true during the changes made below, so the table callback that they cause returns
  // here and does not recurse.
  if (marking || employee <= 0 || !EmployeeMay(employee, AccessOption::kReceiveMessages)) return;
  marking = true;
  // Clears the flag on each return. It is declared before edit and so destroyed after it, which
  // keeps marking set while an uncommitted session is dropped.
  struct Done {
    ~Done() { marking = false; }
  } done;
  EditSession edit(message);
  const std::int64_t now = Now();
  bool marked = false;
  for (StaffMessageRow row : message.Rows()) {
    // The first reader counts: a message to a terminal that one employee has read is not stamped
    // again for the next.
    if (row.recv_timestamp != 0 || !IsMessageFor(row, employee)) continue;
    row.recv_timestamp = now;
    row.recv_terminal = POSTO;
    row.recv_employee = employee;
    // Update stands on the left so that it runs for each row; with the operands swapped, the first
    // success would skip the remaining updates.
    marked = message.Update(row) || marked;
  }
  if (!marked || !edit.Commit()) return;  // An uncommitted session is dropped.
  if (window_open) {
    PostRefreshEvent();
  } else {
    // The window runs its own loop, so it is opened from an idle call and not from within a table
    // change. The employee may have left, or the window been opened, before that call runs, which
    // is why both are checked again there.
    QueueIdleCall("StaffMessageWindow", [] {
      if (CurrentEmployee() > 0 && !window_open) StaffMessageWindow(CurrentEmployee());
    });
  }
}

namespace {
// An employee who becomes the current one has read the messages meant for them.
const EmployeeChangeReaction kReadMessages{"Staff messages", MarkEmployeeMessagesRead};
}  // namespace

void OnMessageTableChange() {
  // The callback gets no row, so the whole table is searched for the current employee's unread
  // messages; with nobody identified they stay unread.
  if (const int employee = CurrentEmployee(); employee > 0) MarkEmployeeMessagesRead(employee);
}

// Until this has run, a table change does not mark messages; a change of employee still does.
void RegisterMessageTableCallback() { message.SetChangeCallback(&OnMessageTableChange); }

bool IsStaffMessageWindowOpen() { return window_open; }
void SetStaffMessageWindowOpen(bool open) { window_open = open; }
