#pragma once

// The last request that a hand-held sent, as the remote messages screen shows it: remembered
// whether the screen is open or not, and shown there as it arrives.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "service/handhelds/radio_request.h"

// A request keeps at most this many of its pairs.
inline constexpr std::size_t kMostShownRadioPairs = 36;

struct LastRadioRequest {
  RadioRequest header;
  std::vector<RadioPair> pairs;
};
const std::optional<LastRadioRequest>& LastShownRadioRequest();

// An order, as the screen shows it: the employee of the hand-held, its table and its lines.
struct RemoteOrderView {
  int employee = 0;
  std::string employee_name;  // Plain ASCII.
  int table = 0;
  std::vector<std::string> lines;  // "quantity name", or "quantity ----" for no product.
};
// Only an order ('P') from a hand-held that an employee in the file is clocked in on is shown.
std::optional<RemoteOrderView> DescribeRemoteOrder(const LastRadioRequest& request);

// Remembers the request, and shows it on the open screen.
void ShowRemoteCommand(const RadioRequest& header, RadioPairs pairs);
// The screen sets its display while it is open, and clears it (an empty function) as it closes.
void SetRemoteCommandView(std::function<void(const LastRadioRequest&)> show);
