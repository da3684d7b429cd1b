#pragma once

#include <gtest/gtest.h>

#include "support/temporary_site.h"

// Each test keeps its tables in a site of its own.
class SiteTest : public testing::Test {
 protected:
  TemporarySite site;
};
