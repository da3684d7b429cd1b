/*
 * Turns the byte stream of a scale into a weight for the request screen. Start decodes the
 * settings into a mask and an optional request; Poll then sends the request periodically and
 * matches incoming bytes against the mask. When the mask is filled, Complete converts the
 * collected bytes, applies the threshold and hands the weight on. A partial message survives
 * between polls in buffer_ and position_, which are reset together.
 */
#include "service/scales/generic_scale.h"

#include <algorithm>

#include "core/encoding.h"
#include "devices/driver_type.h"
#include "service/request/scale_weight.h"

namespace {

constexpr double kFactorUnit = 0.0001;
constexpr Ticks kShortestPeriod = 11;
constexpr Ticks kLongestPeriod = 1000;

const DriverRegistration kRegistration{
    0x04010001,
    MakeDriver<Device04010001>,
    {.settings_dialog = GenericScaleDialog, .defaults = GenericScaleDefaults}};

std::string Bounded(std::string bytes, std::size_t most) {
  if (bytes.size() > most) bytes.resize(most);
  return bytes;
}

}  // namespace

void GenericScaleDefaults(DriverInfo& info) {
  if (!info.Has("FORMAT")) info.SetText("FORMAT", "+nn.nnn");
  if (!info.Has("CONV_FACT")) info.SetInt("CONV_FACT", 10);
  if (!info.Has("SEND_FORMAT")) info.SetText("SEND_FORMAT", "");
  if (!info.Has("SEND_PERIOD")) info.SetInt("SEND_PERIOD", 1000);
  if (!info.Has("SEND_FLAG")) info.SetInt("SEND_FLAG", 0);
}

// With the mask "+nn.nnn", the message "+12.345" gives 12345: the point adds nothing. Complete
// then multiplies by CONV_FACT 10 and 0.0001, which gives 12.345.
double ScaleMessageNumber(std::string_view mask, std::string_view message) {
  double number = 0;
  for (std::size_t i = 0; i < mask.size() && i < message.size(); ++i) {
    if (mask[i] != 'n') continue;
    // Scales pad their weight with blanks: anything but 1 to 9 counts as 0.
    const char c = message[i];
    number = number * 10 + (c >= '1' && c <= '9' ? c - '0' : 0);
  }
  return number;
}

Device04010001::~Device04010001() { CountRunning(false); }

void Device04010001::CountRunning(bool running) {
  // counted_ makes repeated calls harmless, so Stop followed by the destructor lowers the shared
  // count once.
  if (running == counted_) return;
  counted_ = running;
  ScaleDriverCount += running ? 1 : -1;
}

void Device04010001::Start() {
  GenericScaleDefaults(settings);
  mask_ = Bounded(UnescapeBackslashHex(settings.GetText("FORMAT")), kMostMaskBytes);
  request_ = UnescapeBackslashHex(settings.GetText("SEND_FORMAT"));
  // The request ends at its first zero byte; the limit applies to decoded bytes, not to the
  // escaped text.
  request_ = Bounded(request_.substr(0, request_.find('\0')), kMostMaskBytes);
  // Milliseconds become ticks of 10 ms: 1000 gives 100, and 0 is raised to 11.
  period_ = std::clamp<Ticks>(settings.GetInt("SEND_PERIOD") / 10, kShortestPeriod, kLongestPeriod);
  position_ = 0;
  buffer_.clear();
  last_request_ = 0;
  CountRunning(true);
  state = device_state::kReady;
}

bool Device04010001::Stop(bool) {
  CountRunning(false);
  state = device_state::kBusy;
  return true;
}

int Device04010001::Message(ByteSpan bytes) {
  PassReadingEvent(bytes);
  return 0;
}

void Device04010001::Complete() {
  double weight = ScaleMessageNumber(mask_, buffer_) * settings.GetInt("CONV_FACT") * kFactorUnit;
  // A weight equal to the threshold is kept; with THRESHOLD 200, anything under 0.02 becomes 0.
  if (settings.GetInt("THRESHOLD") * kFactorUnit > weight) weight = 0;
  position_ = 0;
  buffer_.clear();
  SetScaleWeightQuantity(weight);
}

bool Device04010001::Poll() {
  const DeviceLink* link = input();
  // The loop below indexes mask_ by position_, so an empty mask must not reach it.
  if (!link || mask_.empty()) return true;
  const Ticks now = TickClock();
  if (now - last_request_ > period_) {
    if (!request_.empty()) link->Send(*this, AsBytes(request_));
    last_request_ = now;
  }
  bool accepted = false;
  while (state == device_state::kReady) {
    const int byte = link->ReadByte();
    if (byte == kNoByte) break;
    const char c = static_cast<char>(byte);
    const char expected = mask_[position_];
    // Only the mask's literal bytes are checked; "n" and "x" let any byte through.
    if (expected != 'n' && expected != 'x' && expected != c) {
      // A byte that breaks the message is dropped, and the rest waits for the next poll.
      position_ = 0;
      buffer_.clear();
      break;
    }
    accepted = true;
    if (buffer_.size() < kBufferSize) buffer_.push_back(c);
    if (++position_ == mask_.size()) Complete();
  }
  return !accepted;
}
