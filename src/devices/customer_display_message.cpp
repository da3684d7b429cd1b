#include "devices/customer_display_message.h"

#include <algorithm>

#include "core/code_page.h"

namespace {

void LayOut(ByteSpan message, std::size_t text, std::size_t amount, std::string& line, int width,
            std::string_view code_page) {
  ByteReader texts(message);
  texts.Skip(text - 1);
  const std::string left =
      ConvertCodePage(texts.FixedText(kDisplayTextField), "gastrel", code_page);
  ByteReader amounts(message);
  amounts.Skip(amount - 1);
  std::string right = ConvertCodePage(amounts.FixedText(kDisplayTextField), "gastrel", code_page);
  const std::size_t columns = static_cast<std::size_t>(std::max(width, 0));
  line.assign(columns, ' ');
  line.replace(0, std::min(left.size(), columns), left, 0, std::min(left.size(), columns));
  // Without an amount the whole line is the text's: no blank is set aside before an empty one.
  if (columns == 0 || right.empty()) return;
  right = right.substr(0, columns - 1);
  const std::size_t start = columns - right.size();
  line.replace(start, right.size(), right);
  if (start > 0) line[start - 1] = ' ';
}

}  // namespace

Bytes CustomerDisplayItem::ToBytes() const {
  ByteWriter out;
  out.U8(kind).U8(flag);
  out.FixedText(first_text, kDisplayTextField);
  out.FixedText(first_amount_text, kDisplayTextField);
  out.FixedText(second_text, kDisplayTextField);
  out.FixedText(second_amount_text, kDisplayTextField);
  out.Double(first_amount).Double(second_amount);
  return out.Take();
}

void CustomerDisplayFitLines(ByteSpan message, std::string& line1, std::string& line2, int width,
                             std::string_view code_page) {
  LayOut(message, kFirstTextOffset, kFirstAmountTextOffset, line1, width, code_page);
  LayOut(message, kSecondTextOffset, kSecondAmountTextOffset, line2, width, code_page);
}
