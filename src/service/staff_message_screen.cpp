/*
 * Shows an employee's messages in a self-painted list and sends new ones to the marked recipients.
 * The window works on two snapshots: the recipients, read once on opening, and the message rows,
 * read again when the table's change counter has moved. List items carry the snapshot index plus
 * one as their code, which is how painting and selection get back to the row. Sending goes through
 * SendStaffMessage, whose result decides whether the typed text is cleared.
 */
#include "service/staff_message_screen.h"

#include <algorithm>

#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/bitmap.h"
#include "screen/display.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/message_dialog.h"
#include "screen/theme.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window_stack.h"
#include "service/staff_messages.h"

namespace {

constexpr Colour kHeadingColour = 86;
constexpr Colour kTerminalColour = 172;
constexpr int kRowHeightEighths = 7 * 8;  // Five lines of the heading's small text.
constexpr int kShownTextLines = 2;

// Keeps the open flag for as long as the window runs.
class OpenWindow {
 public:
  // MarkEmployeeMessagesRead reads this flag to choose between refreshing this window and queuing
  // a new one. Clearing it in the destructor covers each way out of the window; left set, it would
  // keep the window from opening by itself again.
  OpenWindow() { SetStaffMessageWindowOpen(true); }
  // A copy's destructor would clear the flag while the window is still running.
  OpenWindow(const OpenWindow&) = delete;
  ~OpenWindow() { SetStaffMessageWindowOpen(false); }
};

}  // namespace

std::string StaffMessageHeading(const StaffMessageRow& message) {
  const HmsTime sent = SplitSeconds(message.sent_timestamp).time;
  // SendStaffMessage fills either to_employee or to_terminal, so a positive employee number
  // decides which name is shown.
  const std::string recipient = message.to_employee > 0 ? MessageEmployeeName(message.to_employee)
                                                        : MessageTerminalName(message.to_terminal);
  return TranslateText("%02d:%02d:%02d  From: %s, %s To: %s", sent.hour, sent.minute, sent.second,
                       MessageEmployeeName(message.from_employee),
                       MessageTerminalName(message.from_terminal), recipient);
}

// The indent narrows the wrapping width as well as moving the text, so indented messages still end
// at the right edge of the text area.
void DrawStaffMessageRow(gtrl_bitmap& bitmap, PixelRect row, const StaffMessageRow& message,
                         bool selected, int employee) {
  const Theme& theme = CurrentTheme();
  const Font heading_font(FontSize::kTiny);
  const Font text_font(FontSize::kNormal);
  const int indent = message.from_employee == employee ? 2 * CellWidth() : 0;
  const PixelRect text_area = row.Inset(std::max(2, theme.Unit() * 3 / 4), 0);
  const ClipScope clip(bitmap, text_area);
  const int left = text_area.x + indent;
  const std::string heading = StaffMessageHeading(message);
  const int heading_height = TextHeight(heading_font);
  int y = row.y + theme.Gap() + heading_height / 2;
  bitmap.DrawText({left, y}, heading_font, Theme::Shown(kHeadingColour), Align::kLeft, heading);

  const int line_height = TextHeight(text_font);
  // y stands for the middle of a line. The first two terms reach the middle of a text line
  // directly under the heading, and the third leaves half a line blank. With a heading 10 high and
  // text 16 high, y moves on by 5 + 8 + 8 = 21.
  y += heading_height / 2 + line_height / 2 + line_height / 2;
  // The selection is a light tint, on which dark text reads best.
  const Rgb ink = theme.Text();
  const std::vector<std::string> lines =
      WrapTextLines(ShownMessageText(message.message), text_area.right() - left, text_font);
  // A text that wraps to more than two lines is cut here; the list's row height is fixed, so it
  // cannot grow with the text. Copying the message to the memo shows it whole.
  for (int index = 0; index < std::min<int>(kShownTextLines, std::ssize(lines)); ++index) {
    bitmap.DrawText({left, y}, text_font, ink, Align::kLeft, lines[index]);
    y += line_height;
  }
  if (!selected) {
    bitmap.HLine(row.x + theme.Unit(), row.right() - 1, row.bottom() - 1, Ink(theme.Divider(), 60));
  }
}

