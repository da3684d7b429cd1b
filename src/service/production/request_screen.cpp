/*
 * Keeps the requests waiting on a request screen device. Messages add, replace or reduce them,
 * Poll ages them about once a second, and a bump moves one to a second list, from which the latest
 * can be recalled. Bumps and recalls are also sent to the other configured request screens, which
 * adjust their own matching requests, and may print a notice. Sending may wait while the lists
 * change, so both lists and the selection must be in order before it, and no reference into them
 * may be used after it.
 */
#include "service/production/request_screen.h"

#include "service/production/request_data.h"

#include <algorithm>

#include "core/log.h"
#include "devices/device_config.h"
#include "devices/device_drivers.h"
#include "devices/device_message.h"
#include "devices/device_settings.h"
#include "devices/driver_type.h"
#include "printing/production_planning.h"
#include "screen/display.h"
#include "service/production/production_tickets.h"
#include "service/production/request_board.h"
#include "tabledb/dictionary/documents.h"

namespace {

constexpr std::size_t kMaxProductionEndText = 1'000'000;
constexpr int kBumpedSign = 1;
constexpr int kRecalledSign = -1;

constexpr SettingChoice kColumnChoices[] = {{2, "2"}, {3, "3"}, {4, "4"}};
constexpr SettingChoice kFontChoices[] = {{0, "Small"}, {1, "Normal"}, {2, "Big"}};

// The defaults of a new instance; the dialog lays the same keys out in its own way.
constexpr DeviceSetting kRequestScreenSettings[] = {
    {"ABREAUTO", "Open at startup", SettingKind::kCheck, "0"},
    {"NORMAL", "Normal (s)", SettingKind::kNumber, "150", 4},
    {"MEDIO", "Medium (s)", SettingKind::kNumber, "240", 4},
    {"GRAVE", "Serious (s)", SettingKind::kNumber, "300", 4},
    {"TABLESTATE", "Follows table state", SettingKind::kCheck, "0"},
    {"COLS", "Columns", SettingKind::kChoice, "3", 1, kColumnChoices},
    {"FONTSIZE", "Font", SettingKind::kChoice, "1", 1, kFontChoices},
    {"DELAUTO", "Delete request on close", SettingKind::kCheck, "0", 0, {}, "TABLESTATE"},
    {"SOUND", "Play sound when a request arrives", SettingKind::kCheck, "0"},
    {"MARKPROD", "Mark production end on bump", SettingKind::kCheck, "1"},
    {"NOTIFYPRODPRINTER", "Notify printer", SettingKind::kNumber, "0", 3, {}, "MARKPROD"},
    {"NOTIFYDOCTYPE", "Req.Type", SettingKind::kNumber, "1", 2, {}, "MARKPROD"},
};

const DriverRegistration kRegistration{
    kRequestScreenType,
    MakeDriver<Device01010004>,
    {.settings_dialog = RequestScreenDialog, .defaults = RequestScreenDefaults}};

// Where a recalled request goes back among those still waiting, by its arrival.
std::size_t PlaceByArrival(const std::vector<ReqDoc>& requests, Ticks timestamp) {
  // The search needs the list in order of arrival. That holds because new requests are appended
  // with the current tick, replaced ones keep their timestamp and place, and recalled ones come in
  // here. Among arrivals at 100, 200 and 300, one of 250 goes to index 2.
  const auto at = std::ranges::lower_bound(requests, timestamp, {}, &ReqDoc::timestamp);
  return static_cast<std::size_t>(at - requests.begin());
}

// Another screen produced (sign 1) or took back (any other sign) the received request's lines:
// the same portions of the matching lines here follow. What a request here had too few of is
// taken from the next one, so that no more is taken over all of them than was produced.
void ApplyProductionEnd(ReqDoc& local, ReqDoc& received, int sign) {
  for (LinhaDetalhe& done : received.lines) {
    for (LinhaDetalhe& line : local.lines) {
      if (line.seq_number != done.seq_number || line.product_code != done.product_code) continue;
      if (sign != kBumpedSign) {
        line.qnt += done.qnt;
        break;
      }
      if (done.qnt <= line.qnt) {
        line.qnt -= done.qnt;
        break;
      }
      done.qnt -= line.qnt;
      line.qnt = 0;
    }
  }
}

}  // namespace

