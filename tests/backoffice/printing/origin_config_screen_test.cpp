/*
 * Drives the origin screen and checks the result through the lookups in request_origins rather
 * than on the rows. An origin needs a name to exist, and its terminals text decides which
 * terminals belong to it. One test fills several codes and leaves by OK, the other deletes a
 * stored origin and cancels.
 */
#include "backoffice/printing/origin_config_screen.h"

#include <gtest/gtest.h>

#include "printing/request_origins.h"
#include "screen/widgets.h"
#include "support/operator.h"
#include "support/temporary_site.h"
#include "tabledb/config_keys.h"

namespace {

class OriginConfiguration : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gtrlsc01.Open()); }

  static void Fill(Operator& person, std::string_view caption, std::string_view text) {
    // Sets the text directly, replacing what the box held. A failed ASSERT_NE leaves only this
    // lambda, so the test itself goes on.
    person.Do([&] {
      auto* field = dynamic_cast<TextBox*>(person.Find(caption));
      ASSERT_NE(field, nullptr) << caption;
      field->SetText(text);
    });
  }

  TemporarySite site;
};

TEST_F(OriginConfiguration, ANamedCodeBecomesAnOriginOnOk) {
  Operator manager([] { ShowOriginConfig(); });
  EXPECT_EQ(manager.Title(), "Origin Configuration");
  manager.Choose("3");
  Fill(manager, "Name", "Terrace");
  Fill(manager, "Terminals", "1:4");
  manager.Choose("4");  // Chosen without a name: stays no origin.
  Fill(manager, "Terminals", "6");
  manager.Choose("5");
  manager.Press("OK");
  ASSERT_TRUE(manager.Finished());

  const std::optional<RequestOrigin> terrace = FindRequestOrigin(3);
  ASSERT_TRUE(terrace);
  EXPECT_EQ(terrace->name, "Terrace");
  EXPECT_EQ(terrace->remotes, "");
  EXPECT_FALSE(FindRequestOrigin(4));
  // "1:4" is a range, so terminal 2 falls within it.
  EXPECT_EQ(FindOriginForTerminal(false, 2), 3);
  // Terminal 6 was entered for code 4, but without a name that is not an origin, and 0 means that
  // none was found.
  EXPECT_EQ(FindOriginForTerminal(false, 6), 0);
}

TEST_F(OriginConfiguration, CancelKeepsTheOriginsAsTheyWere) {
  ASSERT_TRUE(StoreRequestOrigin({.code = 1, .name = "Bar", .terminals = "2"}));
  Operator manager([] { ShowOriginConfig(); });
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Name"))->text(), "Bar");
  manager.PressKey(key::kDelete);
  EXPECT_TRUE(manager.Shows("Are you sure you want to delete this origem?"));
  manager.Press("OK");
  // The deletion shows on the screen at once, with an empty name, but the stored origin has to
  // outlive the Cancel.
  EXPECT_EQ(dynamic_cast<TextBox*>(manager.Find("Name"))->text(), "");
  manager.Press("Cancel");
  ASSERT_TRUE(manager.Finished());

  EXPECT_EQ(FindOriginForTerminal(false, 2), 1);
}

}  // namespace
