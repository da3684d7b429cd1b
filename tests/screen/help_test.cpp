/*
 * Parses help text into topics and reads them in the viewer, from a help file in a temporary site.
 * The file has to be loaded before ShowHelp can find a topic; a number without one still opens the
 * viewer, with a message.
 */
#include "screen/help.h"

#include <gtest/gtest.h>

#include "support/operator.h"
#include "support/temporary_site.h"

namespace {

constexpr std::string_view kHelp = R"(# comment
[20] Second
Second text.
[1] First
Line one
goes on.

Line three.
)";

TEST(Help, TopicsAreReadInNumberOrder) {
  const std::vector<HelpTopic> topics = ParseHelpText(kHelp);
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0].number, 1);
  EXPECT_EQ(topics[0].title, "First");
  // Lines that follow each other are joined by a space, and an empty line starts a new paragraph.
  EXPECT_EQ(topics[0].text, "Line one goes on.\n\nLine three.");
  EXPECT_EQ(topics[1].text, "Second text.");
}

TEST(Help, ViewerShowsTheTopicAndSaysSoWhenThereIsNone) {
  TemporarySite site;
  site.Write("config/help.txt", std::string(kHelp));
  ASSERT_TRUE(LoadHelpFile());
  Operator reader([] {
    ShowHelp(20);
    ShowHelp(5009);
  });
  EXPECT_EQ(reader.Title(), "Second");
  EXPECT_TRUE(reader.Shows("Second text."));
  reader.Choose("First");
  EXPECT_EQ(reader.Title(), "First");
  reader.Press("OK");
  EXPECT_EQ(reader.Title(), "Help");
  EXPECT_TRUE(reader.Shows("There is no help on this subject yet."));
  reader.PressKey(key::kEnter);
  EXPECT_TRUE(reader.Finished());
}

TEST(Help, MissingFileLeavesNoTopicsAndTheViewerStillOpens) {
  TemporarySite site;
  EXPECT_FALSE(LoadHelpFile());
  // Topic 1 would appear here if topics from an earlier load in the same process were kept.
  Operator reader([] { ShowHelp(1); });
  EXPECT_TRUE(reader.Shows("There is no help on this subject yet."));
  reader.Press("OK");
  EXPECT_TRUE(reader.Finished());
}

}  // namespace
