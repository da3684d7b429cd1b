// The help viewer, on a topic of the starter site's help file.

#include "screen/help.h"
#include "screenshot.h"

namespace {

const Screenshot kHelpViewer("help", [] {
  // The gallery is drawn from the root of the checkout.
  LoadHelpFile("assets/starter/config/help.txt");
  ShowHelp(1);
});

}  // namespace
