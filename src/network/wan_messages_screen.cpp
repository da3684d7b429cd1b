/*
 * Runs three modal windows over the server's message link: the two lists of waiting messages, the
 * editor for a new text, and the read-only viewer for a text that came in. A row's code carries
 * its message's index, so a selection leads back to the vector that FillWanMessageList was given.
 * The main loop refills a list when the link's change counter for it has moved, then shows the
 * details and waits for a command. The viewer reaches the link code as a callback set during
 * static initialisation.
 */
#include "network/wan_messages_screen.h"

#include "core/format.h"
#include "core/translation.h"
#include "network/wan_link.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "shop/store_number.h"

namespace {

// The windows share these codes: 1 is kOk in the text windows but kDeleteReceived in the list
// window, and 2 is kCancel or kDeleteSent. A code therefore has a meaning only within the loop of
// its own window.
enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kDeleteReceived = 1,
  kDeleteSent = 2,
  kNewText = 3,
  kReceivedList = 15,
  kSentList = 31,
};

// A network that is not in the table gives an empty name, so the viewer's caption still shows the
// number.
std::string NetworkName(int code) {
  const std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(code);
  return row ? row->nome : std::string();
}

// Clearing first leaves the detail empty when no row is selected.
void ShowDetail(Lista& detail, const Lista& list,
                const std::vector<std::unique_ptr<WAN_Message>>& messages) {
  detail.Clear();
  const CommandCode code = list.SelectedCode();
  // Dividing by 16 undoes the row code of FillWanMessageList: 47 / 16 is 2, the third message. The
  // upper bound guards the index when the list and the vector differ in length.
  if (code < 0 || code / 16 >= static_cast<CommandCode>(messages.size())) return;
  for (const std::string& line : messages[code / 16]->ShowInList())
    detail.AddItem(line, kNoCommand);
}

// The comma expression registers the viewer for its side effect; the bool only gives the static
// something to initialise.
const bool kViewerSet = (SetWanTextViewer(ShowWanTextMessage), true);

}  // namespace

// The selection is kept by position, not by message: when the selected row disappears, the row
// that moves into its place becomes selected.
void FillWanMessageList(Lista& list, const std::vector<std::unique_ptr<WAN_Message>>& messages) {
  const int selected = list.selected_index();
  list.Clear();
  const int store = GetStoreNumber();
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const WAN_Message& message = *messages[i];
    // Shows the other end of the link: the destination for a message this store sent, the origin
    // otherwise.
    const int network =
        message.origin_network == store ? message.destination_network : message.origin_network;
    // The time counts seconds and is used without a time zone conversion: 45296 gives 45296 / 3600
    // = 12 and 45296 / 60 % 60 = 34, shown as 12:34.
    const std::int64_t of_day = message.time % 86400;
    const int hour = static_cast<int>(of_day / 3600), minute = static_cast<int>(of_day / 60 % 60);
    const std::optional<RemoteNetworkRow> row = gtrltwan.FindByKey(network);
    // Row codes are 15, 31, 47 and so on, so a division by 16 gives the index back. A network
    // without a table row is shown by its number.
    list.AddItem(row ? Format("%02d:%02d %s", hour, minute, row->nome)
                     : Format("%02d:%02d %d", hour, minute, network),
                 static_cast<CommandCode>(i) * 16 + 15);
  }
  // A shorter list moves the selection up to its last row; an empty one passes -1.
  if (selected >= 0) list.SelectIndex(std::min(selected, list.size() - 1));
}

void WanTextMessageScreen() {
  static_cast<void>(kViewerSet);
  Window window({17, 15, 45, 30}, "Text Messages");
  window.Centre();
  Memo& text = window.Add<Memo>({1, 1, 43, 21}, "Text to Send");
  Lista& networks = window.Add<Lista>({1, 23, 21, 6}, "Remote Network");
  for (const RemoteNetworkRow& row : gtrltwan) networks.AddItem(row.nome, row.codigo);
  window.Add<OkButton>({23, 23}, kOk);
  window.Add<CancelButton>({34, 23}, kCancel);
  // A text that was not sent stays for OK again; while it and its network are unchanged it is the
  // same post, which the server files once whatever answers were lost.
  std::uint64_t post_id = NewWanPostId();
  // Empty until the first OK, so the first attempt uses the id drawn above.
  std::optional<std::pair<std::string, int>> tried;
  for (;;) {
    const CommandCode command = window.Run();
    if (command == kCancel || ExitRequested()) return;
    if (command != kOk) continue;
    auto message = WanCreateMessage(kWanTextMessage);
    // Without a selected network the code is negative, and the message goes to network 0.
    message->destination_network =
        static_cast<int>(std::max<CommandCode>(networks.SelectedCode(), 0));
    const std::pair<std::string, int> attempt(text.text(), message->destination_network);
    if (tried && *tried != attempt) post_id = NewWanPostId();
    tried = attempt;
    Bytes payload(text.text().begin(), text.text().end());
    // Text() reads up to the NUL, so it must travel with the payload: "abc" takes four bytes, and
    // an empty text still takes one.
    payload.push_back(0);
    message->SetPayload(payload);
    // Post takes ownership of the message even when it returns false, which is why each round
    // builds a new one from the window's fields.
    if (WAN_Message::Post(std::move(message), post_id)) return;
    ShowBufferedMessages();
  }
}

