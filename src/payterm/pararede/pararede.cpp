/*
 * Drives a card terminal over DLE frames: it asks for the terminal's status and, once that is
 * nonzero, sends the purchase. PollTerminal reads the port and then advances RunLink, which goes
 * from sending through the acknowledgement to the reply. TakeFrame acknowledges a reply and files
 * it in received_ and reply_; TakeReceived acts on it, answers the requester and, except after an
 * accepted status, calls EndOperation. terminal_status_ outlives an accepted purchase, so the next
 * one goes out without a new status request.
 */
#include "payterm/pararede/pararede.h"

#include <array>
#include <utility>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"

namespace {

constexpr DeviceSetting kParaRedeSettings[] = {
    {"TIME_OUT", "Timeout (seconds)", SettingKind::kNumber, "240", 5},
};

const DriverRegistration kRegistration{
    kParaRedeType,
    ParaRedeCreate,
    {.settings_dialog = ParaRedeSettingsDialog, .settings = kParaRedeSettings}};

constexpr std::string_view kTerminalNumber = "01";
constexpr std::string_view kSuccess = "000";
// Offsets in a reply: a 4-byte name, then the 3-byte result at 6, 16 bytes of text at 9 and the
// terminal status from 25 to the end.
constexpr std::size_t kResult = 6;
constexpr std::size_t kStatusText = 9;
constexpr std::size_t kStatusTextLength = 16;
constexpr std::size_t kTerminalStatus = 25;
constexpr std::size_t kPurchaseCents = 6;
constexpr int kOpenPeriod = 1;
constexpr int kMostAttempts = 2;  // More than these, and the link gives up.

// The keys are compared byte for byte with the 16-byte text field, so their trailing blanks count.
// The Ç takes two bytes in UTF-8, which leaves five blanks in that key.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kStatusTexts = {{
    {"EM SERVI\xC3\x87O     ", "In service\aTPA"},
    {"PAGAM. EFECTUADO", "Successful payment\aTPA"},
    {"DEVOL EFECTUADA ", "Successful refund\aTPA"},
    {"VERIF ASSINATURA", "Successful payment. Verify signaturea\aTPA"},
    {"IDENTIF. CLIENTE", "Successful payment. Identify client\aTPA"},
    {"IDENTIF+ASSINAT.", "Successful payment. Verify signature and identify client\aTPA"},
    {"                ", "Last transaction data returned with success\aTPA"},
}};

constexpr std::array<std::pair<int, std::string_view>, 10> kErrorTexts = {{
    {1, "Invalid command length\aTPA"},
    {2, "Invalid command code\aTPA"},
    {3, "Invalid command version\aTPA"},
    {4, "Terminal busy\aTPA"},
    {5, "Cancelled by the operator, client or POS\aTPA"},
    {6, "Not open\aTPA"},
    {7, "POS not configured\aTPA"},
    {8, "ECR model not set\aTPA"},
    {12, "Generic error\aTPA"},
    {20, "Last transaction buffer is empty\aTPA"},
}};

std::string_view Field(std::string_view frame, std::size_t offset, std::size_t length) {
  return offset < frame.size() ? frame.substr(offset, length) : std::string_view();
}

int ErrorCode(std::string_view frame) { return ParseInt(Field(frame, kResult, 3)); }

}  // namespace

std::string ParaRedeStatusRequest() { return Format("M001%sP7", kTerminalNumber); }

// 1250 cents give "C000010000125001". PurchaseAmount reads the eight digits back from offset 6, so
// the two must change together.
std::string ParaRedePurchaseMessage(int cents) {
  return Format("C000%s%08d01", kTerminalNumber, cents);
}

std::string_view ParaRedeStatusText(std::string_view status) {
  for (const auto& [terminal, shown] : kStatusTexts) {
    if (status == terminal) return shown;
  }
  // An unknown text gives an empty view; the purchase is still reported as paid, only without a
  // message.
  return {};
}

std::string_view ParaRedeErrorText(int code) {
  for (const auto& [number, text] : kErrorTexts) {
    if (number == code) return text;
  }
  return "Refused by host\aTPA";
}

std::span<const DeviceSetting> ParaRedeSettings() { return kParaRedeSettings; }

std::unique_ptr<DeviceDriver> ParaRedeCreate() { return std::make_unique<Device0b020001>(); }

