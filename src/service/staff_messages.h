#pragma once

// The short messages that the staff send one another: one row of the replicated table `message`
// for each recipient, so that every terminal has them. A printer recipient gets its copy printed
// at once; a terminal or an employee reads it in the message window, which opens by itself when
// the employee at this terminal has new ones.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "printing/print_job.h"
#include "tabledb/dictionary/network.h"

inline constexpr int kStaffMessageCounter = 13;
inline constexpr std::size_t kStaffMessageLength = 140;

struct MessageRecipient {
  enum class Kind { kPrinter, kTerminal, kEmployee };
  Kind kind = Kind::kTerminal;
  int number = 0;  // The printer, the terminal or the employee.
  std::string name;

  bool operator==(const MessageRecipient&) const = default;
};

// Whom the employee may write to, in the order the window lists them: with option 706 the ticket
// printers, then every terminal, then the clocked-in employees who may receive messages. None
// without option 705.
std::vector<MessageRecipient> StaffMessageRecipients(int employee);

// The sender's and the recipient's names as messages show them: the employee's internal name, the
// terminal's name.
std::string MessageEmployeeName(int code);
std::string MessageTerminalName(int code);

// The text as stored: line breaks as "|", at most 140 characters; and back.
std::string StoredMessageText(std::string_view text);
std::string ShownMessageText(std::string_view stored);

// For the employee at this terminal.
bool IsMessageFor(const StaffMessageRow& row, int employee);
// The messages for the employee and those he sent, in table order.
std::vector<StaffMessageRow> StaffMessagesOf(int employee);

// Stores one message for the recipients, in their order, and prints the copies of the printers.
// The message's id, or 0 when it could not be stored.
int SendStaffMessage(int employee, int answered_id, std::string_view text,
                     std::span<const MessageRecipient> recipients);
// The printed copy: the date, the sender and his terminal, then the text line by line.
PrintJob StaffMessageJob(const StaffMessageRow& row);
void PrintStaffMessage(const StaffMessageRow& row, int printer);

// For an employee who may receive messages: marks his unread ones read here, and then refreshes
// the open message window or opens it. Runs as an employee becomes the current one.
void MarkEmployeeMessagesRead(int employee);
// The change callback of `message`: marks the current employee's messages.
void OnMessageTableChange();

// Whether the message window is open on this terminal.
bool IsStaffMessageWindowOpen();
void SetStaffMessageWindowOpen(bool open);