void ShowWanTextMessage(const std::string& text, int origin) {
  Window window({17, 15, 45, 30}, "Text Messages");
  window.Centre();
  Memo& memo = window.Add<Memo>(
      {1, 1, 43, 21}, Format("%s: %d - %s", TranslateText("Origin"), origin, NetworkName(origin)));
  memo.SetText(text);
  memo.SetReadOnly(true);
  window.Add<OkButton>({33, 23}, kOk);
  while (window.Run() != kOk && !ExitRequested()) {
  }
}

// The link is told that the screen is open for as long as the loop runs. The raw pointer to it
// must not be kept across window.Run(), during which the link may go away, so it is fetched again
// after each wait.
void WanMessagesScreen() {
  WanLink* link = ServerWanLink();
  if (link == nullptr) {
    ShowWarningDialog("The wide-area link runs on the server.");
    return;
  }
  Window window({12, 3, 55, 54}, "Messages Waiting");
  window.Centre();
  window.Add<Texto>({1, 1}, "Received Messages");
  Lista& received = window.Add<Lista>({1, 2, 26, 18}, "", kReceivedList);
  Lista& received_detail = window.Add<Lista>({28, 2, 26, 24}, "");
  Botao& delete_received =
      window.Add<Botao>(CellRect{1, 21, 8, 5}, "", kDeleteReceived, ButtonFace{Icon::kDelete});
  window.Add<Texto>({1, 27}, "Sent Messages");
  Lista& sent = window.Add<Lista>({1, 28, 26, 18}, "", kSentList);
  Lista& sent_detail = window.Add<Lista>({28, 28, 26, 24}, "");
  Botao& delete_sent =
      window.Add<Botao>(CellRect{1, 47, 8, 5}, "", kDeleteSent, ButtonFace{Icon::kDelete});
  Botao& new_text =
      window.Add<Botao>(CellRect{10, 47, 8, 5}, "", kNewText, ButtonFace{Icon::kMessages});
  // The rights are read once, for the employee who is current when the window opens.
  const int employee = CurrentEmployee();
  delete_received.SetEnabled(EmployeeMay(employee, AccessOption::kDeleteRemoteMessages));
  delete_sent.SetEnabled(EmployeeMay(employee, AccessOption::kDeleteRemoteMessages));
  new_text.SetEnabled(EmployeeMay(employee, AccessOption::kSendRemoteMessages));

  link->SetScreenOpen(true);
  // -1 marks a list that has not been filled yet.
  int received_count = -1, sent_count = -1;
  for (;;) {
    if ((link = ServerWanLink()) == nullptr) return;
    if (received_count != link->received_changes()) {
      FillWanMessageList(received, link->received());
      received_count = link->received_changes();
    }
    if (sent_count != link->sent_changes()) {
      FillWanMessageList(sent, link->send_queue());
      sent_count = link->sent_changes();
    }
    ShowDetail(received_detail, received, link->received());
    ShowDetail(sent_detail, sent, link->send_queue());
    const CommandCode command = window.Run();
    if (ExitRequested() || (link = ServerWanLink()) == nullptr) break;
    if (command == kDeleteReceived && received.SelectedCode() >= 0 &&
        received.SelectedCode() / 16 < static_cast<CommandCode>(link->received().size())) {
      link->WanDeleteReceivedMessage(link->received()[received.SelectedCode() / 16].get());
    } else if (command == kDeleteSent && sent.SelectedCode() >= 0 &&
               sent.SelectedCode() / 16 < static_cast<CommandCode>(link->send_queue().size())) {
      link->WanDeleteSentMessage(link->send_queue()[sent.SelectedCode() / 16].get());
    } else if (command == kNewText) {
      // Runs its own window loop; this one carries on when it returns.
      WanTextMessageScreen();
    }
  }
  if (link != nullptr) link->SetScreenOpen(false);
}
