// The methods of windows, how their widgets' presses reach the application that made them, and
// the hold on screen updates while an application builds its screen.

#include <algorithm>

#include "core/clock.h"
#include "interfaces/object_server/connection.h"
#include "interfaces/object_server/method_codes.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "screen/card_read.h"
#include "screen/display.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"
#include "screen/window_stack.h"

namespace {

using namespace object_type;

// What an application gets for the escape bar.
constexpr std::int64_t kEscapeBarResult = -2;
constexpr std::int64_t kAlreadyWaiting = -1;
// Also what the escape bar's hook passes in, to be turned into kEscapeBarResult on the way.
constexpr std::int64_t kNoResult = -1;
// A window larger than the screen is drawn with smaller cells; beyond this they would vanish.
constexpr int kLargestWindow = 240;
constexpr int kFarthestCorner = 1000;

// Holds a coordinate from an application within -1000 to 1000: 5000 becomes 1000.
int Corner(int value) { return std::clamp(value, -kFarthestCorner, kFarthestCorner); }
// A negative side becomes 0 and one of 300 cells becomes 240.
int Side(int value) { return std::clamp(value, 0, kLargestWindow); }

// Null when no resource stands for the window, or when the one found is not of type kWindow.
WServerResource* WindowResourceOf(const Window& window) {
  WServerResource* resource = FindResourceByObject(&window);
  return resource && resource->type == kWindow ? resource : nullptr;
}

// Drops what waits in the same owner's other windows, so that presses made there before the
// application turned to this window are not handed out later. Resources without window data are
// passed over.
void ClearOtherWindowQueues(const WServerResource& window) {
  ForEachResource([&](WServerResource& other) {
    if (&other != &window && other.owner == window.owner && other.window_data) {
      other.window_data->results.clear();
    }
  });
}

// Never waits: takes the oldest queued result, or answers -1 when there is none.
std::int64_t WindowPollEvents(WServerResource& window) {
  // An application that asks for presses has built its screen, so the hold ends here.
  ReleaseScreenUpdates();
  ClearOtherWindowQueues(window);
  std::deque<std::int64_t>& results = window.window_data->results;
  if (results.empty()) return kNoResult;
  const std::int64_t oldest = results.front();
  results.pop_front();
  return oldest;
}

// Answers at once with a queued result, or keeps the call until a widget is pressed.
std::int64_t WindowDoEvents(WServerResource& window, MethodCall& call) {
  ReleaseScreenUpdates();
  ClearOtherWindowQueues(window);
  SMLPC_WindowData& data = *window.window_data;
  // A window keeps one waiting call at a time; a second is answered at once and leaves the first
  // in place.
  if (data.pending_call) return kAlreadyWaiting;
  if (!data.results.empty()) {
    const std::int64_t oldest = data.results.front();
    data.results.pop_front();
    return oldest;
  }
  // The call is about to wait for a press, which a hidden window could not get.
  if (!window.window->shown()) window.window->show(true);
  // The connection is kept by number, not by pointer, since the client may be gone by the time a
  // widget is pressed; WServerNotifyWindowResult looks it up again.
  data.pending_call = call.request;
  data.pending_connection = call.client.number;
  // The 0 returned below is no result: the reply with the real one is sent from
  // WServerNotifyWindowResult.
  call.answered = true;
  return 0;
}

}  // namespace

// Each call sets the end of the hold to half a second from now, so a run of building calls keeps
// pushing it back.
void HoldScreenUpdates() { ScreenUpdateHoldUntil = TickClock() + kTicksPerSecond / 2; }

void ReleaseScreenUpdates() { ScreenUpdateHoldUntil = 0; }

// Settles the result first (a card read, then the escape bar, may replace it), then answers the
// waiting call or, with none, queues the result for the next poll or wait.
void WServerNotifyWindowResult(Window& window, std::int64_t result) {
  WServerResource* resource = WindowResourceOf(window);
  if (resource == nullptr) return;
  SMLPC_WindowData& data = *resource->window_data;
  // A card of an accepted kind, read while an edit field is linked, fills that field and reports
  // the field's code in place of the result passed in. The read is cleared so that it is not used
  // twice.
  if (data.linked_edit && data.linked_edit->widget && CardReadReady() &&
      CardReadAccepts(Flags<CardKind>::FromBits(data.card_mask))) {
    auto& edit = static_cast<TextBox&>(*data.linked_edit->widget);
    edit.SetText(CardReadText());
    ClearCardRead();
    result = edit.code();
  }
  // The exit request is used up here and the application gets -2 instead of -1.
  if (result == kNoResult && ToolbarResult == ToolbarChoice::kEscape) {
    ClearExitRequest();
    result = kEscapeBarResult;
  }
  // Once the queue is full the new press is dropped and the older ones stay.
  if (!data.pending_call) {
    // Presses that an application never takes are not kept without end.
    if (data.results.size() < kMostWaitingPresses) data.results.push_back(result);
    return;
  }
  // The waiting call is taken off the window before anything is sent, which leaves the window free
  // for the next one. If its connection has gone, the result is dropped, not queued.
  const SMLnode request = std::move(*data.pending_call);
  data.pending_call.reset();
  WServerClient* client = FindWServerClient(data.pending_connection);
  data.pending_connection = 0;
  if (client == nullptr) return;
  SMLnode reply;
  if (SMLnode* reply_data = WServerBuildReply(reply, request)) {
    reply_data->AddInt("status", 0);
    reply_data->AddInt("result", result);
    WServerSendMessage(reply, *client);
  }
}

