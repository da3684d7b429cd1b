/*
 * Decides for a coffee machine whether a pressed button may serve, and keeps the credits behind
 * that decision. Orders arrive through Message and change the credits by class, while Poll gathers
 * the machine's bytes in frame_, which holds a partial frame from one pass to the next. A complete
 * frame is checked, its button turned into a code, and the code passed to DecideDispense, which
 * debits the class. Credits live in gtrlbev, but the remaining fill-ups are counted in the
 * device's settings.
 */
#include "service/dispensers/coffee_machine.h"

#include <array>
#include <charconv>

#include "core/error_queue.h"
#include "core/format.h"
#include "core/log.h"
#include "core/money.h"
#include "core/translation.h"
#include "devices/driver_type.h"
#include "service/production/production_tickets.h"
#include "service/production/request_data.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/devices.h"

namespace {

constexpr double kCreditEpsilon = 0.000001;

const DriverRegistration kRegistration{
    kCoffeeMachineType,
    CoffeeMachineCreate,
    {.settings_dialog = CoffeeMachineDialog, .defaults = [](DriverInfo&) {}}};

std::string ButtonKey(int beverage_class, int button) {
  return Format("Match.%d.%d", beverage_class, button);
}
std::string MaxCreditKey(int beverage_class) { return Format("Match.%d.MaxCred", beverage_class); }

// Adds to the credits of the class, inserting its row when it has none.
void AddToCredits(std::uint16_t device, int beverage_class, double amount) {
  BeverageCreditRow row =
      gtrlbev.FindByKey(static_cast<int>(device), beverage_class)
          .value_or(BeverageCreditRow{.device = device, .classe = beverage_class, .qtd = 0});
  row.qtd += amount;
  if (!gtrlbev.InsertOrUpdate(row)) {
    LogMessage(LogClass::kDevice, 1, "Coffee Machine: the credits of class %d were not stored",
               beverage_class);
  }
}

void SaveCredits() {
  if (!gtrlbev.Save()) LogMessage(LogClass::kDevice, 1, "Coffee Machine: credits not saved");
}

}  // namespace

std::unique_ptr<DeviceDriver> CoffeeMachineCreate() { return MakeDriver<Device01010005>(); }

bool IsButtonUsed(const DriverInfo& info, int button) {
  for (int c = 0; c < Device01010005::kBeverageClasses; ++c) {
    // The key's presence counts, not its value, so a fill-up button stored with 0 units is also in
    // use.
    if (info.Has(ButtonKey(c, button))) return true;
  }
  return info.Has(Format("NUsed.%d", button)) || info.Has(Format("Free.%d", button));
}

void Device01010005::Start() {
  frame_.clear();
  last_warning_ = TickClock();
}

int Device01010005::Message(ByteSpan bytes) {
  if (bytes.empty() || bytes[0] != kRequestDataMessage) return 0;
  return ReceiveBeverageOrder(bytes);
}

int Device01010005::ReceiveBeverageOrder(ByteSpan message) {
  const std::optional<RequestData> order = ReadRequestData(message);
  if (!order) return 0;
  // Lines still being typed come at every pass of the order and again once it is registered:
  // only a registered order or cancellation credits.
  if (order->kind != static_cast<int>(RequestKind::kRequest) &&
      order->kind != static_cast<int>(RequestKind::kCancellation)) {
    return 0;
  }
  // Amounts are summed before any credit changes, so an unknown product can end the method with
  // nothing half applied. Lines of 2 and 1 in class 3 give one credit of 3, or of -3 for a
  // cancellation.
  std::array<double, kBeverageClasses> amounts{};
  for (const LinhaDetalhe& line : order->lines.lines) {
    const std::optional<ProductRow> product = gtrlmart.FindByKey(line.product_code);
    if (!product) return 1;
    if (product->class_ < 0 || product->class_ >= kBeverageClasses) continue;
    amounts[static_cast<std::size_t>(product->class_)] += line.qnt;
  }
  const bool cancellation = order->kind == static_cast<int>(RequestKind::kCancellation);
  for (int c = 0; c < kBeverageClasses; ++c) {
    const double amount =
        cancellation ? -amounts[static_cast<std::size_t>(c)] : amounts[static_cast<std::size_t>(c)];
    if (IsNonZeroAmount(amount)) AddToCredits(device(), c, amount);
  }
  SaveCredits();
  return 0;
}

