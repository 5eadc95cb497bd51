// Points the dialog layer at the resources folder of the source tree.
#pragma once
#include <gtest/gtest.h>

#include "ui/resources.h"

class ShippedResources : public testing::Test {
 protected:
  static void SetUpTestSuite() { ui::resources::SetDirectory(VELMORA_RESOURCE_SOURCE_DIR); }
};