Device0b020001::Device0b020001() : PaymentTerminalDriver({.busy_code = 4}) {}

void Device0b020001::Start() {
  protocol_ = Protocol::kInit;
  link_ = Link::kInit;
  purchase_selected_ = false;
  received_ = Received::kNone;
  reply_.clear();
  terminal_status_ = 0;
  attempts_ = 0;
  ack_ = 0;
  receiver_.Reset();
  time_out_seconds_ = settings.Has("TIME_OUT") ? settings.GetInt("TIME_OUT") : kDefaultTimeOut;
}

bool Device0b020001::Idle() const {
  // A selected purchase makes the driver busy even before a poll has started it.
  return (protocol_ == Protocol::kInit || protocol_ == Protocol::kIdle) && !purchase_selected_;
}

bool Device0b020001::StartEpayOperation(std::string_view command, const SMLnode& request) {
  if (command != epay::kPay) return false;
  // Rounded, not cut: 19.99 * 100 is slightly below 1999 in floating point and would lose a cent.
  purchase_ = ParaRedePurchaseMessage(RoundToInt(request.GetDouble("data.value") * 100));
  purchase_selected_ = true;
  ++operations_;
  return true;
}

void Device0b020001::AbandonEpayOperation() {
  // Forgetting the status makes the next purchase begin with a status request.
  terminal_status_ = 0;
  EndOperation();
}

bool Device0b020001::PollTerminal() {
  Receive();
  switch (protocol_) {
    case Protocol::kInit: protocol_ = Protocol::kIdle; [[fallthrough]];
    case Protocol::kIdle:
      // An acknowledgement that came in while idle must not count for the next send.
      ack_ = 0;
      if (!purchase_selected_) break;
      purchase_selected_ = false;
      protocol_ = Protocol::kPurchase;
      link_ = Link::kInit;
      attempts_ = 0;
      RunLink();
      break;
    default: RunLink(); break;
  }
  return Idle();
}

void Device0b020001::Receive() {
  for (int byte; (byte = ReadFromPort()) != kNoByte;) {
    switch (receiver_.Take(static_cast<std::uint8_t>(byte))) {
      // Reading stops after an ACK so that RunLink can move to kWaitReply first. A reply read in
      // the same pass would find the link still in kAck and be refused with a NAK.
      case DleFrameReceiver::Event::kAck: ack_ = 1; return;
      case DleFrameReceiver::Event::kNak: ack_ = -1; return;
      // Leaves only the switch: reading goes on after the NAK.
      case DleFrameReceiver::Event::kBadFrame: SendControl(control_byte::kNak, 0); break;
      case DleFrameReceiver::Event::kFrame: TakeFrame(receiver_.message()); return;
      case DleFrameReceiver::Event::kNone: break;
    }
  }
}

void Device0b020001::TakeFrame(const std::string& frame) {
  // Unasked for, or before the last one was taken: the terminal sends it again later.
  if (received_ != Received::kNone || link_ != Link::kWaitReply) {
    SendControl(control_byte::kNak, 0);
    return;
  }
  const std::string_view name = Field(frame, 0, 4);
  const bool success = Field(frame, kResult, 3) == kSuccess;
  if (name == "M001") {
    received_ = success ? Received::kStatusAccepted : Received::kStatusRefused;
  } else if (name == "C000") {
    received_ = success ? Received::kPurchaseAccepted : Received::kPurchaseRefused;
  } else if (name == "C002" || name == "C003" || name == "G002") {
    received_ = success ? Received::kOtherAccepted : Received::kOtherRefused;
  } else {
    // A frame with another name gets neither ACK nor NAK, and the wait goes on.
    return;
  }
  SendControl(control_byte::kAck, 100);
  reply_ = frame;
}