int Device01010005::AddCredits(int beverage_class, double amount) {
  if (IsNonZeroAmount(amount)) {
    AddToCredits(device(), beverage_class, amount);
    SaveCredits();
  }
  return 1;
}

Bytes Device01010005::ReplyFrame(std::string_view text) {
  Bytes frame = {kStx};
  // The check covers the text and the closing ETX but not STX, so it starts from ETX. For "I1" it
  // is 49 ^ 31 ^ 03 = 7B in hexadecimal, sent as the characters 7 and B.
  std::uint8_t check = kEtx;
  for (const char byte : text) {
    frame.push_back(static_cast<std::uint8_t>(byte));
    check ^= static_cast<std::uint8_t>(byte);
  }
  frame.push_back(kEtx);
  // The machine takes the check without its leading zero.
  const std::string digits = Format("%X", check);
  frame.insert(frame.end(), digits.begin(), digits.end());
  frame.push_back(kEtb);
  return frame;
}

bool Device01010005::CheckCoffeeFrame(ByteSpan frame) {
  const auto first_etx = std::ranges::find(frame, kEtx);
  if (first_etx == frame.end() || std::find(first_etx, frame.end(), kEtb) == frame.end()) {
    return false;
  }
  std::size_t last_etx = 0;
  for (std::size_t at = 0; at < frame.size(); ++at) {
    if (frame[at] == kEtx) last_etx = at;
  }
  // The check digits follow the last ETX, and both must be present before they are read below.
  if (last_etx + 2 >= frame.size()) return false;
  std::uint8_t check = 0;
  for (std::size_t at = 1; at <= last_etx; ++at) check ^= frame[at];
  // Unlike in replies, two digits are expected here, with a leading zero where needed. Button 005
  // with mode 1 arrives as "I0051", whose check including ETX is 4E.
  const std::string digits = Format("%02X", check);
  return frame[last_etx + 1] == static_cast<std::uint8_t>(digits[0]) &&
         frame[last_etx + 2] == static_cast<std::uint8_t>(digits[1]);
}

// The first key found wins: classes in ascending order, then not used, then free. Units must stay
// within 0 to 999, or DecideDispense would split the code wrongly; class 3 with 2 units gives
// 3002.
int Device01010005::CoffeeButtonCode(int button) const {
  for (int c = 0; c < kBeverageClasses; ++c) {
    const std::string key = ButtonKey(c, button);
    if (settings.Has(key)) return settings.GetInt(key) + 1000 * c;
  }
  if (const std::string key = Format("NUsed.%d", button); settings.Has(key)) {
    return settings.GetInt(key) + 1000 * kNotUsedClass;
  }
  if (const std::string key = Format("Free.%d", button); settings.Has(key)) {
    return settings.GetInt(key) + 1000 * kFreeClass;
  }
  QueueErrorDialog(
      ErrorType::kDevices,
      TranslateText("Button %d is not configured on the Coffee Machine device.", button));
  return -1;
}

