/*
 * Parses the help text into a sorted list of topics, held in one static vector, and shows them in
 * a window with a list beside a text. LoadHelpFile replaces that vector whole; ShowHelp reads it
 * again for each topic picked, and loops until OK is pressed.
 */
#include "screen/help.h"

#include <algorithm>

#include "core/code_page.h"
#include "core/file.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/memo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/window.h"

namespace {

enum Command : CommandCode { kOk = 1, kTopics = 2 };

std::vector<HelpTopic>& Topics() {
  static std::vector<HelpTopic> topics;
  return topics;
}

// "[5009] Cashier Report"
std::optional<HelpTopic> ParseHeading(std::string_view line) {
  if (!line.starts_with('[')) return std::nullopt;
  const std::size_t close = line.find(']');
  if (close == line.npos || close < 2) return std::nullopt;
  const std::string_view number = line.substr(1, close - 1);
  if (!StrIsAllDigits(number)) return std::nullopt;
  return HelpTopic{ParseInt(number), StrTrim(line.substr(close + 1)), {}};
}

}  // namespace

std::vector<HelpTopic> ParseHelpText(std::string_view utf8) {
  std::vector<HelpTopic> topics;
  for (const std::string& line : SplitLines(Utf8ToOwnText(utf8))) {
    if (line.starts_with('#')) continue;
    if (std::optional<HelpTopic> heading = ParseHeading(line)) {
      // Lines before the first heading belong to no topic and are dropped.
      topics.push_back(std::move(*heading));
    } else if (!topics.empty()) {
      // The lines of a paragraph are joined, so that the viewer wraps them at its width.
      std::string& text = topics.back().text;
      const std::string words = StrTrim(line);
      if (words.empty()) {
        // Several blank lines in a row still make one paragraph break, and blanks before the first
        // words add nothing.
        if (!text.empty() && !text.ends_with("\n\n")) text += "\n\n";
      } else {
        if (!text.empty() && !text.ends_with('\n')) text += ' ';
        text += words;
      }
    }
  }
  for (HelpTopic& topic : topics) topic.text = StrTrim(topic.text);
  // Stable, so topics with the same number keep the order of the file, and the search in ShowHelp
  // finds the first of them.
  std::ranges::stable_sort(topics, {}, &HelpTopic::number);
  return topics;
}

bool LoadHelpFile(std::string_view path) {
  const std::optional<std::string> text = ReadWholeFile(path);
  Topics() = text ? ParseHelpText(*text) : std::vector<HelpTopic>{};
  return text.has_value();
}

const std::vector<HelpTopic>& HelpTopics() { return Topics(); }

void ShowHelp(int topic) {
  Window window({0, 0, 66, 46}, TranslateText("Help"));
  window.Centre();
  Lista topics(window, {1, 1, 20, 37}, TranslateText("Topics"), kTopics);
  for (const HelpTopic& each : Topics()) topics.AddItem(each.title, each.number);
  Memo text(window, {22, 1, 43, 37});
  text.SetReadOnly(true);
  OkButton ok(window, {55, 39}, kOk);

  const auto show = [&](int number) {
    const auto found = std::ranges::find(Topics(), number, &HelpTopic::number);
    // An unknown number leaves the list's selection as it was and changes only the title and text.
    if (found == Topics().end()) {
      window.SetTitle(TranslateText("Help"));
      text.SetText(TranslateText("There is no help on this subject yet."));
      return;
    }
    topics.SelectCode(number);
    window.SetTitle(found->title);
    text.SetText(found->text);
  };
  show(topic);
  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kOk) return;
    if (pressed == kTopics) show(static_cast<int>(topics.SelectedCode()));
  }
}
