/*
 * Collects the bytes of a port into codes and passes each finished code to ProcessReaderCode().
 * Start() must run first, since it turns the settings into the prefix, terminator and unique-code
 * series that the rest relies on. Poll() gathers characters until the terminator or a long enough
 * silence ends the code; Message() can put a whole code in instead, and both end in ProcessCode().
 */
#include "service/readers/card_reader.h"

#include "core/clock.h"
#include "core/encoding.h"
#include "core/text.h"
#include "devices/driver_type.h"
#include "service/readers/code_validation.h"

namespace {

constexpr int kDefaultTimeoutMs = 200;

const DriverFunctions kReaderFunctions{.settings_dialog = GenericReaderDialog,
                                       .defaults = CardReaderDefaults};
const DriverRegistration kMagneticReader{0x02010001, MakeDriver<Device02010001>, kReaderFunctions};
const DriverRegistration kBarCodeReader{0x02020001, MakeDriver<Device02020001>, kReaderFunctions};

// The setting holds bytes as text, so \x0A typed there becomes one line feed byte; the size limit
// applies to the bytes after that conversion.
std::string Unescaped(const DriverInfo& settings, std::string_view key) {
  std::string bytes = UnescapeBackslashHex(settings.GetText(key));
  if (bytes.size() > Device02010000::kMostSequenceBytes) {
    bytes.resize(Device02010000::kMostSequenceBytes);
  }
  return bytes;
}

}  // namespace

void CardReaderDefaults(DriverInfo& info) {
  // TIMEOUT doubles as the mark of a configured reader: any value other than 0 leaves all the
  // settings untouched.
  if (info.GetInt("TIMEOUT") != 0) return;
  info.SetText("PREFIX", "");
  info.SetText("TERMSTR", "\\x0A");
  info.SetInt("NUMERIC", 1);
  info.SetInt("TIMEOUT", kDefaultTimeoutMs);
  info.SetInt("CARD_MODE", 0);
  info.SetInt("TABLE_MODE", 0);
  info.SetInt("UIDDISPLAY", 0);
  info.SetInt("UIDCODE", 0);
  info.SetInt("UIDDEV", 0);
  info.SetInt("TARGETTABLE", 0);
  info.SetInt("TARGETEMP", 0);
  info.SetInt("UIDBEVCLASS", 0);
  info.SetInt("UIDBEVDEV", 0);
}

CardMode Device02010000::mode() const {
  if (settings.Has("CARD_MODE")) return static_cast<CardMode>(settings.GetInt("CARD_MODE"));
  // Settings older than the mode.
  if (settings.GetInt("UIDCHECK") != 0) return CardMode::kAccessControl;
  if (settings.GetInt("UIDBEVCHK") != 0) return CardMode::kBeverage;
  return CardMode::kNormal;
}

void Device02010000::Start() {
  prefix_ = Unescaped(settings, "PREFIX");
  terminator_ = Unescaped(settings, "TERMSTR");
  window_.assign(terminator_.size(), '\0');
  code_.clear();
  last_character_ = 0x7FFFFFFF;
  uid_series_ = {};
  uid_series_.key = static_cast<std::uint64_t>(ParseInt64(settings.GetText("UIDCODE")));
  uid_series_.layout =
      settings.Has("FORMAT") ? settings.GetText("FORMAT") : std::string(kDefaultUidLayout);
  uid_series_.tolerance_days = settings.GetInt("UIDVALIDITY");
  const bool checks = mode() == CardMode::kAccessControl;
  uid_series_.check_store = checks;
  uid_series_.check_item = checks;
}

bool Device02010000::Stop(bool) { return true; }

int Device02010000::SetParameters(const DriverInfo& info) {
  DeviceDriver::SetParameters(info);
  terminator_ = Unescaped(settings, "TERMSTR");
  // The window is compared whole with the terminator, so it must be resized whenever the
  // terminator changes.
  window_.assign(terminator_.size(), '\0');
  return 0;
}

bool Device02010000::Poll() {
  const DeviceLink* link = input();
  if (!link) return true;
  const bool numeric = settings.GetInt("NUMERIC") != 0;
  bool read = false;
  for (int byte; (byte = link->ReadByte()) != kNoByte;) {
    read = true;
    const char c = static_cast<char>(byte);
    last_character_ = HighResCounterCoarse();
    if (!numeric || (c >= '0' && c <= '9')) {
      // A code that is too long starts over.
      if (code_.size() >= kCodeSize) code_.clear();
      code_.push_back(c);
    }
    // The window takes the raw bytes, including those the numeric filter drops, so a line feed
    // terminator is still recognised.
    if (!window_.empty()) {
      window_.erase(0, 1);
      window_.push_back(c);
    }
    if (!terminator_.empty() && !code_.empty() && window_ == terminator_) {
      // Without the numeric filter the terminator was collected too and is cut off: ABC plus a
      // one-byte terminator is 4 characters and becomes ABC.
      if (!numeric)
        code_.resize(code_.size() >= terminator_.size() ? code_.size() - terminator_.size() : 0);
      ProcessCode();
      // Bytes after the terminator stay unread until the next Poll(), so one call processes at
      // most one code.
      return false;
    }
    if (code_.size() >= kCodeSize) code_.clear();
  }
  const int timeout = settings.GetInt("TIMEOUT");
  // A timeout of 0 turns this off, and then only a terminator ends a code.
  if (!code_.empty() && timeout > 0 && HasElapsedMsCoarse(last_character_, timeout)) {
    ProcessCode();
  }
  return !read;
}

int Device02010000::Message(ByteSpan bytes) {
  if (bytes.empty()) return 0;
  if (bytes[0] == kInjectCode) {
    ByteReader reader(bytes.subspan(1));
    const std::uint32_t length = reader.U32();
    if (!reader.ok() || length >= kCodeSize) return 0;
    const ByteSpan text = reader.Take(length);
    if (!reader.ok()) return 0;
    // Replaces whatever part of a code had been read from the port.
    code_.assign(text.begin(), text.end());
    ProcessCode();
    return 0;
  }
  PassReadingEvent(bytes);
  return 0;
}

void Device02010000::ProcessCode() {
  // The next character starts a new code, whatever processing this one does.
  const std::string code = std::move(code_);
  code_.clear();
  static_cast<void>(ProcessReaderCode(*this, code));
}