int Device01010005::DecideDispense(int code, int mode) {
  if (code < 0) return 0;
  const int beverage_class = code / 1000;
  const int units = code % 1000;
  if (beverage_class == kNotUsedClass) return 0;
  if (beverage_class == kFreeClass) return 1;
  if (beverage_class > kFreeClass) return 0;
  const std::string fill_up = Format("Fillup.%d", beverage_class);
  // Zero units marks a fill-up button, which uses up the class's counter and leaves its credits
  // alone.
  if (units == 0) {
    const int left = settings.GetInt(fill_up);
    if (left <= 0) return 0;
    settings.SetInt(fill_up, left - 1);
    return 1;
  }
  std::optional<BeverageCreditRow> row =
      gtrlbev.FindByKey(static_cast<int>(device()), beverage_class);
  // A class without a row has never been credited on this device, so it is refused whatever its
  // extra credit limit.
  if (!row) return 0;
  if (mode == 0) return 1;
  const double limit = settings.GetInt(MaxCreditKey(beverage_class));
  const double rest = row->qtd - units;
  // The limit is how far below zero the credits may go. With a limit of 5 and 2 units, credits of
  // 1 fall to -1 and the cup is served with a notice; credits of -4 would fall to -6, so it is
  // refused.
  if (rest < -limit) {
    QueueErrorDialog(ErrorType::kDevices,
                     TranslateText("Coffee Machine: Class %d:\nExtra Credits limit can't be "
                                   "exceeded: %.0f",
                                   beverage_class, limit));
    return 0;
  }
  if (rest < -kCreditEpsilon) {
    QueueErrorDialog(ErrorType::kDevices,
                     TranslateText("Coffee Machine: Class %d:\nExtra Credits: %.0f\nLimit: %.0f",
                                   beverage_class, -rest, limit));
  }
  // A paid cup sets the fill-up counter back to its configured number, so unused fill-ups do not
  // add up from cup to cup.
  settings.SetInt(fill_up, settings.GetInt(Format("Match.%d.Fillup", beverage_class)));
  row->qtd = rest;
  if (!gtrlbev.Update(*row)) {
    LogMessage(LogClass::kDevice, 1, "Coffee Machine: the credits of class %d were not stored",
               beverage_class);
  }
  SaveCredits();
  return 1;
}

void Device01010005::Reply(ByteSpan bytes) const {
  if (const DeviceLink* link = input()) link->Send(*this, bytes);
}

void Device01010005::ProcessCoffeeFrame() {
  // A frame that fails its check is dropped without an acknowledgement.
  if (!CheckCoffeeFrame(frame_) || frame_.size() < 2) return;
  std::string reply;
  switch (frame_[1]) {
    case 'C': reply = "C0000000"; break;
    case 'I': {
      // The button's three digits and the mode's one.
      if (frame_.size() < 6) return;
      int button = 0;
      const auto digits = reinterpret_cast<const char*>(frame_.data() + 2);
      // If the three characters are not a number, from_chars leaves button at 0, which is then
      // looked up like any other button.
      std::from_chars(digits, digits + 3, button);
      const int mode = frame_[5] - '0';
      reply = Format("I%d", DecideDispense(CoffeeButtonCode(button), mode));
      break;
    }
    // The string is joined from pieces because a hexadecimal escape takes in every hex digit after
    // it: "\x805" would be read as one escape.
    case 'S': reply = std::string("S1") + '\x80' + "5" + '\x80'; break;
    case 'V': break;
    case 'X': reply = "X21026101"; break;
    default: return;
  }
  // The acknowledgement goes out before the answer. A 'V' gets the acknowledgement alone, and an
  // unknown letter has already returned without either.
  const std::uint8_t ack[] = {kAck};
  Reply(ack);
  if (!reply.empty()) Reply(ReplyFrame(reply));
}

void Device01010005::WarnOfCredit() {
  for (const BeverageCreditRow& row : gtrlbev) {
    if (row.qtd >= -kCreditEpsilon) continue;
    QueueErrorDialog(
        ErrorType::kDevices,
        TranslateText("Coffee Machine: Class %d:\nExtra Credits: %.0f\nLimit: %.0f", row.classe,
                      -row.qtd, static_cast<double>(settings.GetInt(MaxCreditKey(row.classe)))));
  }
  // Reset even when no class was negative, so the table is next looked through after another full
  // interval.
  last_warning_ = TickClock();
}

bool Device01010005::Poll() { return CoffeeMachinePoll(); }

bool Device01010005::CoffeeMachinePoll() {
  bool handled = false;
  if (const DeviceLink* link = input()) {
    for (int read; (read = link->ReadByte()) != kNoByte;) {
      const auto byte = static_cast<std::uint8_t>(read);
      // A frame that reaches 128 bytes without an ETB is discarded, and the bytes after it are
      // skipped until the next STX.
      if (frame_.size() >= kFrameBuffer) frame_.clear();
      if (frame_.empty() && byte != kStx) continue;
      frame_.push_back(byte);
      if (byte == kEtb) {
        ProcessCoffeeFrame();
        frame_.clear();
        handled = true;
      }
    }
  }
  if (TickClock() - last_warning_ > kWarningInterval) WarnOfCredit();
  return !handled;
}