SMLnode ReqDoc::ToSml(std::string_view name) const {
  SMLnode node(name);
  node.AddInt("timestamp", timestamp);
  node.AddText("title", title);
  node.AddInt("state", static_cast<int>(state));
  node.AddInt("accumulator", accumulator);
  node.AddInt("process", process);
  node.AddInt("color", color);
  node.AddInt("cancel", cancel ? 1 : 0);
  ToSmlRows(node.AddElement("details"));
  return node;
}

void ReqDoc::FromSml(const SMLnode& node) {
  *this = ReqDoc();
  timestamp = node.GetInt("timestamp");
  title = node.GetText("title").substr(0, kMaxRequestTitle);
  // Held to the four known states, because AgeLampColour uses the state as an index without a
  // check of its own.
  state = static_cast<RequestAge>(std::clamp(node.GetInt("state"), 0, 3));
  accumulator = node.GetInt("accumulator");
  process = node.GetInt("process");
  color = node.GetInt("color");
  cancel = node.GetInt("cancel") != 0;
  if (const SMLnode* details = node.FindChild("details")) FromSmlRows(*details);
}

// Closed means that fdocheader has a row for the process. Zero, and the negative numbers of orders
// still being typed, never count as closed.
bool IsProcessClosed(int process) { return process > 0 && fdocheader.ExistsByKey(process); }

Device01010004::~Device01010004() { ForgetRequestBoard(*this); }

// A missing or odd setting is brought into the range offered, 0 to 2 and 9 to 4. The board divides
// by this number, so it must not be zero.
int Device01010004::Columns() const { return std::clamp(settings.GetInt("COLS"), 2, 4); }

int Device01010004::FontChoice() const { return std::clamp(settings.GetInt("FONTSIZE"), 0, 2); }

void Device01010004::Start() {
  selected_ = 0;
  if (settings.GetInt("ABREAUTO") != 0) ShowScreen();
  last_tick_ = 0;
  last_second_ = 0;
}

bool Device01010004::Stop(bool) {
  requests_.clear();
  bumped_.clear();
  ForgetRequestBoard(*this);
  return true;
}

// The leading number picks the handler, and other messages are ignored. Both handlers get the
// whole message with that number still in front: one reads it again, the other skips it.
int Device01010004::Message(ByteSpan bytes) {
  ByteReader in(bytes);
  const std::uint32_t kind = in.U32();
  if (!in.ok()) return 0;
  if (kind == kRequestDataMessage) ReceiveRequest(bytes);
  if (kind == kProductionEndMessage) ReceiveProductionEnd(bytes);
  return 0;
}

void Device01010004::ReceiveRequest(ByteSpan bytes) {
  std::optional<RequestData> data = ReadRequestData(bytes);
  if (!data) {
    LogMessage(LogClass::kDevice, 1, "Request Screen %s: a request that did not read was left out",
               name());
    return;
  }
  const int table = data->table;
  const int process = data->process;
  const int kind = data->kind;
  const std::string title = std::move(data->title);
  ListaDetalhe lines = std::move(data->lines);

  // An order still being typed has a new negative process at every pass; the next pass, or the
  // registered order, takes its place.
  const auto found = std::ranges::find_if(requests_, [&](const ReqDoc& request) {
    return request.process < 0 && request.process != process && request.accumulator == table;
  });
  if (settings.GetInt("SOUND") != 0) Beep();

  if (!lines.empty()) {
    ReqDoc* request = nullptr;
    if (found != requests_.end()) {
      // Overwritten where it stands, with its old timestamp: the order keeps its place in the
      // list, and its age counts on from the first pass.
      request = &*found;
    } else {
      request = &requests_.emplace_back();
      request->timestamp = TickClock();
    }
    request->color = process > 0 ? process : 0;
    // A replaced order starts as new again even when its timestamp is old. Poll raises it one step
    // a pass, so with the default limits one that is 310 seconds old is serious after three
    // passes.
    request->state = RequestAge::kNew;
    request->accumulator = table;
    request->process = process;
    request->cancel = IsCancellationKind(kind);
    request->title = title.substr(0, kMaxRequestTitle);
    request->lines = std::move(lines.lines);
    request->flags = lines.flags;
    request->flattened = false;
    request->FlattenAddons();
  } else if (found != requests_.end()) {
    // A message without lines withdraws the order still being typed at that table.
    requests_.erase(found);
  }
  ClampSelection();
  ShowScreen();
}

