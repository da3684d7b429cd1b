#pragma once

// An object server on a free port of a starter site, stopped with the test.

#include <gtest/gtest.h>

#include "core/error_queue.h"
#include "core/scheduler.h"
#include "core/settings.h"
#include "interfaces/object_server/object_model.h"
#include "interfaces/object_server/object_server.h"
#include "support/temporary_site.h"
#include "support/wserver_test_client.h"

class ObjectServerTest : public testing::Test {
 protected:
  ObjectServerTest() : port(UseFreeWServerPort()) {
    DiscardQueuedMessages();
    WServerStart();
  }
  ~ObjectServerTest() override {
    WServerStop();
    // What outlived its connection goes with the test.
    for (int persistence_id = 1; persistence_id < 100; ++persistence_id) {
      DeleteResources(0, persistence_id);
    }
    ProgramSettings.Remove("WSERVERPORT");
    DiscardQueuedMessages();
  }

  // The server has seen the connections that ended go.
  static bool ConnectionsAre(int count) {
    return WaitUntil([&] { return WServerClientCount() == count; }, 20'000, Urgency::kAllTasks,
                     "connections closing");
  }

  TemporarySite site;
  int port;
};