void Device0b020001::RunLink() {
  const Ticks now = TickClock();
  switch (link_) {
    case Link::kInit:
      // attempts_ counts refused sends, silent ones and zero statuses together. Values 0, 1 and 2
      // still send; 3 gives up. The check stands before answered_ is cleared, so kError can tell
      // whether the last send was acknowledged or refused, or met silence.
      if (attempts_ > kMostAttempts) {
        link_ = Link::kError;
        attempts_ = 0;
        RunLink();
        return;
      }
      answered_ = false;
      // Which message goes out depends on the status alone: zero asks for it, any other value
      // sends the purchase.
      SendToPort(DleFrame(terminal_status_ == 0 ? ParaRedeStatusRequest() : purchase_));
      link_ = Link::kAck;
      since_ = now;
      break;
    case Link::kAck:
      if (ack_ == -1) {
        answered_ = true;
        link_ = Link::kInit;
        ++attempts_;
      } else if (ack_ == 1) {
        answered_ = true;
        link_ = Link::kWaitReply;
        // The wait for the reply is timed from the acknowledgement, not from the send.
        since_ = now;
      } else if (now - since_ > kAckWait) {
        link_ = Link::kInit;
        ++attempts_;
      }
      // Used up here, so that one acknowledgement cannot answer two sends.
      ack_ = 0;
      break;
    case Link::kWaitReply:
      if (received_ != Received::kNone) {
        TakeReceived();
      } else if (now - since_ > static_cast<Ticks>(time_out_seconds_) * kTicksPerSecond) {
        link_ = Link::kDialogOpen;
        const std::uint64_t asked_for = operations_;
        // The question waits, and the driver's poll runs meanwhile: this state keeps it still.
        ReplyAfterTimeOut();
        // If a new purchase was started while the question stood open, operations_ has moved on
        // and that purchase must not be ended here.
        if (operations_ == asked_for && link_ == Link::kDialogOpen) EndOperation();
      }
      break;
    case Link::kError:
      ReplyAnswer(false,
                  answered_ ? "Terminal Period Close\aTPA" : "Terminal is not responding\aTPA");
      terminal_status_ = 0;
      EndOperation();
      break;
    case Link::kDialogOpen: break;
  }
}

void Device0b020001::TakeReceived() {
  // Emptied as it is taken, because TakeFrame refuses further frames while received_ is set.
  const Received received = std::exchange(received_, Received::kNone);
  ack_ = 0;
  switch (received) {
    case Received::kStatusAccepted:
      terminal_status_ = ParseInt(StrTrim(Field(reply_, kTerminalStatus, std::string::npos)));
      if (terminal_status_ == kOpenPeriod) {
        attempts_ = 0;
      } else if (terminal_status_ == 0) {
        // A zero status leads to another status request, and counting it keeps that from going on
        // for ever: the third one in a row ends in kError.
        ++attempts_;
      }
      link_ = Link::kInit;
      reply_.clear();
      return;
    case Received::kPurchaseAccepted:
      // The text and the amount come from reply_ and purchase_, so the reply must go out before
      // EndOperation clears them.
      ReplyAnswer(true, ParaRedeStatusText(Field(reply_, kStatusText, kStatusTextLength)),
                  PurchaseAmount());
      break;
    case Received::kOtherAccepted:
      // The terminal ended the purchase with a message of its own: the payment is not made.
      ReplyAnswer(false, epay::kNotCompleted);
      break;
    case Received::kStatusRefused:
    case Received::kPurchaseRefused:
    case Received::kOtherRefused:
      ReplyAnswer(false, ParaRedeErrorText(ErrorCode(reply_)));
      // After a refusal the status is no longer relied on; the next purchase asks for it again.
      terminal_status_ = 0;
      break;
    case Received::kNone: return;
  }
  EndOperation();
}

// The answer goes to the waiting requester if there is one. Otherwise the operator sees it as a
// queued dialog, unless the text is empty.
void Device0b020001::ReplyAnswer(bool ok, std::string_view text, double paid) {
  const std::string translated = text.empty() ? std::string() : TranslateText(text);
  if (operation_running()) {
    ReplyEpay(ok, paid, translated);
  } else if (!translated.empty()) {
    if (ok) {
      QueueWarningDialog(translated);
    } else {
      QueueErrorDialog(ErrorType::kHardware, translated);
    }
  }
}

double Device0b020001::PurchaseAmount() const {
  return ParseInt(Field(purchase_, kPurchaseCents, 8)) / 100.0;
}

// Does not touch terminal_status_: callers that want a fresh status request next time set it to 0
// themselves.
void Device0b020001::EndOperation() {
  // Half a frame that a dropped line left would take in the next operation's acknowledgement.
  receiver_.Reset();
  protocol_ = Protocol::kIdle;
  link_ = Link::kInit;
  purchase_selected_ = false;
  received_ = Received::kNone;
  reply_.clear();
  purchase_.clear();
  ack_ = 0;
  attempts_ = 0;
}
