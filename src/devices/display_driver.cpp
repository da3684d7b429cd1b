#include "devices/display_driver.h"

#include <algorithm>

#include "core/company.h"
#include "core/format.h"
#include "core/sml.h"
#include "core/text.h"
#include "devices/customer_display_message.h"
#include "shop/business_day.h"

namespace {

enum class AnimationState { kNotTried, kLoaded, kFailed };

// Shared by every display of the program: the file is read once a run, by the first to start.
AnimationState animation_state = AnimationState::kNotTried;
SMLnode animation;

constexpr Ticks kStartTick = -65536;
constexpr int kPowerOnPauseMs = 50;
constexpr int kClockPhaseSeconds = 5;
constexpr int kTransitionSteps = kTicksPerSecond / 5;  // 20.

std::string Blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// The digit's bits say in which of the four blink phases the character shows.
int BlinkBits(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return 0xF;
}

// A frame's two lines at its offset; none when its node is missing.
std::optional<std::array<std::string, 2>> RenderFrame(const SMLnode& root, const SMLnode& frame,
                                                      int offset) {
  const SMLnode* node = root.Find(frame.name());
  if (!node) return std::nullopt;
  const int phase = ((offset / 2) % 4 + 4) % 4;
  std::array<std::string, 2> shown;
  for (int line = 0; line < 2; ++line) {
    std::string text = Blanks(DisplayDriver::kAnimationColumns);
    const std::string given = node->GetText(Format("line%d", line + 1));
    text.replace(0, std::min<std::size_t>(given.size(), text.size()), given, 0,
                 std::min<std::size_t>(given.size(), text.size()));
    const std::string mask = node->GetText(Format("blink%d", line + 1));
    for (std::size_t at = 0; at < mask.size() && at < text.size(); ++at) {
      if ((BlinkBits(mask[at]) & (1 << phase)) == 0) text[at] = ' ';
    }
    shown[static_cast<std::size_t>(line)] = std::move(text);
  }
  return shown;
}

// The shop's name centred on a line of `columns`.
std::string CentredName(int columns) {
  const std::string name = Company.name;
  if (static_cast<int>(name.size()) >= columns)
    return name.substr(0, static_cast<std::size_t>(columns));
  std::string line = Blanks(columns);
  line.replace(static_cast<std::size_t>(columns - static_cast<int>(name.size())) / 2, name.size(),
               name);
  return line;
}

std::string DateLine(int columns, DayNumber day, HmsTime time, Seconds seconds) {
  const PackedDate date = DayNumberToDate(day);
  const std::string text = Format("%02d/%02d/%04d", date.day, date.month, date.year);
  std::string line = Blanks(columns);
  line.replace(0, std::min<std::size_t>(text.size(), line.size()), text, 0,
               std::min<std::size_t>(text.size(), line.size()));
  const int length = static_cast<int>(text.size());
  std::string clock;
  if (columns >= length + 9) {
    clock = Format("%02d:%02d:%02d", time.hour, time.minute, time.second);
  } else if (columns >= length + 6) {
    clock = Format("%02d%c%02d", time.hour, seconds % 2 == 1 ? ':' : ' ', time.minute);
  }
  if (!clock.empty()) line.replace(line.size() - clock.size(), clock.size(), clock);
  return line;
}

}  // namespace

void DisplayDriver::ResetAnimation() {
  animation_state = AnimationState::kNotTried;
  animation.Clear();
}

void DisplayDriver::Start() {
  line1_.clear();
  line2_.clear();
  last_item_.clear();
  animation_step_ = 0;
  on_ = true;
  item_tick_ = kStartTick;
  idle_tick_ = 0;
  last_second_ = 0;
  if (animation_state == AnimationState::kNotTried) {
    animation_state =
        animation.LoadFile(kAnimationFile) ? AnimationState::kLoaded : AnimationState::kFailed;
  }
}

bool DisplayDriver::Stop(bool) {
  Message(CustomerDisplayItem{}.ToBytes());
  return true;
}

int DisplayDriver::SetParameters(const DriverInfo& info) {
  settings = info;
  return 0;
}