// Carries out one method on a window resource. Parameters are read by position within their kind,
// and the resource must already hold both its window and its window data, as they are used
// unchecked.
MethodAnswer InvokeWindowMethod(MethodCall& call) {
  WServerResource& resource = *call.resource;
  Window& window = *resource.window;
  SMLPC_WindowData& data = *resource.window_data;
  MethodParameters& p = call.parameters;
  const auto widget_parameter = [&]() -> Grob* {
    WServerResource* widget = ResourceParameter(call, 0, kGrob);
    return widget ? widget->widget.get() : nullptr;
  };
  switch (call.method.code) {
    case kWindowInit:
      // Held so that the move, the new size and the title need not be drawn one by one; showing,
      // hiding, polling or waiting ends the hold.
      HoldScreenUpdates();
      window.Move({Corner(p.ints[0]), Corner(p.ints[1])});
      window.Resize(Side(p.ints[2]), Side(p.ints[3]));
      window.SetTitle(p.texts[0]);
      return {};
    case kWindowHide:
      window.hide();
      ReleaseScreenUpdates();
      return {};
    case kWindowShow:
      window.show(p.ints[0] != 0);
      ReleaseScreenUpdates();
      return {};
    case kWindowIsVisible: return {.integer = window.shown()};
    case kWindowDoEvents: return {.integer = WindowDoEvents(resource, call)};
    case kWindowInvalidate: window.Invalidate(); return {};
    case kWindowSetSize:
      HoldScreenUpdates();
      window.Resize(Side(p.ints[0]), Side(p.ints[1]));
      return {};
    case kWindowMoveTo:
      window.Move({Corner(p.ints[0]), Corner(p.ints[1])}, p.ints[2] == 0);
      return {};
    case kWindowGetWidth: return {.integer = window.width()};
    case kWindowGetHeight: return {.integer = window.height()};
    case kWindowSetFocusTo: {
      Grob* widget = widget_parameter();
      if (widget == nullptr) return MethodAnswer::Fail(kInvalidResource);
      // A widget of another window is passed over without an error.
      if (widget->window() == &window) window.SetFocus(widget);
      return {};
    }
    case kWindowSetBackColor: window.SetBackground(static_cast<Colour>(p.ints[0])); return {};
    case kWindowGetBackColor: return {.integer = static_cast<int>(window.background())};
    case kWindowComponentCount: return {.integer = static_cast<int>(window.widgets().size())};
    case kWindowGetComponent: {
      const std::vector<Grob*>& widgets = window.widgets();
      // With 3 widgets the indices 0 to 2 are good; others get an empty answer, not a failure.
      if (p.ints[0] < 0 || p.ints[0] >= static_cast<int>(widgets.size())) return {};
      return {.resource = FindResourceByObject(widgets[p.ints[0]])};
    }
    case kWindowGetFocusComponent: return {.resource = FindResourceByObject(window.focus())};
    case kWindowAddComponent:
    case kWindowRemoveComponent: {
      Grob* widget = widget_parameter();
      if (widget == nullptr) return MethodAnswer::Fail(kInvalidResource);
      if (call.method.code == kWindowAddComponent) {
        window.Add(*widget);
        // New widgets go to the page last set by kWindowSetCreationLayer, which need not be the
        // one shown.
        widget->SetPage(data.creation_page);
      } else {
        window.Remove(*widget);
      }
      return {};
    }
    case kWindowSetControlList: {
      WServerResource* list = ResourceParameter(call, 0, kListBox);
      if (list == nullptr) return MethodAnswer::Fail(kInvalidResource);
      data.control_list = list;
      // The cast rests on kListBox having been asked for above.
      window.SetQuickSelect(static_cast<Lista*>(list->widget.get()));
      return {};
    }
    case kWindowSetCaption:
      HoldScreenUpdates();
      window.SetTitle(p.texts[0]);
      return {};
    case kWindowGetCaption: return {.text = window.title()};
    case kWindowSetActiveLayer: window.ShowPage(p.ints[0]); return {};
    case kWindowGetActiveLayer: return {.integer = window.page()};
    case kWindowSetCreationLayer:
      data.creation_page = p.ints[0];
      window.BuildPage(p.ints[0]);
      return {};
    case kWindowSetCardEdit: {
      // Anything but an edit field unlinks the one there was.
      WServerResource* edit = call.parameters.resources[0];
      // Only kEdit resources are linked, which the cast to TextBox in WServerNotifyWindowResult
      // relies on. Link and mask change together, so no old mask outlives its field.
      const bool is_edit = edit && edit->type == kEdit;
      data.linked_edit = is_edit ? edit : nullptr;
      data.card_mask = is_edit ? p.ints[0] : 0;
      return {};
    }
    case kWindowPollEvents: return {.integer = WindowPollEvents(resource)};
    default: return MethodAnswer::Fail("Object doesn't support method");
  }
}

// Presses in an application's window reach it from whichever screen waits; the escape bar
// reaches the application whose window is on top.
void InstallWindowHooks() {
  window_hooks.other_window_result = [](Window& window, CommandCode code) {
    WServerNotifyWindowResult(window, code);
  };
  window_hooks.escape_bar = [] {
    const std::vector<Window*> active = ActiveWindows();
    // When the top window has no window resource the press is not passed on to an application's
    // window beneath it.
    if (active.empty() || WindowResourceOf(*active.front()) == nullptr) return;
    WServerNotifyWindowResult(*active.front(), kNoResult);
  };
}
