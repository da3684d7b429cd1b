/*
 * Drives the display that faces the client, from one state shared by the whole program. On the
 * sending side, callers fill the list and totals and then call CustomerDisplaySendList, since
 * adding a line or setting a total sends nothing by itself; item messages go out at once. On the
 * receiving side, CustomerDisplayReceiveContent keeps the tree or the mode that arrived, and
 * CustomerDisplayContentVisible decides from it, and from the time of the last activity, whether
 * the content box shows.
 */
#include "service/customer_display.h"

#include <algorithm>

#include "core/code_page.h"
#include "core/format.h"
#include "core/money.h"
#include "core/translation.h"
#include "devices/device_message.h"
#include "devices/driver_type.h"
#include "screen/input.h"
#include "service/lines/linha_detalhe.h"
#include "service/video_window.h"
#include "shop/product_utilities.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr std::size_t kMostListText = 63;
constexpr std::size_t kMostContentBytes = 8192;
// Without an item message for this long, an idle request hides the content box.
constexpr Ticks kContentBoxTimeout = 30 * kTicksPerSecond;

CustomerDisplayState state;

int DefaultDisplay() { return GetTerminalConfigInt("DSPDEF"); }

std::string DisplayMoney(double amount) { return FormatMoneyInCurrency(Money.shown, amount); }

void AddLineNode(SMLnode& parent, std::string_view left, std::string_view right) {
  SMLnode& line = parent.AddElement("line");
  line.AddText("left", left);
  line.AddText("right", right);
}

// Restarts the idle timeout as well as raising the flag; the window itself is opened later, from
// the idle queue.
void OpenContentBox() {
  state.box_visible = true;
  state.last_item_tick = TickClock();
  QueueIdleCall("Customer display content", [] { ShowDisplayContentWindow(); });
}

}  // namespace

const CustomerDisplayState& CustomerDisplay() { return state; }

void CustomerDisplayShowItem(std::uint8_t flag, std::string_view first_text, double first_amount,
                             bool format_first, std::string_view second_text, double second_amount,
                             bool format_second, int display) {
  // The default is resolved first, so a terminal whose DSPDEF is 0 sends nothing, yet the message
  // and its tick are still kept in the state.
  if (display == kDefaultDisplay) display = DefaultDisplay();
  const CustomerDisplayItem item{
      .flag = flag,
      .first_text = std::string(first_text),
      .first_amount_text = format_first ? DisplayMoney(first_amount) : std::string(),
      .second_text = std::string(second_text),
      .second_amount_text = format_second ? DisplayMoney(second_amount) : std::string(),
      .first_amount = first_amount,
      .second_amount = second_amount,
  };
  state.last_item = item.ToBytes();
  state.last_item_tick = TickClock();
  if (display != 0) {
    SendDeviceMessage(MakeInstanceId(kCustomerDisplayKind, display), state.last_item);
  }
}

void CustomerDisplayAddLine(const LinhaDetalhe& line) {
  LineData item = line.data();
  item.base_price = line.NetValueWithAddons();
  state.items.push_back(std::move(item));
  for (LineData addon : line.addons) {
    addon.base_price = kNoDisplayAmount;
    state.items.push_back(std::move(addon));
  }
}

void CustomerDisplayClearList(bool clear_totals) {
  state.items.clear();
  state.extra_lines.Clear(true);
  state.content_flag = false;
  if (clear_totals) state.total = state.change = 0;
}

void CustomerDisplaySetTotal(double total) { state.total = total; }

// The new values are stored even when the difference is within the tolerance of 0.000001 and the
// answer is false.
bool CustomerDisplaySetTotals(double total, double change) {
  const bool changed =
      std::abs(total - state.total) > 1e-6 || std::abs(change - state.change) > 1e-6;
  state.total = total;
  state.change = change;
  return changed;
}

