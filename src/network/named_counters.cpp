#include "network/named_counters.h"

#include "core/file.h"
#include "core/log.h"
#include "core/settings.h"
#include "core/sml.h"
#include "core/text.h"
#include "network/counter_messages.h"
#include "network/document_counters.h"
#include "network/terminal_network.h"

namespace {

constexpr std::string_view kRootName = "counters";

// Sorted by name, byte by byte.
std::map<std::string, std::uint32_t>& Counters() {
  static auto& counters = *new std::map<std::string, std::uint32_t>;
  return counters;
}

std::string DraftPath() {
  std::string path(kNamedCountersFile);
  path.push_back('~');
  return path;
}

}  // namespace

const std::map<std::string, std::uint32_t>& NamedCounters() { return Counters(); }

std::optional<std::uint32_t> GetV2Counter(std::string_view name, int increment,
                                          std::uint32_t minimum) {
  ExpectCounterReply();
  NetSendMessage(kToServer, EncodeCounterV2Request({increment, minimum, std::string(name)}));
  const std::int32_t value = WaitForCounterReply("GetV2Counter");
  if (value == kCounterRefused) {
    TellCounterRefused();
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

void HandleCounterV2Request(const NetMessage& message) {
  if (!IsServerTerminal()) return;
  const std::optional<CounterV2Request> request = DecodeCounterV2Request(message.body);
  if (!request) return;
  // The file keeps a name as it was written but reads it back lower-cased, so a counter has
  // one spelling, lower-cased, or it would start again from the minimum after a restart.
  const auto [counter, added] = Counters().try_emplace(ToLower(request->name), request->minimum);
  const std::uint32_t kept = counter->second;
  bool save = added;
  if (!added && request->minimum > counter->second) {
    counter->second = request->minimum;
    save = true;
  }
  counter->second += static_cast<std::uint32_t>(request->increment);
  save |= request->increment != 0;
  std::int32_t value = static_cast<std::int32_t>(counter->second);
  if (save && !SaveNamedCounters()) {
    // What the file does not hold is taken back, so that the next request asks for it again.
    LogMessage(LogClass::kNet, 1, "The named counters could not be saved");
    if (added) {
      Counters().erase(counter);
    } else {
      counter->second = kept;
    }
    value = kCounterRefused;
  }
  NetSendMessage(message.source, EncodeSerialNumberReply({.value = value}));
}

bool SaveNamedCounters() {
  SMLnode root{std::string(kRootName)};
  for (const auto& [name, value] : Counters()) root.AddInt(name, value);
  if (!root.SaveFile(DraftPath(), SmlForm::kTagText, SmlSave::kCommit)) return false;
  NetRemoveFile(kNamedCountersFile);
  return NetRenameFile(DraftPath(), kNamedCountersFile);
}

void LoadNamedCounters() { LoadNamedCountersFile(); }

void LoadNamedCountersFile() {
  SMLnode root;
  root.LoadFile(kNamedCountersFile);
  if (root.ChildCount() == 0) {
    SMLnode draft;
    draft.LoadFile(DraftPath());
    if (draft.ChildCount() > 0) {
      NetRemoveFile(kNamedCountersFile);
      if (!NetRenameFile(DraftPath(), kNamedCountersFile)) {
        LogMessage(LogClass::kNet, 1, "%s could not be renamed", DraftPath());
      }
      root = std::move(draft);
    }
  }
  Counters().clear();
  for (const SMLnode& child : root) {
    Counters()[child.name().substr(0, kMaxCounterNameLength)] =
        static_cast<std::uint32_t>(child.Int(0));
  }
}
