// The kitchen ticket of a request that the terminal was told is stored comes out even when the
// power goes right afterwards.

#include "production_fixture.h"
#include "support/test_disk.h"

namespace {

using testing::Contains;
using testing::SizeIs;

// Before the site: every file of the site is on it.
struct OnTestDisk {
  TestDisk disk;
};

class TicketDurability : public OnTestDisk, public ProductionTest {};

TEST_F(TicketDurability, TheTicketOfAStoredRequestIsStillSpooledAfterAPowerCut) {
  Mesa& table = *FindMesa(7);
  ListaDetalhe request = Request({{kSoup, 2}});
  ASSERT_EQ(table.AddRequestRedirect(request, kWaiter, 0, 0, 2, true), RequestResult::kOk);

  disk.Restart();  // Nothing that was not synced is left.
  const auto kitchen = Tickets(kKitchen);
  ASSERT_THAT(kitchen, SizeIs(1));
  EXPECT_THAT(kitchen[0], Contains(Pad("   2 Soup")));
}

}  // namespace