void Device01010004::ReceiveProductionEnd(ByteSpan bytes) {
  // Message has already read the four bytes of the number, so the subtraction cannot wrap below
  // zero.
  const ByteSpan text = bytes.subspan(4, std::min(bytes.size() - 4, kMaxProductionEndText));
  SMLnode message;
  if (!message.Parse(text) || message.ChildCount() == 0) return;
  const SMLnode* doc = message.FindChild("doc");
  if (!doc) return;
  ReqDoc received;
  received.FromSml(*doc);
  const int sign = message.GetInt("sign", 0);
  for (ReqDoc& request : requests_) {
    if (request.accumulator != received.accumulator || request.process != received.process ||
        request.cancel) {
      continue;
    }
    ApplyProductionEnd(request, received, sign);
  }
  ShowScreen();
}

bool Device01010004::Poll() {
  const Ticks tick = TickClock();
  // Two gates, the tick and then the second, let the work below run at most once a second. True is
  // returned when there was nothing to do, false after a pass.
  if (tick == last_tick_) return true;
  last_tick_ = tick;
  const Seconds second = Now();
  if (second == last_second_) return true;
  last_second_ = second;

  const bool delete_closed = settings.GetInt("DELAUTO") != 0 && settings.GetInt("TABLESTATE") != 0;
  const int normal = settings.GetInt("NORMAL");
  const int medium = settings.GetInt("MEDIO");
  const int serious = settings.GetInt("GRAVE");
  for (std::size_t i = 0; i < requests_.size();) {
    if (delete_closed && IsProcessClosed(requests_[i].process)) {
      const std::size_t before = requests_.size();
      BumpRequest(static_cast<int>(i));
      // The bump may have refused, or a wait in it changed the list: look again from the start.
      if (requests_.size() != before) {
        // The loop raises the index only at its foot, so a request that moved up into a freed
        // place is not skipped. With the size unchanged the index is still in range, and the
        // request there is aged as usual.
        i = 0;
        continue;
      }
    }
    ReqDoc& request = requests_[i];
    const Ticks age = (tick - request.timestamp) / kTicksPerSecond;
    switch (request.state) {
      case RequestAge::kNew:
        if (age >= normal) request.state = RequestAge::kNormal;
        break;
      case RequestAge::kNormal:
        if (age >= medium) request.state = RequestAge::kMedium;
        break;
      case RequestAge::kMedium:
        if (age >= serious) request.state = RequestAge::kSerious;
        break;
      case RequestAge::kSerious: break;
    }
    ++i;
  }
  // Ageing redraws a board that already shows this device; it does not open one or take it from
  // another device.
  if (RequestBoardShows(*this)) ShowRequestBoard(*this);
  return false;
}

void Device01010004::BumpRequest(int index) {
  if (index < 0 || index >= static_cast<int>(requests_.size())) return;
  const ReqDoc& request = requests_[static_cast<std::size_t>(index)];
  if (request.process == 0) return;
  // While the screen follows the table state, a request stays until its process is closed. Those
  // of the production buffer table are exempt.
  if (FollowsTableState() && !IsProcessClosed(request.process) &&
      request.accumulator != GetProductionBufferTable()) {
    return;
  }
  // The reference taken above must not be used from here on: its request is moved out, and then
  // its place is erased.
  bumped_.push_back(std::move(requests_[static_cast<std::size_t>(index)]));
  requests_.erase(requests_.begin() + index);
  ClampSelection();
  if (bumped_.size() > kMaxBumpedRequests) bumped_.erase(bumped_.begin());
  // A copy: telling the others may wait, and the list may change meanwhile.
  const ReqDoc done = bumped_.back();
  NotifyProductionEnd(done, kBumpedSign);
  ShowScreen();
}