void CustomerDisplaySendList() {
  const int display = DefaultDisplay();
  if (display <= 0) return;
  SMLnode content("display");
  for (const LineData& item : state.items) {
    const std::optional<ProductRow> product = gtrlmart.FindByKey(item.product_code);
    // Entries whose product is no longer found, or is of the information type, stay in the state
    // but are left out of what is sent.
    if (!product || product->product_type == ProductType::kInformation) continue;
    std::string left =
        Format("%1s %s", FormatProductQuantity(item.qnt, *product), item.description);
    left.resize(std::min(left.size(), kMostListText));
    AddLineNode(content, left, item.base_price < 0 ? std::string() : DisplayMoney(item.base_price));
  }
  // An empty line sets the totals apart from the items; with both at zero neither it nor they
  // appear.
  if (state.total != 0 || state.change != 0) AddLineNode(content, "", "");
  if (state.total != 0) AddLineNode(content, TranslateText("TOTAL"), DisplayMoney(state.total));
  if (state.change != 0) AddLineNode(content, TranslateText("CHANGE"), DisplayMoney(state.change));
  for (const SMLnode& line : state.extra_lines) {
    AddLineNode(content, line.GetText("left"), line.GetText("right"));
  }
  const std::string tree = content.ToString(SmlForm::kBinary);
  ByteWriter out;
  // The second byte tells the receiver whether extra lines are present. It arrives as the first
  // byte of the body in CustomerDisplayReceiveContent and becomes content_flag there.
  out.U8(kDisplayContentMessage).U8(state.extra_lines.ChildCount() > 0 ? 1 : 0);
  out.Append(ByteSpan(reinterpret_cast<const std::uint8_t*>(tree.data()), tree.size()));
  SendDeviceMessage(MakeInstanceId(kCustomerDisplayKind, display), out.bytes());
}

void CustomerDisplaySetRequestEmpty(bool empty) {
  const int display = DefaultDisplay();
  if (display < 1) return;
  // The mode mark stands where a content message has its flag byte, which is how the receiver
  // tells the two apart.
  const Bytes message = {kDisplayContentMessage, kDisplayModeMessage,
                         static_cast<std::uint8_t>(empty ? 1 : 0)};
  SendDeviceMessage(MakeInstanceId(kCustomerDisplayKind, display), message);
}

void CustomerDisplayReceiveContent(std::optional<ByteSpan> body) {
  if (!body) {
    state.received.Clear(true);
    OpenContentBox();
    return;
  }
  if (body->empty()) return;
  if ((*body)[0] == kDisplayModeMessage) {
    const bool empty = body->size() > 1 && (*body)[1] != 0;
    // Only a change of mode restarts the timeout; the same mode sent again doesn't keep the box
    // open.
    if (empty != state.request_empty) {
      state.box_visible = true;
      state.last_item_tick = TickClock();
    }
    state.request_empty = empty;
    return;
  }
  state.content_flag = (*body)[0] != 0;
  state.received.Clear();
  // The flag byte is skipped, and at most 8192 bytes of the tree are read.
  const ByteSpan tree = body->subspan(1, std::min(body->size() - 1, kMostContentBytes));
  SMLnode parsed;
  if (parsed.Parse(tree)) state.received = std::move(parsed);
  OpenContentBox();
}

void CustomerDisplaySetContent(int display, const SMLnode* tree) {
  // `display` applies to the two texts alone; the list goes to the display of DSPDEF. A tree
  // without a graphical part returns before the list is touched, while a null tree drops the extra
  // lines and sends the list again.
  if (tree) {
    if (const SMLnode* content = tree->Find("text.content")) {
      const SMLnode* first = content->Child(0);
      const SMLnode* second = content->Child(1);
      CustomerDisplayShowItem(0, first ? first->Text() : std::string(), 0, false,
                              second ? second->Text() : std::string(), 0, false, display);
    }
    const SMLnode* graphical = tree->FindChild("graphical");
    if (!graphical) return;
    state.extra_lines.Clear(true);
    // The cleanup empties the extra lines too, so it has to come before the new ones are copied
    // in.
    if (graphical->GetInt("cleanup") != 0) CustomerDisplayClearList(true);
    if (const SMLnode* content = graphical->FindChild("content")) {
      state.extra_lines.CopyFrom(content);
    }
  } else {
    state.extra_lines.Clear(true);
  }
  CustomerDisplaySendList();
}

bool CustomerDisplayContentVisible() {
  // Content sent with extra lines is exempt from the timeout. Otherwise an empty request hides the
  // box once 30 seconds have passed since the last tick; box_visible isn't changed here, so a
  // newer tick can bring the box back.
  if (state.content_flag) return state.box_visible;
  if (state.request_empty && TickClock() - state.last_item_tick > kContentBoxTimeout) return false;
  if (state.received.ChildCount() == 0) return false;
  return state.box_visible;
}
