#pragma once

// The help viewer, and the site's help file config/help.txt: a topic is a line "[number] Title"
// and the lines of text under it, up to the next topic. A blank line ends a paragraph, and lines
// that begin with "#" are comments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct HelpTopic {
  int number = 0;
  std::string title;
  std::string text;
};

inline constexpr std::string_view kHelpFile = "config/help.txt";

// Replaces the topics with those of the file. False, with no topics, when it cannot be read.
bool LoadHelpFile(std::string_view path = kHelpFile);
std::vector<HelpTopic> ParseHelpText(std::string_view utf8);
const std::vector<HelpTopic>& HelpTopics();

// Opens the help window at the topic, and returns when it is closed. A topic that the file lacks
// says so; the other topics can still be read.
void ShowHelp(int topic);