void Device01010004::RecallLastBumped() {
  if (bumped_.empty()) return;
  ReqDoc request = std::move(bumped_.back());
  bumped_.pop_back();
  const std::size_t at = PlaceByArrival(requests_, request.timestamp);
  // Inserted as a copy, since the request is still needed for the notice below. Its timestamp is
  // unchanged, so its age includes the time it spent bumped.
  requests_.insert(requests_.begin() + static_cast<std::ptrdiff_t>(at), request);
  selected_ = static_cast<int>(at);
  ClampSelection();
  NotifyProductionEnd(request, kRecalledSign);
  ShowScreen();
}

void Device01010004::SelectPrevious() { Select(selected_ - 1); }

void Device01010004::SelectNext() { Select(selected_ + 1); }

void Device01010004::Select(int index) {
  // An index outside the list leaves the selection as it was, so stepping stops at both ends and
  // does not wrap round.
  if (index >= 0 && index < static_cast<int>(requests_.size())) selected_ = index;
  ShowScreen();
}

void Device01010004::ClampSelection() {
  // The max comes last, so that an empty list gives 0 and not -1. With three requests left, a
  // selection of 4 becomes 2.
  selected_ = std::max(std::min(selected_, static_cast<int>(requests_.size()) - 1), 0);
}

void Device01010004::ShowScreen() { ShowRequestBoard(*this); }

void Device01010004::NotifyProductionEnd(const ReqDoc& request, int sign) const {
  // This setting governs the printed notice as well as the messages to the other screens.
  if (settings.GetInt("MARKPROD") == 0) return;
  SMLnode message("msg");
  message.AddInt("sign", sign);
  message.AddChild(request.ToSml("doc"));
  ByteWriter out;
  out.U32(kProductionEndMessage);
  const std::string text = message.ToString(SmlForm::kTagText);
  out.Append(AsBytes(text));
  const Bytes bytes = out.Take();

  // The ids are gathered before the first is used, so the walk over the configured devices is over
  // before a send that may wait. This device leaves itself out, or its own message would change
  // its own requests.
  std::vector<std::uint32_t> others;
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() == kConnectionsSection) continue;
    if (record->GetTypeCode() != kRequestScreenType) continue;
    const std::uint32_t id = MakeInstanceId(kPrinterKind, InstanceNumber(record->GetInstanceId()));
    if (id != instance_id) others.push_back(id);
  }
  for (const std::uint32_t id : others) SendDeviceMessage(id, bytes);

  const int printer = settings.GetInt("NOTIFYPRODPRINTER");
  if (printer != 0 && !request.cancel) {
    PrintProductionEndNotice(request, settings.GetInt("NOTIFYDOCTYPE"), printer);
  }
}

void RequestScreenDefaults(DriverInfo& info) {
  // This key marks an instance that already has its settings; they are then left untouched.
  if (info.Has("ABREAUTO")) return;
  ApplyDefaultSettings(kRequestScreenSettings, info);
}

void OpenRequestScreenBoard() {
  for (const std::shared_ptr<DeviceDriver>& driver : RunningDrivers()) {
    if (driver->type && driver->type->code == kRequestScreenType) {
      // The cast rests on the type code, which the registration above ties to this class. Only the
      // first running screen is opened.
      static_cast<Device01010004&>(*driver).ShowScreen();
      return;
    }
  }
}

// Looks at the configured devices, so a screen counts here even when it is not running.
bool HasRequestScreenDevice() {
  for (const std::shared_ptr<DriverInfo>& record : ConfiguredDevices()) {
    if (record->section() != kConnectionsSection && record->GetTypeCode() == kRequestScreenType) {
      return true;
    }
  }
  return false;
}
