#include "service/request/product_button_face_screen.h"

#include <algorithm>
#include <optional>

#include "core/format.h"
#include "core/text.h"
#include "screen/picture_container.h"
#include "screen/widgets/botao.h"
#include "service/table_quantities.h"
#include "shop/product_utilities.h"

namespace {

constexpr int kDailyProductOffset = 1000;
constexpr std::size_t kCaptionLength = 63;

// The portions that the source tables of a daily product have left, the least of them.
std::optional<double> PortionsLeft(int product_code) {
  std::optional<double> least;
  for (const AutoProductRow& source : gtrltaut.RowsWithKey(product_code + kDailyProductOffset)) {
    if (source.table_id == 0) continue;
    const std::optional<double> held =
        QuantityOfProductOnTable(source.table_id, source.product_code);
    const double portions = held && source.qnt != 0 ? *held / source.qnt : 0;
    least = std::min(least.value_or(portions), portions);
  }
  return least;
}

}  // namespace

void SetProductButtonFace(Botao& button, const ProductRow& product, bool show_request_code) {
  const ButtonName name = SplitButtonName(product.button_name);
  // The name wraps where the button's width ends it, not at every blank: "Fish of the day" keeps
  // one line on a wide button.
  std::string caption = name.caption;
  if (show_request_code) {
    caption = Format("#%d#%s", product.order_code, caption);
  } else if (const auto portions = PortionsLeft(product.code)) {
    caption = Format("#%s#%s", FormatDoubleShort(*portions), caption);
  } else {
    caption.resize(std::min(caption.size(), kCaptionLength));
  }
  button.SetImage(GetPictureByName(name.picture));
  // The catalogue stores 0 for a product that was given no colour: it keeps the theme's.
  button.SetColour(
      {Icon::kNone, product.button_color == 0 ? colour::kDefault : product.button_color});
  button.SetCaption(caption);
}