int DisplayDriver::Message(ByteSpan bytes) {
  const DeviceLink* link = input();
  if (!link || bytes.empty()) return 0;
  std::string code_page = settings.GetText("CODEPAGE");
  if (code_page.empty()) code_page = "ascii";
  switch (bytes[0]) {
    case kDisplayItemMessage: {
      if (bytes.size() < kDisplayItemSize) return -1;
      const ByteSpan item = bytes.first(kDisplayItemSize);
      if (std::ranges::equal(item, last_item_)) return -1;
      last_item_.assign(item.begin(), item.end());
      if (item[1] < kIdleSelector) item_tick_ = TickClock();
      std::string line1, line2;
      CustomerDisplayFitLines(item.subspan(1), line1, line2, columns, code_page);
      if (line1 == line1_ && line2 == line2_) return -1;
      line1_ = std::move(line1);
      line2_ = std::move(line2);
      if (on_) {
        std::uint8_t selector = last_item_[1];
        Write(selector, line1_, line2_);
      }
      return 0;
    }
    case kDeviceEventOff:
      on_ = false;
      link->MessagePeer(PortControl::kDiscardOutput);
      return 0;
    case kDeviceEventOn: {
      on_ = true;
      link->SendPause(*this, kPowerOnPauseMs);
      std::uint8_t selector = last_item_.size() > 1 ? last_item_[1] : 0;
      Write(selector, line1_, line2_);
      return 0;
    }
    default: return 0;
  }
}

bool DisplayDriver::Poll() {
  const Ticks now = TickClock();
  if (now < item_tick_ + kIdleAfter || now == idle_tick_) return true;
  idle_tick_ = now;
  ShowIdleScreen();
  return true;
}

void DisplayDriver::ShowIdleScreen() {
  std::string first, second;
  std::uint8_t selector = kIdleSelector;
  if (animation_state != AnimationState::kLoaded) {
    const Seconds seconds = Now();
    if (seconds == last_second_) return;
    last_second_ = seconds;
    const bool odd_phase = (seconds / kClockPhaseSeconds) % 2 == 1;
    const int width = std::clamp(columns, 1, kMaxColumns);
    if (lines > 1 || odd_phase) first = CentredName(width);
    if (lines > 1 || !odd_phase) {
      const DayAndTime now = SplitSeconds(seconds);
      const DayNumber day = settings.GetInt("SHOW_SYS_DATE") != 0 ? now.day : GetLogicDate();
      second = DateLine(width, day, now.time, seconds);
    }
    if (lines == 1 && !odd_phase) selector = kIdleSelector + 1;
  } else {
    const std::array<std::string, 2> frame = AnimationFrame(animation, animation_step_);
    first = frame[0];
    second = frame[1];
    const int size = animation.GetInt("sequence.size");
    animation_step_ = size > 0 ? (animation_step_ + 1) % size : 0;
  }
  const CustomerDisplayItem message{.flag = selector, .first_text = first, .second_text = second};
  Message(message.ToBytes());
}

std::array<std::string, 2> DisplayDriver::AnimationFrame(const SMLnode& root, int step) {
  const std::array<std::string, 2> blank = {Blanks(kAnimationColumns), Blanks(kAnimationColumns)};
  const SMLnode* sequence = root.Find("sequence");
  const SMLnode* size = sequence ? sequence->Find("size") : nullptr;
  const SMLnode* frames = sequence ? sequence->Find("frames") : nullptr;
  if (!size || !frames || frames->ChildCount() == 0) return blank;
  int current = 0;
  for (int i = 0; i < frames->ChildCount(); ++i) {
    if (frames->Child(i)->Int() > step) break;
    current = i;
  }
  const int previous = current == 0 ? frames->ChildCount() - 1 : current - 1;
  const SMLnode& now = *frames->Child(current);
  const SMLnode& before = *frames->Child(previous);
  const int offset = step - now.Int();
  const auto shown = RenderFrame(root, now, offset);
  const auto old = RenderFrame(root, before, step - before.Int());
  if (!shown || !old) return blank;
  if (offset >= kTransitionSteps || offset < 0) return *shown;
  const auto o = static_cast<std::size_t>(offset);
  const std::size_t width = kAnimationColumns;
  return {(*old)[0].substr(o) + (*shown)[0].substr(0, o),
          (*shown)[1].substr(width - o) + (*old)[1].substr(0, width - o)};
}
