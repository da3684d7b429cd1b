/*
 * Runs the licence step on a site's files: once accepted, the text is found in eula_accepted.txt
 * and no longer in eula.txt, and a second run asks nothing.
 */
#include "app/licence_agreement_dialog.h"

#include <gtest/gtest.h>

#include "app/startup_steps.h"
#include "support/operator.h"
#include "support/temporary_site.h"

namespace {

TEST(LicenceAgreement, IsShownUntilItIsAccepted) {
  const TemporarySite site;
  site.Write("config/eula.txt", "You may use this program.");
  {
    Operator owner([] { ShowLicenceAgreement(); });
    EXPECT_EQ(owner.Title(), "License Agreement");
    EXPECT_TRUE(owner.Shows("You may use this program.")) << owner.Sees();
    owner.Press("OK");
    EXPECT_TRUE(owner.Finished());
  }
  EXPECT_FALSE(site.Has("config/eula.txt"));
  EXPECT_EQ(site.Read("config/eula_accepted.txt"), "You may use this program.");

  // Nothing is pressed here, so the step has to end by itself.
  Operator nobody([] { ShowLicenceAgreement(); });
  EXPECT_TRUE(nobody.Finished()) << "an accepted licence is not shown again";
}

TEST(LicenceAgreement, CancelRefusesIt) {
  // Starts as true so that the false expected below can only come from the dialog's answer.
  bool accepted = true;
  Operator owner([&] { accepted = LicenceAgreementDialog("Terms."); });
  owner.Press("Cancel");
  ASSERT_TRUE(owner.Finished());
  EXPECT_FALSE(accepted);
}

}  // namespace
