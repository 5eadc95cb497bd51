// A headless dialog layer on the virtual clock, with the example resources.
#pragma once
#include <gtest/gtest.h>

#include "platform/os.h"
#include "ui/headless.h"
#include "ui/resources.h"

namespace ui_test {

enum Ids {
  IDD_ALL_CONTROLS = 500, IDC_TEXT, IDC_PICTURE, IDC_PUSH, IDC_OWNER_DRAWN, IDC_CHECK, IDC_RADIO_A, IDC_RADIO_B,
  IDC_GROUP, IDC_EDIT, IDC_PASSWORD, IDC_SLIDER, IDC_COMBO, IDC_LIST, IDC_PROGRESS, IDC_CANVAS,
  IDB_SAMPLE = 520
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::os::set_virtual_clock(true);
    ui::resources::SetDirectory(VELMORA_EXAMPLE_RESOURCES);
    ui::headless::Reset();
  }
  void TearDown() override { ui::headless::Reset(); }
};

}  // namespace ui_test