void StaffMessageWindow(int employee) {
  enum Command : CommandCode {
    kMessages = 1,
    kRecipients,
    kMark,
    kMarkAll,
    kText,
    kSend,
    kCopy,
    kReply,
  };
  const OpenWindow open;
  constexpr int kWidth = 59;
  constexpr int kHeight = 49;
  const CellRect area = WorkArea();
  Window window(
      {(area.width - (kWidth + 2)) / 2, (area.height - (kHeight + 4)) / 2, kWidth, kHeight},
      TranslateText("Message"));
  Lista& list = window.Add<Lista>(CellRect{1, 1, 37, 28}, "", kMessages);
  Memo& memo = window.Add<Memo>(CellRect{1, 31, 37, 11}, TranslateText("Message"), kText);
  memo.SetReadOnly(false);
  Botao& send = window.Add<Botao>(CellRect{1, 43, 12, 5}, TranslateText("Send"), kSend,
                                  ButtonFace{Icon::kOk}, key::kEnter);
  Botao& copy = window.Add<Botao>(CellRect{14, 43, 12, 5}, TranslateText("Copy\amessage"), kCopy,
                                  ButtonFace{Icon::kEdit});
  Botao& reply = window.Add<Botao>(CellRect{27, 43, 11, 5}, TranslateText("Reply\amessage"), kReply,
                                   ButtonFace{Icon::kMessages});
  Lista& targets = window.Add<Lista>(CellRect{39, 1, 19, 41}, "", kRecipients);
  Botao& mark = window.Add<Botao>(CellRect{39, 43, 9, 5}, "", kMark, ButtonFace{Icon::kMarkAll});
  window.Add<Botao>(CellRect{49, 43, 9, 5}, TranslateText("All"), kMarkAll);
  targets.AttachMarkButton(mark);

  // Read once, so somebody who clocks in while the window is open is not listed until it is opened
  // again. The list is filled in the same order and not reordered here, because Reply and Send use
  // a list index directly as an index into recipients.
  const std::vector<MessageRecipient> recipients = StaffMessageRecipients(employee);
  for (int index = 0; index < std::ssize(recipients); ++index) {
    const MessageRecipient& recipient = recipients[index];
    targets.AddItem({.text = recipient.name,
                     .code = index + 1,
                     .colour = recipient.kind == MessageRecipient::Kind::kTerminal
                                   ? kTerminalColour
                                   : colour::kNormalRow});
  }
  targets.SyncMarkButton();

  std::vector<StaffMessageRow> shown;
  list.SetFont(FontSize::kNormal, kRowHeightEighths);
  list.SetRowPainter([&](gtrl_bitmap& bitmap, PixelRect row, const ListItem& item, bool selected) {
    // A code of 0 would wrap to a huge index, which the size check below rejects along with codes
    // past the end.
    const std::size_t index = static_cast<std::size_t>(item.code - 1);
    if (index < shown.size()) DrawStaffMessageRow(bitmap, row, shown[index], selected, employee);
  });
  std::uint64_t seen = 0;
  // shown is replaced before the list is refilled, since the row painter looks its messages up
  // there by item code. The last row in table order ends up selected, whichever was selected
  // before.
  const auto rebuild = [&] {
    shown = StaffMessagesOf(employee);
    list.Clear();
    for (int index = 0; index < std::ssize(shown); ++index) {
      list.AddItem({.text = StaffMessageHeading(shown[index]) + "\n" +
                            ShownMessageText(shown[index].message),
                    .code = index + 1});
    }
    list.SelectIndex(list.size() - 1);
    // Remembers which state of the table the list was built from; the loop compares it with the
    // current counter to decide whether to rebuild.
    seen = message.change_counter();
    window.Invalidate();
  };
  rebuild();
  // Replicated messages wake the window, which then reads the table again.
  const TableWatch watch = message.Watch([] { PostRefreshEvent(); });

  const auto selected_message = [&]() -> const StaffMessageRow* {
    const ListItem* item = list.SelectedItem();
    if (!item) return nullptr;
    const std::size_t index = static_cast<std::size_t>(item->code - 1);
    return index < shown.size() ? &shown[index] : nullptr;
  };
  for (;;) {
    const StaffMessageRow* chosen = selected_message();
    // The buttons are set again before each run, as marks and selection may have changed during
    // the last one. Reply stays disabled for the employee's own messages.
    send.SetEnabled(targets.CountMarked() > 0);
    copy.SetEnabled(chosen != nullptr);
    reply.SetEnabled(chosen != nullptr && chosen->from_employee != employee);

    const CommandCode pressed = window.Run({.exitable = true});
    if (message.change_counter() != seen) rebuild();
    switch (pressed) {
      case kMark: targets.MarkFromButton(); break;
      case kMarkAll:
        // Marks all while at most half are marked, otherwise clears all: of 10 recipients, 5
        // marked gives 10 <= 10 and marks the rest, while 6 gives 12 and clears them.
        targets.MarkAll(targets.CountMarked() * 2 <= targets.size());
        targets.SyncMarkButton();
        break;
      case kRecipients: targets.SyncMarkButton(); break;
      case kCopy:
        if (chosen) memo.SetText(ShownMessageText(chosen->message));
        break;
      case kReply:
        if (chosen) {
          const int sender = chosen->from_employee;
          targets.MarkAll(false);
          for (int index = 0; index < std::ssize(recipients); ++index) {
            // The kind is compared too, because a printer or terminal may have the same number as
            // the sender. A sender who is not in the list leaves nothing marked, and Send is then
            // disabled.
            if (recipients[index].kind == MessageRecipient::Kind::kEmployee &&
                recipients[index].number == sender) {
              targets.SetMarked(index, true);
            }
          }
          targets.SyncMarkButton();
        }
        break;
      case kSend: {
        if (targets.CountMarked() == 0) break;
        std::vector<MessageRecipient> marked;
        for (int index = 0; index < std::ssize(recipients); ++index) {
          if (targets.IsMarked(index)) marked.push_back(recipients[index]);
        }
        if (SendStaffMessage(employee, 0, memo.text(), marked) != 0) {
          memo.Clear();
        } else {
          // The text stays in the memo, so that nothing typed is lost.
          ShowErrorDialog(ErrorType::kDatabase, "The message could not be stored.");
        }
        // Shows the message just stored at once, without waiting for the next window command.
        if (message.change_counter() != seen) rebuild();
        break;
      }
      case kNoCommand:
        // kNoCommand alone does not close the window; without a request to leave, the loop goes
        // on.
        if (ExitRequested()) {
          ClearEscape();
          return;
        }
        break;
      default: break;
    }
  }
}
