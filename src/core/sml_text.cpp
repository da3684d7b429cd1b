#include <algorithm>
#include <charconv>
#include <utility>

#include "core/code_page.h"
#include "core/format.h"
#include "core/sml_forms.h"
#include "core/text.h"

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kWhiteSpace = " \t\r\n";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr int kBlanksPerLevel = 2;

constexpr std::pair<char, std::string_view> kEntities[] = {
    {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};

std::string TagName(std::string name) {
  std::ranges::replace_if(
      name, [](char character) { return !IsSmlNameCharacter(character); }, '_');
  return name.empty() ? "_" : name;
}

// <a/> is an element without children, and <a></a> an empty leaf.
void WriteNode(const SMLnode& node, int depth, std::string& text) {
  const std::string name = TagName(node.name());
  text.append(depth * kBlanksPerLevel, ' ').append("<").append(name);
  if (node.kind() == SMLnode::Kind::kBinary) {
    text += Format(" %s=\"%s\"", kSmlPackingAttribute, kSmlPacking);
  }
  if (!node.is_element()) {
    text.append(">").append(EscapeXmlText(node.Text()));
  } else if (node.ChildCount() == 0) {
    text.append("/>").append(kLineEnd);
    return;
  } else {
    text.append(">").append(kLineEnd);
    for (const SMLnode& child : node) WriteNode(child, depth + 1, text);
    text.append(depth * kBlanksPerLevel, ' ');
  }
  text.append("</").append(name).append(">").append(kLineEnd);
}

// Takes an entity or a character reference off the front. A character beyond ASCII becomes UTF-8.
bool TakeReference(std::string_view& text, std::string& result) {
  for (const auto& [character, entity] : kEntities) {
    if (TakePrefix(text, entity)) {
      result += character;
      return true;
    }
  }
  std::string_view rest = text;
  if (!TakePrefix(rest, "&#")) return false;
  const int base = TakePrefix(rest, "x") ? 16 : 10;
  std::uint32_t code_point = 0;
  const auto [end, error] = std::from_chars(rest.begin(), rest.end(), code_point, base);
  rest = {end, rest.end()};
  if (error != std::errc() || !TakePrefix(rest, ";")) return false;
  AppendCodePoint(result, code_point);
  text = rest;
  return true;
}

// A stray "&", as people type it, stays.
std::string Unescape(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    if (text.front() == '&' && TakeReference(text, result)) continue;
    result += text.front();
    text.remove_prefix(1);
  }
  return result;
}

class TextReader {
 public:
  TextReader(std::string_view text, bool keep_attributes)
      : size_(text.size()), rest_(text), keep_attributes_(keep_attributes) {}

  SmlReading Read() {
    Take(kByteOrderMark);
    do {
      SkipWhiteSpace();
    } while (SkipRemark() || TakeBetween("<!DOCTYPE", ">"));

    std::optional<SMLnode> root(std::in_place);
    if (ReadElement(*root, 1)) {
      Take(kLineEnd);
    } else {
      root.reset();
    }
    return {std::move(root), size_ - rest_.size()};
  }

 private:
  bool Take(std::string_view prefix) { return TakePrefix(rest_, prefix); }

  // Up to the end, when `count` is npos.
  std::string_view TakeFront(std::size_t count) {
    const std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }

  std::optional<std::string_view> TakeBetween(std::string_view open, std::string_view close) {
    if (!rest_.starts_with(open)) return std::nullopt;
    const std::size_t end = rest_.find(close, open.size());
    if (end == std::string_view::npos) return std::nullopt;
    return TakeFront(end + close.size()).substr(open.size(), end - open.size());
  }

  void SkipWhiteSpace() { TakeFront(rest_.find_first_not_of(kWhiteSpace)); }
  bool SkipRemark() { return TakeBetween("<!--", "-->") || TakeBetween("<?", "?>"); }

  // With the white space after it.
  std::string TakeName() {
    const auto end = std::ranges::find_if_not(rest_, IsSmlNameCharacter);
    std::string name = LowerSmlName(TakeFront(end - rest_.begin()));
    SkipWhiteSpace();
    return name;
  }

  bool ReadAttributes(SMLnode& attributes) {
    for (std::string name; !(name = TakeName()).empty(); SkipWhiteSpace()) {
      if (!Take("=")) return false;
      SkipWhiteSpace();
      const std::string_view quote = rest_.starts_with('\'') ? "'" : "\"";
      const std::optional<std::string_view> value = TakeBetween(quote, quote);
      if (!value) return false;
      attributes.AddText(name, Unescape(*value));
    }
    return true;
  }

  bool ReadElement(SMLnode& node, int depth) {
    if (depth > kDeepestSmlNesting || !Take("<")) return false;
    node.SetName(TakeName());
    SMLnode attributes("__ATTRIBUTE__");
    if (node.name().empty() || !ReadAttributes(attributes)) return false;
    const bool packed = attributes.GetText(kSmlPackingAttribute) == kSmlPacking;

    SMLnode& content = keep_attributes_ ? node.AddElement("__VALUE__") : node;
    if (keep_attributes_ && attributes.ChildCount() > 0) node.AddChild(std::move(attributes));
    if (Take("/>")) return true;
    if (!Take(">") || !ReadContent(content, depth)) return false;
    if (packed && !content.is_element()) content.SetBinary(content.Binary());
    return TakeName() == node.name() && Take(">");
  }

  // Up to the name in the closing tag. Text between child elements is only layout.
  bool ReadContent(SMLnode& node, int depth) {
    std::string text;
    for (;;) {
      text += Unescape(TakeFront(rest_.find('<')));
      if (Take("</")) break;
      if (const auto literal = TakeBetween("<![CDATA[", "]]>")) {
        text += *literal;
      } else if (!SkipRemark() && !ReadElement(node.AddElement({}), depth + 1)) {
        return false;
      }
    }
    if (node.ChildCount() == 0) node.SetText(text);
    return true;
  }

  std::size_t size_;
  std::string_view rest_;
  bool keep_attributes_;
};

}  // namespace

bool IsSmlNameCharacter(char character) {
  return static_cast<unsigned char>(character) > ' ' &&
         std::string_view("<>/=&\"'!?").find(character) == std::string_view::npos;
}

std::string LowerSmlName(std::string_view name) {
  std::string lower(name);
  for (char& character : lower) {
    if (character >= 'A' && character <= 'Z') character += 'a' - 'A';
  }
  return lower;
}

std::string EscapeXmlText(std::string_view text) {
  std::string result;
  for (const char character : text) {
    const auto entity = std::ranges::find(kEntities, character, [](auto row) { return row.first; });
    if (entity != std::end(kEntities)) {
      result += entity->second;
    } else if (static_cast<unsigned char>(character) < ' ' &&
               kWhiteSpace.find(character) == std::string_view::npos) {
      result += Format("&#%d;", character);  // Control characters frame messages on the wire.
    } else {
      result += character;
    }
  }
  return result;
}

std::string WriteSmlTagText(const SMLnode& root) {
  std::string text;
  WriteNode(root, 0, text);
  return text;
}

SmlReading ReadSmlText(std::string_view text) { return TextReader(text, false).Read(); }

std::string XmlAttributesToSml(std::string_view xml, bool keep_attributes) {
  const SmlReading reading = TextReader(xml, keep_attributes).Read();
  return reading.root ? WriteSmlTagText(*reading.root) : "";
}
